// The calls between the program and its page: every ZellbildPage.NAME(...) that the program's C++
// sources make (the scripts of EM_JS and EM_ASYNC_JS), read from the source tree, and what differs
// between them and the page's own functions (their declared parameter counts).
import {readdirSync, readFileSync} from 'node:fs';
import {dirname, join, relative, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
// The folders of the program's code; the layer rule keeps the page's calls in the web port, but a
// call made anywhere else must match the page as well.
const programFolders = ['app', 'game', 'savegame', 'ui', 'platform'];
const cppSuffixes = ['.c', '.cc', '.cpp', '.h', '.hpp'];

// The functions of the program's side of the page (ZellbildPage, web_program.js) that the program
// does not call, each with who does.
export const pageOwnEntries = new Map([
  ['receive', 'the page\'s side hands the program\'s side its messages through it (web_page.js)'],
  ['aborted', 'the runtime says with it that the program cannot go on (Module.onAbort, web_program.js)'],
]);

const identifierStart = /[A-Za-z_$]/;
const identifierPart = /[\w$]/;
const closerOf = {
  '(': ')',
  '[': ']',
  '{': '}'
};

function lineAt(text, index) {
  let line = 1;
  for (let i = text.indexOf('\n'); i !== -1 && i < index; i = text.indexOf('\n', i + 1)) ++line;
  return line;
}

// Whether index stands inside a number: the word that ends before it begins with a digit.
function inNumber(text, index) {
  let start = index;
  while (start > 0 && /[\w.']/.test(text[start - 1])) --start;
  return /[0-9]/.test(text[start] ?? '') && start < index;
}

// The index after a comment or a string literal (C++ or JavaScript, a C++ raw string included)
// that starts at index, or index itself where none starts. The scripts of EM_JS are C++ tokens,
// so their strings are C++ literals as well as JavaScript ones. A JavaScript regular expression
// is read as code: with a quote or an unmatched bracket in it, the reader refuses the source
// rather than miscount.
function skipCommentOrString(text, index, where) {
  const pair = text.slice(index, index + 2);
  if (pair === '//') {
    const end = text.indexOf('\n', index);
    return end === -1 ? text.length : end;
  }
  if (pair === '/*') {
    const end = text.indexOf('*/', index + 2);
    if (end === -1) throw new Error(`${where(index)}: a comment that never ends`);
    return end + 2;
  }
  const raw = /^(?:u8|[uUL])?R"([^()\\\s]{0,16})\(/.exec(text.slice(index, index + 22));
  if (raw && !identifierPart.test(text[index - 1] ?? '')) {
    const closing = ')' + raw[1] + '"';
    const end = text.indexOf(closing, index + raw[0].length);
    if (end === -1) throw new Error(`${where(index)}: a raw string that never ends`);
    return end + closing.length;
  }
  const quote = text[index];
  if (quote === '\'' && inNumber(text, index)) return index;  // a C++ digit separator: 1'000
  if (quote === '"' || quote === '\'' || quote === '`') {
    for (let i = index + 1; i < text.length; ++i) {
      if (text[i] === '\\') {
        ++i;
      } else if (text[i] === quote) {
        return i + 1;
      } else if (text[i] === '\n' && quote !== '`') {
        break;
      }
    }
    throw new Error(`${where(index)}: a string that never ends`);
  }
  return index;
}

// The number of arguments of the call whose "(" stands at open, and the index after its ")".
function argumentsOfCall(text, open, where) {
  const closers = [];
  let count = 0;
  let inArgument = false;  // the current argument has something in it
  for (let i = open + 1; i < text.length;) {
    const after = skipCommentOrString(text, i, where);
    if (after !== i) {
      if (text[i] !== '/') inArgument = true;  // a string is (part of) an argument, a comment not
      i = after;
      continue;
    }
    const character = text[i];
    if (character in closerOf) {
      closers.push(closerOf[character]);
      inArgument = true;
    } else if (character === ')' || character === ']' || character === '}') {
      if (closers.length === 0) {
        if (character !== ')') throw new Error(`${where(i)}: "${character}" closes the call opened at ${where(open)}`);
        // A trailing comma adds no argument.
        return { count: count + (inArgument ? 1 : 0), end: i + 1 };
      }
      const expected = closers.pop();
      if (character !== expected) throw new Error(`${where(i)}: "${character}" where "${expected}" closes`);
    } else if (character === ',' && closers.length === 0) {
      if (!inArgument) throw new Error(`${where(i)}: an empty argument`);
      ++count;
      inArgument = false;
    } else if (!/\s/.test(character)) {
      inArgument = true;
    }
    ++i;
  }
  throw new Error(`${where(open)}: the call is never closed`);
}

// The index after the blanks and comments from index on.
function skipBlanks(text, index, where) {
  for (let i = index; i < text.length;) {
    if (/\s/.test(text[i])) {
      ++i;
      continue;
    }
    if (text[i] !== '/') return i;
    const after = skipCommentOrString(text, i, where);
    if (after === i) return i;
    i = after;
  }
  return text.length;
}

function identifierAt(text, index) {
  if (!identifierStart.test(text[index] ?? '')) return '';
  let end = index + 1;
  while (end < text.length && identifierPart.test(text[end])) ++end;
  return text.slice(index, end);
}

// Every call ZellbildPage.NAME(...) in one source text, outside comments and strings: [{ name,
// count, file, line }], calls inside another call's arguments included.
export function pageCallsIn(text, file) {
  const where = (index) => `${file}:${lineAt(text, index)}`;
  const calls = [];
  for (let i = 0; i < text.length;) {
    const after = skipCommentOrString(text, i, where);
    if (after !== i) {
      i = after;
      continue;
    }
    const identifier = identifierAt(text, i);
    if (!identifier) {
      ++i;
      continue;
    }
    const start = i;
    i += identifier.length;
    if (identifier !== 'ZellbildPage') continue;
    const dot = skipBlanks(text, i, where);
    if (text[dot] !== '.') continue;
    const nameAt = skipBlanks(text, dot + 1, where);
    const name = identifierAt(text, nameAt);
    if (!name) continue;
    const open = skipBlanks(text, nameAt + name.length, where);
    i = nameAt + name.length;
    if (text[open] !== '(') continue;  // a property read, no call
    const { count } = argumentsOfCall(text, open, where);
    calls.push({ name, count, file, line: lineAt(text, start) });
    i = open + 1;
  }
  return calls;
}

function cppSourcesUnder(folder) {
  const found = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) {
      found.push(...cppSourcesUnder(path));
    } else if (cppSuffixes.some((suffix) => entry.name.endsWith(suffix))) {
      found.push(path);
    }
  }
  return found;
}

// Every call of the page in the program's C++ sources, each with its file relative to the tree.
export function programPageCalls() {
  return programFolders.flatMap((folder) => cppSourcesUnder(join(sourceRoot, folder)))
      .flatMap((path) => pageCallsIn(readFileSync(path, 'utf8'), relative(sourceRoot, path)));
}

function argumentsWord(count) { return count === 1 ? '1 argument' : `${count} arguments`; }

// What differs between the program's calls ([{ name, count, file, line }]) and the page's
// functions ({ NAME: declared parameter count }): a line for each call the page cannot take as
// made, each page function nobody calls that is not one of ownEntries (NAME -> reason), and each
// entry of ownEntries that is no page function or that the program calls after all.
export function pageCallDrift(calls, pageFunctions, ownEntries = pageOwnEntries) {
  const has = (name) => Object.prototype.hasOwnProperty.call(pageFunctions, name);
  const drift = [];
  for (const { name, count, file, line } of calls) {
    if (!has(name)) {
      drift.push(
          `${file}:${line} calls ZellbildPage.${name} with ${argumentsWord(count)}: the page has no such function`);
    } else if (pageFunctions[name] !== count) {
      drift.push(
          `${file}:${line} calls ZellbildPage.${name} with ${argumentsWord(count)}: the page's function ` +
          `declares ${pageFunctions[name]}`);
    }
  }
  const called = new Map(calls.map((call) => [call.name, `${call.file}:${call.line}`]));
  for (const name of Object.keys(pageFunctions).sort()) {
    if (!called.has(name) && !ownEntries.has(name)) {
      drift.push(
          `ZellbildPage.${name} is called by no source of the program and is none of the page's own ` +
          'entries (pageOwnEntries)');
    }
  }
  for (const name of ownEntries.keys()) {
    if (!has(name)) {
      drift.push(`ZellbildPage.${name}, one of the page's own entries (pageOwnEntries), is no function of the page`);
    } else if (called.has(name)) {
      drift.push(
          `ZellbildPage.${name}, one of the page's own entries (pageOwnEntries), is called by the program ` +
          `(${called.get(name)})`);
    }
  }
  return drift;
}
