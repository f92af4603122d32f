// The board's text for the web port: clue texts measured and drawn into a paint box's pixels, on
// the program's side of the page (web_program.js), which hands it the page's face
// (web_page_font.js).
function zellbildBoardText(font) {
  'use strict';

  let glyphContext = null;  // the canvas the glyphs are drawn on and read back from
  const glyphCache = new Map();

  function textContext() {
    if (!glyphContext) glyphContext = font.textCanvas({ willReadFrequently: true });
    return glyphContext;
  }

  function textWidth(text, fontName, height, bold) { return font.textWidth(text, height, bold); }

  const cssFont = font.cssFont;

  // The coverage of a text in the shipped font, measured and drawn once per font and text: the
  // board draws the same few clue texts on every render.
  function glyphs(text, height, bold) {
    const key = (bold ? 'b' : 'r') + height + '|' + text;
    let cached = glyphCache.get(key);
    if (cached) return cached;
    const context = textContext();
    context.font = cssFont(height, bold);
    const metrics = context.measureText(text);
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent || height);
    const descent = Math.ceil(metrics.fontBoundingBoxDescent || height / 4);
    const advance = Math.round(metrics.width);
    // Ink may reach past the advance box (overhangs); a margin keeps it.
    const margin = Math.ceil(height / 2);
    const width = advance + 2 * margin;
    const cellHeight = ascent + descent;
    const canvas = context.canvas;
    if (canvas.width < width || canvas.height < cellHeight + 2 * margin) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, cellHeight + 2 * margin);
    }
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.font = cssFont(height, bold);
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(text, margin, margin + ascent);
    const image = context.getImageData(0, 0, width, cellHeight + 2 * margin).data;
    const coverage = new Uint8Array(width * (cellHeight + 2 * margin));
    for (let i = 0; i < coverage.length; ++i) coverage[i] = image[i * 4 + 3];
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
    const g = glyphs(text, fontHeight, bold);
    const pixels = new Uint32Array(HEAPU8.buffer, pointer, width * height);
    if (solid) {
      for (let row = Math.max(y, 0); row < Math.min(y + g.cellHeight, height); ++row) {
        const from = row * width + Math.max(x, 0);
        const to = row * width + Math.min(x + g.advance, width);
        if (to > from) pixels.fill(background >>> 0, from, to);
      }
    }
    const r = color & 0xFF, gr = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    for (let gy = 0; gy < g.height; ++gy) {
      const py = y - g.margin + gy;
      if (py < 0 || py >= height) continue;
      for (let gx = 0; gx < g.width; ++gx) {
        const a = g.coverage[gy * g.width + gx];
        if (a === 0) continue;
        const px = x - g.margin + gx;
        if (px < 0 || px >= width) continue;
        const at = py * width + px;
        const old = pixels[at];
        const keep = 255 - a;
        const nr = Math.round(((old & 0xFF) * keep + r * a) / 255);
        const ng = Math.round((((old >>> 8) & 0xFF) * keep + gr * a) / 255);
        const nb = Math.round((((old >>> 16) & 0xFF) * keep + b * a) / 255);
        pixels[at] = (0xFF000000 | (nb << 16) | (ng << 8) | nr) >>> 0;
      }
    }
  }

  return { textWidth: textWidth, textOut: textOut };
}
