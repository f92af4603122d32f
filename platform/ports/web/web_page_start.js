// Starts the program, zellbild.js with its WebAssembly, once the page has shown its first frame:
// in a dedicated worker, so that the page's main thread stays free for input and the page's own
// work while the program loads, compiles, starts and runs; where the browser cannot run it in a
// worker (no worker, or no canvas or fonts in one), on the main thread as one script of the page.
//
// Where the program comes from (`source`): { script, wasm }, each { url } of the site's file or
// { packed } for the single file's base64 text of its gzip-compressed bytes. The worker is made
// from a small script of its own (a Blob), loads and compiles both itself and runs the program's
// script, which works from the disk as from a server.

// The program's script as text and its compiled WebAssembly, both promises that fail with the
// notice to show. Runs in the worker and, for a browser without one that can draw, on the page: it
// refers to nothing outside itself, and is handed the page's base64 decoder (page.html.in).
function zellbildLoadProgram(source, decodeBase64) {
  'use strict';

  function missing(url) {
    return 'Zellbild konnte nicht starten: Ein Teil der Seite (' + url.split('/').pop() + ') fehlt auf dem Server.';
  }
  const damaged = 'Zellbild konnte nicht starten: Die Seite ist besch\u00e4digt. Bitte laden Sie sie neu herunter.';

  function fetched(url) {
    return fetch(url).then(
        function(response) {
          if (!response.ok) throw missing(url);
          return response;
        },
        function() { throw missing(url); });
  }

  // The single file's bytes: base64 of gzip, unpacked by the browser's own gzip decoder.
  function unpacked(packed) {
    if (typeof DecompressionStream !== 'function') {
      throw 'Zellbild kann in diesem Browser nicht starten: Er entpackt keine gzip-Daten (DecompressionStream). ' +
          'Bitte \u00f6ffnen Sie die Seite in einem aktuellen Browser.';
    }
    const bytes = decodeBase64(packed);
    return new Response(new Response(bytes).body.pipeThrough(new DecompressionStream('gzip')));
  }

  function response(part) {
    if (part.url) return fetched(part.url);
    return new Promise(function(resolve) { resolve(unpacked(part.packed)); });
  }

  const code =
      response(source.script).then(function(script) { return script.text().catch(function() { throw damaged; }); });
  // Compiled on the browser's compiler threads as the bytes come in.
  const module = response(source.wasm).then(function(wasm) {
    if (typeof WebAssembly.compileStreaming === 'function') {
      const streamed = new Response(wasm.body, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.compileStreaming(streamed);
    }
    return wasm.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
  });
  return { code: code, module: module };
}

// The script the program's worker starts with. It answers the page's message Start (where the
// program comes from, the shipped fonts' bytes and the paint boxes' scale where the page knows
// it): Unable where the worker cannot draw text (then the page runs the program itself),
// Failed with a notice where the program cannot be loaded, otherwise it runs the program's
// script, which takes over its messages (web_program.js); messages that come before are kept for
// it.
function zellbildWorkerStart(loadProgram, MESSAGE, decodeBase64) {
  'use strict';
  self.zellbildEarlyMessages = [];
  self.onmessage = function(event) {
    const message = event.data;
    if (message.type !== MESSAGE.Start) {
      self.zellbildEarlyMessages.push(message);
      return;
    }
    const able = typeof OffscreenCanvas === 'function' && typeof FontFace === 'function' && !!self.fonts &&
        !!new OffscreenCanvas(1, 1).getContext('2d');
    if (!able) {
      self.postMessage({ type: MESSAGE.Unable });
      return;
    }
    const program = loadProgram(message.source, decodeBase64);
    const failed = function(notice) { self.postMessage({ type: MESSAGE.Failed, notice: String(notice) }); };
    program.module.catch(failed);
    program.code.then(function(code) {
      self.zellbildProgramStart = { module: program.module, fonts: message.fonts, paintScale: message.paintScale };
      self.postMessage({ type: MESSAGE.Ready });
      importScripts(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    }, failed);
  };
}

// The program's start: its worker is made as soon as the page's scripts run, so that its thread is
// up once the first frame is painted, but it asks for nothing until start(source) after that frame.
const zellbildProgram = (function() {
  'use strict';

  const MESSAGE = ZellbildPageContract.message;

  let worker = null;
  let source = null;         // where the program comes from, once started
  let ready = false;         // the worker runs the program's script
  let workerFailed = false;  // the worker could not run its start, before the program was started

  function cannotStart(notice) {
    if (typeof notice === 'string') {
      window.zellbildCannotStart(notice);
    } else {
      ZellbildView.programAborted();
    }
  }

  function onMainThread() {
    if (worker) worker.terminate();
    worker = null;
    const program = zellbildLoadProgram(source, window.zellbildDecodeBase64);
    window.zellbildProgramStart = { module: program.module };
    program.module.catch(cannotStart);
    program.code.then(function(text) {
      const script = document.createElement('script');
      script.textContent = text;
      document.body.appendChild(script);
    }, cannotStart);
  }

  // A worker that cannot draw, or could not even run its start, leaves the program to the main
  // thread.
  function giveUp() {
    if (source) {
      onMainThread();
    } else {
      workerFailed = true;
    }
  }

  function makeWorker() {
    if (typeof Worker !== 'function') return;
    try {
      const starter = '(' + zellbildWorkerStart + ')(' + zellbildLoadProgram + ', ' + JSON.stringify(MESSAGE) + ', ' +
          window.zellbildDecodeBase64 + ');';
      worker = new Worker(URL.createObjectURL(new Blob([starter], { type: 'text/javascript' })));
    } catch (error) {
      worker = null;
      return;
    }
    worker.onmessage = function(event) {
      const message = event.data;
      if (message.type === MESSAGE.Ready) {
        ready = true;
      } else if (message.type === MESSAGE.Unable) {
        giveUp();
      } else if (message.type === MESSAGE.Failed) {
        worker.terminate();
        cannotStart(message.notice);
      } else {
        ZellbildView.receive(message);
      }
    };
    worker.onerror = function(event) {
      event.preventDefault();
      if (ready) {
        ZellbildView.programAborted();
      } else {
        giveUp();
      }
    };
  }

  function start(programSource) {
    if (window.zellbildStartFailed || source) return;  // the page has said why already, or started
    source = programSource;
    if (!worker || workerFailed) return onMainThread();
    const paintScale = ZellbildView.connect(function(message) { worker.postMessage(message); });
    // A worker made from a Blob resolves no address of the page's own: the site's files go by
    // their whole address. The fonts' bytes are copies: the page keeps its own.
    const whole = function(part) { return part.url ? { url: new URL(part.url, document.baseURI).href } : part; };
    const fonts = (window.zellbildFontData ||
                   []).map(function(face) { return { weight: face.weight, bytes: face.bytes.slice() }; });
    worker.postMessage({
      type: MESSAGE.Start,
      source: { script: whole(source.script), wasm: whole(source.wasm) },
      fonts: fonts,
      paintScale: paintScale
    });
  }

  if (!window.zellbildStartFailed) makeWorker();
  return { start: start };
})();

// Runs `load` once the page's first frame is on the screen, so the program's script and
// WebAssembly are asked for only after it. A page opened in the background paints no frame until
// it shows, and starts at once.
function zellbildAfterFirstFrame(load) {
  'use strict';
  if (document.visibilityState === 'hidden') {
    setTimeout(load, 0);
  } else {
    requestAnimationFrame(function() { setTimeout(load, 0); });
  }
}
