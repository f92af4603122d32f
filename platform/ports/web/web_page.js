// The page side of the web port: the window's elements, the queue of events the program's loop
// reads, modal boxes and file dialogs, the board's text, and the page's own notices.
var ZellbildPage = (function () {
  'use strict';

  // DejaVu Sans, shipped inside the page as the substitute for Verdana, so the board and the
  // controls look the same in every browser whatever fonts it has.
  var FAMILY = '"Zellbild Sans"';
  var MENU_HEIGHT = 20;

  // Event kinds, as WebPort reads them.
  var PRESS = 1, KEY = 2, CLICK = 3, MENU = 4, PAINT = 5, TICK = 6, WAKE = 8;

  var queue = [];
  var waiter = null;           // resolves the program's wait
  var elements = new Map();    // component number -> element
  var timers = new Map();      // component number -> interval handle
  var requests = new Map();    // number -> { done, result, handle }
  var nextRequest = 1;
  var modalCount = 0;          // page dialogs and choosers open
  var shortcuts = new Set();
  var page = { window: null, client: null, menuBar: null, width: 0, height: 0 };

  function cssColor(bgr) {
    var r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return 'rgb(' + r + ',' + g + ',' + b + ')';
  }

  function cssFont(height, bold) {
    return (bold ? 'bold ' : '') + height + 'px ' + FAMILY;
  }

  // ---- The queue

  function wakeUp() {
    if (waiter) {
      var resolve = waiter;
      waiter = null;
      resolve();
    }
  }

  function push(event) {
    // The window system keeps at most one tick of a timer waiting (a paint box's paints are kept
    // to one by the program).
    if (event.kind === TICK) {
      for (var i = 0; i < queue.length; ++i) {
        if (queue[i].kind === event.kind && queue[i].target === event.target) {
          return;
        }
      }
    }
    queue.push(event);
    wakeUp();
  }

  function wait(timeoutMs) {
    if (queue.length > 0) {
      return Promise.resolve();
    }
    return new Promise(function (resolve) {
      var timer = null;
      waiter = function () {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(function () {
          waiter = null;
          resolve();
        }, timeoutMs);
      }
    });
  }

  // One turn of the browser's task queue, without the 4 ms clamp of nested timeouts, so input
  // that the browser holds reaches the queue.
  function yieldToBrowser() {
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { resolve(); };
      channel.port2.postMessage(0);
    });
  }

  function pop(pointer) {
    var event = queue.shift();
    if (!event) {
      return 0;
    }
    var at = pointer >> 2;
    HEAP32[at] = event.kind;
    HEAP32[at + 1] = event.target | 0;
    HEAP32[at + 2] = event.button | 0;
    HEAP32[at + 3] = event.x | 0;
    HEAP32[at + 4] = event.y | 0;
    HEAP32[at + 5] = event.shift | 0;
    return event.kind;
  }

  // ---- The window

  function layout() {
    if (!page.window) return;
    var width = page.width, height = page.height + MENU_HEIGHT;
    // The window keeps its design pixels; a viewport too small for it shows it scaled down as one
    // picture. Pointer positions are mapped back from the element's box (see the paint box).
    var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
    page.window.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    page.window.style.left = Math.max(0, Math.floor((window.innerWidth - width * scale) / 2)) + 'px';
    page.window.style.top = Math.max(0, Math.floor((window.innerHeight - height * scale) / 2)) + 'px';
    // Crisp board pixels where every board pixel covers whole screen pixels.
    var ratio = (window.devicePixelRatio || 1) * scale;
    page.window.classList.toggle('zb-crisp', Math.abs(ratio - Math.round(ratio)) < 0.01);
  }

  function onKeyDown(event) {
    if (!page.window || modalCount > 0 || event.isComposing) return;
    var shift = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    if (!shortcuts.has(event.keyCode + ':' + shift)) return;
    // The window's shortcuts come before the focused control: Enter on a focused button starts a
    // new game and does not press the button, and never breaks a line in the memo.
    event.preventDefault();
    event.stopPropagation();
    push({ kind: KEY, x: event.keyCode, shift: shift });
  }

  function createWindow(id, name, caption, width, height, color) {
    document.title = caption;
    var win = document.createElement('div');
    win.className = 'zb-window';
    win.setAttribute('role', 'application');
    win.setAttribute('aria-label', caption);
    var menuBar = document.createElement('div');
    menuBar.className = 'zb-menubar';
    menuBar.setAttribute('role', 'menubar');
    var client = document.createElement('div');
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
    window.addEventListener('resize', layout);
    layout();
  }

  function addMenuItem(id, name, caption, visible, key, shift) {
    if (key) shortcuts.add(key + ':' + shift);
    if (!visible) return;  // its shortcut acts all the same
    var item = document.createElement('button');
    item.type = 'button';
    item.className = 'zb-menu-item';
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    item.textContent = caption;
    item.dataset.name = name;
    item.addEventListener('click', function () { push({ kind: MENU, target: id }); });
    page.menuBar.appendChild(item);
    elements.set(id, item);
  }

  function pressOn(canvas, id) {
    canvas.addEventListener('mousedown', function (event) {
      if (event.button > 2) return;
      event.preventDefault();  // no focus change, no selection, no autoscroll on the middle button
      var box = canvas.getBoundingClientRect();
      var x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
      var y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
      var button = event.button === 0 ? 0 : event.button === 2 ? 1 : 2;
      var shift = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0) |
        (event.buttons & 1 ? 8 : 0) | (event.buttons & 2 ? 16 : 0) | (event.buttons & 4 ? 32 : 0) |
        (event.detail >= 2 ? 64 : 0);
      push({ kind: PRESS, target: id, button: button, x: x, y: y, shift: shift });
    });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  }

  function createControl(id, parentId, name, kind, left, top, width, height, fontName, fontHeight,
                         bold, fontColor, color, visible) {
    var element;
    switch (kind) {
      case 2:
        element = document.createElement('span');
        element.className = 'zb-label';
        element.style.lineHeight = height + 'px';
        break;
      case 3:
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'zb-button';
        element.addEventListener('click', function () { push({ kind: CLICK, target: id }); });
        break;
      case 4:
        element = document.createElement('textarea');
        element.className = 'zb-memo';
        element.spellcheck = false;
        element.tabIndex = -1;
        break;
      case 5:
        element = document.createElement('select');
        element.className = 'zb-list';
        element.tabIndex = -1;
        break;
      case 6:
        element = document.createElement('canvas');
        element.className = 'zb-paintbox';
        element.width = Math.max(width, 0);
        element.height = Math.max(height, 0);
        element.dataset.frames = '0';
        pressOn(element, id);
        break;
      default:
        element = document.createElement('div');
        element.className = 'zb-panel';
    }
    element.dataset.name = name;
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    if (kind !== 2) element.style.width = width + 'px';  // a label sizes itself to its caption
    element.style.height = height + 'px';
    element.style.font = cssFont(fontHeight, bold);
    element.style.color = cssColor(fontColor);
    if (kind !== 3) element.style.background = cssColor(color);
    if (!visible) element.style.display = 'none';
    (elements.get(parentId) || page.client).appendChild(element);
    elements.set(id, element);
  }

  // A control moved or sized by the alignment after it was made; a label keeps its own width.
  function setBounds(id, left, top, width, height) {
    var element = elements.get(id);
    if (!element) return;
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    if (element.className !== 'zb-label') element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  function setLines(id, text, readOnly, wordWrap, border) {
    var element = elements.get(id);
    if (!element) return;
    if (element.tagName === 'SELECT') {
      // One parse for all the items (the puzzle bank has 670), not one element call each.
      var escape = function (line) {
        return line.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
      };
      element.size = 2;
      element.innerHTML = text.split('\n').map(function (line) {
        return '<option>' + escape(line) + '</option>';
      }).join('');
      return;
    }
    element.value = text;
    element.readOnly = readOnly;
    element.wrap = wordWrap ? 'soft' : 'off';
    element.style.border = border ? '' : 'none';
  }

  function setTabIndex(id, index) {
    var element = elements.get(id);
    if (element) element.tabIndex = index;
  }

  function setCaption(id, caption) {
    var element = elements.get(id);
    if (!element) return -1;
    if (element === page.client) {
      document.title = caption;
      return -1;
    }
    if (element.tagName === 'DIV') return -1;  // a panel's caption is covered by its children
    element.textContent = caption;
    return element.tagName === 'SPAN' ? element.offsetWidth : -1;
  }

  function showWindow(id, focusId) {
    var notice = document.getElementById('zb-notice');
    if (notice) notice.hidden = true;
    page.window.style.visibility = '';
    layout();
    var first = elements.get(focusId);
    if (first) first.focus();
  }

  function destroyWindow(id, ended) {
    timers.forEach(function (handle) { clearInterval(handle); });
    timers.clear();
    window.removeEventListener('keydown', onKeyDown, true);
    window.removeEventListener('resize', layout);
    if (page.window) page.window.remove();
    page.window = null;
    elements.clear();
    queue.length = 0;
    if (ended) showEnded();
  }

  function setTimer(id, interval, running) {
    var handle = timers.get(id);
    if (handle !== undefined) {
      clearInterval(handle);
      timers.delete(id);
    }
    // A timer switched off takes its waiting tick with it.
    for (var i = queue.length - 1; i >= 0; --i) {
      if (queue[i].kind === TICK && queue[i].target === id) queue.splice(i, 1);
    }
    if (running) {
      timers.set(id, setInterval(function () { push({ kind: TICK, target: id }); }, interval));
    }
  }

  function showPixels(id, pointer, width, height) {
    var canvas = elements.get(id);
    if (!canvas || width <= 0 || height <= 0) return;
    var context = canvas.getContext('2d');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    canvas.dataset.frames = String(Number(canvas.dataset.frames) + 1);
    if (!cachedTimePattern) setTimeout(timePattern, 0);
  }

  // ---- The board's text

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
    cached = { coverage: coverage, width: width, height: cellHeight + 2 * margin, margin: margin,
               advance: advance, cellHeight: cellHeight };
    glyphCache.set(key, cached);
    return cached;
  }

  function textOut(pointer, width, height, x, y, text, fontName, fontHeight, bold, color, solid,
                   background) {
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

  // ---- Modal boxes and dialogs

  function newRequest() {
    var id = nextRequest++;
    requests.set(id, { done: false, result: '', handle: null });
    return id;
  }

  function finish(id, result) {
    var request = requests.get(id);
    if (!request || request.done) return;
    request.done = true;
    request.result = result;
    --modalCount;
    push({ kind: WAKE });
  }

  var STOP_ICON = '<svg class="zb-icon" viewBox="0 0 32 32" width="32" height="32" aria-hidden="true">' +
    '<circle cx="16" cy="16" r="15" fill="#d9302c"/>' +
    '<path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/></svg>';

  function dialogShell(caption) {
    var dialog = document.createElement('dialog');
    dialog.className = 'zb-dialog';
    var title = document.createElement('div');
    title.className = 'zb-dialog-title';
    title.textContent = caption;
    dialog.appendChild(title);
    var body = document.createElement('div');
    body.className = 'zb-dialog-body';
    dialog.appendChild(body);
    var buttons = document.createElement('div');
    buttons.className = 'zb-dialog-buttons';
    dialog.appendChild(buttons);
    return { dialog: dialog, body: body, buttons: buttons };
  }

  function addButton(shell, caption, onClick) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'zb-dialog-button';
    button.textContent = caption;
    button.addEventListener('click', onClick);
    shell.buttons.appendChild(button);
    return button;
  }

  function messageBox(text, caption, stop) {
    var id = newRequest();
    ++modalCount;
    var shell = dialogShell(caption);
    shell.dialog.setAttribute('role', 'alertdialog');
    if (stop) shell.body.insertAdjacentHTML('beforeend', STOP_ICON);
    var message = document.createElement('p');
    message.className = 'zb-dialog-text';
    message.textContent = text;
    shell.body.appendChild(message);
    var ok = addButton(shell, 'OK', function () { shell.dialog.close(); });
    shell.dialog.addEventListener('close', function () {
      shell.dialog.remove();
      finish(id, 'ok');
    });
    document.body.appendChild(shell.dialog);
    shell.dialog.showModal();
    ok.focus();
    return id;
  }

  // A chosen file goes into the program's file system, where the same reader as on the desktop
  // reads it; the previous one is removed first.
  var OPENED = '/zellbild/opened';

  function openFile(accept) {
    var id = newRequest();
    ++modalCount;
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.hidden = true;
    document.body.appendChild(input);
    var done = function (path) {
      input.remove();
      finish(id, path);
    };
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) return done('');
      var path = OPENED + '/' + file.name;
      file.arrayBuffer().then(function (buffer) {
        FS.readdir(OPENED).forEach(function (name) {
          if (name !== '.' && name !== '..') FS.unlink(OPENED + '/' + name);
        });
        FS.writeFile(path, new Uint8Array(buffer));
        done(path);
      }, function () {
        done(path);  // unreadable: the reader reports the file as missing
      });
    });
    input.addEventListener('cancel', function () { done(''); });
    // A browser without the cancel event shows only that the page has its focus back; the change
    // event of a chosen file comes soon after that, so a quiet moment means the chooser was
    // cancelled.
    window.addEventListener('blur', function () {
      window.addEventListener('focus', function () {
        setTimeout(function () { if (!input.files || !input.files.length) done(''); }, 1500);
      }, { once: true });
    }, { once: true });
    input.click();
    return id;
  }

  // The small dialog that asks for a file name where the browser has no save picker.
  function askName(suggested) {
    return new Promise(function (resolve) {
      var shell = dialogShell('Zwischenstand speichern');
      var label = document.createElement('label');
      label.className = 'zb-dialog-text';
      label.textContent = 'Dateiname:';
      var input = document.createElement('input');
      input.type = 'text';
      input.className = 'zb-name';
      input.value = suggested;
      input.spellcheck = false;
      label.appendChild(input);
      shell.body.appendChild(label);
      var answer = '';
      var save = addButton(shell, 'Speichern', function () {
        answer = input.value.trim();
        shell.dialog.close();
      });
      addButton(shell, 'Abbrechen', function () { shell.dialog.close(); });
      var update = function () { save.disabled = input.value.trim() === ''; };
      input.addEventListener('input', update);
      input.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' && !save.disabled) {
          event.preventDefault();
          save.click();
        }
      });
      update();
      shell.dialog.addEventListener('close', function () {
        shell.dialog.remove();
        resolve(answer);
      });
      document.body.appendChild(shell.dialog);
      shell.dialog.showModal();
      input.focus();
      input.select();
    });
  }

  function saveFile(suggested, accept) {
    var id = newRequest();
    ++modalCount;
    var request = requests.get(id);
    var proposal = suggested || 'Zellbild' + (accept.split(',')[0] || '');
    var extensions = accept.split(',').filter(function (e) { return e; });
    var picked;
    if (typeof window.showSaveFilePicker === 'function') {
      picked = window.showSaveFilePicker({
        suggestedName: proposal,
        types: [{ description: 'Zellbild (*.zbd)',
                  accept: { 'application/octet-stream': extensions } }]
      }).then(function (handle) {
        request.handle = handle;
        return handle.name;
      }, function (error) {
        // The user cancelled; or the picker is not allowed here (a page from the disk in some
        // browsers): then the name dialog and a download serve.
        return error && error.name === 'AbortError' ? '' : askName(proposal);
      });
    } else {
      picked = askName(proposal);
    }
    picked.then(function (name) {
      // A name is a name, not a path.
      finish(id, String(name).split(/[\\/]/).pop());
    });
    return id;
  }

  function download(bytes, name) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // Hands a saved file to the browser: into the file the picker chose, or as a download.
  function deliverSave(id, path) {
    var request = requests.get(id);
    requests.delete(id);
    var bytes = FS.readFile(path);
    FS.unlink(path);
    var name = path.split('/').pop();
    if (!request || !request.handle) {
      download(bytes, name);
      return Promise.resolve(1);
    }
    return request.handle.createWritable().then(function (stream) {
      return stream.write(bytes).then(function () { return stream.close(); });
    }).then(function () { return 1; }, function () { return 0; });
  }

  function requestDone(id) {
    var request = requests.get(id);
    return !request || request.done;
  }

  function requestResult(id) {
    var request = requests.get(id);
    return request ? request.result : '';
  }

  function forgetRequest(id) {
    requests.delete(id);
  }

  // ---- The clock label's format: the browser's long time pattern and markers

  var cachedTimePattern = null;

  // Asking Intl for the first time loads the locale's data, a tenth of a second and more: it is
  // asked once, after the first board is on the screen, before the clock's first tick needs it.
  function timePattern() {
    if (!cachedTimePattern) cachedTimePattern = readTimePattern();
    return cachedTimePattern;
  }

  function readTimePattern() {
    try {
      // The medium time style is the locale's time with seconds ("03:04:05" in German).
      var format = new Intl.DateTimeFormat(undefined, { timeStyle: 'medium' });
      var twelve = !!format.resolvedOptions().hour12;
      var pattern = '';
      format.formatToParts(new Date(2000, 0, 1, 3, 4, 5)).forEach(function (part) {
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
      var marker = function (hour) {
        var found = format.formatToParts(new Date(2000, 0, 1, hour, 0, 0))
          .filter(function (part) { return part.type === 'dayPeriod'; });
        return found.length ? found[0].value : '';
      };
      return [pattern, marker(3), marker(15)];
    } catch (error) {
      return ['HH:mm:ss', 'AM', 'PM'];
    }
  }

  // ---- The page's notices

  function showNotice(text, withRestart) {
    var notice = document.getElementById('zb-notice');
    if (!notice) return;
    notice.textContent = '';
    var message = document.createElement('p');
    message.textContent = text;
    notice.appendChild(message);
    if (withRestart) {
      var again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Neu starten';
      again.addEventListener('click', function () { location.reload(); });
      notice.appendChild(again);
      again.focus();
    }
    notice.hidden = false;
  }

  function showEnded() {
    document.title = 'Zellbild (beendet)';
    showNotice('Zellbild ist beendet.', true);
  }

  return {
    wait: wait, yieldToBrowser: yieldToBrowser, pop: pop,
    hasEvents: function () { return queue.length > 0; },
    post: function (kind, target) { push({ kind: kind, target: target }); },
    createWindow: createWindow, addMenuItem: addMenuItem, createControl: createControl,
    setBounds: setBounds, setLines: setLines, setTabIndex: setTabIndex, setCaption: setCaption, showWindow: showWindow,
    destroyWindow: destroyWindow, setTimer: setTimer, showPixels: showPixels,
    textOut: textOut, textWidth: textWidth,
    messageBox: messageBox, openFile: openFile, saveFile: saveFile, deliverSave: deliverSave,
    requestDone: requestDone, requestResult: requestResult, forgetRequest: forgetRequest,
    timePattern: timePattern, showNotice: showNotice, openedFolder: OPENED
  };
})();

// The program starts once the shipped fonts are ready, so the first board already has its
// clues in them; the folder of the chosen files exists from the start.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdirTree(ZellbildPage.openedFolder);
  if (!document.fonts || !document.fonts.load) return;
  addRunDependency('zellbild-fonts');
  Promise.all([
    document.fonts.load('12px "Zellbild Sans"'),
    document.fonts.load('bold 12px "Zellbild Sans"')
  ]).then(function () { removeRunDependency('zellbild-fonts'); },
          function () { removeRunDependency('zellbild-fonts'); });
}]);

Module['onAbort'] = function () {
  if (window.zellbildStartFailed) return;  // the page has said why already
  ZellbildPage.showNotice('Zellbild konnte nicht starten: Der Browser hat das Programm ' +
    '(WebAssembly) nicht ausführen können. Bitte laden Sie die Seite neu oder öffnen Sie sie in ' +
    'einem aktuellen Browser.', false);
};
