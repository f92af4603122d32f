// Tests of the program's side of the page (zellbildProgramSide, web_program.js) on its own in Node:
// the batches it hands the page's side, the events it takes in and the records it keeps for the
// program (the focus, the paint scale, the dialogs' answers), with the program's memory and file
// system stood in for.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, test} from 'node:test';
import vm from 'node:vm';

const web = new URL('../../platform/ports/web/', import.meta.url);

// The page contract's script, made by its generator as the build makes it.
const folder = mkdtempSync(join(tmpdir(), 'zellbild-program-side-'));
after(() => rmSync(folder, { recursive: true, force: true }));
execFileSync('python3', [
  new URL('make_page_contract.py', web).pathname, new URL('web_page_contract.txt', web).pathname,
  join(folder, 'contract.h'), join(folder, 'contract.js')
]);

// A file system of one folder's files: path -> bytes.
function fileSystem() {
  const files = new Map();
  return {
    files,
    readdir: (path) =>
        ['.', '..',
         ...[...files.keys()].filter((name) => name.startsWith(path + '/')).map((name) => name.slice(path.length + 1))],
    unlink: (path) => files.delete(path),
    writeFile: (path, bytes) => files.set(path, bytes),
    readFile: (path) => files.get(path),
    mkdirTree: () => {},
  };
}

// The scripts of the program's side in one context, as in the program's worker; the worker's own
// start is given what the page would have sent.
const memory = new ArrayBuffer(1 << 16);
const context = vm.createContext({
  HEAP32: new Int32Array(memory),
  HEAPU8: new Uint8Array(memory),
  FS: fileSystem(),
  Module: {},
  MessageChannel,
  setTimeout,
  clearTimeout,
  setInterval,
  clearInterval,
});
context.self = context;
Object.assign(context, {
  postMessage: () => {},
  zellbildEarlyMessages: [],
  zellbildProgramStart: { module: new Promise(() => {}), fonts: [], paintScale: 0 },
});
for (const script
         of [join(folder, 'contract.js'), new URL('web_page_font.js', web), new URL('web_page_text.js', web),
             new URL('web_program.js', web)]) {
  vm.runInContext(readFileSync(script, 'utf8'), context);
}
const contract = vm.runInContext('ZellbildPageContract', context);
const { event: EVENT, message: MESSAGE, eventRecord: RECORD } = contract;

// A program's side with its own file system, and what it sent the page's side.
function programSide(startScale = 0) {
  const sent = [];
  context.FS = fileSystem();
  // Cloned as a message to the page is (which also makes it an object of this realm).
  const side =
      context.zellbildProgramSide(context.zellbildFont(), (message) => sent.push(structuredClone(message)), startScale);
  return { side, sent, batches: () => sent.filter((message) => message.type === MESSAGE.Batch) };
}

// The event the program reads next, as the port's record has it.
function pop(side) {
  const kind = side.pop(0);
  const record = Object.fromEntries(RECORD.map((field, index) => [field, context.HEAP32[index]]));
  return { kind, record };
}

test('hands what the page shows over in one batch each time the program waits, and says when it is idle', () => {
  const { side, batches } = programSide();
  side.createWindow(0, 'frotor', 'Zellbild', 300, 200, 0xF0F0F0);
  side.setCaption(3, 'Züge 0');
  assert.equal(batches().length, 0, 'nothing crosses before the program returns to the browser');
  side.wait(-1);
  assert.equal(batches().length, 1);
  const [batch] = batches();
  assert.deepEqual(
      batch.commands, [['createWindow', 0, 'frotor', 'Zellbild', 300, 200, 0xF0F0F0], ['setCaption', 3, 'Züge 0']]);
  assert.equal(batch.idle, true, 'a wait without a timeout and nothing queued');
  // Nothing new: no batch. A timed wait is no idle one.
  side.wait(-1);
  assert.equal(batches().length, 1);
  side.wait(50);
  assert.equal(batches().length, 2);
  assert.equal(batches()[1].idle, false);
  assert.deepEqual(batches()[1].commands, []);
});

test('reads the page\'s events in order and reports the last one read', () => {
  const { side, batches } = programSide();
  side.receive(
      { type: MESSAGE.Event, seq: 1, event: { kind: EVENT.Press, target: 7, button: 1, x: 40, y: 50, shift: 8 } });
  side.receive({ type: MESSAGE.Event, seq: 2, event: { kind: EVENT.Click, target: 4 } });
  side.wait(-1);
  assert.equal(batches().length, 0, 'the program reads what waits before it waits, with nothing new to show');
  assert.deepEqual(
      pop(side), { kind: EVENT.Press, record: { kind: EVENT.Press, target: 7, button: 1, x: 40, y: 50, shift: 8 } });
  assert.equal(pop(side).record.target, 4);
  assert.equal(side.pop(0), EVENT.None);
  side.wait(-1);
  assert.equal(batches()[0].popped, 2);
  assert.equal(batches()[0].idle, true);
});

test('keeps one waiting tick of a timer', () => {
  const { side } = programSide();
  side.post(EVENT.Tick, 3);
  side.post(EVENT.Tick, 3);
  side.post(EVENT.Tick, 5);
  side.post(EVENT.Paint, 6);
  const read = [];
  for (let kind = side.pop(0); kind !== EVENT.None; kind = side.pop(0)) read.push([kind, context.HEAP32[1]]);
  assert.deepEqual(read, [[EVENT.Tick, 3], [EVENT.Tick, 5], [EVENT.Paint, 6]]);
});

