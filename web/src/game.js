// One game: a run of the program from its start to its end, with the lines
// handed to it, its output on its way to the log, and, after a reload, the
// game played back unseen until the program waits for a line it has not
// had. Made afresh for every game, so that nothing of one carries over to
// the next.
//
//   createGame(parts, saved)  saved: what a reload comes back with (a record)
//   hand(item)                a line, or END, handed over
//   play(module)              runs the program until it ends
import { createLines, END } from './lines.js';
import { lastLinesStart, linesOf } from './record.js';
import { createReplayTail } from './replay_tail.js';
import { lastScreen } from './screen.js';
import { createSystem } from './system.js';
import { createOutputText } from './text.js';

// How long the program may run before it lets the page breathe, in ms.
const SLICE_MS = 8;
// While a reload plays the game back, unseen, it may run for longer: a
// key typed meanwhile is still taken within a tenth of a second.
const REPLAY_SLICE_MS = 100;
// What the last screen is looked for in, for the screen reader.
const SCREEN_TAIL = 8 * 1024;
// A game played back is handed over in bulk, as a file is, but for its
// last lines, which go one at a time so that what the page shows of the
// game has each echo in its place.
const PLAYED_ONE_BY_ONE = 256;
export const BACK = 'The game went on where it was before the page was reloaded.';

// Lets the page's other tasks run (input, drawing), then goes on; a
// message, unlike a timer, is not held back for milliseconds.
const channel = new MessageChannel();
const breathe = () => new Promise((resolve) => {
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(0);
});
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

// What a game played back line by line shows, unseen: for the rare game
// whose last lines wrote too little for the bulk playback's tail to hold
// only their own screens.
async function playedOneByOne(module, items) {
  const lines = createLines();
  items.forEach((item) => lines.hand(item === END ? END : { bytes: item.bytes, echo: item.echo }));
  const tail = createReplayTail();
  const program = createSystem({
    lines,
    now: () => 0,
    sliceMs: () => Infinity,
    write: (fd, chunk) => tail.output(chunk),
    echo: (line) => tail.echo(line.echo),
  });
  program.attach((await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls })).exports);
  program.run();
  return tail.take();
}

// parts: the log view, the hook, the record, and ui: say(sentence),
// keys(enabled), restored().
export function createGame({ log, hook, record, ui }, saved = '') {
  const lines = createLines();
  const text = createOutputText();
  const restoreStart = performance.now();
  let replay = saved.length > 0 ? createReplayTail() : null;
  let replayStart = null;
  let replayed = [];     // the lines handed over while the game is played back
  let sinceWait = '';    // the program's output since it last waited
  let wake = null;
  const split = lastLinesStart(saved, PLAYED_ONE_BY_ONE);
  const bulk = split > 0 ? { bytes: saved.slice(0, split), echo: '' } : null;
  if (bulk !== null) {
    lines.hand(bulk);
  }
  for (const line of linesOf(saved.slice(split))) {
    lines.hand(line);
    replayed.push(line);
  }

  const io = {
    lines,
    now: () => performance.now(),
    sliceMs: () => (replay === null ? SLICE_MS : REPLAY_SLICE_MS),
    write(fd, chunk) {
      if (fd === 1) {
        hook.output(chunk);
      }
      if (replay !== null) {
        replay.output(chunk);
        return;
      }
      const shown = text.of(chunk);
      log.write(shown);
      if (fd === 1) {
        sinceWait += shown;
        if (sinceWait.length > 2 * SCREEN_TAIL) {
          sinceWait = sinceWait.slice(-SCREEN_TAIL);
        }
      }
    },
    echo(line) {
      if (replay === null) {
        log.write(line.echo);
      } else if (line !== bulk) {
        if (replayed[0] === line && bulk !== null) {
          replay.mark(); // from here on every echo is in its place
        }
        replay.echo(line.echo);
      }
    },
  };

  // The game played back is there: what it shows goes into the log, and
  // the page shows the console again.
  async function back(module) {
    let shown = replay.take();
    if (!shown.exact) {
      shown = await playedOneByOne(module, [...linesOf(bulk.bytes), ...replayed]);
    }
    log.write(shown.text);
    sinceWait = shown.screen.slice(-SCREEN_TAIL);
    const now = performance.now();
    hook.flags.replayMs = now - replayStart;
    hook.flags.restoreMs = now - restoreStart;
    replay = null;
    replayed = [];
    ui.restored();
  }

  // The program waits for a line: its screen is drawn and said, the record
  // kept, and the page goes on until a line is handed over.
  async function waitForLine(program, module) {
    let notice = '';
    if (replay !== null) {
      await back(module);
      notice = BACK;
    }
    log.draw();
    hook.flags.memoryBytes = program.memoryBytes;
    hook.flags.waiting = true;
    if (sinceWait.length > 0) {
      log.speak(lastScreen(sinceWait));
      sinceWait = '';
    }
    record.save();
    ui.say(record.takeNotice() || notice);
    ui.keys(true);
    const woken = new Promise((resolve) => { wake = resolve; });
    nextFrame().then(() => {
      if (hook.flags.waiting) {
        hook.drawn();
        hook.flags.settled = true;
      }
    });
    await woken;
    hook.flags.waiting = false;
    hook.flags.settled = false;
  }

  return {
    hand(item) {
      lines.hand(item);
      if (replay !== null) {
        replayed.push(item);
      }
      if (item !== END) {
        record.remember(item.bytes);
        hook.entered();
      }
      if (wake !== null) {
        const woken = wake;
        wake = null;
        woken();
      }
    },
    async play(module) {
      const program = createSystem(io);
      const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls });
      program.attach(instance.exports);
      hook.flags.runs += 1;
      // The program's screens take the log's place; the title screen the
      // page was written with stays, as the program writes it again.
      log.restart();
      replayStart = performance.now();
      for (let why = program.run(); why !== null; why = program.run()) {
        if (why === 'line') {
          await waitForLine(program, module);
        } else {
          // A long run of the program is drawn once a frame at most, and
          // not at all while a reload plays the game back.
          if (replay === null) {
            log.drawSoon();
          }
          await breathe();
        }
      }
      if (replay !== null) {
        // A game that ended as it was played back shows its end.
        await back(module);
      }
      log.write(text.end());
      log.draw();
      hook.flags.memoryBytes = program.memoryBytes;
      await nextFrame();
      hook.flags.ended = true;
      record.forget();
    },
  };
}
