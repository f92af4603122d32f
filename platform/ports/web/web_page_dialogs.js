// The web port's modal boxes and file dialogs on the page: the message box, the open and save
// choosers, the name dialog and downloads. The program's side (web_program.js) numbers each
// request and keeps its answer. Made by web_page.js, which hands it modal (the count of dialogs
// open, which hold back the window's shortcuts) and reply, which sends the program's side a
// message: an Answer { id, result, bytes } when a request has its answer, Saved { id, ok } when a
// saved file is delivered (the kinds of message of web_page_contract.txt).
function zellbildDialogs(modal, reply) {
  'use strict';

  const requests = new Map();  // number -> { done, handle: the file a save picker chose }

  function newRequest(id) {
    requests.set(id, { done: false, handle: null });
    ++modal.count;
  }

  function finish(id, result, bytes) {
    const request = requests.get(id);
    if (!request || request.done) return;
    request.done = true;
    if (!request.handle) requests.delete(id);
    --modal.count;
    reply({ type: ZellbildPageContract.message.Answer, id: id, result: result, bytes: bytes || null });
  }

  const STOP_ICON = '<svg class="zb-icon" viewBox="0 0 32 32" width="32" height="32" aria-hidden="true">' +
      '<circle cx="16" cy="16" r="15" fill="#d9302c"/>' +
      '<path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/></svg>';

  let shells = 0;

  // A dialog named by its title bar, as a screen reader reads a window.
  function dialogShell(caption) {
    const dialog = document.createElement('dialog');
    dialog.className = 'zb-dialog';
    dialog.id = 'zb-dialog-' + (++shells);
    const title = document.createElement('div');
    title.className = 'zb-dialog-title';
    title.id = dialog.id + '-title';
    title.textContent = caption;
    dialog.setAttribute('aria-labelledby', title.id);
    dialog.appendChild(title);
    const body = document.createElement('div');
    body.className = 'zb-dialog-body';
    dialog.appendChild(body);
    const buttons = document.createElement('div');
    buttons.className = 'zb-dialog-buttons';
    dialog.appendChild(buttons);
    return { dialog: dialog, body: body, buttons: buttons };
  }

  function addButton(shell, caption, onClick) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'zb-dialog-button';
    button.textContent = caption;
    button.addEventListener('click', onClick);
    shell.buttons.appendChild(button);
    return button;
  }

  function messageBox(id, text, caption, stop) {
    newRequest(id);
    const shell = dialogShell(caption);
    shell.dialog.setAttribute('role', 'alertdialog');
    if (stop) shell.body.insertAdjacentHTML('beforeend', STOP_ICON);
    const message = document.createElement('p');
    message.className = 'zb-dialog-text';
    message.textContent = text;
    shell.body.appendChild(message);
    // A screen reader says the box's text after its title as the box opens.
    message.id = shell.dialog.id + '-text';
    shell.dialog.setAttribute('aria-describedby', message.id);
    const ok = addButton(shell, 'OK', function() { shell.dialog.close(); });
    shell.dialog.addEventListener('close', function() {
      shell.dialog.remove();
      finish(id, 'ok');
    });
    document.body.appendChild(shell.dialog);
    shell.dialog.showModal();
    ok.focus();
  }

  // A file dialog's filter as the port hands it over: one line an entry, its description, a tab
  // and its extensions (".zbd") joined by ",".
  function readFilter(text) {
    return text.split('\n').filter(function(line) { return line; }).map(function(line) {
      const tab = line.indexOf('\t');
      return {
        description: line.slice(0, tab),
        extensions: line.slice(tab + 1).split(',').filter(function(extension) { return extension; })
      };
    });
  }

  // Every extension of a filter, as a file input's accept list.
  function acceptList(filter) {
    return filter.map(function(entry) { return entry.extensions.join(','); }).join(',');
  }

  // A chosen file is handed to the program with its name. Only the part the reader reads is
  // copied, its first readLimit bytes (a saved game's reader stops after the first MiB): reading the
  // whole file would hold the page for seconds a GB, in memory that a phone has not, and a file of
  // 2 GB or more cannot be read into one buffer at all.
  function openFile(id, filterText, readLimit) {
    newRequest(id);
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = acceptList(readFilter(filterText));
    input.hidden = true;
    document.body.appendChild(input);
    const done = function(name, bytes) {
      input.remove();
      finish(id, name, bytes);
    };
    input.addEventListener('change', function() {
      const file = input.files && input.files[0];
      if (!file) return done('');
      file.slice(0, Math.min(file.size, readLimit))
          .arrayBuffer()
          .then(
              function(buffer) { done(file.name, new Uint8Array(buffer)); },
              function() {
                done(file.name, null);  // unreadable: the reader reports the file as missing
              });
    });
    input.addEventListener('cancel', function() { done(''); });
    // A browser without the cancel event shows only that the page has its focus back; the change
    // event of a chosen file comes soon after that, so a quiet moment means the chooser was
    // cancelled.
    window.addEventListener('blur', function() {
      window.addEventListener('focus', function() {
        setTimeout(function() {
          if (!input.files || !input.files.length) done('');
        }, 1500);
      }, { once: true });
    }, { once: true });
    input.click();
  }

  // The small dialog that asks for a file name where the browser has no save picker.
  function askName(caption, suggested) {
    return new Promise(function(resolve) {
      const shell = dialogShell(caption);
      const label = document.createElement('label');
      label.className = 'zb-dialog-text';
      label.textContent = 'Dateiname:';
      const input = document.createElement('input');
      input.type = 'text';
      input.className = 'zb-name';
      input.value = suggested;
      input.spellcheck = false;
      label.appendChild(input);
      shell.body.appendChild(label);
      let answer = '';
      const save = addButton(shell, 'Speichern', function() {
        answer = input.value.trim();
        shell.dialog.close();
      });
      addButton(shell, 'Abbrechen', function() { shell.dialog.close(); });
      const update = function() { save.disabled = input.value.trim() === ''; };
      input.addEventListener('input', update);
      input.addEventListener('keydown', function(event) {
        if (event.key === 'Enter' && !save.disabled) {
          event.preventDefault();
          save.click();
        }
      });
      update();
      shell.dialog.addEventListener('close', function() {
        shell.dialog.remove();
        resolve(answer);
      });
      document.body.appendChild(shell.dialog);
      shell.dialog.showModal();
      input.focus();
      input.select();
    });
  }

  function saveFile(id, proposal, caption, filterText) {
    newRequest(id);
    const request = requests.get(id);
    let picked;
    if (typeof window.showSaveFilePicker === 'function') {
      picked =
          window
              .showSaveFilePicker({
                suggestedName: proposal,
                types: readFilter(filterText).map(function(entry) {
                  return { description: entry.description, accept: { 'application/octet-stream': entry.extensions } };
                })
              })
              .then(
                  function(handle) {
                    request.handle = handle;
                    return handle.name;
                  },
                  function(error) {
                    // The user cancelled; or the picker is not allowed here (a page from the disk in some
                    // browsers): then the name dialog and a download serve.
                    return error && error.name === 'AbortError' ? '' : askName(caption, proposal);
                  });
    } else {
      picked = askName(caption, proposal);
    }
    picked.then(function(name) {
      // A name is a name, not a path.
      finish(id, String(name).split(/[\\/]/).pop());
    });
  }

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  }

  // Hands a saved file to the browser: into the file the picker chose, or as a download.
  function deliverSave(id, bytes, name) {
    const request = requests.get(id);
    requests.delete(id);
    const delivered = function(ok) { reply({ type: ZellbildPageContract.message.Saved, id: id, ok: ok }); };
    if (!request || !request.handle) {
      download(bytes, name);
      delivered(true);
      return;
    }
    request.handle.createWritable()
        .then(function(stream) { return stream.write(bytes).then(function() { return stream.close(); }); })
        .then(function() { delivered(true); }, function() { delivered(false); });
  }

  // The program is done with a request (a save that failed keeps no picked file).
  function forget(id) {
    const request = requests.get(id);
    if (request && request.done) requests.delete(id);
  }

  return { messageBox: messageBox, openFile: openFile, saveFile: saveFile, deliverSave: deliverSave, forget: forget };
}
