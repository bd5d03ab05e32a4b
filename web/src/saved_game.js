// A game as a file a player keeps: the lines handed to the program, one per
// line, as typed (UTF-8, "\n" line ends). The console program plays the same
// file: `cat verdane-game.txt - | verdane` goes on with that game. A file
// taken back is checked before anything of it is played, and what it holds
// is only ever handed to the game as its input.
import { RECORD_LIMIT } from './record.js';
import { bytesOfString, stringOfBytes } from './text.js';

export const GAME_FILE = 'verdane-game.txt';
export const TRANSCRIPT_FILE = 'verdane-transcript.txt';

// The file's bytes, for a record (a byte string).
export const fileOf = bytesOfString;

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
  return { record: stringOfBytes(bytes).replace(/\r\n/g, '\n') };
}
