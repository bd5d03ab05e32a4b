// A game's record: every line handed to the program, as one byte string
// (each byte a character), in order. The program keeps nothing, but the
// game is deterministic: its record, played again into a fresh run, brings
// it back to the same screen. A reload, a saved game, the last game and a
// link each keep one.
import { echoOfBytes } from './text.js';

// The longest record any of them keeps.
export const RECORD_LIMIT = 1024 * 1024;

// The lines of a record, each with the echo a terminal shows for it.
export function linesOf(record) {
  return (record.match(/[^\n]*\n|[^\n]+$/g) ?? []).map((line) => ({ bytes: line, echo: echoOfBytes(line) }));
}

// Where the last `count` lines of a record start.
export function lastLinesStart(record, count) {
  let at = record.length - 1; // a last line without its break counts too
  for (let line = 0; line < count && at >= 0; ++line) {
    at = record.lastIndexOf('\n', at - 1);
  }
  return at + 1;
}
