// Recalling lines with Up and Down, and a paste cut into lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createHistory, pasted } from '../../src/line_edit.js';

test('Up and Down walk the lines typed, and Down ends at an empty line', () => {
  for (const [typed, presses, shown] of [
    [[], ['up', 'down'], ['', '']],
    [['h', 'x'], ['up'], ['x']],
    [['h', 'x'], ['up', 'up'], ['x', 'h']],
    [['h', 'x'], ['up', 'up', 'up', 'down'], ['x', 'h', 'h', 'x']],
    [['h', 'x'], ['up', 'down', 'down'], ['x', '', '']],
    [['n', 'n', '', 'e'], ['up', 'up', 'up'], ['e', 'n', 'n']],
    // A line typed twice in a row is one line to walk past.
    [['n', 'n', 'e'], ['up', 'up', 'down'], ['e', 'n', 'e']],
  ]) {
    const history = createHistory();
    typed.forEach((line) => history.add(line));
    assert.deepEqual(presses.map((press) => history[press]()), shown, `${typed} then ${presses}`);
  }
});

test('the history keeps its last lines, and a line typed starts the walk again', () => {
  const history = createHistory(3);
  ['a', 'b', 'c', 'd'].forEach((line) => history.add(line));
  assert.deepEqual([history.up(), history.up(), history.up(), history.up()], ['d', 'c', 'b', 'b']);
  history.add('e');
  assert.equal(history.up(), 'e');
});

test('a paste hands over the lines it completes and leaves the rest in the field', () => {
  const line = (text) => ({ line: text });
  const blank = (bytes) => ({ blank: bytes });
  for (const [before, text, after, pending, lines, rest] of [
    ['', 'n\n', '', false, [line('n')], ''],
    ['', 'q\nq\nh\n', '', false, [line('q'), line('q'), line('h')], ''],
    // Windows and old Mac line ends are line ends, never an extra line.
    ['', 'n\r\nc\r\n', '', false, [line('n'), line('c')], ''],
    ['', 'n\rc\r', '', false, [line('n'), line('c')], ''],
    // At the caret in the middle of a line, and over a selection.
    ['i', 'n\ne', 'x', false, [line('in')], 'ex'],
    ['we', 'n\n', '', false, [line('wen')], ''],
    // Blank lines go over as one run; white space before a break is blank.
    ['', '\n\n \t\r\nn\n', '', false, [blank('\n\n \t\n'), line('n')], ''],
    ['', 'n\n\n\nc', '', false, [line('n'), blank('\n\n')], 'c'],
    // Bytes waiting below the keyboard start the first line, blank or not.
    ['', '\n\nn\n', '', true, [line(''), blank('\n'), line('n')], ''],
  ]) {
    assert.deepEqual(pasted(before, text, after, pending), { lines, rest }, JSON.stringify([before, text, after]));
  }
});

test('Down comes back to the line that was being typed, as shells do', () => {
  for (const [presses, shown] of [
    [['up', 'down'], ['x', 'half']],
    [['up', 'up', 'down', 'down', 'down'], ['x', 'h', 'x', 'half', 'half']],
    [['down'], ['half']],
  ]) {
    const history = createHistory();
    ['h', 'x'].forEach((line) => history.add(line));
    assert.deepEqual(presses.map((press) => history[press]('half')), shown, `${presses}`);
  }
  // A line typed twice in a row takes one place of the history's.
  const twice = createHistory(2);
  ['a', 'b', 'b'].forEach((line) => twice.add(line));
  assert.deepEqual([twice.up(), twice.up()], ['b', 'a']);
  // Before any line is typed, Up keeps the draft too.
  assert.equal(createHistory().up('half'), 'half');
  const history = createHistory();
  history.add('h');
  history.up('half');
  history.add('n');
  assert.equal(history.down(), '', 'a line handed over leaves no draft behind');
});
