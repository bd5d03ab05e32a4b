// The screen the program waits on, found by its prompt.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { lastPrompts, lastScreen, paddingOf, promptEnds, promptsIn } from '../../src/screen.js';

const transcripts = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/transcripts');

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

test("a screen's padding: the blank lines before its prompt, or before its line asking for a key", () => {
  // Each row: the text before the padding, its blank lines, what follows.
  for (const [what, before, blank, after] of [
    ['a square', 'Road.\n\nType \'Q\' to QUIT\n', 3, 'Command:'],
    ['a line asking for a key', 'Good Luck\n', 2, 'Press Any Key\nCommmand:'],
    ['blank lines in the text are not padding', 'A\n\nB\n', 2, 'Command:'],
    ['a screen that starts with its padding', '', 2, 'Command:'],
    ['no blank line', 'Type \'Q\' to QUIT\n', 0, 'Command:'],
    ['the line asking for a key again, alone', '', 0, 'Press Any Key\nCommmand:'],
  ]) {
    const text = before + '\n'.repeat(blank) + after;
    const [prompt] = promptsIn(text);
    assert.deepEqual(paddingOf(text, prompt.at), blank === 0 ? null : { start: before.length, end: before.length + blank },
                     what);
  }
});

test('every screen of every transcript is padded, and only with blank lines', () => {
  // A screen as the page draws it starts on the line after the prompt
  // before it; what follows its padding is its prompt, or one line and it.
  for (const name of fs.readdirSync(transcripts).filter((file) => file.endsWith('.screens'))) {
    const text = fs.readFileSync(path.join(transcripts, name), 'latin1');
    let from = 0;
    for (const prompt of promptsIn(text)) {
      const screen = text.slice(from, prompt.end);
      const found = paddingOf(screen, prompt.at - from);
      if (!screen.startsWith('Press Any') && !screen.startsWith('Commmand:')) {
        assert.notEqual(found, null, `${name}: ${JSON.stringify(screen.slice(0, 40))}`);
        assert.match(screen.slice(found.start, found.end), /^\n+$/);
        // After a line of text (or from the start, where the screen's first
        // line went on the prompt's line, typed ahead).
        const before = screen.slice(0, found.start);
        assert.ok(before === '' || (before.endsWith('\n') && !before.endsWith('\n\n')), name);
        assert.match(screen.slice(found.end), /^([^\n]+\n)?Comm?mand:$/, name);
      }
      from = text.indexOf('\n', prompt.end) + 1;
    }
  }
});
