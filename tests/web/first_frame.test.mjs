// The page's first frame: the window as plain HTML that the build made from the window's design,
// shown and arranged for the screen before the program runs (alone, with the program's scripts
// taken out), its controls where the program's elements come to stand, hidden once the program
// shows its window, the fonts made faces from the page's bytes, and the program asked for only
// once the frame was painted.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {browserForTests, engine, openGame, serveSite, webDir} from './support.mjs';

const session = browserForTests();

const pages = [
  { name: 'single file', file: join(webDir, 'zellbild.html') },
  { name: 'site', file: join(webDir, 'site', 'index.html') },
];

// The page with every script whose job is to load or start the program taken out: the first
// frame alone.
function frameAlone(html) { return html.replace(/<script\b[^>]*\bdata-zb-program\b[^>]*>[\s\S]*?<\/script>/g, ''); }

function frameAloneUrl(page) {
  const path = join(session.folder, `frame-alone-${page.name.replace(/\W/g, '-')}.html`);
  writeFileSync(path, frameAlone(readFileSync(page.file, 'latin1')), 'latin1');
  return 'file://' + path;
}

const viewports = [
  { name: 'desktop 1280 x 900', width: 1280, height: 900, deviceScaleFactor: 1, isMobile: false },
  { name: 'tablet 768 x 1024', width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'phone 393 x 851', width: 393, height: 851, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

function turned(viewport) { return {...viewport, width: viewport.height, height: viewport.width }; }

// Waits until the frame is arranged and its fonts are in (the frame sizes its labels in them).
async function frameArranged(page) {
  await page.waitForFunction(() => document.querySelector('.zf-window.zf-arranged') !== null);
  await page.evaluate(() => window.zellbildLoadFonts());
}

// The boxes (CSS pixels of the viewport) and text sizes of the window's parts, by control name:
// of the frame (`frame`) or of the program's window.
function windowParts(page, frame) {
  return page.evaluate((ofFrame) => {
    const name = ofFrame ? 'data-frame-name' : 'data-name';
    const prefix = ofFrame ? 'zf' : 'zb';
    const parts = {};
    const add = (key, element) => {
      if (!element || !element.checkVisibility()) return;
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      parts[key] = {
        box: [box.left, box.top, box.width, box.height],
        fontSize: style.fontSize,
        lineHeight: style.lineHeight,
        text: element.value ?? element.textContent,
      };
    };
    add('window', document.querySelector('.' + prefix + '-window'));
    add('client', document.querySelector('.' + prefix + '-client'));
    add('menu bar', document.querySelector('.' + prefix + '-menubar'));
    document.querySelectorAll('.' + prefix + '-menu-item').forEach((item, index) => add('menu item ' + index, item));
    const root = document.querySelector('.' + prefix + '-window');
    root.querySelectorAll('[' + name + ']').forEach((element) => add(element.getAttribute(name), element));
    return parts;
  }, frame);
}

// The frame's parts stand where the program's do: the same boxes (to a pixel's rounding) and text
// sizes. A label's width follows its caption, which the program's first game may have changed.
function assertSameParts(frame, program, where) {
  const names = Object.keys(frame);
  assert.ok(names.includes('p7M6') && names.includes('Pb1') && names.includes('D8'), `${where}: ${names}`);
  // Every shown control of the program's window is in the frame (the client area goes by the
  // window's name in the program's page).
  const missing = Object.keys(program).filter((name) => !names.includes(name) && name !== 'frotor');
  assert.deepEqual(missing, [], `${where}: the frame lacks controls`);
  for (const name of names) {
    const mine = frame[name], theirs = program[name];
    assert.ok(theirs, `${where}: the program shows no ${name}`);
    const sameText = mine.text === theirs.text;
    mine.box.forEach((value, index) => {
      if (index === 2 && !sameText && name.startsWith('L')) return;
      assert.ok(
          Math.abs(value - theirs.box[index]) <= 1,
          `${where}: ${name} stands at ${mine.box} in the frame, at ${theirs.box} in the program's window`);
    });
    assert.equal(mine.fontSize, theirs.fontSize, `${where}: the text size of ${name}`);
    if (name === 'p7M6') assert.equal(mine.lineHeight, theirs.lineHeight, `${where}: the rules text's lines`);
  }
}

describe(`the page's first frame (${engine})`, () => {
  let site = null;
  before(async () => {
    site = await serveSite(join(webDir, 'site'));
  });
  after(async () => {
    await site?.stop();
  });
  const urlOf = (page) => (page.name === 'site' ? site.url : 'file://' + page.file);

  for (const page of pages) {
    it(`shows the window's controls alone, before any program, in the ${page.name}`, async () => {
      const tab = await session.browser.newPage();
      try {
        await tab.setViewport({ width: 1280, height: 900 });
        await tab.goto(frameAloneUrl(page));
        await frameArranged(tab);
        const facts = await tab.evaluate(() => {
          const memo = document.querySelector('.zf-memo');
          return {
            memo: memo.checkVisibility() ? memo.textContent : null,
            buttons: Array.from(document.querySelectorAll('.zf-button')).map((button) => button.textContent),
            menu: Array.from(document.querySelectorAll('.zf-menu-item')).map((item) => item.textContent),
            labels: Array.from(document.querySelectorAll('.zf-label')).map((label) => label.textContent),
            inert: document.querySelector('.zf-window').inert,
            programElements: document.querySelectorAll('[data-name], canvas, .zb-window, script[src]').length,
            notice: document.getElementById('zb-notice').getBoundingClientRect().width,
            title: document.title,
          };
        });
        assert.match(facts.memo, /^Ziel es ist, die Zellen eines 10 \nx 10 Gitters einzufärben,/);
        assert.deepEqual(
            facts.buttons, ['Neues Spiel', 'Hilfe', 'Lösung', 'Zwischenstand speichern', 'Zwischenstand laden']);
        assert.deepEqual(facts.menu, ['Beenden']);
        // The captions the program shows before its first game.
        assert.deepEqual(facts.labels.sort(), ['', '00:00:00', 'Regeln']);
        assert.equal(facts.inert, true);
        assert.equal(facts.programElements, 0);
        assert.ok(facts.notice <= 1, 'the notice that the program comes is for screen readers only');
        assert.equal(facts.title, 'Zellbild');
      } finally {
        await tab.close();
      }
    });
  }

  for (const viewport of viewports) {
    it(`has the controls where the program's window puts them on a ${viewport.name} screen, upright and turned`,
       async () => {
         const alone = await session.browser.newPage();
         try {
           await alone.setViewport(viewport);
           await alone.goto(frameAloneUrl(pages[1]));
           await frameArranged(alone);
           const program = await openGame(session.browser, urlOf(pages[1]), { viewport });
           try {
             for (const screen of [viewport, turned(viewport)]) {
               if (screen !== viewport) {
                 await alone.setViewport(screen);
                 await program.setViewport(screen);
               }
               const where = `${screen.width} x ${screen.height}`;
               // Both have taken in the new size: the arranged window spans the viewport, or the
               // whole window stands in it.
               for (const tab of [alone, program]) {
                 // A tab out of sight renders nothing, so it would never hear of the new size.
                 await tab.bringToFront();
                 await tab.waitForFunction(
                     (width, height) => document.documentElement.clientWidth === width &&
                         document.documentElement.clientHeight === height,
                     {}, screen.width, screen.height);
                 await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
               }
               await alone.bringToFront();
               const frame = await windowParts(alone, true);
               await program.bringToFront();
               assertSameParts(frame, await windowParts(program, false), where);
             }
           } finally {
             await program.close();
           }
         } finally {
           await alone.close();
         }
       });
  }

  for (const [page, viewport] of [[pages[0], viewports[0]], [pages[1], viewports[0]], [pages[1], viewports[2]]]) {
    it(`asks for the program once the frame is painted and hides the frame for its window, in the ${page.name} on a ${
           viewport.name} screen`,
       async () => {
         // Notes, as the page runs, whether the frame was arranged and a frame of the page
         // rendered after that when the program is first asked for: its worker told to start
         // (which loads and compiles it), or its WebAssembly compiled on the page.
         const beforeLoad = () => {
           window.zellbildFrameSeen = { renderedSince: -1, atCompile: null, shifts: [] };
           // Chromium reports each shift of the page's layout (Firefox does not): the frame handing
           // over to the program's window moves nothing.
           if (PerformanceObserver.supportedEntryTypes?.includes('layout-shift')) {
             new PerformanceObserver((list) => {
               window.zellbildFrameSeen.shifts.push(...list.getEntries().map((entry) => entry.value));
             }).observe({ type: 'layout-shift', buffered: true });
           }
           // A frame of the page is painted once the animation frame's callbacks have run: a task
           // they queue runs after the paint.
           const count = () => {
             if (document.querySelector('.zf-window.zf-arranged')) {
               setTimeout(() => {
                 window.zellbildFrameSeen.renderedSince = Math.max(window.zellbildFrameSeen.renderedSince, 0) + 1;
               }, 0);
             }
             requestAnimationFrame(count);
           };
           requestAnimationFrame(count);
           const askedFor = () => {
             if (window.zellbildFrameSeen.atCompile === null) {
               const frame = document.querySelector('.zf-window.zf-arranged');
               window.zellbildFrameSeen.atCompile = {
                 frameShown: frame !== null && frame.checkVisibility(),
                 renderedSince: window.zellbildFrameSeen.renderedSince,
               };
             }
           };
           for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming']) {
             const original = WebAssembly[name];
             if (typeof original !== 'function') continue;
             WebAssembly[name] = function(...args) {
               askedFor();
               return original.apply(this, args);
             };
           }
           const post = Worker.prototype.postMessage;
           Worker.prototype.postMessage = function(message, ...rest) {
             if (message && message.type === ZellbildPageContract.message.Start) askedFor();
             return post.call(this, message, ...rest);
           };
         };
         const tab = await openGame(session.browser, urlOf(page), { beforeLoad, viewport });
         try {
           const seen = await tab.evaluate(() => window.zellbildFrameSeen.atCompile);
           assert.equal(seen.frameShown, true, 'the frame showed when the program was compiled');
           assert.ok(seen.renderedSince >= 1, `a frame was rendered before the compile (${seen.renderedSince})`);
           const facts = await tab.evaluate(() => {
             const frame = document.querySelector('.zf-window');
             const ids = Array.from(document.querySelectorAll('[id]')).map((element) => element.id);
             return {
               frameKept: frame !== null,
               frameHidden: frame.hidden && !frame.checkVisibility(),
               windowShown: document.querySelector('.zb-window').checkVisibility(),
               canvases: document.querySelectorAll('canvas').length,
               namedOutsideWindow:
                   Array.from(document.querySelectorAll('[data-name]')).filter((e) => !e.closest('.zb-window')).length,
               duplicateIds: ids.filter((id, index) => ids.indexOf(id) !== index),
             };
           });
           assert.deepEqual(facts, {
             frameKept: true,
             frameHidden: true,
             windowShown: true,
             canvases: 1,
             namedOutsideWindow: 0,
             duplicateIds: [],
           });
           if (engine === 'chromium') {
             const shifts = await tab.evaluate(() => window.zellbildFrameSeen.shifts);
             assert.ok(shifts.reduce((sum, value) => sum + value, 0) <= 0.02, `layout shifts ${shifts}`);
             // Out of the accessibility tree: each button is there once, the program's.
             const names = [];
             const walk = (node) => {
               if (node.role === 'button') names.push(node.name);
               (node.children || []).forEach(walk);
             };
             walk(await tab.accessibility.snapshot());
             assert.equal(names.filter((name) => name === 'Neues Spiel').length, 1);
           }
           assert.deepEqual(tab.zellbildErrors, []);
         } finally {
           await tab.close();
         }
       });
  }

  it('makes its fonts faces from the page\'s own bytes, with no data: URL in its style', async () => {
    for (const page of pages) {
      assert.doesNotMatch(readFileSync(page.file, 'latin1'), /url\(\s*["']?data:/, page.name);
    }
    const tab = await session.browser.newPage();
    try {
      await tab.goto(frameAloneUrl(pages[0]));
      await frameArranged(tab);
      const fonts = await tab.evaluate(async () => {
        await window.zellbildLoadFonts();
        const faceRules = Array.from(document.styleSheets)
                              .flatMap((sheet) => Array.from(sheet.cssRules))
                              .filter((rule) => rule instanceof CSSFontFaceRule)
                              .length;
        const faces = Array.from(document.fonts)
                          .filter((face) => face.family.replace(/["']/g, '') === 'Zellbild Sans')
                          .map((face) => `${face.weight}:${face.status}`);
        const data = window.zellbildFontData.map(
            (font) => `${font.weight}:${font.bytes instanceof Uint8Array}:${
                String.fromCharCode(...font.bytes.subarray(0, 4))}`);
        return { faceRules, faces: faces.sort(), data };
      });
      assert.equal(fonts.faceRules, 0);
      assert.deepEqual(fonts.faces, ['bold:loaded', 'normal:loaded']);
      assert.deepEqual(fonts.data, ['normal:true:wOFF', 'bold:true:wOFF']);
    } finally {
      await tab.close();
    }
  });
});
