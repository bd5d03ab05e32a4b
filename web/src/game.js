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
//   heard                     the screens said, to hear again (review.js)
//   keep()                    kept as the last game now, where it is one
//   transcript(module)        the whole game's text as the page showed it (a Blob)
import { createLines, END } from './lines.js';
import { lastLinesStart, linesOf } from './record.js';
import { createReload } from './reload.js';
import { createHeard } from './review.js';
import { createReplayTail } from './replay_tail.js';
import { lastPrompts, lastScreen } from './screen.js';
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
// waits on, to be said; returns the lines said), restored(), first() (the
// program has waited for its first line, and the frame that shows its
// screen is drawn), owned() (the player's own game is now the one kept: it
// is called once, when a new game has reached its first square, or a game
// played back has had a line of the player's).
export function createGame(parts, saved = '', backNotice = BACK, kept = true) {
  const game = gameOf(parts, saved, backNotice, kept);
  return {
    hand: (item) => hand(game, item),
    play: (module) => play(game, module),
    // The game ends here, whatever it was doing, for another to take its
    // place; nothing of it is kept.
    stop() {
      game.stopped = true;
      game.wake?.();
    },
    record: () => game.typed,
    save: () => game.reload.save(game.typed),
    heard: game.heard,
    keep() {
      if (game.worthKeeping && !game.finished) {
        parts.last.keep(game.typed);
      }
    },
    transcript: (module) => transcriptOf(module, items(game)),
  };
}

// Everything of one game, in one place; the functions below each do one
// part of its work on it.
function gameOf(parts, saved, backNotice, kept) {
  // Nothing of this game waits or has ended yet.
  Object.assign(parts.hook.flags, { waiting: false, settled: false, ended: false });
  const split = lastLinesStart(saved, PLAYED_ONE_BY_ONE);
  const game = {
    ...parts,
    saved,
    backNotice,
    reload: createReload(parts.storage, saved, kept),
    heard: createHeard(),
    current: '',         // the screen the program waits on
    lines: createLines(),
    text: createOutputText(),
    restoreStart: performance.now(),
    replay: saved.length > 0 ? createReplayTail() : null,
    replayStart: null,
    typed: saved,        // every line handed over, the record played back first
    later: [],           // where each line handed over in this page ends in it (END: -1)
    rawEchoes: new Map(), // of them, the echoes of bytes no keyboard types
    sinceWait: '',       // the program's output since it last waited
    scrollback: '',      // a game played back: what it showed before its screen, drawn once that is
    wake: null,
    stopped: false,
    waits: 0,            // how many times the program has waited for a line
    keepLast: false,     // a line was handed over since the game was last kept
    // A game is kept as the last game only once it is one: a game played
    // back is, a new one once it has reached its first square. Until then
    // the last game kept stays as it is, and offered.
    worthKeeping: saved.length > 0,
    owned: false,
    finished: false,
    taken: null,         // the keys the screen waited on takes, or null for any
    // A game played back: its lines but the last few in bulk, the last one
    // at a time.
    bulk: split > 0 ? { bytes: saved.slice(0, split), echo: '' } : null,
    playedOneByOne: linesOf(saved.slice(split)),
  };
  if (game.bulk !== null) {
    game.lines.hand(game.bulk);
  }
  for (const line of game.playedOneByOne) {
    game.lines.hand(line);
  }
  return game;
}

// Every line of the game, in order, each with its echo.
function items(game) {
  const all = linesOf(game.saved);
  let from = game.saved.length;
  game.later.forEach((end, at) => {
    if (end < 0) {
      all.push(END);
    } else {
      const bytes = game.typed.slice(from, end);
      all.push({ bytes, echo: game.rawEchoes.get(at) ?? echoOfBytes(bytes) });
      from = end;
    }
  });
  return all;
}

// A line, or END, handed over by the player.
function hand(game, item) {
  game.lines.hand(item);
  if (item === END) {
    game.later.push(-1);
  } else {
    game.typed += item.bytes;
    if (item.raw) {
      game.rawEchoes.set(game.later.length, item.echo);
    }
    game.later.push(game.typed.length);
    game.reload.remember(item.bytes);
    game.keepLast = true;
    game.hook.entered();
  }
  if (game.wake !== null) {
    const woken = game.wake;
    game.wake = null;
    woken();
  }
}

// What the program's system calls write to and read from: its output on
// its way to the log (or, while a game is played back, to the tail kept of
// it), and the echo of each line as it is read.
function ioOf(game) {
  return {
    lines: game.lines,
    now: () => performance.now(),
    sliceMs: () => (game.replay === null ? SLICE_MS : REPLAY_SLICE_MS),
    write(fd, chunk) {
      if (fd === 1) {
        game.hook.output(chunk);
      }
      if (game.replay !== null) {
        game.replay.output(chunk);
        return;
      }
      const shown = game.text.of(chunk);
      game.log.write(shown);
      if (fd === 1) {
        game.sinceWait += shown;
        if (game.sinceWait.length > 2 * SCREEN_TAIL) {
          game.sinceWait = game.sinceWait.slice(-SCREEN_TAIL);
        }
      }
    },
    echo(line) {
      if (game.replay === null) {
        game.log.write(line.echo);
      } else if (line !== game.bulk) {
        if (game.playedOneByOne[0] === line && game.bulk !== null) {
          game.replay.mark(); // from here on every echo is in its place
        }
        game.replay.echo(line.echo);
      }
    },
  };
}

