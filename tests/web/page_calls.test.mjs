// The reader of the program's calls to its page (page_calls.mjs) on small sources of its own, and
// its comparison with the page's functions: the drift it must report. Plain Node, no browser; the
// page's real functions are checked in page.test.mjs.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {pageCallDrift, pageCallsIn, programPageCalls} from './page_calls.mjs';

// An EM_JS body as the port writes them, with the traps of a careless reader: a comment and a
// string that name the page, commas and parentheses inside strings, comments and nested calls,
// a call over several lines, a call inside another's arguments, a property read and C++'s digit
// separators.
const fixture = `// ZellbildPage.inAComment(a, b) is no call
/* nor ZellbildPage.inABlock(a) */
EM_JS(int, zb_caption, (int id, const char* caption), {
    return ZellbildPage.setCaption(id, UTF8ToString(caption, ")", 'a,(b'));
});
EM_JS(void, zb_control, (int id, int parentId, const char* name), {
    ZellbildPage.createControl(id, parentId /* , ignored */, UTF8ToString(name),
                               [left, top], { width: 1, height: 2 },
                               visible !== 0);
});
EM_JS(int, zb_pattern, (), {
    return lengthBytesUTF8(ZellbildPage.timePattern().join("\\n")) + 1;
});
const char* text = "ZellbildPage.inAString(1, 2)";
const char* raw = R"js(ZellbildPage.inARawString(")", 1))js";
constexpr int limit = 1'000;
ZellbildPage . spaced ( x ) ;
ZellbildPage.outer(ZellbildPage.inner(a, b),);
FS.mkdirTree(ZellbildPage.openedFolder);
`;

describe('the reader of the page calls', () => {
  it('counts each call\'s arguments where it stands, outside comments and strings', () => {
    const calls = pageCallsIn(fixture, 'fixture.h').map(({ name, count, line }) => [name, count, line]);
    assert.deepEqual(calls, [
      ['setCaption', 2, 4],
      ['createControl', 6, 7],
      ['timePattern', 0, 12],
      ['spaced', 1, 17],
      ['outer', 1, 18],
      ['inner', 2, 18],
    ]);
  });

  it('refuses a source it cannot read rather than miscount it', () => {
    for (const [text, message] of [
             ['ZellbildPage.wait(a, (b);', /fixture\.h:1: the call is never closed/],
             ['ZellbildPage.wait(a, [b);', /fixture\.h:1: "\)" where "\]" closes/],
             ['ZellbildPage.wait(a,\n, b);', /fixture\.h:2: an empty argument/],
             ['ZellbildPage.wait("a);', /fixture\.h:1: a string that never ends/],
    ]) {
      assert.throws(() => pageCallsIn(text, 'fixture.h'), message, text);
    }
  });

  it('finds the program\'s calls in its sources', () => {
    const calls = programPageCalls();
    // The port's queue and its text renderer at least, wherever they are written.
    for (const name of ['wait', 'pop', 'createWindow', 'createControl', 'textOut']) {
      assert.ok(calls.some((call) => call.name === name), `a call of ZellbildPage.${name}`);
    }
  });
});

describe('the comparison of the program\'s calls with the page', () => {
  const calls = [
    { name: 'wait', count: 1, file: 'calls.h', line: 3 },
    { name: 'createControl', count: 14, file: 'calls.h', line: 9 },
    { name: 'timePattern', count: 0, file: 'calls.h', line: 20 },
    { name: 'timePattern', count: 1, file: 'other.cpp', line: 5 },
    { name: 'gone', count: 2, file: 'calls.h', line: 30 },
  ];
  const own = new Map([['idle', 'the tests'], ['showNotice', 'the page'], ['wait', 'wrongly listed']]);

  it('reports every drift with where it is', () => {
    const page = { wait: 1, createControl: 13, timePattern: 0, idle: 0, unused: 2 };
    assert.deepEqual(pageCallDrift(calls, page, own), [
      'calls.h:9 calls ZellbildPage.createControl with 14 arguments: the page\'s function declares 13',
      'other.cpp:5 calls ZellbildPage.timePattern with 1 argument: the page\'s function declares 0',
      'calls.h:30 calls ZellbildPage.gone with 2 arguments: the page has no such function',
      'ZellbildPage.unused is called by no source of the program and is none of the page\'s own entries ' +
          '(pageOwnEntries)',
      'ZellbildPage.showNotice, one of the page\'s own entries (pageOwnEntries), is no function of the page',
      'ZellbildPage.wait, one of the page\'s own entries (pageOwnEntries), is called by the program (calls.h:3)',
    ]);
  });

  it('reports nothing where the two agree', () => {
    const agreeing = calls.filter((call) => call.name !== 'gone' && call.file !== 'other.cpp');
    const page = { wait: 1, createControl: 14, timePattern: 0, idle: 0 };
    assert.deepEqual(pageCallDrift(agreeing, page, new Map([['idle', 'the tests']])), []);
  });
});
