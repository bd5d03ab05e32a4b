// The screen the program waits on, found by its prompt.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { lastPrompts, lastScreen, promptEnds } from '../../src/screen.js';

test('the last prompt and where the screen before it ends', () => {
  for (const [text, at, previousEnd] of [
    ['', -1, 0],
    ['no prompt here\n', -1, 0],
    ['Title\n\nCommand:', 7, 0],
    ['A\nCommand:n\nB\nCommand:', 14, 10],
    ['A\nCommand:B\nCommmand:', 12, 10],
    ['A\nCommmand:c\nB\nCommand:', 15, 11],
    ['Command:Command:Command:', 16, 16],
  ]) {
    assert.deepEqual(lastPrompts(text), { at, previousEnd }, JSON.stringify(text));
  }
});

test('the screen said is the last one, its padding squeezed out', () => {
  for (const [output, said] of [
    ['Verdane Demo v1.0.0\nA game\n\n\n\nCommand:', 'Verdane Demo v1.0.0\nA game\nCommand:'],
    ['One\nCommand:Two\n\n\nCommand:Three\n\n\n\n\nCommand:', 'Three\nCommand:'],
    ['\n\nStory\n\n\nCommmand:', 'Story\nCommmand:'],
    ['the end, no prompt\n\n', 'the end, no prompt'],
  ]) {
    assert.equal(lastScreen(output), said, JSON.stringify(output));
  }
});

test('where every prompt ends, and a text that is one prompt', () => {
  assert.deepEqual(promptEnds('Title\nCommand:n\nStory\nCommmand:c\nSquare\nCommand:'),
                   [14, 31, 48]);
  assert.deepEqual(promptEnds('no prompt'), []);
  assert.deepEqual(lastPrompts('Command:'), { at: 0, previousEnd: 0 });
  assert.deepEqual(lastPrompts('Commmand:'), { at: 0, previousEnd: 0 });
});
