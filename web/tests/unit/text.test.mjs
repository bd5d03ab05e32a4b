// Typed text to the program's bytes, their echo, and output back to text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { asciiForms, bytesOf, createOutputText, echoOf, echoOfByte, echoOfBytes, textOfBytes } from '../../src/text.js';

const bytes = (text) => [...text].map((ch) => ch.charCodeAt(0));

test('a typed text as the bytes the program reads, and back', () => {
  for (const [text, expected] of [
    ['n', [0x6e]],
    ['', []],
    ['\t \x7f', [0x09, 0x20, 0x7f]],
    ['é', [0xc3, 0xa9]],
    ['Ｎ', [0xef, 0xbc, 0xae]],
    ['🙂', [0xf0, 0x9f, 0x99, 0x82]],
    ['aé'.repeat(5000), [...Array(5000)].flatMap(() => [0x61, 0xc3, 0xa9])],
  ]) {
    assert.deepEqual(bytes(bytesOf(text)), expected, JSON.stringify(text.slice(0, 8)));
    assert.equal(textOfBytes(bytesOf(text)), text);
  }
});

test('the echo: as typed, controls as ^X, DEL as ^?, the shapeless as a mark', () => {
  for (const [text, echo] of [
    ['  x ', '  x '],
    ['a\tb', 'a\tb'],
    ['\x00', '^@'],
    ['\x01', '^A'],
    ['\x1b[2J', '^[[2J'],
    ['\x1f', '^_'],
    ['\x7f', '^?'],
    ['\x85\x9f', '\ufffd\ufffd'],
    ['é ü', 'é ü'],
    ['\u00a0', '\u00a0'],
  ]) {
    assert.equal(echoOf(text), echo, JSON.stringify(text));
  }
});

test('a single byte put below the keyboard echoes like a typed one', () => {
  for (const [byte, echo] of [[0x00, '^@'], [0x01, '^A'], [0x09, '\t'], [0x41, 'A'], [0x7f, '^?'],
                              [0x80, '\ufffd'], [0xce, '\ufffd'], [0xff, '\ufffd']]) {
    assert.equal(echoOfByte(byte), echo, `byte ${byte}`);
  }
});

test('the output as text: ASCII, long writes, and UTF-8 split between writes', () => {
  const out = createOutputText();
  assert.equal(out.of(Uint8Array.from(bytes('Command:'))), 'Command:');
  // Longer than the blocks the text is made in, with no character repeated
  // or lost at a block's edge.
  const long = Uint8Array.from({ length: 20000 }, (_, i) => 0x41 + (i % 26));
  const text = out.of(long);
  assert.equal(text.length, long.length);
  assert.ok([...text].every((ch, i) => ch.charCodeAt(0) === long[i]));
  // é split after its first byte, then a character cut off at the end.
  assert.equal(out.of(Uint8Array.from([0x61, 0xc3])), 'a');
  assert.equal(out.of(Uint8Array.from([0xa9, 0x62])), 'éb');
  assert.equal(out.of(Uint8Array.from([0xe2, 0x82])), '');
  assert.equal(out.end(), '\ufffd');
  assert.equal(createOutputText().end(), '');
  // A first write with a byte beyond ASCII at its start, or 0x80 alone, is
  // UTF-8 (here not well formed): never taken byte for character.
  for (const [first, shown] of [[[0xe9, 0x41], '\ufffdA'], [[0x41, 0x80], 'A\ufffd']]) {
    const fresh = createOutputText();
    assert.equal(fresh.of(Uint8Array.from(first)) + fresh.end(), shown, JSON.stringify(first));
  }
});

test('the echo of bytes handed over, line by line', () => {
  for (const [bytes, echo] of [
    ['n\n', 'n\n'],
    ['\n\n\n', '\n\n\n'],
    [' \t\v\f\n', ' \t^K^L\n'],
    ['\xc3\xa9\n', 'é\n'],
    ['\x01\xce\n', '^A\ufffd\n'],
    ['i', 'i'],
  ]) {
    assert.equal(echoOfBytes(bytes), echo, JSON.stringify(bytes));
  }
});

test('fullwidth letters, digits and signs are taken as ASCII', () => {
  for (const [text, ascii] of [
    ['Ｎ', 'N'], ['ｈ', 'h'], ['ｑ', 'q'], ['０９', '09'], ['！～', '!~'],
    ['n', 'n'], ['é', 'é'], ['\u3000', '\u3000'], ['ｅｎ', 'en'],
  ]) {
    assert.equal(asciiForms(text), ascii, JSON.stringify(text));
  }
});