// Runs the program: true once it has ended, false once stop() has ended the
// game first.
async function play(game, module) {
  const program = createSystem(ioOf(game));
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls });
  program.attach(instance.exports);
  game.hook.flags.runs += 1;
  // The program's screens take the log's place; the title screen the
  // page was written with stays, as the program writes it again.
  game.log.restart();
  game.replayStart = performance.now();
  for (let why = program.run(); why !== null; why = program.run()) {
    if (why === 'line') {
      await waitForLine(game, program, module);
    } else if (!game.stopped) {
      // A long run of the program is drawn once a frame at most, and
      // not at all while a reload plays the game back.
      if (game.replay === null) {
        game.log.drawSoon();
      }
      await breathe();
    }
    if (game.stopped) {
      return false;
    }
  }
  if (game.replay !== null) {
    // A game that ended as it was played back shows its end.
    await back(game, module);
  }
  await ended(game, program);
  return true;
}

// The game played back is there: what it shows goes into the log, and
// the page shows the console again.
async function back(game, module) {
  let shown = game.replay.take();
  if (!shown.exact) {
    // What a game played back line by line shows: for the rare game whose
    // last lines wrote too little for the tail to hold only their own.
    const tail = createReplayTail();
    await runUnseen(module, items(game), { output: tail.output, echo: tail.echo });
    shown = tail.take();
  }
  // The screen it waits on is drawn first, for the game to be ready at
  // once; what it showed before, after that frame.
  const { previousEnd } = lastPrompts(shown.text);
  const start = previousEnd === 0 ? 0 : shown.text.indexOf('\n', previousEnd) + 1 || shown.text.length;
  game.scrollback = shown.text.slice(0, start);
  game.log.write(shown.text.slice(start));
  game.sinceWait = shown.screen.slice(-SCREEN_TAIL);
  const now = performance.now();
  game.hook.flags.replayMs = now - game.replayStart;
  game.hook.flags.restoreMs = now - game.restoreStart;
  game.replay = null;
  game.ui.restored();
}

// The program waits for a line: its screen is drawn and said, the record
// kept, and the page goes on until a line is handed over.
async function waitForLine(game, program, module) {
  const { hook, ui } = game;
  let notice = '';
  if (game.replay !== null) {
    await back(game, module);
  }
  const wait = ++game.waits;
  const first = wait === 1;
  if (first) {
    notice = game.backNotice;
  }
  game.log.draw();
  hook.flags.memoryBytes = program.memoryBytes;
  hook.flags.waiting = true;
  if (game.sinceWait.length > 0) {
    game.current = lastScreen(game.sinceWait);
    game.worthKeeping ||= game.current.includes(game.square);
    game.taken = game.screens.find(({ line }) => game.current.includes(line))?.keys ?? null;
    game.heard.add(ui.spoken(game.current));
    game.sinceWait = '';
  }
  keep(game);
  ui.say(game.reload.takeNotice() || game.last.takeNotice() || notice);
  ui.keys(true, game.taken);
  ui.undoable(game.typed.length > 0);
  const woken = new Promise((resolve) => { game.wake = resolve; });
  nextFrame().then(async () => {
    if (hook.flags.waiting) {
      hook.drawn();
    }
    // Once the frame is out: what the screen did not need.
    if (first || game.scrollback.length > 0) {
      await breathe();
    }
    if (first) {
      ui.first();
    }
    if (game.scrollback.length > 0) {
      game.log.prepend(game.scrollback);
      game.scrollback = '';
    }
    if (hook.flags.waiting && game.waits === wait) {
      hook.flags.settled = true;
    }
  });
  await woken;
  game.wake = null;
  hook.flags.waiting = false;
  hook.flags.settled = false;
}

// At a wait: the record kept for a reload, and as the last game once the
// game is one.
function keep(game) {
  game.reload.save(game.typed);
  if (game.keepLast && game.worthKeeping) {
    game.keepLast = false;
    game.last.keep(game.typed);
    if (!game.owned) {
      game.owned = true;
      game.ui.owned();
    }
  }
}

// The program has ended: its last output drawn, and nothing of it kept
// for a reload or as the last game; only Undo takes it back.
async function ended(game, program) {
  game.log.write(game.text.end());
  game.log.draw();
  game.hook.flags.memoryBytes = program.memoryBytes;
  await nextFrame();
  game.hook.flags.ended = true;
  game.finished = true;
  game.ui.undoable(game.typed.length > 0); // the end too can be taken back
  game.reload.forget();
  game.last.forget();
}
