// Starts the program, zellbild.js with its WebAssembly, once the page has shown its first frame:
// in a dedicated worker, so that the page's main thread stays free for input and the page's own
// work while the program starts and runs; where the browser cannot run it in a worker (no
// worker, or no canvas or fonts in one), on the main thread as one script of the page.
//
// `code` gives the program's script as text and `module` its compiled WebAssembly, both
// promises that fail with the notice to show: the single file unpacks them from its own bytes,
// the site fetches them. A worker made from the text (a Blob) and the module handed to it work
// from the disk as from a server.
function zellbildStartProgram(code, module) {
  'use strict';

  if (window.zellbildStartFailed) return;  // the page has said why already

  function onMainThread(text, compiled) {
    window.zellbildProgramStart = { module: compiled };
    const script = document.createElement('script');
    script.textContent = text;
    document.body.appendChild(script);
  }

  function inWorker(text, compiled) {
    let worker;
    try {
      worker = new Worker(URL.createObjectURL(new Blob([text], { type: 'text/javascript' })));
    } catch (error) {
      return onMainThread(text, compiled);
    }
    let ready = false;
    const giveUp = function() {
      worker.terminate();
      onMainThread(text, compiled);
    };
    worker.onmessage = function(event) {
      const message = event.data;
      if (message.type === 'ready') {
        ready = true;
      } else if (message.type === 'unable') {
        giveUp();
      } else {
        ZellbildView.receive(message);
      }
    };
    worker.onerror = function(event) {
      event.preventDefault();
      // A worker that could not even run the program's script leaves it to the main thread.
      if (!ready) return giveUp();
      ZellbildView.programAborted();
    };
    ZellbildView.connect(function(message) { worker.postMessage(message); });
    // Copies of the fonts' bytes: the page keeps its own.
    const fonts = (window.zellbildFontData ||
                   []).map(function(face) { return { weight: face.weight, bytes: face.bytes.slice() }; });
    worker.postMessage({ type: 'start', module: compiled, fonts: fonts });
  }

  Promise.all([code, module])
      .then(
          function(parts) {
            if (typeof Worker === 'function' && typeof OffscreenCanvas === 'function') {
              inWorker(parts[0], parts[1]);
            } else {
              onMainThread(parts[0], parts[1]);
            }
          },
          function(notice) {
            if (typeof notice === 'string') {
              window.zellbildCannotStart(notice);
            } else {
              ZellbildView.programAborted();
            }
          });
}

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
