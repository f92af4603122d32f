// The program's side of the page: ZellbildPage, what the web port (C++) calls. It runs beside the
// program, in the dedicated worker that runs it or, where a browser cannot run the program in a
// worker, on the page's main thread. It keeps the queue of events the program's loop reads, the
// timers, and what the program asks the page for (which control has the focus, the scale the
// page shows the paint boxes at, the dialogs' answers), draws the board's text
// (web_page_text.js), and hands all that the page shows to the page's side (web_page.js) as one
// batch of commands each time the program returns to the browser: the page's main thread then
// does only the page's work, never the program's.
//
// `send(message, transfer)` hands a message to the page's side; the page's side answers through
// `receive(message)` of the object made here. The messages both ways are listed in web_page.js.
// `startScale` is the scale the page will show the paint boxes at, where it knows it before the
// program's window exists (its first frame shows them), otherwise 0.
function zellbildProgramSide(font, send, startScale) {
  'use strict';

  const EVENT = ZellbildPageContract.event;
  const EVENT_RECORD = ZellbildPageContract.eventRecord;
  const KEY = EVENT.Key, TICK = EVENT.Tick, WAKE = EVENT.Wake, RESCALE = EVENT.Rescale;
  const MESSAGE = ZellbildPageContract.message;

  const queue = [];
  let waiter = null;  // resolves the program's wait
  let popped = 0;     // the number of the last of the page's events the program has read
  let commands = [];  // what the page shows, since the last batch
  let transfer = [];  // the pictures of those commands, handed over rather than copied
  let batches = 0;    // the number of the last batch sent
  let sentPopped = 0, sentIdle = false;
  let focused = -1;                                  // the component with the keyboard focus, as the page last said
  let focusBatch = 0;                                // the batch with the program's last move of the focus
  let paintScale = startScale > 0 ? startScale : 1;  // device pixels per design pixel of the paint boxes
  let shown = null;                                  // resolves the program's wait for its window to be laid out
  const saves = new Map();                           // request number -> resolves the wait for a save's delivery
  const timers = new Map();                          // component number -> interval handle
  const requests = new Map();                        // request number -> { done, result, opens }
  let nextRequest = 1;

  // ---- The batches

  function command(name, ...args) { commands.push([name].concat(args)); }

  // Hands what the page shows to the page's side, with the last event read and whether the
  // program now waits with nothing to do (idle: it waits without a timeout and its queue is empty).
  function flush(idle) {
    if (commands.length === 0 && popped === sentPopped && idle === sentIdle) return;
    const batch = { type: MESSAGE.Batch, number: ++batches, commands: commands, popped: popped, idle: idle };
    const pictures = transfer;
    commands = [];
    transfer = [];
    sentPopped = popped;
    sentIdle = idle;
    send(batch, pictures);
  }

  // ---- The queue

  function wakeUp() {
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      resolve();
    }
  }

  function push(event) {
    // The window system keeps at most one tick of a timer waiting (a paint box's paints are kept
    // to one by the program).
    if (event.kind === TICK &&
        queue.some(function(waiting) { return waiting.kind === TICK && waiting.target === event.target; })) {
      return;
    }
    queue.push(event);
    wakeUp();
  }

  function wait(timeoutMs) {
    if (queue.length > 0) {
      flush(false);
      return Promise.resolve();
    }
    flush(timeoutMs < 0);
    return new Promise(function(resolve) {
      let timer = null;
      waiter = function() {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(function() {
          waiter = null;
          resolve();
        }, timeoutMs);
      }
    });
  }

  // One turn of the event loop, without the 4 ms clamp of nested timeouts, so the page's messages
  // reach the queue.
  function yieldToBrowser() {
    flush(false);
    return new Promise(function(resolve) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function() { resolve(); };
      channel.port2.postMessage(0);
    });
  }

  function pop(pointer) {
    const event = queue.shift();
    if (!event) return EVENT.None;
    if (event.seq) popped = event.seq;
    // A key goes to the control that has the focus when the program reads it, as the system's
    // keys do on the desktop: an arrow read just before may have taken the focus to the board.
    if (event.kind === KEY) event.target = focused;
    const at = pointer >> 2;
    for (let i = 0; i < EVENT_RECORD.length; ++i) {
      HEAP32[at + i] = event[EVENT_RECORD[i]] | 0;
    }
    return event.kind;
  }

  // ---- The window

  function focusComponent(id) {
    focused = id;
    focusBatch = batches + 1;  // the batch this move goes in
    command('focusComponent', id);
  }

  // The program's window is made and laid out on the page; the wait ends with the scale the page
  // shows its paint boxes at, so the first board is drawn at the screen's pixels at once. Where
  // the page told it at the start, the program draws while the page lays the window out (a scale
  // that turns out otherwise comes as a message of its own).
  function showWindow(id, focusId) {
    command('showWindow', id);
    if (focusId >= 0) focusComponent(focusId);
    const laidOut = startScale > 0 ? Promise.resolve(paintScale) : new Promise(function(resolve) { shown = resolve; });
    flush(false);
    return laidOut;
  }

  function setTimer(id, interval, running) {
    const handle = timers.get(id);
    if (handle !== undefined) {
      clearInterval(handle);
      timers.delete(id);
    }
    // A timer switched off takes its waiting tick with it.
    for (let i = queue.length - 1; i >= 0; --i) {
      if (queue[i].kind === TICK && queue[i].target === id) queue.splice(i, 1);
    }
    if (running) {
      timers.set(id, setInterval(function() { push({ kind: TICK, target: id }); }, interval));
    }
  }

  function destroyWindow(id, ended) {
    timers.forEach(function(handle) { clearInterval(handle); });
    timers.clear();
    faceCanvases.clear();
    queue.length = 0;
    command('destroyWindow', id, ended);
    flush(false);
  }

  // A paint box's face: width x height device pixels, `scale` of them to a design pixel. In a
  // worker the pixels become a picture the page only has to show, made on a canvas kept for each
  // paint box straight from the program's memory; on the page's thread they are copied out of it,
  // since the program draws on while the page may show them a moment later.
  const faceCanvases = new Map();  // component number -> the worker's canvas of its face
  function showPixels(id, pointer, width, height, scale) {
    if (width <= 0 || height <= 0) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    if (typeof document !== 'undefined') {
      command('showPixels', id, new ImageData(pixels.slice(), width, height), scale);
      return;
    }
    let canvas = faceCanvases.get(id);
    if (!canvas || canvas.width !== width || canvas.height !== height) {
      canvas = new OffscreenCanvas(width, height);
      faceCanvases.set(id, canvas);
    }
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const picture = canvas.transferToImageBitmap();
    transfer.push(picture);
    command('showPixels', id, picture, scale);
  }

  // ---- The boxes and file dialogs: the page shows them and answers each request

  function newRequest(opens) {
    const id = nextRequest++;
    requests.set(id, { done: false, result: '', opens: opens });
    return id;
  }

  function messageBox(text, caption, stop) {
    const id = newRequest(false);
    command('messageBox', id, text, caption, stop);
    return id;
  }

  // A chosen file goes into the program's file system, where the same reader as on the desktop
  // reads it; the previous one is removed first. The page copies only what the reader reads.
  const OPENED = '/zellbild/opened';

  function removeOpened() {
    FS.readdir(OPENED).forEach(function(name) {
      if (name !== '.' && name !== '..') FS.unlink(OPENED + '/' + name);
    });
  }

  function openFile(filterText, readLimit) {
    const id = newRequest(true);
    command('openFile', id, filterText, readLimit);
    return id;
  }

  function saveFile(proposal, caption, filterText) {
    const id = newRequest(false);
    command('saveFile', id, proposal, caption, filterText);
    return id;
  }

  // The page's answer to a request: for a chosen file its name and bytes (null where the browser
  // could not read it: the reader then reports the file as missing, never as the one chosen
  // before it).
  function answer(message) {
    const request = requests.get(message.id);
    if (!request || request.done) return;
    let result = message.result;
    if (request.opens && result) {
      removeOpened();
      const path = OPENED + '/' + result;
      if (message.bytes) FS.writeFile(path, message.bytes);
      result = path;
    }
    request.done = true;
    request.result = result;
    push({ kind: WAKE, seq: message.seq });
  }

  // Hands a saved file to the page, which writes it into the file the picker chose or offers it
  // as a download; the wait ends with 1 when the browser took the bytes.
  function deliverSave(id, path) {
    requests.delete(id);
    const bytes = FS.readFile(path);
    FS.unlink(path);
    const delivered = new Promise(function(resolve) { saves.set(id, resolve); });
    transfer.push(bytes.buffer);
    command('deliverSave', id, bytes, path.split('/').pop());
    flush(false);
    return delivered;
  }

  function requestDone(id) {
    const request = requests.get(id);
    return !request || request.done;
  }

  function requestResult(id) {
    const request = requests.get(id);
    return request ? request.result : '';
  }

  function forgetRequest(id) {
    requests.delete(id);
    command('forgetRequest', id);
  }

  // ---- The clock label's format: the browser's long time pattern and markers

  let cachedTimePattern = null;

  // Asking Intl for the first time loads the locale's data, a tenth of a second and more: the
  // program asks when the clock first ticks, not before its first board.
  function timePattern() {
    if (!cachedTimePattern) cachedTimePattern = readTimePattern();
    return cachedTimePattern;
  }

  function readTimePattern() {
    try {
      // The medium time style is the locale's time with seconds ("03:04:05" in German).
      const format = new Intl.DateTimeFormat(undefined, { timeStyle: 'medium' });
      const twelve = !!format.resolvedOptions().hour12;
      let pattern = '';
      format.formatToParts(new Date(2000, 0, 1, 3, 4, 5)).forEach(function(part) {
        if (part.type === 'hour') {
          pattern += (twelve ? 'h' : 'H') + (part.value.length >= 2 ? (twelve ? 'h' : 'H') : '');
        } else if (part.type === 'minute') {
          pattern += 'mm';
        } else if (part.type === 'second') {
          pattern += 'ss';
        } else if (part.type === 'dayPeriod') {
          pattern += 'tt';
        } else {
          pattern += part.value.replace(/[A-Za-z]/g, '');
        }
      });
      const marker = function(hour) {
        const found = format.formatToParts(new Date(2000, 0, 1, hour, 0, 0))
                          .filter(function(part) { return part.type === 'dayPeriod'; });
        return found.length ? found[0].value : '';
      };
      return [pattern, marker(3), marker(15)];
    } catch (error) {
      return ['HH:mm:ss', 'AM', 'PM'];
    }
  }

  // ---- What the page's side says

  function receive(message) {
    switch (message.type) {
      case MESSAGE.Event:
        push(Object.assign({ seq: message.seq }, message.event));
        break;
      case MESSAGE.Focus:
        // A report from before the page applied the program's last move of the focus is stale.
        if (message.applied >= focusBatch) focused = message.id;
        break;
      case MESSAGE.Scale:
        paintScale = message.scale;
        push({ kind: RESCALE, seq: message.seq });
        break;
      case MESSAGE.Shown:
        if (shown) {
          paintScale = message.scale;
          const resolve = shown;
          shown = null;
          resolve(paintScale);
        }
        break;
      case MESSAGE.Answer:
        answer(message);
        break;
      case MESSAGE.Saved: {
        const resolve = saves.get(message.id);
        saves.delete(message.id);
        if (resolve) resolve(message.ok ? 1 : 0);
        break;
      }
      default:
        break;
    }
  }

  // The calls that only change what the page shows go to it as they are.
  const forwarded = {
    createWindow: function(
        id, name, caption, width, height, color) { command('createWindow', id, name, caption, width, height, color); },
    addMenuItem: function(
        id, name, caption, visible, key, shift) { command('addMenuItem', id, name, caption, visible, key, shift); },
    createControl: function(
        id, parentId, name, kind, align, left, top, width, height, fontName, fontHeight, bold, fontColor, color,
        visible) {
      command(
          'createControl', id, parentId, name, kind, align, left, top, width, height, fontName, fontHeight, bold,
          fontColor, color, visible);
    },
    addCursorKey: function(
        key, shift, withCursorOnly, everywhere) { command('addCursorKey', key, shift, withCursorOnly, everywhere); },
    keepCaretKeys: function(id) { command('keepCaretKeys', id); },
    setLabel: function(labelId, controlId) { command('setLabel', labelId, controlId); },
    createGrid: function(
        id, name, columns, rows, cellWidth,
        cellHeight) { command('createGrid', id, name, columns, rows, cellWidth, cellHeight); },
    describeGrid: function(
        id, changes, cursorColumn, cursorRow, pressedColumn,
        pressedRow) { command('describeGrid', id, changes, cursorColumn, cursorRow, pressedColumn, pressedRow); },
    setBounds: function(id, left, top, width, height) { command('setBounds', id, left, top, width, height); },
    setLines: function(
        id, text, readOnly, wordWrap, border) { command('setLines', id, text, readOnly, wordWrap, border); },
    setTabIndex: function(id, index) { command('setTabIndex', id, index); },
    setCaption: function(id, caption) { command('setCaption', id, caption); }
  };

  return Object.assign(forwarded, zellbildBoardText(font), {
    receive: receive,
    wait: wait,
    yieldToBrowser: yieldToBrowser,
    pop: pop,
    hasEvents: function() { return queue.length > 0; },
    post: function(kind, target) { push({ kind: kind, target: target }); },
    focusComponent: focusComponent,
    focusedId: function() { return focused; },
    showWindow: showWindow,
    destroyWindow: destroyWindow,
    setTimer: setTimer,
    showPixels: showPixels,
    paintScale: function() { return paintScale; },
    lineHeight: font.lineHeight,
    messageBox: messageBox,
    openFile: openFile,
    saveFile: saveFile,
    deliverSave: deliverSave,
    requestDone: requestDone,
    requestResult: requestResult,
    forgetRequest: forgetRequest,
    timePattern: timePattern,
    openedFolder: OPENED,
    // The program could not go on: the page says so.
    aborted: function() {
      flush(false);
      send({ type: MESSAGE.Aborted }, []);
    }
  });
}

