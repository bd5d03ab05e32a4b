// A game as a file a player keeps: the lines handed to the program, one per
// line, as typed (UTF-8, "\n" line ends). The console program plays the same
// file: `verdane --load verdane-game.txt` goes on with that game. A file
// taken back is checked before anything of it is played, and what it holds
// is only ever handed to the game as its input.
import { RECORD_LIMIT } from './record.js';
import { BLANK, bytesOfString, stringOfBytes } from './text.js';

export const GAME_FILE = 'verdane-game.txt';
export const TRANSCRIPT_FILE = 'verdane-transcript.txt';

// What a saved game holds in place of a byte that a file of text cannot
// hold (a NUL, or a byte that is no part of UTF-8): a key that, like them,
// is no command on any screen and goes on where any key does, so that the
// game loaded goes the same way. The console program keeps the same.
export const STAND_IN = '?';

// How many bytes of the UTF-8 character at `at` of a byte string are
// whole: 0 where no character starts there.
function characterAt(bytes, at) {
  const lead = bytes.charCodeAt(at);
  if (lead < 0x80) {
    return 1;
  }
  const [length, low, high] = lead >= 0xc2 && lead <= 0xdf ? [2, 0x80, 0xbf]
    : lead >= 0xe0 && lead <= 0xef ? [3, lead === 0xe0 ? 0xa0 : 0x80, lead === 0xed ? 0x9f : 0xbf]
      : lead >= 0xf0 && lead <= 0xf4 ? [4, lead === 0xf0 ? 0x90 : 0x80, lead === 0xf4 ? 0x8f : 0xbf]
        : [0, 0, 0];
  for (let next = 1; next < length; ++next) {
    const byte = at + next < bytes.length ? bytes.charCodeAt(at + next) : -1;
    if (byte < (next === 1 ? low : 0x80) || byte > (next === 1 ? high : 0xbf)) {
      return 0;
    }
  }
  return length;
}

// The file's bytes, for a record (a byte string): every byte as it is but
// those no game file may hold, each as the stand-in, so that every file
// saved loads.
export function fileOf(record) {
  let kept = '';
  let from = 0;
  for (let at = 0; at < record.length;) {
    const length = record.charCodeAt(at) === 0 ? 0 : characterAt(record, at);
    if (length === 0) {
      kept += record.slice(from, at) + STAND_IN;
      from = at + 1;
      at += 1;
    } else {
      at += length;
    }
  }
  return bytesOfString(kept + record.slice(from));
}

// A file's bytes taken back as a record, or the sentence that says why
// they are refused. Line ends of a terminal on another system (CR LF) are
// read as "\n".
export function gameOf(bytes) {
  if (bytes.length > RECORD_LIMIT) {
    return { refused: 'That file is over 1 MB, longer than any game this page keeps, so it was not loaded.' };
  }
  if (bytes.includes(0)) {
    return { refused: 'That file holds NUL bytes, so it is no saved game (a picture or a program, perhaps): it was not loaded.' };
  }
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return { refused: 'That file is not UTF-8 text, so it is no saved game: it was not loaded.' };
  }
  const record = stringOfBytes(bytes).replace(/\r\n/g, '\n');
  if (BLANK.test(record)) {
    // Nothing to play: taken, it would only throw the game in play away.
    return { refused: 'That file holds no typed line, so there is no game in it to load: it was not loaded.' };
  }
  return { record };
}
