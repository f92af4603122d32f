// The page's first frame: the program's window as plain elements that the build wrote from the
// window's own design (make_pages.py), shown and arranged for the screen in the page's first
// paint, before the program has even been asked for, and hidden once the program shows its window
// in the same place (web_page.js). It is a picture only: inert, out of the accessibility tree,
// with none of the names (data-name, zb-* classes, ids) the program's elements go by.
window.zellbildFrame = (function() {
  'use strict';

  // What the page's window is made of, as web_page.js has it: the shipped face and its measures
  // (web_page_font.js) and the menu bar's height (page.html.in).
  const font = zellbildFont();
  const cssFont = font.cssFont, lineHeight = font.lineHeight, textWidth = font.textWidth;
  const MENU_HEIGHT = 20;

  const NAME = 'data-frame-name';
  let design = null;  // the window as the build wrote it (app/window_design.cpp)
  let root = null;
  let arrangement = null;
  let memoPadding = null;

  function element(name) { return root.querySelector('[' + NAME + '="' + name + '"]'); }

  // What only the page's fonts can tell: a label's size to its caption (an empty caption measures
  // as one space, as the program's labels do). Until the fonts are in, a label sizes itself to its
  // caption in whatever face shows. A label's text fills its height and the rules text has the
  // face's lines, as in the program's window.
  function sizeText(fontsReady) {
    design.controls.forEach(function(control) {
      const shown = element(control.name);
      if (shown && control.kind === 'memo') shown.style.lineHeight = lineHeight(control.fontPx) + 'px';
      if (!shown || control.kind !== 'label') return;
      if (!control.autoSize) {
        shown.style.lineHeight = control.bounds.height + 'px';
        return;
      }
      const height = lineHeight(control.fontPx);
      control.box.height = control.bounds.height = height;
      shown.style.height = height + 'px';
      shown.style.lineHeight = height + 'px';
      if (fontsReady) {
        control.box.width = control.bounds.width = textWidth(control.caption || ' ', control.fontPx, control.bold);
        shown.style.width = control.bounds.width + 'px';
      } else {
        shown.style.width = 'auto';
      }
    });
  }

  // The window's data as the program tells it to the page (web_page.js's arrangementData).
  function arrangementData() {
    if (memoPadding === null) {
      const memo = root.querySelector('.zf-memo');
      if (memo) {
        const style = getComputedStyle(memo);
        memoPadding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
      }
    }
    const menuBar = root.querySelector('.zf-menubar');
    return {
      controls: design.controls.map(function(control) {
        return {
          name: control.name,
          kind: control.kind,
          parent: control.parent,
          align: control.align,
          box: control.box,
          fontPx: control.fontPx,
          visible: control.visible,
          namedBy: control.namedBy,
          grid: control.grid
        };
      }),
      menuItems: design.menu.filter(function(item) { return item.visible; }).length,
      menuFontPx: parseFloat(getComputedStyle(menuBar).fontSize),
      lineHeight: lineHeight,
      memoPadding: memoPadding || 0
    };
  }

  // The window placed as web_page.js's layout places the program's.
  let scale = 0;  // the scale the frame shows the window's paint boxes at
  function layout() { scale = arrangement.place(root, design.width, design.height + MENU_HEIGHT, arrangementData()); }

  // Device pixels per design pixel of the board as the frame shows it, which the program's window
  // takes over; 0 where the frame does not show.
  function paintScale() { return root && !root.hidden ? (window.devicePixelRatio || 1) * scale : 0; }

  function fontsReady() {
    try {
      return document.fonts.check(cssFont(12, false)) && document.fonts.check(cssFont(12, true));
    } catch (error) {
      return false;
    }
  }

  // Shows the frame written just before this call, arranged for the screen; `windowDesign` is the
  // window's data. The frame shows only once arranged (page.html.in), so no paint shows it
  // elsewhere first.
  function show(windowDesign) {
    design = windowDesign;
    root = document.querySelector('.zf-window');
    if (!root || root.hidden) return;
    arrangement = zellbildArrangement(
        { compact: 'zf-compact', window: 'zf-window', menuBar: 'zf-menubar', name: NAME, sheet: 'zf-arrangement' });
    sizeText(fontsReady());
    layout();
    root.classList.add('zf-arranged');
    window.addEventListener('resize', layout);
    const fonts = window.zellbildLoadFonts && window.zellbildLoadFonts();
    if (fonts) {
      fonts.then(
          function() {
            if (root.hidden) return;
            sizeText(true);
            layout();
          },
          function() {});
    }
  }

  // The program's window shows in the frame's place: the frame goes out of sight and out of the
  // accessibility tree, but stays in the page.
  function hide() {
    if (!root) root = document.querySelector('.zf-window');
    if (!root) return;
    root.hidden = true;
    window.removeEventListener('resize', layout);
  }

  return { show: show, hide: hide, paintScale: paintScale };
})();
