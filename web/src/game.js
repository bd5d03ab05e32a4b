// One game: a run of the program from its start to its end, with the lines
// handed to it, its output on its way to the log, and, after a reload, the
// game played back unseen until the program waits for a line it has not
// had. Made afresh for every game, so that nothing of one carries over to
// the next.
//
//   createGame(parts, saved)  saved: the lines a reload comes back with
//   hand(item)                a line, or END, handed over
//   play(module)              runs the program until it ends
import { createLines, END } from './lines.js';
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
export const BACK = 'The game went on where it was before the page was reloaded.';

// Lets the page's other tasks run (input, drawing), then goes on; a
// message, unlike a timer, is not held back for milliseconds.
const channel = new MessageChannel();
const breathe = () => new Promise((resolve) => {
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(0);
});
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

// parts: the log view, the hook, the record, and ui: say(sentence),
// keys(enabled), restored().
export function createGame({ log, hook, record, ui }, saved = []) {
  const lines = createLines();
  const text = createOutputText();
  const restoreStart = performance.now();
  let replay = saved.length > 0 ? createReplayTail() : null;
  let replayStart = null;
  let sinceWait = '';    // the program's output since it last waited
  let wake = null;
  for (const line of saved) {
    lines.hand(line);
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
    echo(echo) {
      if (replay === null) {
        log.write(echo);
      } else {
        replay.echo(echo);
      }
    },
  };

  // The program waits for a line: its screen is drawn and said, the record
  // kept, and the page goes on until a line is handed over.
  async function waitForLine(program) {
    if (replay !== null) {
      const back = replay.take();
      log.write(back.text);
      sinceWait = back.screen.slice(-SCREEN_TAIL);
    }
    log.draw();
    hook.flags.memoryBytes = program.memoryBytes;
    hook.flags.waiting = true;
    if (sinceWait.length > 0) {
      log.speak(lastScreen(sinceWait));
      sinceWait = '';
    }
    record.save();
    let notice = record.takeNotice();
    if (replay !== null) {
      const now = performance.now();
      hook.flags.replayMs = now - replayStart;
      hook.flags.restoreMs = now - restoreStart;
      replay = null;
      ui.restored();
      notice = notice || BACK;
    }
    ui.say(notice);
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
      // The title screen the page was written with gives way to the
      // program's own, drawn before the page is drawn again.
      log.reset();
      replayStart = performance.now();
      for (let why = program.run(); why !== null; why = program.run()) {
        if (why === 'line') {
          await waitForLine(program);
        } else {
          // A long run of the program is drawn once a frame at most, and
          // not at all while a reload plays the game back.
          if (replay === null) {
            log.drawSoon();
          }
          await breathe();
        }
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
