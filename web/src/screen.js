// Where a screen ends and the next begins: every screen the program draws
// ends with its prompt, "Command:" (the story's is spelt "Commmand:"). The
// page, its tests and its benchmarks all find screens by this one rule.

const PROMPTS = ['Command:', 'Commmand:'];
const PROMPT = new RegExp(PROMPTS.join('|'), 'g');

// Where each prompt in `text` starts and ends, in order.
export const promptsIn = (text) => [...text.matchAll(PROMPT)].map((found) => ({
  at: found.index, end: found.index + found[0].length,
}));
export const promptEnds = (text) => promptsIn(text).map((found) => found.end);

// The last prompt that ends by `end`: where it starts (-1 if none) and ends.
// Looked for from the end: the screen sought is the text's last.
function lastBefore(text, end) {
  let found = { at: -1, end: 0 };
  for (const prompt of PROMPTS) {
    const at = end < prompt.length ? -1 : text.lastIndexOf(prompt, end - prompt.length);
    if (at > found.at) {
      found = { at, end: at + prompt.length };
    }
  }
  return found;
}

// Where the last prompt in `text` starts (-1 if none), and where the
// screen before it ends: just after the prompt before, or 0.
export function lastPrompts(text) {
  const last = lastBefore(text, text.length);
  return { at: last.at, previousEnd: last.at < 0 ? 0 : lastBefore(text, last.at).end };
}

// The screen the program waits on, from the program's output since it last
// waited (several letters on one line draw several screens: the last one),
// without its padding of blank lines.
export function lastScreen(output) {
  return output.slice(lastPrompts(output).previousEnd).replace(/\n{2,}/g, '\n').trim();
}

// The blank lines a screen is padded with, to stand its prompt on the
// console's last line: just before the prompt, or, where the screen ends
// with a line asking for a key, just before that line. `text` starts at a
// line's start; `promptAt` is where the screen's prompt starts, at the
// start of its line. The padding's line breaks, one a blank line, are
// text[start] to text[end - 1]; null where there are none.
export function paddingOf(text, promptAt) {
  const blank = (at) => text[at] === '\n' && (at === 0 || text[at - 1] === '\n');
  let end = promptAt;
  if (!blank(end - 1) && end > 0) {
    end = text.lastIndexOf('\n', end - 2) + 1; // the line asking for a key
  }
  let start = end;
  while (start > 0 && blank(start - 1)) {
    start -= 1;
  }
  return start === end ? null : { start, end };
}
