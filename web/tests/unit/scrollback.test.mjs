// What the log keeps of a long game, at its two bounds.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { KEEP, KEEP_LINES, breaksIn, overflowing, pendingTail, tailStart, trimOf } from '../../src/scrollback.js';

const kept = (blocks) => {
  const { drop, cut } = trimOf(blocks);
  const left = blocks.slice(drop);
  left[0] = left[0].slice(cut);
  return left.join('');
};

test('the log is trimmed only past twice what it keeps', () => {
  for (const [length, breaks, over] of [
    [2 * KEEP, 2 * KEEP_LINES, false],
    [2 * KEEP + 1, 0, true],
    [0, 2 * KEEP_LINES + 1, true],
  ]) {
    assert.equal(overflowing(length, breaks), over, `${length} characters, ${breaks} lines`);
  }
});

// Blocks of `lines` lines each of `width` characters, line break included.
const blocksOf = (count, lines, width) => Array(count).fill(`${'x'.repeat(width - 2)}.\n`.repeat(lines));

test('a long game of short lines keeps its last KEEP_LINES lines, in whole blocks', () => {
  // Lines short enough that the count of lines binds before the count of
  // characters: a move a block, the screen's 25 lines.
  const width = Math.floor(KEEP / KEEP_LINES / 2);
  assert.ok(width >= 2 && KEEP_LINES * width < KEEP, `lines of ${width} characters bind by lines`);
  const blocks = blocksOf(2 * Math.ceil(KEEP_LINES / 25) + 1, 25, width);
  const all = blocks.join('');
  assert.ok(overflowing(all.length, breaksIn(all)));
  const text = kept(blocks);
  assert.ok(breaksIn(text) <= KEEP_LINES && breaksIn(text) > KEEP_LINES - 25, `${breaksIn(text)} lines kept`);
  assert.ok(text.length < KEEP, 'the lines, not the characters, bind');
  assert.ok(text.startsWith('x') && all.endsWith(text));
});

test('long lines are kept by characters, in whole blocks', () => {
  // Lines long enough that the count of characters binds first.
  const width = Math.ceil((2 * KEEP) / KEEP_LINES) + 1000;
  const blocks = blocksOf(Math.ceil((3 * KEEP) / width), 1, width);
  const text = kept(blocks);
  assert.equal(text.length, Math.floor(KEEP / width) * width, 'as many whole blocks as KEEP holds');
  assert.ok(breaksIn(text) < KEEP_LINES, 'the characters, not the lines, bind');
});

test('a single block too big keeps its last lines, from a line start', () => {
  const many = 'a\n'.repeat(3 * KEEP_LINES);
  const left = kept([many]);
  assert.ok(many.endsWith(left) && left.startsWith('a\n'));
  assert.ok(breaksIn(left) <= KEEP_LINES && breaksIn(left) >= KEEP_LINES - 1, `${breaksIn(left)} lines`);
  // One line longer than the log keeps: its last characters.
  const long = 'y'.repeat(100) + '\n' + 'z'.repeat(3 * KEEP);
  assert.equal(kept([long]), 'z'.repeat(KEEP));
  // Within the last characters, from the first line that starts there.
  const lines = 'b'.repeat(2 * KEEP) + '\n' + 'line\n'.repeat(10);
  assert.equal(tailStart(lines), 2 * KEEP + 1);
});

test('more than the log keeps, arrived at once, is cut to its end', () => {
  const small = 'n\n'.repeat(10);
  assert.equal(pendingTail(small), small);
  const flood = 'we\n'.repeat(3 * KEEP);
  const tail = pendingTail(flood);
  assert.ok(tail.length <= KEEP && tail.startsWith('we\n') && flood.endsWith(tail));
});

test('the bounds, to the character and the line', () => {
  assert.equal(breaksIn('\nx\n\n'), 3);
  // Blocks of exactly what is kept, once the oldest goes: no more go.
  assert.deepEqual(trimOf(['a'.repeat(10), 'b'.repeat(KEEP - 1), 'c']).drop, 1);
  // A text of exactly KEEP characters, or fewer lines than are kept, is
  // kept from its start; one line more, from the second line.
  assert.equal(tailStart(`${'x'.repeat(KEEP - 1)}\n`), 0);
  assert.equal(tailStart('short\ntext'), 0);
  assert.equal(tailStart('\nshort'), 0, 'a first line left empty is a line too');
  assert.equal(tailStart(`a\n${'x'.repeat(KEEP - 3)}\n`), 0, 'exactly KEEP characters');
  // A line that starts exactly KEEP characters from the end is kept.
  assert.equal(tailStart(`aaaaa\n${'b'.repeat(KEEP - 3)}\nc\n`), 6);
  const huge = `\n${'y'.repeat(KEEP + 10)}`;
  assert.equal(tailStart(huge), huge.length - KEEP, 'one line longer than is kept');
  assert.equal(tailStart(`${huge}\n`), huge.length + 1 - KEEP, 'one line longer than is kept, ended');
  const lines = (count) => `${'x\n'.repeat(count - 1)}x`;
  assert.equal(tailStart(lines(KEEP_LINES)), 0);
  assert.equal(tailStart(lines(KEEP_LINES + 1)), 2);
  // Arrived at once: exactly twice what is kept is drawn whole.
  assert.equal(pendingTail('x\n'.repeat(KEEP)).length, 2 * KEEP);
});
