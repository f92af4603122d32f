// The board's text for the web port: clue texts measured and drawn into a paint box's pixels.
// Made by web_page.js, which hands it cssFont (a height and boldness as a CSS font of the shipped
// face).
function zellbildBoardText(cssFont) {
  'use strict';

  var measureContext = null;
  var glyphCache = new Map();

  function textContext() {
    if (!measureContext) {
      measureContext = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    }
    return measureContext;
  }

  function textWidth(text, fontName, height, bold) {
    var context = textContext();
    context.font = cssFont(height, bold);
    return Math.round(context.measureText(text).width);
  }

  // The coverage of a text in the shipped font, measured and drawn once per font and text: the
  // board draws the same few clue texts on every render.
  function glyphs(text, height, bold) {
    var key = (bold ? 'b' : 'r') + height + '|' + text;
    var cached = glyphCache.get(key);
    if (cached) return cached;
    var context = textContext();
    context.font = cssFont(height, bold);
    var metrics = context.measureText(text);
    var ascent = Math.ceil(metrics.fontBoundingBoxAscent || height);
    var descent = Math.ceil(metrics.fontBoundingBoxDescent || height / 4);
    var advance = Math.round(metrics.width);
    // Ink may reach past the advance box (overhangs); a margin keeps it.
    var margin = Math.ceil(height / 2);
    var width = advance + 2 * margin;
    var cellHeight = ascent + descent;
    var canvas = context.canvas;
    if (canvas.width < width || canvas.height < cellHeight + 2 * margin) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, cellHeight + 2 * margin);
    }
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.font = cssFont(height, bold);
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(text, margin, margin + ascent);
    var image = context.getImageData(0, 0, width, cellHeight + 2 * margin).data;
    var coverage = new Uint8Array(width * (cellHeight + 2 * margin));
    for (var i = 0; i < coverage.length; ++i) coverage[i] = image[i * 4 + 3];
    cached = {
      coverage: coverage,
      width: width,
      height: cellHeight + 2 * margin,
      margin: margin,
      advance: advance,
      cellHeight: cellHeight
    };
    glyphCache.set(key, cached);
    return cached;
  }

  function textOut(pointer, width, height, x, y, text, fontName, fontHeight, bold, color, solid, background) {
    var g = glyphs(text, fontHeight, bold);
    var pixels = new Uint32Array(HEAPU8.buffer, pointer, width * height);
    if (solid) {
      for (var row = Math.max(y, 0); row < Math.min(y + g.cellHeight, height); ++row) {
        var from = row * width + Math.max(x, 0);
        var to = row * width + Math.min(x + g.advance, width);
        if (to > from) pixels.fill(background >>> 0, from, to);
      }
    }
    var r = color & 0xFF, gr = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    for (var gy = 0; gy < g.height; ++gy) {
      var py = y - g.margin + gy;
      if (py < 0 || py >= height) continue;
      for (var gx = 0; gx < g.width; ++gx) {
        var a = g.coverage[gy * g.width + gx];
        if (a === 0) continue;
        var px = x - g.margin + gx;
        if (px < 0 || px >= width) continue;
        var at = py * width + px;
        var old = pixels[at];
        var keep = 255 - a;
        var nr = Math.round(((old & 0xFF) * keep + r * a) / 255);
        var ng = Math.round((((old >>> 8) & 0xFF) * keep + gr * a) / 255);
        var nb = Math.round((((old >>> 16) & 0xFF) * keep + b * a) / 255);
        pixels[at] = (0xFF000000 | (nb << 16) | (ng << 8) | nr) >>> 0;
      }
    }
  }

  return { textWidth: textWidth, textOut: textOut };
}
