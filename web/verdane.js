// Verdane in the browser. The game is the same program as on a console,
// compiled to WebAssembly: it writes its screens to standard output and reads
// the player's keys from standard input. This page is that console: a
// terminal widget of 80 by 25 that does what a terminal's line mode does
// (echo, Backspace, the whole line handed over on Enter, Ctrl-D to end the
// input), and the few system calls the program makes.
//
// A read that finds no typed line pauses the program until one arrives:
// binaryen's asyncify pass lets the program's call stack be saved and
// restored, so the game waits as on a console while the page stays live.
(function () {
  'use strict';

  const COLUMNS = 80;
  const ROWS = 25;
  // The program's own system-call error numbers.
  const BADF = 8;
  const NOSYS = 52;
  const SPIPE = 70;
  // Output waiting to be drawn, in bytes, beyond which the program pauses
  // until the terminal has caught up.
  const DRAW_BACKLOG = 1 << 20;
  // How long the program may run before it lets the page breathe, in ms.
  const SLICE_MS = 8;
  const END_OF_INPUT = 'end of input';

  const notice = document.getElementById('notice');
  const ended = document.getElementById('ended');

  function tell(sentence) {
    notice.textContent = sentence;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof window.Terminal !== 'function') {
    tell('Verdane needs a browser that runs WebAssembly. This one does not, so the game ' +
         'cannot start here; any current version of Chromium, Firefox or Safari will do.');
    return;
  }

  const term = new window.Terminal({
    cols: COLUMNS,
    rows: ROWS,
    convertEol: true, // the program writes "\n"; a terminal moves to the next line's start
    screenReaderMode: true,
    scrollback: 1000,
    cursorBlink: false,
    fontFamily: 'monospace',
    fontSize: 16,
  });
  term.open(document.getElementById('screen'));

  // What the page measures and what the tests read.
  const page = {
    output: [],          // every chunk the program wrote to standard output
    waiting: false,      // the program waits for a line
    ended: false,        // the program has finished
    runs: 0,             // how many times the program has been started
    settled: false,      // it waits, and its screen is drawn
    lastPrompt: null,    // the cursor and its row at the last wait after a screen
    drawnAt: [],         // when each wait's screen was drawn, in ms since navigation
    enterAt: [],         // when each line was handed over on Enter
    memoryBytes: 0,      // the program's memory at its last wait
  };
  window.verdane = page;

  // --- The terminal's line mode -------------------------------------------

  let line = [];       // the line being typed: {bytes, echo} per character
  let handed = [];     // handed over, not yet read: byte strings, or END_OF_INPUT
  let wakeProgram = null;

  const encoder = new TextEncoder();

  function handOver(item) {
    handed.push(item);
    if (wakeProgram) {
      const wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  }

  function lineBytes() {
    const text = line.map((typed) => typed.bytes).join('');
    line = [];
    return text;
  }

  // One character as the player typed it.
  function type(ch, echo) {
    if (ch === '\r' || ch === '\n') {
      echo.push('\r\n');
      page.enterAt.push(performance.now());
      handOver(lineBytes() + '\n');
    } else if (ch === '\x7f' || ch === '\b') {
      const last = line.pop();
      if (last) {
        echo.push('\b \b'.repeat(last.echo.length));
      }
    } else if (ch === '\x04') {
      // Ctrl-D: the end of input on an empty line, else the line so far.
      handOver(line.length === 0 ? END_OF_INPUT : lineBytes());
    } else if (ch === '\x03') {
      // Ctrl-C: the game has no use for an interrupt.
    } else {
      const code = ch.codePointAt(0);
      const shown = code < 0x20 ? '^' + String.fromCharCode(code + 0x40) : ch;
      const bytes = code < 0x80 ? ch : String.fromCharCode(...encoder.encode(ch));
      line.push({ bytes: bytes, echo: shown });
      echo.push(shown);
    }
  }

  term.onData((data) => {
    if (page.ended) {
      return;
    }
    // Keys that send escape sequences (arrows, function keys) edit nothing.
    if (data.length > 1 && data[0] === '\x1b' && !data.includes('\r')) {
      return;
    }
    const echo = [];
    for (const ch of data) {
      if (ch !== '\x1b') {
        type(ch, echo);
      }
    }
    if (echo.length > 0) {
      draw(echo.join(''));
    }
  });

  // Bytes no keyboard can type (NUL, bytes above 127, control characters),
  // put into the line as if typed; the tests use it.
  page.typeBytes = (bytes) => {
    for (const byte of bytes) {
      line.push({ bytes: String.fromCharCode(byte), echo: '' });
    }
  };

  // The on-screen keys: each types its letter and Enter.
  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('click', () => {
      const echo = [];
      type(button.dataset.key, echo);
      type('\r', echo);
      draw(echo.join(''));
    });
  }

  // Tab leaves the terminal for the keys below it, as on any page; to the
  // game a tab is only white space.
  term.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

  // --- Drawing ------------------------------------------------------------

  let backlog = 0;
  let drained = null;
  let pieces = [];        // echo and output not yet handed to the terminal
  let piecesDone = [];    // what to call once those are on the screen

  // Text or bytes onto the screen. What one key brings about, its echo and
  // the program's answer, goes to the terminal in one write at the end of
  // the key's task: the terminal takes a write that follows a key at once,
  // and a later one only after a pause. The program pauses while too much of
  // its output waits to be drawn.
  function draw(data, done) {
    if (pieces.length === 0 && piecesDone.length === 0) {
      queueMicrotask(flush);
    }
    if (data.length > 0) {
      pieces.push(typeof data === 'string' ? encoder.encode(data) : data);
    }
    if (done) {
      piecesDone.push(done);
    }
  }

  function flush() {
    let size = 0;
    for (const piece of pieces) {
      size += piece.length;
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    const done = piecesDone;
    pieces = [];
    piecesDone = [];
    backlog += size;
    term.write(bytes, () => {
      backlog -= size;
      for (const call of done) {
        call();
      }
      if (drained && backlog < DRAW_BACKLOG / 2) {
        const resume = drained;
        drained = null;
        resume();
      }
    });
  }

  // Resolves once everything written so far is on the screen, with the time
  // and where the cursor stood then (before anything typed after).
  function whenDrawn() {
    return new Promise((resolve) => {
      draw('', () => {
        const at = cursor();
        requestAnimationFrame(() => resolve({ time: performance.now(), at }));
      });
    });
  }

  // The visible screen as text, and where the cursor stands on it.
  function cursor() {
    const buffer = term.buffer.active;
    return {
      row: buffer.cursorY,
      column: buffer.cursorX,
      text: buffer.getLine(buffer.viewportY + buffer.cursorY).translateToString(true),
      atBottom: buffer.viewportY === buffer.baseY,
    };
  }
  page.screenText = () => {
    const buffer = term.buffer.active;
    const rows = [];
    for (let row = 0; row < term.rows; ++row) {
      rows.push(buffer.getLine(buffer.viewportY + row).translateToString(true));
    }
    return rows;
  };
  page.size = () => ({ columns: term.cols, rows: term.rows });

  // The 80 by 25 screen, scaled down to fit a narrow window.
  const frame = document.getElementById('screen-frame');
  const screen = document.getElementById('screen');
  function fit() {
    screen.style.transform = '';
    const width = screen.offsetWidth;
    const height = screen.offsetHeight;
    const room = document.documentElement.clientWidth - 16;
    const scale = Math.min(1, room / width);
    screen.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    frame.style.width = Math.floor(width * scale) + 'px';
    frame.style.height = Math.floor(height * scale) + 'px';
  }
  window.addEventListener('resize', fit);

  // --- The program --------------------------------------------------------

  // Fetched and compiled by the page's head, while the widget loaded.
  const moduleReady = window.verdaneProgram;

  function ProgramExit(status) {
    this.status = status;
  }

  async function run(module) {
    let instance = null;
    let paused = false;    // unwinding: the program's stack is being saved
    let resuming = false;  // rewinding: it is being restored
    let sliceStart = performance.now();
    let waitFor = null;    // what the program waits for once paused
    let wroteSinceWait = false;

    const memory = () => new DataView(instance.exports.memory.buffer);
    const bytesAt = (at, size) => new Uint8Array(instance.exports.memory.buffer, at, size);

    function pause(until) {
      const exports = instance.exports;
      const stack = exports.verdane_paused_stack();
      const view = memory();
      view.setUint32(stack, stack + 8, true);
      view.setUint32(stack + 4, stack + exports.verdane_paused_stack_size(), true);
      exports.asyncify_start_unwind(stack);
      paused = true;
      waitFor = until;
    }

    const system = {
      fd_write(fd, iovs, count, writtenAt) {
        const view = memory();
        let written = 0;
        for (let i = 0; i < count; ++i) {
          const at = view.getUint32(iovs + 8 * i, true);
          const size = view.getUint32(iovs + 8 * i + 4, true);
          if (fd === 1 || fd === 2) {
            const chunk = bytesAt(at, size).slice();
            if (fd === 1) {
              page.output.push(chunk);
              wroteSinceWait = true;
            }
            draw(chunk);
          }
          written += size;
        }
        if (fd !== 1 && fd !== 2) {
          return BADF;
        }
        view.setUint32(writtenAt, written, true);
        return 0;
      },
      fd_read(fd, iovs, count, readAt) {
        if (resuming) {
          instance.exports.asyncify_stop_rewind();
          resuming = false;
        }
        if (fd !== 0) {
          return BADF;
        }
        if (handed.length === 0) {
          pause('line');
          return 0;
        }
        if (backlog > DRAW_BACKLOG || performance.now() - sliceStart > SLICE_MS) {
          pause(backlog > DRAW_BACKLOG ? 'drawing' : 'breath');
          return 0;
        }
        const view = memory();
        if (handed[0] === END_OF_INPUT) {
          handed.shift();
          view.setUint32(readAt, 0, true);
          return 0;
        }
        // A read takes at most one line, as from a terminal.
        let text = handed[0];
        let taken = 0;
        for (let i = 0; i < count && taken < text.length; ++i) {
          const at = view.getUint32(iovs + 8 * i, true);
          const size = Math.min(view.getUint32(iovs + 8 * i + 4, true), text.length - taken);
          const into = bytesAt(at, size);
          for (let j = 0; j < size; ++j) {
            into[j] = text.charCodeAt(taken + j);
          }
          taken += size;
        }
        text = text.slice(taken);
        if (text.length === 0) {
          handed.shift();
        } else {
          handed[0] = text;
        }
        view.setUint32(readAt, taken, true);
        return 0;
      },
      poll_oneoff() {
        return NOSYS; // only asked for when a stream is not ready, which these never are
      },
      fd_close() {
        return 0;
      },
      fd_seek() {
        return SPIPE;
      },
      args_sizes_get(countAt, sizeAt) {
        const view = memory();
        view.setUint32(countAt, 1, true);
        view.setUint32(sizeAt, 8, true);
        return 0;
      },
      args_get(argvAt, bufferAt) {
        memory().setUint32(argvAt, bufferAt, true);
        bytesAt(bufferAt, 8).set(encoder.encode('verdane\0'));
        return 0;
      },
      proc_exit(status) {
        throw new ProgramExit(status);
      },
    };

    instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system });
    page.runs += 1;
    try {
      instance.exports._start();
      while (paused) {
        instance.exports.asyncify_stop_unwind();
        paused = false;
        if (waitFor === 'line') {
          page.memoryBytes = instance.exports.memory.buffer.byteLength;
          page.waiting = true;
          const wrote = wroteSinceWait;
          wroteSinceWait = false;
          whenDrawn().then((drawn) => {
            if (page.waiting) {
              page.drawnAt.push(drawn.time);
              if (wrote) {
                page.lastPrompt = drawn.at;
              }
              page.settled = true;
            }
          });
          await new Promise((resolve) => { wakeProgram = resolve; });
          page.waiting = false;
          page.settled = false;
        } else if (waitFor === 'drawing') {
          await new Promise((resolve) => { drained = resolve; });
        } else {
          await new Promise((resolve) => setTimeout(resolve, 0));
        }
        sliceStart = performance.now();
        instance.exports.asyncify_start_rewind(instance.exports.verdane_paused_stack());
        resuming = true;
        instance.exports._start();
      }
    } catch (error) {
      if (!(error instanceof ProgramExit)) {
        throw error;
      }
    }
    page.memoryBytes = instance.exports.memory.buffer.byteLength;
    await whenDrawn();
    page.ended = true;
    ended.hidden = false;
    document.getElementById('again').focus();
  }

  async function start() {
    const module = await moduleReady;
    line = [];
    handed = [];
    page.output = [];
    page.waiting = false;
    page.settled = false;
    page.lastPrompt = null;
    page.ended = false;
    ended.hidden = true;
    if (page.runs > 0) {
      term.reset();
    }
    term.focus();
    await run(module);
  }

  document.getElementById('again').addEventListener('click', () => {
    start().catch(fail);
  });

  function fail(error) {
    tell('The game could not run in this browser: ' + error.message);
    throw error;
  }

  fit();
  start().catch(fail);
})();