// The program's side, in the worker that runs the program or on the page's main thread (where
// the page's side, ZellbildView, is a call away). Either way the page's start (web_page_start.js)
// left zellbildProgramStart: the compiled WebAssembly (a promise) and, in a worker, the shipped
// fonts' bytes.
const ZellbildPage = (function() {
  'use strict';
  const font = zellbildFont();
  if (typeof document !== 'undefined') {
    let side = null;
    const startScale = ZellbildView.connect(function(message) { side.receive(message); });
    side = zellbildProgramSide(font, function(message) { ZellbildView.receive(message); }, startScale);
    return side;
  }
  const side = zellbildProgramSide(
      font, function(message, transfer) { self.postMessage(message, transfer); }, self.zellbildProgramStart.paintScale);
  self.onmessage = function(event) { side.receive(event.data); };
  self.zellbildEarlyMessages.forEach(side.receive);
  self.zellbildEarlyMessages = [];
  return side;
})();

(function() {
'use strict';
const inWorker = typeof document === 'undefined';
const start = self.zellbildProgramStart;

// The WebAssembly comes compiled, from the disk or the server as the page has it.
Module['instantiateWasm'] = function(imports, receive) {
  start.module
      .then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
      })
      .catch(function(error) {
        if (Module['onAbort']) Module['onAbort'](String(error));
      });
  return {};
};

// The program starts once the shipped fonts are ready, so the first board already has its clues
// in them; the folder of the chosen files exists from the start.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  FS.mkdirTree(ZellbildPage.openedFolder);
  addRunDependency('zellbild-fonts');
  const done = function() { removeRunDependency('zellbild-fonts'); };
  const fonts = inWorker ? Promise.all(start.fonts.map(function(face) {
    const loaded = new FontFace(zellbildFont().familyName, face.bytes, { weight: face.weight });
    self.fonts.add(loaded);
    return loaded.load();
  })) :
                           window.zellbildLoadFonts && window.zellbildLoadFonts();
  Promise.resolve(fonts).then(done, done);
}]);

Module['onAbort'] = function() { ZellbildPage.aborted(); };
})();
