// The program run unseen over lines already handed to it, from its start
// until it waits for a line it has not had, or ends: what a game played
// back shows, or the whole text of a game. Everything it writes and echoes
// goes, in order, to `sink.output(bytes)` and `sink.echo(text)`.
import { createLines, END } from './lines.js';
import { createSystem } from './system.js';
import { createOutputText } from './text.js';

export async function runUnseen(module, items, sink) {
  const lines = createLines();
  for (const item of items) {
    lines.hand(item === END ? END : { bytes: item.bytes, echo: item.echo });
  }
  const program = createSystem({
    lines,
    now: () => 0,
    sliceMs: () => Infinity,
    write: (fd, chunk) => sink.output(chunk),
    echo: (line) => sink.echo(line.echo),
  });
  program.attach((await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls })).exports);
  program.run();
}

// The whole text of a game, as the page showed it: the output with each
// line echoed where it was read.
export async function transcriptOf(module, items) {
  const output = createOutputText();
  let text = '';
  await runUnseen(module, items, {
    output: (bytes) => { text += output.of(bytes); },
    echo: (echo) => { text += echo; },
  });
  return text + output.end();
}
