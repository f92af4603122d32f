// The page's side of the web port, ZellbildView: the window's elements, the input that becomes the
// program's events, the arrangement for small screens (web_page_arrange.js), the board's input
// (web_page_pointer.js), the modal boxes and file dialogs (web_page_dialogs.js), the board's grid
// for the keyboard and screen readers (web_page_grid.js) and the page's own notices. The program
// and its side of the page (web_program.js) run in a worker where the browser can, so that the
// page's main thread answers input at once whatever the program does: this side carries out the
// program's commands, which come in one batch each time the program returns to the browser, and
// sends the program its events.
function zellbildView() {
  'use strict';

  const MENU_HEIGHT = 20;
  const MENU_FONT_PX = 12;  // the menu's text (page.html.in)

  // What the page and WebPort both read (web_page_contract.txt).
  const EVENT = ZellbildPageContract.event, BUTTON = ZellbildPageContract.button;
  const SHIFT = ZellbildPageContract.shift, ELEMENT = ZellbildPageContract.element;
  const ALIGN = ZellbildPageContract.align;
  const KEY_CODES = ZellbildPageContract.key;
  const PRESS = EVENT.Press, KEY = EVENT.Key, CLICK = EVENT.Click, MENU = EVENT.Menu, POINTER_DOWN = EVENT.PointerDown;
  const MESSAGE = ZellbildPageContract.message;

  const font = zellbildFont();
  const cssFont = font.cssFont, lineHeight = font.lineHeight;
  const elements = new Map();  // component number -> element
  // component number -> what the program told of the control (see zellbildArrangementPlan): the
  // page arranges the window from these, never from what its elements show
  const designs = new Map();
  const modal = { count: 0 };  // page dialogs and choosers open
  const shortcuts = new Set();
  const caretKeepers = new Set();  // the elements of the controls that keep the caret keys
  // "key:shift" -> { withCursorOnly: whether the key acts only while the cursor is shown,
  // everywhere: whether the program takes it wherever the focus is (Shift+F10) }
  const cursorKeys = new Map();
  const boardGrid = zellbildBoardGrid();
  const page = { window: null, client: null, menuBar: null, width: 0, height: 0, menuItems: 0 };

  function cssColor(bgr) {
    const r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return 'rgb(' + r + ',' + g + ',' + b + ')';
  }

  // ---- The program's side: messages both ways
  //
  // Each message's type is one of the page contract's kinds of message (web_page_contract.txt).
  // To the program's side (web_program.js), each through sendToProgram:
  //   Event { seq, event }        an event for the program's queue (kind, target, button, x, y,
  //                               shift of the page contract's event record)
  //   Focus { id, applied }       the component with the focus now, after the page applied batch
  //                               number `applied`
  //   Scale { seq, scale }        the page shows the paint boxes at another scale
  //   Shown { scale }             the program's window is laid out, its paint boxes at `scale`
  //   Answer { seq, id, result, bytes }  a box's or dialog's answer (a chosen file's name, bytes)
  //   Saved { id, ok }            a saved file is in the browser's hands, or could not be
  // From it (receive):
  //   Batch { number, commands, popped, idle }  commands ([name, ...arguments]) for the page to
  //                               carry out in order, the number of the last event the program
  //                               has read, and whether it waits with nothing to do
  //   Aborted                     the program cannot go on
  // Events, scales and answers are numbered in the order they are sent (seq), so the page knows
  // which the program has read.

  let sendToProgram = null;
  let sentEvents = 0;  // the number of the last event sent
  const program = { popped: 0, idle: false, applied: 0 };
  let keysSent = [];  // the keys sent that the program has not read: { seq, x, shift }
  let reportedFocus = -1;
  let applying = false;  // a batch is being carried out: the focus moves are the program's

  // The program's side to send to: the worker, or (where the program runs on this thread) its
  // side's receive. Returns the scale the paint boxes will show at where the first frame already
  // tells (its window is arranged as the program's will be), otherwise 0: the program then waits
  // for its window's layout before it draws.
  function connect(send) {
    if (!sendToProgram) {
      // The focus moved by the user (a click, Tab): the program reads keys for the control that
      // has it. Its own moves are reported once the batch that made them is carried out.
      document.addEventListener('focusin', reportFocus);
      document.addEventListener('focusout', reportFocus);
    }
    sendToProgram = send;
    const frameScale = window.zellbildFrame ? window.zellbildFrame.paintScale() : 0;
    if (frameScale > 0) paintScale = frameScale;
    return frameScale;
  }

  // An event for the program's queue.
  function push(event) {
    const seq = ++sentEvents;
    if (event.kind === KEY) keysSent.push({ seq: seq, x: event.x, shift: event.shift });
    program.idle = false;
    sendToProgram({ type: MESSAGE.Event, seq: seq, event: event });
  }

  // Tells the program which component has the focus, once the page has settled it.
  function reportFocus() {
    if (applying || !sendToProgram) return;
    const id = focusedId();
    if (id === reportedFocus) return;
    reportedFocus = id;
    sendToProgram({ type: MESSAGE.Focus, id: id, applied: program.applied });
  }

  const COMMANDS = {
    createWindow: createWindow,
    addMenuItem: addMenuItem,
    createControl: createControl,
    addCursorKey: addCursorKey,
    keepCaretKeys: keepCaretKeys,
    setLabel: setLabel,
    createGrid: createGrid,
    describeGrid: function(...args) { boardGrid.describeGrid(...args); },
    focusComponent: focusComponent,
    setBounds: setBounds,
    setLines: setLines,
    setTabIndex: setTabIndex,
    setCaption: setCaption,
    showWindow: windowShown,
    destroyWindow: destroyWindow,
    showPixels: showPixels,
    messageBox: function(...args) { dialogs.messageBox(...args); },
    openFile: function(...args) { dialogs.openFile(...args); },
    saveFile: function(...args) { dialogs.saveFile(...args); },
    deliverSave: function(...args) { dialogs.deliverSave(...args); },
    forgetRequest: function(id) { dialogs.forget(id); }
  };

  // The batches not yet carried out in whole: { message, next: the index of the next command }.
  const pending = [];
  let pumping = false;
  // A batch is carried out in slices of about this long, each a task of its own, so that the
  // largest (the making of the window) never holds the page for long.
  const SLICE_MS = 8;
  const later = new MessageChannel();
  later.port1.onmessage = function() { pump(); };

  function receive(message) {
    if (message.type === MESSAGE.Aborted) {
      programAborted();
      return;
    }
    if (message.type !== MESSAGE.Batch) return;
    pending.push({ message: message, next: 0 });
    if (!pumping) pump();
  }

  function pump() {
    pumping = true;
    let goesOn = false;
    const until = performance.now() + SLICE_MS;
    try {
      while (pending.length > 0 && !goesOn) {
        const batch = pending[0];
        const commands = batch.message.commands;
        applying = true;
        while (batch.next < commands.length && !goesOn) {
          const call = commands[batch.next++];
          COMMANDS[call[0]].apply(null, call.slice(1));
          // What follows the window's first layout waits for a task of its own.
          goesOn = performance.now() >= until || call[0] === 'showWindow';
        }
        applying = false;
        if (batch.next === commands.length) {
          pending.shift();
          finishBatch(batch.message);
        }
      }
    } finally {
      applying = false;
      pumping = goesOn && pending.length > 0;
      if (pumping) later.port2.postMessage(0);
    }
  }

  function finishBatch(message) {
    program.applied = message.number;
    program.popped = message.popped;
    program.idle = message.idle;
    keysSent = keysSent.filter(function(key) { return key.seq > message.popped; });
    reportFocus();
  }

  // ---- The window

  const arrangement = zellbildArrangement();
  let paintScale = 1;      // device pixels per design pixel of the paint boxes on the screen
  let memoPadding = null;  // the memo's padding, top and bottom together, from the page's style

  // What the arrangement knows of the window: the program's controls, each box in the client
  // area's coordinates.
  function arrangementData() {
    const controls = [];
    designs.forEach(function(design) {
      const parent = designs.get(design.parentId);
      const box = { left: design.left, top: design.top, width: design.width, height: design.height };
      if (parent) {
        box.left += parent.clientBox.left;
        box.top += parent.clientBox.top;
      }
      design.clientBox = box;
      controls.push({
        name: design.name,
        kind: design.kind,
        parent: parent ? parent.name : null,
        align: design.align,
        box: box,
        fontPx: design.fontHeight,
        visible: design.visible,
        namedBy: design.namedBy,
        grid: design.grid
      });
    });
    // Read from the page's style once a memo is there (the first layout comes before the controls).
    const memo = memoPadding === null ? page.client.querySelector('.zb-memo') : null;
    if (memo) {
      const style = getComputedStyle(memo);
      memoPadding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    }
    return {
      controls: controls,
      menuItems: page.menuItems,
      menuFontPx: MENU_FONT_PX,
      lineHeight: lineHeight,
      memoPadding: memoPadding || 0
    };
  }

  function layout() {
    if (!page.window) return;
    const scale = arrangement.place(page.window, page.width, page.height + MENU_HEIGHT, arrangementData());
    // The paint boxes are drawn at the screen's pixels: the device-pixel ratio times the scale
    // they are shown at. A change reaches the program, which draws them anew.
    const nextPaintScale = (window.devicePixelRatio || 1) * scale;
    if (nextPaintScale !== paintScale) {
      paintScale = nextPaintScale;
      if (designs.size > 0) sendToProgram({ type: MESSAGE.Scale, seq: ++sentEvents, scale: paintScale });
    }
  }

  // Shift, Alt and Ctrl of a key or mouse event as the program's shift state bits.
  function keyShift(event) {
    return (event.shiftKey ? SHIFT.Shift : 0) | (event.altKey ? SHIFT.Alt : 0) | (event.ctrlKey ? SHIFT.Ctrl : 0);
  }

  const boardInput = zellbildBoardInput(keyShift, { button: BUTTON, shift: SHIFT });

  // The component that has the keyboard focus (a paint box while its grid has it), or -1.
  function focusedId() {
    const active = document.activeElement;
    const board = boardGrid.paintBoxOf(active);
    if (board >= 0) return board;
    let id = -1;
    elements.forEach(function(candidate, number) {
      if (candidate === active && candidate !== page.client) id = number;
    });
    return id;
  }

  // Gives the focus to a component (a paint box: its grid), or to none for -1. The page does not
  // scroll, so the focus moves without scrolling, which also spares the browser a layout.
  function focusComponent(id) {
    const target = boardGrid.gridElement(id) || elements.get(id);
    if (target && target !== page.client) {
      target.focus({ preventScroll: true });
    } else if (document.activeElement && document.activeElement.blur) {
      document.activeElement.blur();
    }
  }

  // Whether a key is the program's: the page must say so while the key's event runs, before the
  // program reads it. The same rule as the program's: the window's shortcuts first (Enter on a
  // focused button starts a new game and does not press the button, and never breaks a line in
  // the memo), then the board cursor's keys: the arrows anywhere but in a control that keeps its
  // caret keys (the program names them: the memo, a list), Shift+F10 everywhere (the browser's
  // context menu stays shut where it does nothing), the others while the board's grid has the
  // focus.
  function takesKey(code) {
    if (shortcuts.has(code)) return true;
    const cursorKey = cursorKeys.get(code);
    if (!cursorKey) return false;
    if (cursorKey.everywhere) return true;
    const active = document.activeElement;
    if (cursorKey.withCursorOnly) return boardGrid.paintBoxOf(active) >= 0 || cursorComing();
    return !caretKeepers.has(active);
  }

  // Whether a key that brings the board's cursor up (an arrow) waits in the queue: the keys that
  // act only while the cursor shows are the program's from then on, as on the desktop, where the
  // program reads each key after the ones before it; the page decides as each key comes, perhaps
  // before the program has read the arrow.
  function cursorComing() {
    return keysSent.some(function(key) {
      const cursorKey = cursorKeys.get(key.x + ':' + key.shift);
      return cursorKey !== undefined && !cursorKey.withCursorOnly;
    });
  }

  function keepCaretKeys(id) {
    const element = elements.get(id);
    if (element) caretKeepers.add(element);
  }

  // The program's code of a key event, or 0 for a key it has none for: a named key through the
  // page contract's table, by the name KeyboardEvent.key gives it (so the number pad's keys count
  // as what they type), a letter or digit as its upper-case character, as the program's shortcuts
  // name them.
  function keyCode(event) {
    const name = event.key === ' ' ? 'Space' : event.key;
    if (Object.prototype.hasOwnProperty.call(KEY_CODES, name)) return KEY_CODES[name];
    return /^[A-Za-z0-9]$/.test(name) ? name.toUpperCase().charCodeAt(0) : 0;
  }

  function onKeyDown(event) {
    if (!page.window || modal.count > 0 || event.isComposing) return;
    const shift = keyShift(event);
    const code = keyCode(event);
    if (!code || !takesKey(code + ':' + shift)) return;
    event.preventDefault();
    event.stopPropagation();
    push({ kind: KEY, target: -1, x: code, shift: shift });
  }

  // Every press in the window, before the element under it sees it: the board cursor goes.
  function onPointerDown(event) {
    if (!page.window || modal.count > 0 || !page.window.contains(event.target)) return;
    push({ kind: POINTER_DOWN });
  }

  function createWindow(id, name, caption, width, height, color) {
    document.title = caption;
    const win = document.createElement('div');
    win.className = 'zb-window';
    // The window is the page's main part, read as a document: a screen reader's reading keys
    // reach its labels (the move count, the clock), where the role of an application would
    // leave it only what takes the focus.
    win.setAttribute('role', 'main');
    win.setAttribute('aria-label', caption);
    const menuBar = document.createElement('div');
    menuBar.className = 'zb-menubar';
    menuBar.setAttribute('role', 'menubar');
    const client = document.createElement('div');
    client.className = 'zb-client';
    client.dataset.name = name;
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.style.background = cssColor(color);
    win.appendChild(menuBar);
    win.appendChild(client);
    win.style.visibility = 'hidden';
    document.body.appendChild(win);
    page.window = win;
    page.menuBar = menuBar;
    page.client = client;
    page.width = width;
    page.height = height;
    elements.set(id, client);
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('pointerdown', onPointerDown, true);
    // Laid out once shown: the window stays hidden until then.
    window.addEventListener('resize', layout);
  }

  function addCursorKey(key, shift, withCursorOnly, everywhere) {
    cursorKeys.set(key + ':' + shift, { withCursorOnly: withCursorOnly, everywhere: everywhere });
  }

  // A paint box that shows a grid of cells gets its grid beside its canvas.
  function createGrid(id, name, columns, rows, cellWidth, cellHeight) {
    const canvas = elements.get(id);
    if (canvas) boardGrid.createGrid(id, canvas, name, columns, rows);
    const design = designs.get(id);
    if (design) design.grid = { columns: columns, rows: rows, cellPx: Math.min(cellWidth, cellHeight) };
  }

  function addMenuItem(id, name, caption, visible, key, shift) {
    if (key) shortcuts.add(key + ':' + shift);
    if (!visible) return;  // its shortcut acts all the same
    const item = document.createElement('button');
    item.type = 'button';
    item.className = 'zb-menu-item';
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    item.textContent = caption;
    item.dataset.name = name;
    item.addEventListener('click', function() { push({ kind: MENU, target: id }); });
    page.menuBar.appendChild(item);
    ++page.menuItems;
    elements.set(id, item);
  }

  const KIND_NAMES = {};
  KIND_NAMES[ELEMENT.Panel] = 'panel';
  KIND_NAMES[ELEMENT.Label] = 'label';
  KIND_NAMES[ELEMENT.Button] = 'button';
  KIND_NAMES[ELEMENT.Memo] = 'memo';
  KIND_NAMES[ELEMENT.List] = 'list';
  KIND_NAMES[ELEMENT.PaintBox] = 'paintbox';
  const ALIGN_NAMES = {};
  ALIGN_NAMES[ALIGN.None] = 'none';
  ALIGN_NAMES[ALIGN.Left] = 'left';
  ALIGN_NAMES[ALIGN.Client] = 'client';

  function createControl(
      id, parentId, name, kind, align, left, top, width, height, fontName, fontHeight, bold, fontColor, color,
      visible) {
    designs.set(id, {
      name: name,
      parentId: parentId,
      kind: KIND_NAMES[kind] || 'panel',
      align: ALIGN_NAMES[align] || 'none',
      left: left,
      top: top,
      width: width,
      height: height,
      fontHeight: fontHeight,
      visible: visible,
      namedBy: null,
      grid: null
    });
    let element;
    let lineHeightPx = null;  // a label's text fills its height, the rules text has the face's lines
    switch (kind) {
      case ELEMENT.Label:
        element = document.createElement('span');
        element.className = 'zb-label';
        lineHeightPx = height;
        break;
      case ELEMENT.Button:
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'zb-button';
        element.addEventListener('click', function() { push({ kind: CLICK, target: id }); });
        break;
      case ELEMENT.Memo:
        element = document.createElement('textarea');
        element.className = 'zb-memo';
        lineHeightPx = lineHeight(fontHeight);
        element.spellcheck = false;
        element.tabIndex = -1;
        break;
      case ELEMENT.List:
        element = document.createElement('select');
        element.className = 'zb-list';
        element.tabIndex = -1;
        break;
      case ELEMENT.PaintBox:
        element = document.createElement('canvas');
        element.className = 'zb-paintbox';
        element.width = Math.max(width, 0);
        element.height = Math.max(height, 0);
        element.dataset.frames = '0';
        boardInput.attach(
            element,
            function(
                button, x, y, shift) { push({ kind: PRESS, target: id, button: button, x: x, y: y, shift: shift }); });
        break;
      default:
        element = document.createElement('div');
        element.className = 'zb-panel';
    }
    element.dataset.name = name;
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    element.style.font = cssFont(fontHeight, bold);
    // After the font, which sets the line height back to the face's own.
    if (lineHeightPx !== null) element.style.lineHeight = lineHeightPx + 'px';
    element.style.color = cssColor(fontColor);
    if (kind !== ELEMENT.Button) element.style.background = cssColor(color);
    if (!visible) element.style.display = 'none';
    (elements.get(parentId) || page.client).appendChild(element);
    elements.set(id, element);
  }

  // A control moved or sized after it was made: by the alignment, or a label sized to its caption.
  function setBounds(id, left, top, width, height) {
    const element = elements.get(id);
    if (!element) return;
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    if (element.classList.contains('zb-label')) element.style.lineHeight = height + 'px';
    const design = designs.get(id);
    if (design) {
      design.left = left;
      design.top = top;
      design.width = width;
      design.height = height;
    }
  }

  function fillList(element, text) {
    // One parse for all the items (the puzzle bank has 670), not one element call each.
    const escape = function(line) { return line.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); };
    element.size = 2;
    element.innerHTML =
        text.split('\n').map(function(line) { return '<option>' + escape(line) + '</option>'; }).join('');
  }

  function setLines(id, text, readOnly, wordWrap, border) {
    const element = elements.get(id);
    if (!element) return;
    if (element.tagName === 'SELECT') {
      fillList(element, text);
      return;
    }
    element.value = text;
    element.readOnly = readOnly;
    element.wrap = wordWrap ? 'soft' : 'off';
    element.style.border = border ? '' : 'none';
  }

  function setTabIndex(id, index) {
    const element = elements.get(id);
    if (!element) return;
    element.tabIndex = index;
    element.dataset.tabOrder = String(index);
  }

  // The program's tab order, with tabindex 0 where the page's order of elements can carry it: a
  // positive tabindex would put the window's controls before everything else on the page, its
  // notices and dialogs included. The tab stops move to the end of their container in their
  // order (the window system draws a control that takes the focus over the labels anyway);
  // should containers still stand in another order than their tab stops, the positive numbers
  // stay and keep the program's order.
  function settleTabOrder() {
    const stops = Array.prototype.slice.call(page.client.querySelectorAll('[data-tab-order]'));
    stops.sort(function(a, b) { return Number(a.dataset.tabOrder) - Number(b.dataset.tabOrder); });
    stops.forEach(function(element) { element.parentNode.appendChild(element); });
    const inPageOrder = stops.every(function(element, index) {
      return index === 0 ||
          (stops[index - 1].compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
    });
    if (inPageOrder) stops.forEach(function(element) { element.tabIndex = 0; });
  }

  // A label names a control without a caption (the memo), as the program says.
  function setLabel(labelId, controlId) {
    const label = elements.get(labelId), control = elements.get(controlId);
    if (!label || !control) return;
    label.id = label.id || 'zb-label-' + label.dataset.name;
    control.setAttribute('aria-labelledby', label.id);
    const design = designs.get(controlId);
    if (design) design.namedBy = label.dataset.name;
  }

  function setCaption(id, caption) {
    const element = elements.get(id);
    if (!element) return;
    if (element === page.client) {
      document.title = caption;
    } else if (element.tagName !== 'DIV') {  // a panel's caption is covered by its children
      element.textContent = caption;
    }
  }

  function showWindow(id) {
    const notice = document.getElementById('zb-notice');
    if (notice) notice.hidden = true;
    if (window.zellbildFrame) window.zellbildFrame.hide();  // the page's first frame (web_page_frame.js)
    // The elements in their tab order before the window is measured, so it is laid out once; the
    // program gives the first focus after this.
    settleTabOrder();
    page.window.style.visibility = '';
    layout();
  }

  function destroyWindow(id, ended) {
    window.removeEventListener('keydown', onKeyDown, true);
    window.removeEventListener('pointerdown', onPointerDown, true);
    window.removeEventListener('resize', layout);
    boardGrid.forgetGrids();
    if (page.window) page.window.remove();
    page.window = null;
    page.menuItems = 0;
    designs.clear();
    arrangement.dismantle();
    elements.clear();
    keysSent = [];
    if (ended) showEnded();
  }

  // A paint box's face, `scale` device pixels to a design pixel: a picture the program's worker
  // made (ImageBitmap), or the pixels themselves (ImageData) from a program on this thread.
  function showPixels(id, picture, scale) {
    const canvas = elements.get(id);
    if (!canvas) {
      if (picture.close) picture.close();
      return;
    }
    if (canvas.width !== picture.width) canvas.width = picture.width;
    if (canvas.height !== picture.height) canvas.height = picture.height;
    canvas.dataset.scale = String(scale);
    const context = canvas.getContext('2d');
    if (picture.close) {
      context.drawImage(picture, 0, 0);
      picture.close();
    } else {
      context.putImageData(picture, 0, 0);
    }
    canvas.dataset.frames = String(Number(canvas.dataset.frames) + 1);
  }

  // ---- The page's notices

  function showNotice(text, withRestart) {
    const notice = document.getElementById('zb-notice');
    if (!notice) return;
    notice.textContent = '';
    const message = document.createElement('p');
    message.textContent = text;
    notice.appendChild(message);
    if (withRestart) {
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Neu starten';
      again.addEventListener('click', function() { location.reload(); });
      notice.appendChild(again);
      again.focus();
    }
    notice.hidden = false;
  }

  function showEnded() {
    document.title = 'Zellbild (beendet)';
    showNotice('Zellbild ist beendet.', true);
  }

  function programAborted() {
    if (window.zellbildStartFailed) return;  // the page has said why already
    showNotice(
        'Zellbild konnte nicht starten: Der Browser hat das Programm ' +
            '(WebAssembly) nicht ausf\u00fchren k\u00f6nnen. Bitte laden Sie die Seite neu oder \u00f6ffnen Sie sie in ' +
            'einem aktuellen Browser.',
        false);
  }

  // The program's window shown: the page lays it out and tells the program the scale of its paint
  // boxes.
  function windowShown(id) {
    showWindow(id);
    sendToProgram({ type: MESSAGE.Shown, scale: paintScale });
  }

  const dialogs = zellbildDialogs(modal, function(message) {
    if (message.type === MESSAGE.Answer) message.seq = ++sentEvents;
    program.idle = false;
    sendToProgram(message);
  });

  return {
    connect: connect,
    receive: receive,
    // Whether the program has handled everything and waits in its loop for the next event, with
    // no box or chooser open: what a test waits for before it checks that nothing followed.
    idle: function() {
      return program.idle && program.popped === sentEvents && pending.length === 0 && modal.count === 0;
    },
    showNotice: showNotice,
    programAborted: programAborted
  };
}

// The page's side, which the program's side (web_program.js) talks to, and the tests read.
const ZellbildView = zellbildView();
