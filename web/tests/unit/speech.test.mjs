// What the screen reader is told of each screen, plainly and in brief
// speech, over every transcript.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { lastScreen, promptEnds } from '../../src/screen.js';
import { spokenLines } from '../../src/speech.js';

const transcripts = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/transcripts');
// A square's offers, as the table of keys gives them.
const OFFERS = [['N', "Type 'N' to go North"], ['E', "Type 'E' to go East"], ['S', "Type 'S' to go South"],
                ['W', "Type 'W' to go West"], ['I', "Type 'I' for Info"], ['Q', "Type 'Q' to QUIT"]];
const SQUARE = "Type 'Q' to QUIT";
const FRAME_OR_BLANK = /^[\s*=_~#+|-]*$/;

// Every screen of every transcript, as the page says it: the program's
// output from one prompt to the next.
function* screens() {
  for (const name of fs.readdirSync(transcripts).filter((file) => file.endsWith('.screens'))) {
    const text = fs.readFileSync(path.join(transcripts, name), 'latin1');
    let from = 0;
    for (const end of promptEnds(text)) {
      yield [name, lastScreen(text.slice(from, end))];
      from = end;
    }
  }
}

test('the screens as they are cut from a transcript', () => {
  const spoken = [...screens()].map(([, screen]) => spokenLines(screen));
  assert.ok(spoken.length > 100);
  // The start square, from the design's own lines.
  assert.ok(spoken.some((lines) => JSON.stringify(lines) === JSON.stringify([
    'You are standing on a dirt road.', 'To the North, the dirt road continues for about 1 mile.',
    'To the East is your town only when you have saved', '   the food supply may you enter it again.',
    'To the South are great mountains, it would not be a good idea to enter them.',
    'To the West, the dirt road continues for about 1 mile.', "Type 'N' to go North", "Type 'W' to go West",
    "Type 'I' for Info", "Type 'Q' to QUIT", 'Command:'])));
});

test('every screen, said plainly and in brief', () => {
  for (const [name, screen] of screens()) {
    const lines = screen.split('\n');
    const plain = spokenLines(screen);
    // Plainly: every line but the blank ones and the rows of frame, in order.
    assert.deepEqual(plain, lines.filter((line) => !FRAME_OR_BLANK.test(line)), name);
    const brief = spokenLines(screen, screen.includes(SQUARE) ? OFFERS : null);
    if (!screen.includes(SQUARE)) {
      assert.deepEqual(brief, plain, name);
      continue;
    }
    // In brief, on a square: the offers go, and one line names their keys
    // where the first of them was.
    const offered = plain.filter((line) => OFFERS.some(([, shows]) => shows === line));
    const first = plain.findIndex((line) => offered.includes(line));
    const keys = `Keys: ${offered.map((line) => OFFERS.find(([, shows]) => shows === line)[0]).join(', ')}`;
    const expected = plain.filter((line) => !offered.includes(line));
    expected.splice(first, 0, keys);
    assert.deepEqual(brief, expected, name);
    assert.ok(brief.length < plain.length, name);
  }
});

test('brief speech at the start square', () => {
  const square = "You are standing on a dirt road.\n\nType 'N' to go North\nType 'W' to go West\n" +
    "Type 'I' for Info\nType 'Q' to QUIT\n\n\nCommand:";
  assert.deepEqual(spokenLines(square, OFFERS), ['You are standing on a dirt road.', 'Keys: N, W, I, Q', 'Command:']);
});
