// Verdane in the browser. The game is the same program as on a console,
// compiled to WebAssembly: it writes its screens to standard output and reads
// the player's keys from standard input. This page is that console, made of
// the page's own text: a log that holds what the program wrote, with each
// line echoed where a terminal echoes it, and a real text field that does
// what a terminal's line mode does (the browser edits the line, Enter hands
// it over, Ctrl-D on an empty line ends the input). It also answers the few
// system calls the program makes.
//
// A read that finds no line handed over pauses the program until one
// arrives: binaryen's asyncify pass lets the program's call stack be saved
// and restored, so the game waits as on a console while the page stays live.
//
// What tests and benchmarks read goes through one hook, window.verdane (a
// few flags), and window.verdaneRecorder: a page that sets it to
// { output: [], drawnAt: [], enterAt: [] } before this script runs gets every
// chunk of output and the time of every Enter and every screen drawn pushed
// there. Without it nothing is kept beyond the bounded scrollback.
(function () {
  'use strict';

  // The game's file is asked for as the page starts (the page preloads it)
  // and compiled while the page is laid out. A server that does not call it
  // application/wasm only makes it slower.
  const compileWhole = () => fetch('verdane.wasm')
    .then((response) => response.arrayBuffer())
    .then((bytes) => WebAssembly.compile(bytes));
  const moduleReady = typeof WebAssembly !== 'object' ? null
    : WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch('verdane.wasm')).catch(compileWhole)
      : compileWhole();

  // Once the page has loaded, a service worker keeps its files for playing
  // with no network (where the browser has service workers, and not for a
  // page opened from a file).
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    });
  }

  // The page itself, once its elements are there (the script may arrive
  // before the page is parsed).
  function page() {
    // The program's own system-call error numbers.
    const BADF = 8;
    const NOSYS = 52;
    const SPIPE = 70;
    // How long the program may run before it lets the page breathe, in ms.
    const SLICE_MS = 8;
    // While a reload plays the game back, unseen, it may run for longer: a
    // key typed meanwhile is still taken within a tenth of a second.
    const REPLAY_SLICE_MS = 100;
    // The scrollback kept in the log, in characters and in lines: the last
    // screens, never the whole game.
    const KEEP = 128 * 1024;
    const KEEP_LINES = 2500;
    // What the last screen is looked for in, for the screen reader.
    const SCREEN_TAIL = 8 * 1024;
    // The end of input, as a state of the queue of lines: no text a player can
    // type is equal to it.
    const END = Object.freeze({ end: true });
    // A line the game takes no key from: the white space it skips.
    const BLANK = /^[ \t\n\v\f\r]*$/;

    const logView = document.getElementById('console');
    const spoken = document.getElementById('spoken');
    const status = document.getElementById('status');
    const form = document.getElementById('command');
    const field = document.getElementById('line');
    const again = document.getElementById('again');
    const keys = [...document.querySelectorAll('#controls button[data-key]')];

    function tell(sentence) {
      status.textContent = sentence;
    }

    if (typeof WebAssembly !== 'object') {
      tell('Verdane needs a browser that runs WebAssembly. This one does not, so the game ' +
           'cannot start here; any current version of Chromium, Firefox or Safari will do.');
      field.disabled = true;
      return;
    }

    const hook = {
      waiting: false,      // the program waits for a line
      settled: false,      // it waits, and its screen is drawn
      ended: false,        // the program has finished
      runs: 0,             // how many times the program has been started
      memoryBytes: 0,      // the program's memory at its last wait
      replayMs: null,      // after a reload, how long the program took to play the game back
      restoreMs: null,     // and how long from the page's start to the screen it came back to
      typeBytes,           // bytes no keyboard can type, put into the line
      logText: () => logView.textContent + pending,
    };
    window.verdane = hook;
    // The recorder, if a test or a benchmark has set one (looked up each time,
    // so that it can also be switched off).
    const recorder = () => window.verdaneRecorder || null;

    // --- The log ------------------------------------------------------------

    // The log is a column of blocks, one for each time it is drawn, each
    // holding whole lines but the last block, whose line may not have ended
    // yet: the browser lays out a new screen on its own, not again with all
    // the scrollback above it.
    let lastLine = null;  // the text of the last block
    let logLength = 0;    // characters in the log
    let logBreaks = 0;    // line breaks in the log
    let pending = '';     // echo and output not yet in the log
    let sinceWait = '';   // the program's output since it last waited
    let decoder = new TextDecoder();
    const encoder = new TextEncoder();

    const breaksIn = (text) => {
      let count = 0;
      for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
        count += 1;
      }
      return count;
    };

    function clearLog() {
      logView.replaceChildren();
      lastLine = null;
      logLength = 0;
      logBreaks = 0;
    }

    // The program's bytes as text: ASCII as it is, anything else as UTF-8
    // (a character may be split between two writes).
    let utf8Seen = false;
    function textOf(chunk) {
      if (!utf8Seen) {
        let ascii = true;
        for (let i = 0; i < chunk.length; ++i) {
          if (chunk[i] >= 0x80) {
            ascii = false;
            break;
          }
        }
        if (ascii) {
          let text = '';
          for (let i = 0; i < chunk.length; i += 8192) {
            text += String.fromCharCode.apply(null, chunk.subarray(i, i + 8192));
          }
          return text;
        }
        utf8Seen = true;
      }
      return decoder.decode(chunk, { stream: true });
    }

    function show(text) {
      pending += text;
      if (pending.length > 2 * KEEP) {
        // More than the log keeps arrived at once: only its end can be seen.
        const cut = pending.indexOf('\n', pending.length - KEEP);
        pending = pending.slice(cut < 0 ? pending.length - KEEP : cut + 1);
        clearLog();
      }
    }

    // The oldest blocks go while the log holds more than it keeps; a single
    // block loses its first lines.
    function trimLog() {
      if (logLength <= 2 * KEEP && logBreaks <= 2 * KEEP_LINES) {
        return;
      }
      while (logView.firstChild !== logView.lastChild && (logLength > KEEP || logBreaks > KEEP_LINES)) {
        const text = logView.firstChild.textContent;
        logLength -= text.length;
        logBreaks -= breaksIn(text);
        logView.firstChild.remove();
      }
      if (logLength > 2 * KEEP || logBreaks > 2 * KEEP_LINES) {
        // The one block left holds more than that: it keeps its last lines.
        const data = lastLine.data;
        let cut = data.length > KEEP ? data.indexOf('\n', data.length - KEEP) : -1;
        let at = data.length;
        for (let line = 0; line < KEEP_LINES && at > 0; ++line) {
          at = data.lastIndexOf('\n', at - 1);
        }
        cut = Math.max(cut, at);
        lastLine.deleteData(0, cut < 0 ? data.length - KEEP : cut + 1);
        logLength = lastLine.length;
        logBreaks = breaksIn(lastLine.data);
      }
    }

    // What is pending goes into the log, the oldest lines go, and the view
    // follows the newest line.
    function draw() {
      if (pending.length > 0) {
        let text = pending;
        pending = '';
        logLength += text.length;
        logBreaks += breaksIn(text);
        if (lastLine !== null && !lastLine.data.endsWith('\n')) {
          // The line the last block ends in goes on in it.
          const end = text.indexOf('\n') + 1 || text.length;
          lastLine.appendData(text.slice(0, end));
          text = text.slice(end);
        }
        if (text.length > 0) {
          const block = document.createElement('div');
          lastLine = document.createTextNode(text);
          block.append(lastLine);
          logView.append(block);
        }
        trimLog();
      }
      logView.scrollTop = logView.scrollHeight;
      const root = document.scrollingElement;
      if (root) {
        root.scrollTop = root.scrollHeight;
      }
    }

    let drawScheduled = false;
    function drawSoon() {
      if (!drawScheduled) {
        drawScheduled = true;
        requestAnimationFrame(() => {
          drawScheduled = false;
          draw();
        });
      }
    }

    // The screen the program now waits on, without its padding of blank
    // lines, for the screen reader to say once. Output since the last wait
    // may hold several screens (several letters on one line): the last one.
    function lastScreen(text) {
      const promptAt = Math.max(text.lastIndexOf('Command:'), text.lastIndexOf('Commmand:'));
      let start = 0;
      if (promptAt > 0) {
        const before = text.slice(0, promptAt);
        const previous = Math.max(before.lastIndexOf('Command:'), before.lastIndexOf('Commmand:'));
        start = previous < 0 ? 0 : text.indexOf(':', previous) + 1;
      }
      return text.slice(start).replace(/\n{2,}/g, '\n').trim();
    }

    let spokenTimer = 0;
    function speak(text) {
      // Emptied first, so that the same screen twice is said twice.
      spoken.textContent = '';
      clearTimeout(spokenTimer);
      spokenTimer = setTimeout(() => { spoken.textContent = text; }, 60);
    }

    // --- The line being typed -----------------------------------------------

    // Lines handed over, not yet read: {bytes, echo} or END, from `first` on.
    let handed = [];
    let first = 0;
    let partial = { bytes: '', echo: '' }; // bytes put into the line below the keyboard
    let history = [];          // lines typed, for Up and Down
    let recall = 0;
    let wakeProgram = null;

    const binary = (text) => String.fromCharCode(...encoder.encode(text));
    function bytesOf(text) {
      if (/^[\x00-\x7f]*$/.test(text)) {
        return text; // ASCII: every character is its own byte
      }
      // Byte strings of any length, a block at a time.
      let out = '';
      for (let i = 0; i < text.length; i += 8192) {
        out += binary(text.slice(i, i + 8192));
      }
      return out;
    }

    // How a character is echoed: as itself (a tab too), or a control
    // character as ^X, as a terminal shows it; what has no shape is shown as a
    // replacement mark.
    const CONTROL = /[\u0000-\u0008\u000a-\u001f\u007f-\u009f]/g;
    function echoOf(text) {
      CONTROL.lastIndex = 0;
      if (!CONTROL.test(text)) {
        return text;
      }
      return text.replace(CONTROL, (ch) => {
        const code = ch.charCodeAt(0);
        if (code < 0x20) {
          return '^' + String.fromCharCode(code + 0x40);
        }
        return code === 0x7f ? '^?' : '\ufffd';
      });
    }

    // --- Keeping the game across a reload ---------------------------------
    //
    // The program keeps nothing, but the game is deterministic: the lines
    // handed to it in this tab, played again into a fresh run, bring it back
    // to the same screen. They are kept in this tab's sessionStorage, whole
    // or not at all.
    const RECORD = 'verdane.lines';
    const RECORD_LIMIT = 1024 * 1024;
    let record = '';
    let recording = true;
    // What the page says once the program next waits.
    let notice = '';
    let recordSaved = true;

    function forgetRecord() {
      record = '';
      recordSaved = true;
      try {
        sessionStorage.removeItem(RECORD);
      } catch {
        // no storage: nothing kept
      }
    }
    function dropRecord() {
      recording = false;
      forgetRecord();
      notice = 'This game is too long to keep: a reload of the page will start it again from the title.';
    }
    function remember(bytes) {
      if (recording) {
        record += bytes;
        recordSaved = false;
        if (record.length > RECORD_LIMIT) {
          dropRecord();
        }
      }
    }
    function saveRecord() {
      if (recording && !recordSaved) {
        try {
          sessionStorage.setItem(RECORD, record);
          recordSaved = true;
        } catch {
          dropRecord();
        }
      }
    }
    window.addEventListener('pagehide', saveRecord);

    function handOver(item) {
      handed.push(item);
      if (item !== END) {
        remember(item.bytes);
      }
      if (recorder() && item !== END) {
        recorder().enterAt.push(performance.now());
      }
      if (wakeProgram) {
        const wake = wakeProgram;
        wakeProgram = null;
        wake();
      }
    }

    // The line so far and `text` typed after it, handed over; with Enter, a
    // line break ends it.
    function handLine(text, enter) {
      const line = {
        bytes: partial.bytes + bytesOf(text) + (enter ? '\n' : ''),
        echo: partial.echo + echoOf(text) + (enter ? '\n' : ''),
      };
      partial = { bytes: '', echo: '' };
      handOver(line);
    }

    function typeBytes(bytes) {
      partial.bytes += bytesOf(field.value);
      partial.echo += echoOf(field.value);
      field.value = '';
      for (const byte of bytes) {
        partial.bytes += String.fromCharCode(byte);
        partial.echo += byte < 0x80 ? echoOf(String.fromCharCode(byte)) : '\ufffd';
      }
    }

    function enterLine(text) {
      if (hook.ended) {
        return;
      }
      if (text.length > 0 && history[history.length - 1] !== text) {
        history.push(text);
        if (history.length > 100) {
          history.shift();
        }
      }
      recall = history.length;
      handLine(text, true);
    }

    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const text = field.value;
      field.value = '';
      enterLine(text);
    });

    field.addEventListener('keydown', (event) => {
      if (hook.ended) {
        return;
      }
      if (event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'd' || event.key === 'D')) {
        // Ctrl-D: the end of input on an empty line, else the line so far.
        event.preventDefault();
        const text = field.value;
        field.value = '';
        if (text.length === 0 && partial.bytes.length === 0) {
          handOver(END);
        } else {
          handLine(text, false);
        }
      } else if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.altKey) {
        // Earlier lines, as players of text games expect.
        event.preventDefault();
        recall = Math.max(0, Math.min(history.length, recall + (event.key === 'ArrowUp' ? -1 : 1)));
        field.value = history[recall] ?? '';
        field.setSelectionRange(field.value.length, field.value.length);
      }
    });

    // A paste of several lines is several lines typed: each complete one is
    // handed over, the last stays in the field. A paste of one line is the
    // browser's own.
    field.addEventListener('paste', (event) => {
      const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      if (hook.ended || !/[\r\n]/.test(text)) {
        return;
      }
      event.preventDefault();
      const start = field.selectionStart ?? field.value.length;
      const end = field.selectionEnd ?? start;
      const all = field.value.slice(0, start) + text;
      const rest = field.value.slice(end);
      // A run of blank lines goes over as one: the game skips them alike.
      const blanks = /(?:[ \t\v\f]*(?:\r\n|\r|\n))+/y;
      const breaks = /\r\n|\r|\n/g;
      let from = 0;
      for (;;) {
        blanks.lastIndex = from;
        const run = partial.bytes.length === 0 ? blanks.exec(all) : null;
        if (run) {
          const lines = run[0].replace(/\r\n?/g, '\n');
          handOver({ bytes: lines, echo: lines.replace(/[\v\f]/g, echoOf) });
          from = blanks.lastIndex;
          continue;
        }
        breaks.lastIndex = from;
        const found = breaks.exec(all);
        if (!found) {
          break;
        }
        enterLine(all.slice(from, found.index));
        from = found.index + found[0].length;
      }
      field.value = all.slice(from) + rest;
    });

    // The on-screen keys: each types its letter and Enter. They never take
    // the focus from the text field, and on a touch screen they do not bring
    // up the phone's keyboard.
    const keyboardPresent = !window.matchMedia('(pointer: coarse)').matches;
    let pointer = 'mouse';
    for (const button of keys) {
      button.addEventListener('pointerdown', (event) => {
        pointer = event.pointerType;
        if (document.activeElement === field || event.pointerType !== 'mouse') {
          event.preventDefault();
        }
      });
      button.addEventListener('click', (event) => {
        if (button.disabled) {
          return;
        }
        const text = field.value + button.dataset.key;
        field.value = '';
        enterLine(text);
        // A key chosen with the keyboard or a mouse gives the typing back to
        // the field; a tap leaves the phone's keyboard closed.
        if (event.detail === 0 || pointer === 'mouse') {
          field.focus();
        }
        pointer = 'mouse';
      });
    }

    function setKeys(enabled) {
      for (const button of keys) {
        button.disabled = !enabled;
      }
    }

    // --- The program --------------------------------------------------------

    function ProgramExit(code) {
      this.code = code;
    }

    // Lets the page's other tasks run (input, drawing), then goes on; a
    // message, unlike a timer, is not held back for milliseconds.
    const channel = new MessageChannel();
    const breathe = () => new Promise((resolve) => {
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

    async function run(module) {
      let instance = null;
      let paused = false;    // unwinding: the program's stack is being saved
      let resuming = false;  // rewinding: it is being restored
      let sliceStart = performance.now();
      let waitFor = null;    // what the program waits for once paused
      let reading = null;    // the line being read, once its echo is shown

      // The first line handed over is used up.
      function take() {
        handed[first] = null;
        first += 1;
        if (first === handed.length || first > 4096) {
          handed = handed.slice(first);
          first = 0;
        }
      }

      // A view of the program's memory, made again only when the memory grows.
      let memoryView = null;
      const memory = () => {
        const buffer = instance.exports.memory.buffer;
        if (memoryView === null || memoryView.buffer !== buffer) {
          memoryView = new DataView(buffer);
        }
        return memoryView;
      };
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
          if (fd !== 1 && fd !== 2) {
            return BADF;
          }
          const view = memory();
          const kept = fd === 1 ? recorder() : null;
          let written = 0;
          for (let i = 0; i < count; ++i) {
            const at = view.getUint32(iovs + 8 * i, true);
            const size = view.getUint32(iovs + 8 * i + 4, true);
            const chunk = bytesAt(at, size);
            if (kept) {
              kept.output.push(chunk.slice());
            }
            if (replayStart !== null) {
              keepForReplay(chunk);
              written += size;
              continue;
            }
            const text = textOf(chunk);
            show(text);
            if (fd === 1) {
              sinceWait += text;
              if (sinceWait.length > 2 * SCREEN_TAIL) {
                sinceWait = sinceWait.slice(-SCREEN_TAIL);
              }
            }
            written += size;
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
          if (first === handed.length) {
            pause('line');
            return 0;
          }
          if (performance.now() - sliceStart > (replayStart === null ? SLICE_MS : REPLAY_SLICE_MS)) {
            pause('breath');
            return 0;
          }
          const view = memory();
          const line = handed[first];
          if (line === END) {
            take();
            view.setUint32(readAt, 0, true);
            return 0;
          }
          // The line is echoed when the program reads it, as a terminal shows
          // a line typed ahead after the prompt that takes it.
          if (reading !== line) {
            reading = line;
            if (replayStart === null) {
              show(line.echo);
            } else {
              keepEchoForReplay(line.echo);
            }
          }
          // A read takes at most one line, as from a terminal; but lines of
          // white space alone, which the game only skips, go on together with
          // the lines after them, as the game would read them at one prompt.
          const room = [];
          for (let i = 0; i < count; ++i) {
            room.push([view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)]);
          }
          let slot = 0;
          let used = 0;
          let taken = 0;
          let current = line;
          for (;;) {
            // A line read in pieces keeps where the next piece starts.
            const start = current.at ?? 0;
            const length = current.bytes.length;
            let from = start;
            while (slot < room.length && from < length) {
              const [at, size] = room[slot];
              const part = Math.min(size - used, length - from);
              const into = bytesAt(at + used, part);
              for (let j = 0; j < part; ++j) {
                into[j] = current.bytes.charCodeAt(from + j);
              }
              from += part;
              used += part;
              if (used === size) {
                slot += 1;
                used = 0;
              }
            }
            taken += from - start;
            if (from < length) {
              current.at = from;
              break;
            }
            take();
            reading = null;
            const next = handed[first];
            if (!BLANK.test(current.bytes) || slot === room.length || first === handed.length ||
                next === END) {
              break;
            }
            current = next;
            reading = next;
            if (replayStart === null) {
              show(next.echo);
            } else {
              keepEchoForReplay(next.echo);
            }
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
        proc_exit(code) {
          throw new ProgramExit(code);
        },
      };

      instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system });
      hook.runs += 1;
      // The title screen the page was written with gives way to the
      // program's own, drawn before the page is drawn again.
      clearLog();
      if (replayStart !== null) {
        replayStart = performance.now();
      }
      try {
        instance.exports._start();
        while (paused) {
          instance.exports.asyncify_stop_unwind();
          paused = false;
          if (waitFor === 'line') {
            if (replayStart !== null) {
              showReplayed();
            }
            draw();
            hook.memoryBytes = instance.exports.memory.buffer.byteLength;
            hook.waiting = true;
            if (sinceWait.length > 0) {
              speak(lastScreen(sinceWait));
              sinceWait = '';
            }
            saveRecord();
            if (replayStart !== null) {
              hook.replayMs = performance.now() - replayStart;
              hook.restoreMs = performance.now() - restoreStart;
              replayStart = null;
              restoring(false);
              notice = notice || 'The game went on where it was before the page was reloaded.';
            }
            if (status.textContent !== notice) {
              tell(notice);
            }
            notice = '';
            setKeys(true);
            const woken = new Promise((resolve) => { wakeProgram = resolve; });
            nextFrame().then(() => {
              if (hook.waiting) {
                if (recorder()) {
                  recorder().drawnAt.push(performance.now());
                }
                hook.settled = true;
              }
            });
            await woken;
            hook.waiting = false;
            hook.settled = false;
          } else {
            // A long run of the program is drawn once a frame at most, and
            // not at all while a reload plays the game back.
            if (replayStart === null) {
              drawSoon();
            }
            await breathe();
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
      show(decoder.decode());
      draw();
      hook.memoryBytes = instance.exports.memory.buffer.byteLength;
      await nextFrame();
      hook.ended = true;
      recording = true;
      forgetRecord();
      setKeys(false);
      field.disabled = true;
      tell('The game has ended.');
      again.hidden = false;
      again.focus();
    }

    // A record of this tab's game, played again before the player sees
    // anything: the console stays hidden until the program waits for a line
    // it has not had. While it is played back, replayStart is when the
    // program's run began, and restoreStart when the page began to restore it.
    let replayStart = null;
    let restoreStart = null;
    // What the played-back game wrote and echoed, in their order: only the
    // last bytes, copied into one buffer as they come (nothing is kept for
    // each write), turned into text once, when the game is back.
    const REPLAY_KEEP = 16 * 1024;
    const replayTail = new Uint8Array(2 * REPLAY_KEEP);
    let replayTailSize = 0;
    let replayTailCut = false;
    let replayEchoEnd = 0;  // where the output after the last echo starts
    function keepForReplay(bytes) {
      if (bytes.length >= REPLAY_KEEP) {
        replayTail.set(bytes.subarray(bytes.length - REPLAY_KEEP));
        replayTailSize = REPLAY_KEEP;
        replayTailCut = true;
        replayEchoEnd = 0;
        return;
      }
      if (replayTailSize + bytes.length > replayTail.length) {
        const dropped = replayTailSize - REPLAY_KEEP;
        replayTail.copyWithin(0, dropped, replayTailSize);
        replayTailSize = REPLAY_KEEP;
        replayTailCut = true;
        replayEchoEnd = Math.max(0, replayEchoEnd - dropped);
      }
      replayTail.set(bytes, replayTailSize);
      replayTailSize += bytes.length;
    }
    function keepEchoForReplay(echo) {
      // The usual echo, a short ASCII line, goes in byte by byte.
      let ascii = echo.length <= 64 && replayTailSize + echo.length <= replayTail.length;
      for (let i = 0; ascii && i < echo.length; ++i) {
        const code = echo.charCodeAt(i);
        ascii = code < 0x80;
        replayTail[replayTailSize + i] = code;
      }
      if (ascii) {
        replayTailSize += echo.length;
      } else {
        keepForReplay(encoder.encode(echo));
      }
      replayEchoEnd = replayTailSize;
    }
    function showReplayed() {
      let text = textOf(replayTail.subarray(0, replayEchoEnd));
      const screen = textOf(replayTail.subarray(replayEchoEnd, replayTailSize));
      text += screen;
      if (replayTailCut) {
        // The kept bytes start inside a line, perhaps inside a character.
        text = text.slice(text.indexOf('\n') + 1);
      }
      show(text);
      sinceWait = screen.slice(-SCREEN_TAIL);
      replayTailSize = 0;
      replayTailCut = false;
      replayEchoEnd = 0;
    }
    // The console is hidden while the game is played back (the page's own
    // first script hides it before the page is first drawn).
    const restoring = (on) => document.documentElement.classList.toggle('restoring', on);
    function replay() {
      let saved = null;
      try {
        saved = sessionStorage.getItem(RECORD);
      } catch {
        // no storage: nothing to come back to
      }
      if (!saved) {
        restoring(false);
        return;
      }
      const utf8 = new TextDecoder();
      for (const line of saved.match(/[^\n]*\n|[^\n]+$/g) ?? []) {
        const text = /^[\x00-\x7f]*$/.test(line) ? line
          : utf8.decode(Uint8Array.from(line, (ch) => ch.charCodeAt(0)));
        handed.push({ bytes: line, echo: echoOf(text.replace(/\n$/, '')) + (line.endsWith('\n') ? '\n' : '') });
      }
      record = saved;
      replayStart = restoreStart = performance.now();
      restoring(true);
    }

    async function start() {
      const module = await moduleReady;
      if (keyboardPresent) {
        field.focus();
      }
      await run(module);
    }

    // A new game: nothing of the last one carries over, neither its screens
    // nor lines typed and not read, nor the lines to recall.
    again.addEventListener('click', () => {
      forgetRecord();
      recording = true;
      handed = [];
      first = 0;
      partial = { bytes: '', echo: '' };
      history = [];
      recall = 0;
      pending = '';
      sinceWait = '';
      decoder = new TextDecoder();
      utf8Seen = false;
      clearLog();
      spoken.textContent = '';
      hook.waiting = false;
      hook.settled = false;
      hook.ended = false;
      again.hidden = true;
      field.disabled = false;
      field.value = '';
      tell('Loading the game…');
      start().catch(fail);
    });

    function fail(error) {
      tell('The game could not run in this browser: ' + (error && error.message ? error.message : error));
      setKeys(false);
      throw error;
    }

    replay();
    start().catch(fail);
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', page, { once: true });
  } else {
    page();
  }
})();
