// The page's face and its measures, shared by the page's first frame (web_page_frame.js), the page's
// side (web_page.js) and the program's side (web_program.js, web_page_text.js), which show, draw
// and measure text in the same face, so that each agrees with the others to the pixel.
function zellbildFont() {
  'use strict';

  // DejaVu Sans, shipped inside the page as the substitute for Verdana, so the board and the
  // controls look the same in every browser whatever fonts it has.
  const FAMILY_NAME = 'Zellbild Sans';
  const FAMILY = '"' + FAMILY_NAME + '"';

  function cssFont(height, bold) { return (bold ? 'bold ' : '') + height + 'px ' + FAMILY; }

  // The distance of two lines of the shipped face: its ascent and descent, 1.164 em, to the
  // nearest pixel (14 px at 12 px). Chromium rounds ascent and descent to whole pixels and has
  // 14 px for "normal" too; Firefox rounds both up (15 px), which pushed the last of the rules
  // text's 25 lines out of its box.
  function lineHeight(fontHeight) { return Math.round(fontHeight * 1.1641); }

  // A small canvas of its own to measure or draw text on. A worker has no document, only its own
  // canvases; an older browser on the main thread has no OffscreenCanvas.
  function textCanvas(options) {
    const canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
    return canvas.getContext('2d', options);
  }

  // A text's width in whole pixels, as the program sizes a label to its caption.
  let measureContext = null;
  function textWidth(text, height, bold) {
    if (!measureContext) measureContext = textCanvas();
    measureContext.font = cssFont(height, bold);
    return Math.round(measureContext.measureText(text).width);
  }

  return {
    familyName: FAMILY_NAME,
    cssFont: cssFont,
    lineHeight: lineHeight,
    textWidth: textWidth,
    textCanvas: textCanvas
  };
}
