// One game: a run of the program from its start to its end, with the lines
// handed to it, its output on its way to the log, and, after a reload, the
// game played back unseen until the program waits for a line it has not
// had. Made afresh for every game, whole, so that nothing of one carries
// over to the next: its keeping for a reload, the screens it has said,
// the screen it waits on.
//
//   createGame(parts, saved, back, kept)  saved: a record to play back first
//                             (a reload, a loaded file, the last game);
//                             back: what is said once it is there (or the
//                             game has first drawn its screen); kept: the
//                             tab's storage holds the record already (a
//                             reload), else the game is kept in place of
//                             the one before
//   hand(item)                a line, or END, handed over
//   play(module)              runs the program: true once it has ended,
//                             false once stop() has ended the game first
//   record()                  every line handed over, as a byte string
//   save()                    its record kept for a reload, now
//   screen()                  the screen the program waits on (or ended
//                             with), without the echo of a line
//   heard                     the screens said, to hear again (review.js)
//   keep()                    kept as the last game now, where it is one
//   transcript(module)        the whole game's text as the page showed it (a Blob)
import { createLines, END } from './lines.js';
import { lastLinesStart, linesOf } from './record.js';
import { createReload } from './reload.js';
import { createHeard } from './review.js';
import { createReplayTail } from './replay_tail.js';
import { lastScreen } from './screen.js';
import { createSystem } from './system.js';
import { createOutputText, echoOfBytes } from './text.js';
import { runUnseen, transcriptOf } from './unseen.js';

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
// What the page says once a game played back is there, by where it came
// from.
export const BACK = 'The game went on where it was before the page was reloaded.';
export const LOADED = 'The saved game went on from the screen it had reached.';
export const RESUMED = 'The last game went on where it was left.';
export const LINKED = 'The game from the link went on from the screen it had reached.';
// Undo: the line taken back is named, for it to be typed again (Up brings
// it back to the field).
export const undoneNotice = (echo) => (echo.length === 0
  ? 'The last line was taken back: the game is where it was before it.'
  : `The line "${echo}" was taken back: the game is where it was before it, and Up brings the line back.`);

// Lets the page's other tasks run (input, drawing), then goes on; a
// message, unlike a timer, is not held back for milliseconds.
const channel = new MessageChannel();
const breathe = () => new Promise((resolve) => {
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(0);
});
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

