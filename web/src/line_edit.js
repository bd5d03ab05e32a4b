// The rules of the typed line that need no page: the lines to recall with
// Up and Down, and a paste of several lines cut into the lines it hands
// over.

// Earlier lines, as players of text games expect: Up goes back, Down comes
// forward again, to the line that was being typed when Up was first
// pressed, as shells do. `limit` lines at most; a line typed twice in a row
// is kept once.
export function createHistory(limit = 100) {
  let lines = [];
  let recall = 0;
  let draft = '';
  return {
    add(text) {
      if (text.length > 0 && lines[lines.length - 1] !== text) {
        lines.push(text);
        if (lines.length > limit) {
          lines.shift();
        }
      }
      recall = lines.length;
      draft = '';
    },
    up(current = '') {
      if (recall === lines.length) {
        draft = current;
      }
      recall = Math.max(0, recall - 1);
      return lines[recall] ?? draft;
    },
    down(current = '') {
      if (recall === lines.length) {
        return current; // already at the line being typed
      }
      recall += 1;
      return lines[recall] ?? draft;
    },
  };
}

const BLANKS = /(?:[ \t\v\f]*(?:\r\n|\r|\n))+/y;
const BREAKS = /\r\n|\r|\n/g;

// A paste of `text` over the field's selection, between `before` and
// `after`: the lines it completes, in order, and what stays in the field.
// Each is {line: text typed} or, for a run of blank lines, which go over
// as one since the game skips them alike, {blank: the bytes of the run}. A
// blank run is taken as one only where no bytes wait below the keyboard
// (`pending`): those start the first line.
export function pasted(before, text, after, pending = false) {
  const all = before + text;
  const lines = [];
  let from = 0;
  let waiting = pending;
  for (;;) {
    BLANKS.lastIndex = from;
    const run = waiting ? null : BLANKS.exec(all);
    if (run) {
      lines.push({ blank: run[0].replace(/\r\n?/g, '\n') });
      from = BLANKS.lastIndex;
      continue;
    }
    BREAKS.lastIndex = from;
    const found = BREAKS.exec(all);
    if (!found) {
      break;
    }
    lines.push({ line: all.slice(from, found.index) });
    waiting = false;
    from = found.index + found[0].length;
  }
  return { lines, rest: all.slice(from) + after };
}
