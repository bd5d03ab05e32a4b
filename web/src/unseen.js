// The program run unseen over lines already handed to it, from its start
// until it waits for a line it has not had, or ends: what a game played
// back shows, or the whole text of a game. Everything it writes and echoes
// goes, in order, to `sink.output(bytes)` and `sink.echo(text)`. Given
// `sliceMs`, it runs that long at a time and lets the page's other tasks
// run between (a long game's transcript must not freeze the page).
import { createLines, END } from './lines.js';
import { createSystem } from './system.js';
import { createOutputText } from './text.js';

// Lets the page's other tasks run, then goes on.
const breathe = () => new Promise((resolve) => setTimeout(resolve, 0));

export async function runUnseen(module, items, sink, sliceMs = Infinity, between = breathe) {
  const lines = createLines();
  for (const item of items) {
    lines.hand(item === END ? END : { bytes: item.bytes, echo: item.echo });
  }
  const program = createSystem({
    lines,
    now: () => (sliceMs === Infinity ? 0 : performance.now()),
    sliceMs: () => sliceMs,
    write: (fd, chunk) => sink.output(chunk),
    echo: (line) => sink.echo(line.echo),
  });
  program.attach((await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls })).exports);
  for (let why = program.run(); why === 'breath'; why = program.run()) {
    await between();
  }
}

// How long the transcript's run may keep the page from answering, in ms.
const TRANSCRIPT_SLICE_MS = 40;

// The whole text of a game, as the page showed it: the output with each
// line echoed where it was read, as a Blob. Made a slice at a time, each
// slice's text its own part, so that no step takes long, however long the
// game.
export async function transcriptOf(module, items) {
  const output = createOutputText();
  const parts = [];
  let text = '';
  const part = () => {
    parts.push(new Blob([text]));
    text = '';
  };
  await runUnseen(module, items, {
    output: (bytes) => { text += output.of(bytes); },
    echo: (echo) => { text += echo; },
  }, TRANSCRIPT_SLICE_MS, () => {
    part(); // each slice's text a part of its own
    return breathe();
  });
  text += output.end();
  part();
  return new Blob(parts);
}