// parts: the log view, the hook, the tab's storage (a getter), the last
// game, the line every square's screen shows (`square`), the screens whose
// keys the page knows (`screens`: [{ line, keys }], a line that screen
// alone shows and the letters it takes), and ui: say(sentence),
// keys(enabled, letters: the keys the screen takes, or null for any),
// undoable(on: a line to take back), spoken(screen: the screen the program
// waits on, to be said; returns the lines said), restored(), owned() (the
// player's own game is now the one kept: it is called once, when a new game
// has reached its first square, or a game played back has had a line of
// the player's).
export function createGame({ log, hook, storage, last, square, screens = [], ui }, saved = '', backNotice = BACK,
  kept = true) {
  const reload = createReload(storage, saved, kept);
  const heard = createHeard();
  let current = '';      // the screen the program waits on
  // Nothing of this game waits or has ended yet.
  Object.assign(hook.flags, { waiting: false, settled: false, ended: false });
  const lines = createLines();
  const text = createOutputText();
  const restoreStart = performance.now();
  let replay = saved.length > 0 ? createReplayTail() : null;
  let replayStart = null;
  let typed = saved;     // every line handed over, the record played back first
  const later = [];      // where each line handed over in this page ends in it (END: -1)
  const rawEchoes = new Map(); // of them, the echoes of bytes no keyboard types
  let sinceWait = '';    // the program's output since it last waited
  let wake = null;
  let stopped = false;
  let keepLast = false;  // a line was handed over since the game was last kept
  // A game is kept as the last game only once it is one: a game played
  // back is, a new one once it has reached its first square. Until then
  // the last game kept stays as it is, and offered.
  let worthKeeping = saved.length > 0;
  let owned = false;
  let finished = false;
  let taken = null;      // the keys the screen waited on takes, or null for any
  const split = lastLinesStart(saved, PLAYED_ONE_BY_ONE);
  const bulk = split > 0 ? { bytes: saved.slice(0, split), echo: '' } : null;
  if (bulk !== null) {
    lines.hand(bulk);
  }
  const playedOneByOne = linesOf(saved.slice(split));
  for (const line of playedOneByOne) {
    lines.hand(line);
  }
  // Every line of the game, in order, each with its echo.
  function items() {
    const all = linesOf(saved);
    let from = saved.length;
    later.forEach((end, at) => {
      if (end < 0) {
        all.push(END);
      } else {
        const bytes = typed.slice(from, end);
        all.push({ bytes, echo: rawEchoes.get(at) ?? echoOfBytes(bytes) });
        from = end;
      }
    });
    return all;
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
        if (playedOneByOne[0] === line && bulk !== null) {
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
      // What a game played back line by line shows: for the rare game whose
      // last lines wrote too little for the tail to hold only their own.
      const tail = createReplayTail();
      await runUnseen(module, items(), { output: tail.output, echo: tail.echo });
      shown = tail.take();
    }
    log.write(shown.text);
    sinceWait = shown.screen.slice(-SCREEN_TAIL);
    const now = performance.now();
    hook.flags.replayMs = now - replayStart;
    hook.flags.restoreMs = now - restoreStart;
    replay = null;
    ui.restored();
  }

  // The program waits for a line: its screen is drawn and said, the record
  // kept, and the page goes on until a line is handed over.
  let firstWait = true;
  async function waitForLine(program, module) {
    let notice = '';
    if (replay !== null) {
      await back(module);
    }
    if (firstWait) {
      firstWait = false;
      notice = backNotice;
    }
    log.draw();
    hook.flags.memoryBytes = program.memoryBytes;
    hook.flags.waiting = true;
    if (sinceWait.length > 0) {
      current = lastScreen(sinceWait);
      worthKeeping ||= current.includes(square);
      taken = screens.find(({ line }) => current.includes(line))?.keys ?? null;
      heard.add(ui.spoken(current));
      sinceWait = '';
    }
    reload.save(typed);
    if (keepLast && worthKeeping) {
      keepLast = false;
      last.keep(typed);
      if (!owned) {
        owned = true;
        ui.owned();
      }
    }
    ui.say(reload.takeNotice() || last.takeNotice() || notice);
    ui.keys(true, taken);
    ui.undoable(typed.length > 0);
    const woken = new Promise((resolve) => { wake = resolve; });
    nextFrame().then(() => {
      if (hook.flags.waiting) {
        hook.drawn();
        hook.flags.settled = true;
      }
    });
    await woken;
    wake = null;
    hook.flags.waiting = false;
    hook.flags.settled = false;
  }

  return {
    hand(item) {
      lines.hand(item);
      if (item === END) {
        later.push(-1);
      } else {
        typed += item.bytes;
        if (item.raw) {
          rawEchoes.set(later.length, item.echo);
        }
        later.push(typed.length);
        reload.remember(item.bytes);
        keepLast = true;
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
        } else if (!stopped) {
          // A long run of the program is drawn once a frame at most, and
          // not at all while a reload plays the game back.
          if (replay === null) {
            log.drawSoon();
          }
          await breathe();
        }
        if (stopped) {
          return false;
        }
      }
      if (replay !== null) {
        // A game that ended as it was played back shows its end.
        await back(module);
      }
      log.write(text.end());
      if (sinceWait.trim().length > 0) {
        current = lastScreen(sinceWait);
      }
      log.draw();
      hook.flags.memoryBytes = program.memoryBytes;
      await nextFrame();
      hook.flags.ended = true;
      finished = true;
      ui.undoable(typed.length > 0); // the end too can be taken back
      reload.forget();
      last.forget();
      return true;
    },
    // The game ends here, whatever it was doing, for another to take its
    // place; nothing of it is kept.
    stop() {
      stopped = true;
      if (wake !== null) {
        wake();
      }
    },
    record: () => typed,
    save: () => reload.save(typed),
    screen: () => current,
    heard,
    keep() {
      if (worthKeeping && !finished) {
        last.keep(typed);
      }
    },
    transcript: (module) => transcriptOf(module, items()),
  };
}
