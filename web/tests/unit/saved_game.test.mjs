// A game file taken back, or refused with the reason.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { RECORD_LIMIT } from '../../src/record.js';
import { STAND_IN, fileOf, gameOf } from '../../src/saved_game.js';

const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) => (typeof part === 'string'
  ? [...new TextEncoder().encode(part)] : part)));

test('a saved game, the page\'s or a terminal\'s, is taken as the lines it holds', () => {
  for (const [file, record] of [
    [bytes('n\nc\nw\n'), 'n\nc\nw\n'],
    // tee on another system: CR LF line ends
    [bytes('n\r\nc\r\n'), 'n\nc\n'],
    // UTF-8 stays as its bytes, as the page hands them over
    [bytes('é\n'), '\xc3\xa9\n'],
    [bytes('\x01x\n'), '\x01x\n'],
    [bytes('w\n'.repeat(RECORD_LIMIT / 2)), 'w\n'.repeat(RECORD_LIMIT / 2)],
  ]) {
    assert.deepEqual(gameOf(file), { record }, JSON.stringify(record.slice(0, 12)));
  }
  const record = 'n\nc\n\xc3\xa9\n';
  assert.deepEqual(gameOf(fileOf(record)), { record });
});

test('what is no saved game is refused with a sentence that says why', () => {
  for (const [file, why] of [
    [bytes('n\n'.repeat(RECORD_LIMIT / 2), 'w'), /over 1 MB/],
    [bytes('n\n', [0], 'c\n'), /NUL/],
    [bytes([0x89], 'PNG\r\n', [0x1a, 0x0a, 0, 0, 0, 0x0d]), /NUL/],
    [bytes('n\n', [0xff, 0xfe], '\n'), /not UTF-8/],
    [bytes('caf', [0xc3]), /not UTF-8/],
    // Nothing to play: taken, it would throw the game in play away.
    [bytes(''), /no typed line/],
    [bytes('\n\r\n  \t\n'), /no typed line/],
  ]) {
    const taken = gameOf(file);
    assert.equal(taken.record, undefined);
    assert.match(taken.refused, why);
    assert.match(taken.refused, /\.$/);
  }
});

test('every game saved loads, and plays as it was played', () => {
  const text = (file) => Buffer.from(file).toString('latin1');
  for (const [record, saved] of [
    ['n\nc\nw\n', 'n\nc\nw\n'],
    ['n\ncaf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n', 'n\ncaf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n'],
    // bytes the byte hook or a paste handed over: each its stand-in
    ['n\n\0c\n', `n\n${STAND_IN}c\n`],
    ['n\n\xe9t\xe9\n', `n\n${STAND_IN}t${STAND_IN}\n`],
    ['\xc3\n\xe2\x82w\n', `${STAND_IN}\n${STAND_IN}${STAND_IN}w\n`],
    ['\xed\xa0\x80\xf4\x90\x80\x80\n', `${STAND_IN.repeat(7)}\n`],
    ['\xc0\x80', STAND_IN.repeat(2)],
  ]) {
    const file = fileOf(record);
    assert.equal(text(file), saved, JSON.stringify(record));
    const taken = gameOf(file);
    assert.equal(taken.refused, undefined, JSON.stringify(record));
    // one stand-in for each byte: the game reads as many keys
    assert.equal(taken.record.length, record.length);
  }
});

// UTF-8's well-formed sequences at each edge of their ranges (RFC 3629),
// and the ill-formed ones just past them.
test('a file is UTF-8 to the edges of every range, and nothing past them', () => {
  const wellFormed = [[0xc2, 0x80], [0xdf, 0xbf], [0xe0, 0xa0, 0x80], [0xe1, 0x80, 0x80], [0xec, 0xbf, 0xbf],
    [0xed, 0x80, 0x80], [0xed, 0x9f, 0xbf], [0xee, 0x80, 0x80], [0xef, 0xbf, 0xbf], [0xf0, 0x90, 0x80, 0x80],
    [0xf1, 0x80, 0x80, 0x80], [0xf3, 0xbf, 0xbf, 0xbf], [0xf4, 0x80, 0x80, 0x80], [0xf4, 0x8f, 0xbf, 0xbf]];
  const illFormed = [[0x80], [0xc0, 0x80], [0xc1, 0xbf], [0xc2, 0x7f], [0xc2, 0xc0], [0xe0, 0x9f, 0xbf],
    [0xed, 0xa0, 0x80], [0xe1, 0x80, 0xc0], [0xf0, 0x8f, 0xbf, 0xbf], [0xf4, 0x90, 0x80, 0x80],
    [0xf1, 0x80, 0x80, 0xc0], [0xf5, 0x80, 0x80, 0x80], [0xe1, 0x80]];
  for (const sequence of wellFormed) {
    const record = `n\n${String.fromCharCode(...sequence)}\n`;
    assert.deepEqual(gameOf(bytes('n\n', sequence, '\n')), { record }, sequence.map((b) => b.toString(16)).join(' '));
    assert.deepEqual(fileOf(record), bytes('n\n', sequence, '\n'), 'saved with a stand-in');
  }
  for (const sequence of illFormed) {
    const name = sequence.map((b) => b.toString(16)).join(' ');
    assert.match(gameOf(bytes('n\n', sequence, '\n')).refused ?? '', /not UTF-8/, name);
    // Typed as bytes no keyboard types, and saved: the file loads, the
    // sequence cut short at the record's end too.
    for (const record of [`n\n${String.fromCharCode(...sequence)}\n`, `n\n${String.fromCharCode(...sequence)}`]) {
      assert.equal(gameOf(fileOf(record)).refused, undefined, `saved with ${name}`);
    }
  }
});