test('sends a key to the control the program last gave the focus until the page has carried that out', () => {
  const { side, batches } = programSide();
  const key = (seq) =>
      side.receive({ type: MESSAGE.Event, seq, event: { kind: EVENT.Key, target: -1, x: 37, shift: 0 } });
  side.focusComponent(9);
  // A report of the focus the page had before it carried out the batch with this move.
  side.receive({ type: MESSAGE.Focus, id: 2, applied: 0 });
  key(1);
  assert.equal(pop(side).record.target, 9, 'a stale report is no news');
  side.wait(-1);
  const moved = batches()[0];
  assert.deepEqual(moved.commands, [['focusComponent', 9]]);
  // The page carried the batch out, then the user moved the focus.
  side.receive({ type: MESSAGE.Focus, id: 4, applied: moved.number });
  key(2);
  assert.equal(pop(side).record.target, 4);
  assert.equal(side.focusedId(), 4);
});

test('puts a chosen file into the program\'s files and tells the program\'s loop', () => {
  const cases = [
    { name: 'a file read', bytes: new Uint8Array([51, 55, 13, 10]), kept: true },
    { name: 'a file the browser could not read', bytes: null, kept: false },
  ];
  for (const step of cases) {
    const { side, batches } = programSide();
    const folderOfChosen = side.openedFolder;
    context.FS.writeFile(folderOfChosen + '/before.zbd', new Uint8Array([1]));
    const request = side.openFile('Zellbild\t.zbd\n', 1048576);
    side.wait(-1);
    assert.deepEqual(batches()[0].commands, [['openFile', request, 'Zellbild\t.zbd\n', 1048576]], step.name);
    assert.equal(side.requestDone(request), false, step.name);
    side.receive({ type: MESSAGE.Answer, seq: 1, id: request, result: 'spiel.zbd', bytes: step.bytes });
    assert.equal(side.requestDone(request), true, step.name);
    assert.equal(side.requestResult(request), folderOfChosen + '/spiel.zbd', step.name);
    assert.equal(context.FS.files.has(folderOfChosen + '/before.zbd'), false, `${step.name}: the one before is gone`);
    assert.equal(context.FS.files.get(folderOfChosen + '/spiel.zbd'), step.bytes ?? undefined, step.name);
    assert.equal(context.FS.files.has(folderOfChosen + '/spiel.zbd'), step.kept, step.name);
    assert.equal(pop(side).kind, EVENT.Wake, step.name);
  }
});

test('a cancelled chooser answers with no file and leaves the files alone', () => {
  const { side } = programSide();
  context.FS.writeFile(side.openedFolder + '/before.zbd', new Uint8Array([1]));
  const request = side.openFile('', 10);
  side.receive({ type: MESSAGE.Answer, seq: 1, id: request, result: '', bytes: null });
  assert.equal(side.requestResult(request), '');
  assert.equal(context.FS.files.size, 1);
});

test('hands a saved file to the page and waits for its delivery', async () => {
  const { side, batches } = programSide();
  const request = side.saveFile('Zellbild.zbd', 'Speichern unter', 'Zellbild\t.zbd\n');
  side.receive({ type: MESSAGE.Answer, seq: 1, id: request, result: 'mein spiel.zbd', bytes: null });
  assert.equal(side.requestResult(request), 'mein spiel.zbd');
  context.FS.writeFile('/zellbild/saved/mein spiel.zbd', new Uint8Array([48, 13, 10]));
  const delivered = side.deliverSave(request, '/zellbild/saved/mein spiel.zbd');
  const last = batches().at(-1);
  assert.deepEqual(last.commands.at(-1).slice(0, 2), ['deliverSave', request]);
  assert.deepEqual([...last.commands.at(-1)[2]], [48, 13, 10]);
  assert.equal(last.commands.at(-1)[3], 'mein spiel.zbd');
  assert.equal(context.FS.files.size, 0, 'the written file leaves the program\'s files');
  side.receive({ type: MESSAGE.Saved, id: request, ok: false });
  assert.equal(await delivered, 0);
});

test('draws the first board at the scale the page told at the start, or waits for the window\'s layout', async () => {
  const told = programSide(3);
  assert.equal(told.side.paintScale(), 3);
  assert.equal(await told.side.showWindow(0, 5), 3);
  assert.deepEqual(told.batches()[0].commands, [['showWindow', 0], ['focusComponent', 5]]);

  const untold = programSide(0);
  let laidOut = null;
  untold.side.showWindow(0, -1).then((scale) => {
    laidOut = scale;
  });
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.equal(laidOut, null, 'no scale before the layout');
  assert.deepEqual(untold.batches()[0].commands, [['showWindow', 0]], 'no focus given where the program names none');
  untold.side.receive({ type: MESSAGE.Shown, scale: 1.5 });
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.equal(laidOut, 1.5);
  // A later scale is an event: the program draws anew.
  untold.side.receive({ type: MESSAGE.Scale, seq: 1, scale: 2 });
  assert.equal(untold.side.paintScale(), 2);
  assert.equal(pop(untold.side).kind, EVENT.Rescale);
});
