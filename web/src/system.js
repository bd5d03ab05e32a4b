// The program's side of the page: the few WASI system calls it makes,
// answered here, and its pause. A read that finds no line handed over
// pauses the program until one arrives: binaryen's asyncify pass lets the
// program's call stack be saved and restored, so the game waits as on a
// console while the page stays live. A long run is paused too, now and
// then, so that the page can take input and draw.
//
//   const program = createSystem(io);
//   program.attach(instance.exports)   once instantiated with program.calls
//   program.run()                      'line', 'breath', or null once it ended
//
// io: lines (the queue of lines.js), write(fd, chunk) for what the program
// writes to standard output (1) and error (2), echo(line) when a line is
// first read, now() in ms and sliceMs() for how long it may run at a time.
import { BLANK } from './text.js';
import { END } from './lines.js';

// The program's own system-call error numbers.
export const BADF = 8;
export const NOSYS = 52;
export const SPIPE = 70;

const ARGV = new TextEncoder().encode('verdane\0');

class ProgramExit {
  constructor(code) {
    this.code = code;
  }
}

// The bytes of `bytes` from `from` on, copied into the read's buffers as far
// as they have room (room: { buffers: [at, size] pairs, slot, used: where
// the next byte goes }): where the copy ended in `bytes`.
function copyInto(room, bytes, from, bytesAt) {
  while (room.slot < room.buffers.length && from < bytes.length) {
    const [at, size] = room.buffers[room.slot];
    const part = Math.min(size - room.used, bytes.length - from);
    const into = bytesAt(at + room.used, part);
    for (let j = 0; j < part; ++j) {
      into[j] = bytes.charCodeAt(from + j);
    }
    from += part;
    room.used += part;
    if (room.used === size) {
      room.slot += 1;
      room.used = 0;
    }
  }
  return from;
}

export function createSystem(io) {
  let exports = null;
  let started = false;
  let paused = null;     // what the program waits for while its stack is saved
  let resuming = false;  // its stack is being restored
  let sliceStart = 0;
  let reading = null;    // the line being read, once its echo is shown
  let memoryView = null;
  let exitCode = null;

  // A view of the program's memory, made again only when the memory grows.
  const memory = () => {
    const buffer = exports.memory.buffer;
    if (memoryView === null || memoryView.buffer !== buffer) {
      memoryView = new DataView(buffer);
    }
    return memoryView;
  };
  const bytesAt = (at, size) => new Uint8Array(exports.memory.buffer, at, size);
  const buffers = (iovs, count) => {
    const view = memory();
    const list = [];
    for (let i = 0; i < count; ++i) {
      list.push([view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)]);
    }
    return list;
  };

  function pause(until) {
    const stack = exports.verdane_paused_stack();
    const view = memory();
    view.setUint32(stack, stack + 8, true);
    view.setUint32(stack + 4, stack + exports.verdane_paused_stack_size(), true);
    exports.asyncify_start_unwind(stack);
    paused = until;
    return 0; // never read: the program is unwinding
  }

  // The line is echoed when the program reads it, as a terminal shows a line
  // typed ahead after the prompt that takes it.
  function echo(line) {
    if (reading !== line) {
      reading = line;
      io.echo(line);
    }
  }

  const calls = {
    fd_write(fd, iovs, count, writtenAt) {
      if (fd !== 1 && fd !== 2) {
        return BADF;
      }
      let written = 0;
      for (const [at, size] of buffers(iovs, count)) {
        io.write(fd, bytesAt(at, size));
        written += size;
      }
      memory().setUint32(writtenAt, written, true);
      return 0;
    },
    fd_read(fd, iovs, count, readAt) {
      if (resuming) {
        exports.asyncify_stop_rewind();
        resuming = false;
      }
      if (fd !== 0) {
        return BADF;
      }
      const { lines } = io;
      if (lines.size === 0) {
        return pause('line');
      }
      if (io.now() - sliceStart > io.sliceMs()) {
        return pause('breath');
      }
      let line = lines.next();
      if (line === END) {
        lines.take();
        memory().setUint32(readAt, 0, true);
        return 0;
      }
      echo(line);
      // A read takes at most one line, as from a terminal; but lines of
      // white space alone, which the game only skips, go on together with
      // the lines after them, as the game would read them at one prompt.
      const room = { buffers: buffers(iovs, count), slot: 0, used: 0 };
      let taken = 0;
      for (;;) {
        // A line read in pieces keeps where the next piece starts.
        const start = line.at ?? 0;
        const end = copyInto(room, line.bytes, start, bytesAt);
        taken += end - start;
        if (end < line.bytes.length) {
          line.at = end;
          break;
        }
        lines.take();
        reading = null;
        const next = lines.next();
        if (!BLANK.test(line.bytes) || room.slot === room.buffers.length || next === undefined || next === END) {
          break;
        }
        line = next;
        echo(line);
      }
      memory().setUint32(readAt, taken, true);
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
      memory().setUint32(countAt, 1, true);
      memory().setUint32(sizeAt, ARGV.length, true);
      return 0;
    },
    args_get(argvAt, bufferAt) {
      memory().setUint32(argvAt, bufferAt, true);
      bytesAt(bufferAt, ARGV.length).set(ARGV);
      return 0;
    },
    proc_exit(code) {
      throw new ProgramExit(code);
    },
  };

  return {
    calls,
    attach(instanceExports) {
      exports = instanceExports;
    },
    // Runs the program from its start, or on from where it paused, until it
    // pauses again ('line': it waits for a line; 'breath': it has run its
    // slice) or ends (null; exitCode then holds its status).
    run() {
      sliceStart = io.now();
      try {
        if (started) {
          exports.asyncify_start_rewind(exports.verdane_paused_stack());
          resuming = true;
        }
        started = true;
        exports._start();
      } catch (error) {
        if (!(error instanceof ProgramExit)) {
          throw error;
        }
        exitCode = error.code;
        return null;
      }
      if (paused === null) {
        exitCode = 0;
        return null;
      }
      exports.asyncify_stop_unwind();
      const why = paused;
      paused = null;
      return why;
    },
    get exitCode() {
      return exitCode;
    },
    get memoryBytes() {
      return exports.memory.buffer.byteLength;
    },
  };
}
