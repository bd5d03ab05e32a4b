// Where a screen ends and the next begins: every screen the program draws
// ends with its prompt, "Command:" (the story's is spelt "Commmand:"). The
// page, its tests and its benchmarks all find screens by this one rule.

const PROMPT = /Comm{1,2}and:/g;

// Where each prompt in `text` ends, in order.
export const promptEnds = (text) => [...text.matchAll(PROMPT)].map((found) => found.index + found[0].length);

// Where the last prompt in `text` starts (-1 if none), and where the
// screen before it ends: just after the prompt before, or 0.
export function lastPrompts(text) {
  let at = -1;
  let end = 0;
  let previousEnd = 0;
  PROMPT.lastIndex = 0;
  for (let found = PROMPT.exec(text); found; found = PROMPT.exec(text)) {
    previousEnd = at < 0 ? 0 : end;
    at = found.index;
    end = PROMPT.lastIndex;
  }
  return { at, previousEnd };
}

// The screen the program waits on, from the program's output since it last
// waited (several letters on one line draw several screens: the last one),
// without its padding of blank lines.
export function lastScreen(output) {
  return output.slice(lastPrompts(output).previousEnd).replace(/\n{2,}/g, '\n').trim();
}
