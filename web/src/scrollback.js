// How much of the game the log keeps: the last screens, never the whole
// game. The log is a column of blocks; once it holds more than twice what
// it keeps, in characters or in lines, its oldest blocks go until it holds
// no more than that, and a single block left too big keeps its last lines.
// Pure rules over text, for the log view to apply.

export const KEEP = 128 * 1024;
export const KEEP_LINES = 2500;

export const breaksIn = (text) => {
  let count = 0;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
    count += 1;
  }
  return count;
};

// Whether a log of `length` characters and `breaks` line breaks must be
// trimmed now.
export const overflowing = (length, breaks) => length > 2 * KEEP || breaks > 2 * KEEP_LINES;

// Of blocks (their texts, oldest first) that overflow: how many of the
// oldest go whole, and how many characters the first of the others loses.
export function trimOf(blocks) {
  let length = 0;
  let breaks = 0;
  const counts = blocks.map((text) => {
    const count = breaksIn(text);
    length += text.length;
    breaks += count;
    return count;
  });
  let drop = 0;
  while (drop < blocks.length - 1 && (length > KEEP || breaks > KEEP_LINES)) {
    length -= blocks[drop].length;
    breaks -= counts[drop];
    drop += 1;
  }
  return { drop, cut: overflowing(length, breaks) ? tailStart(blocks[drop]) : 0 };
}

// Where the part of `text` worth keeping starts: at a line's start, within
// the last KEEP characters and the last KEEP_LINES lines; text with no line
// starting there keeps its last KEEP characters.
export function tailStart(text) {
  let start = 0;
  if (text.length > KEEP) {
    const first = text.indexOf('\n', text.length - KEEP - 1);
    start = first < 0 || first + 1 === text.length ? text.length - KEEP : first + 1;
  }
  // The line break before the last KEEP_LINES lines, if they are not all.
  let at = text.length;
  for (let line = 0; line < KEEP_LINES && at >= 0; ++line) {
    at = at === 0 ? -1 : text.lastIndexOf('\n', at - 1);
  }
  return Math.max(start, at + 1);
}

// Text waiting to be drawn, once more arrived at once than the log keeps:
// only its end can be seen.
export const pendingTail = (text) => (text.length > 2 * KEEP ? text.slice(tailStart(text)) : text);
