// The program's system calls as the page answers them, on a memory laid
// out here: the buffers a read or a write names, the pause, the end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { END, createLines } from '../../src/lines.js';
import { BADF, NOSYS, SPIPE, createSystem } from '../../src/system.js';

const line = (text) => ({ bytes: text, echo: text });
const STACK = 60000;

// A program whose _start runs `body(calls, memory)`, with the pause's
// exports counted in `log`.
function fixture(body, handed = []) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const lines = createLines();
  handed.forEach((item) => lines.hand(item));
  const written = [];
  const echoed = [];
  const log = [];
  let clock = 0;
  const io = {
    lines,
    now: () => clock,
    sliceMs: () => 8,
    write: (fd, chunk) => written.push([fd, Buffer.from(chunk).toString('latin1')]),
    echo: (line) => echoed.push(line.echo),
  };
  const program = createSystem(io);
  // Where each unwind found its data's pointer and end; asyncify then moves
  // the pointer on as it saves the stack.
  const saved = [];
  program.attach({
    memory,
    _start: () => body(program.calls, new DataView(memory.buffer), (ms) => { clock += ms; }),
    verdane_paused_stack: () => STACK,
    verdane_paused_stack_size: () => 1024,
    asyncify_start_unwind: (at) => {
      const view = new DataView(memory.buffer);
      saved.push([at, view.getUint32(at, true), view.getUint32(at + 4, true)]);
      view.setUint32(at, view.getUint32(at, true) + 200, true);
      log.push('unwind');
    },
    asyncify_stop_unwind: () => log.push('stop unwind'),
    asyncify_start_rewind: () => log.push('rewind'),
    asyncify_stop_rewind: () => log.push('stop rewind'),
  });
  return { program, memory, lines, written, echoed, log, saved };
}

// Buffers of `sizes` at 1000, 2000, …, listed at 100; the count read at 96.
function readInto(calls, view, sizes) {
  sizes.forEach((size, i) => {
    view.setUint32(100 + 8 * i, 1000 * (i + 1), true);
    view.setUint32(104 + 8 * i, size, true);
  });
  const error = calls.fd_read(0, 100, sizes.length, 96);
  const count = view.getUint32(96, true);
  let text = '';
  let left = count;
  sizes.forEach((size, i) => {
    const part = Math.min(size, left);
    text += Buffer.from(view.buffer, 1000 * (i + 1), part).toString('latin1');
    left -= part;
  });
  return { error, count, text };
}

test('a line read into buffers of every size comes whole, in order, echoed once', () => {
  const typed = 'hello\n';
  for (let size = 1; size <= typed.length + 1; ++size) {
    for (const buffers of [[size], [size, 1], [1, size, 2]]) {
      const reads = [];
      const { program, echoed, lines } = fixture((calls, view) => {
        while (lines.size > 0) {
          reads.push(readInto(calls, view, buffers));
        }
      }, [line(typed), line('n\n')]);
      program.run();
      assert.equal(reads.map((r) => r.text).join(''), typed + 'n\n', `buffers ${buffers}`);
      assert.ok(reads.every((r) => r.error === 0 && r.count > 0), `buffers ${buffers}`);
      const room = buffers.reduce((a, b) => a + b);
      // A read takes one line at most, as from a terminal.
      assert.equal(reads.length, Math.ceil(typed.length / room) + Math.ceil(2 / room), `buffers ${buffers}`);
      assert.deepEqual(echoed, [typed, 'n\n'], `buffers ${buffers}`);
    }
  }
});

test('blank lines go on with the line after them, and the end of input reads nothing', () => {
  const reads = [];
  const { program } = fixture((calls, view) => {
    for (let i = 0; i < 3; ++i) {
      reads.push(readInto(calls, view, [64]));
    }
  }, [line('\n'), line(' \t\n'), line('n\n'), END, line('q\n')]);
  program.run();
  assert.deepEqual(reads, [
    { error: 0, count: 5, text: '\n \t\nn\n' },
    { error: 0, count: 0, text: '' },
    { error: 0, count: 2, text: 'q\n' },
  ].map((r) => ({ ...r, count: r.text.length })));
});

test('writes of several buffers, and descriptors that are not the console', () => {
  const results = [];
  const { program, written } = fixture((calls, view) => {
    new Uint8Array(view.buffer, 1000, 12).set(Buffer.from('Command:\nERR'));
    for (const [at, size, i] of [[1000, 8, 0], [1008, 1, 1], [1009, 0, 2]]) {
      view.setUint32(200 + 8 * i, at, true);
      view.setUint32(204 + 8 * i, size, true);
    }
    view.setUint32(300, 1009, true);
    view.setUint32(304, 3, true);
    results.push([calls.fd_write(1, 200, 3, 96), view.getUint32(96, true)]);
    results.push([calls.fd_write(2, 300, 1, 96), view.getUint32(96, true)]);
    view.setUint32(96, 77, true);
    results.push([calls.fd_write(3, 200, 3, 96), view.getUint32(96, true)]);
    results.push([calls.fd_read(1, 100, 1, 96), view.getUint32(96, true)]);
    results.push([calls.fd_seek(0), calls.poll_oneoff(), calls.fd_close(1)]);
  }, [line('n\n')]);
  program.run();
  assert.deepEqual(results, [[0, 9], [0, 3], [BADF, 77], [BADF, 77], [SPIPE, NOSYS, 0]]);
  assert.deepEqual(written, [[1, 'Command:'], [1, '\n'], [1, ''], [2, 'ERR']]);
});

test('a read with no line pauses the program, and it goes on with the line', () => {
  const reads = [];
  let starts = 0;
  const { program, lines, log } = fixture((calls, view) => {
    starts += 1;
    reads.push(readInto(calls, view, [16]));
  });
  assert.equal(program.run(), 'line');
  assert.deepEqual(log, ['unwind', 'stop unwind']);
  lines.hand(line('n\n'));
  assert.equal(program.run(), null);
  assert.deepEqual(log, ['unwind', 'stop unwind', 'rewind', 'stop rewind']);
  assert.equal(starts, 2);
  assert.equal(reads[1].text, 'n\n');
  assert.equal(program.exitCode, 0);
});

test('each pause saves the stack into the paused stack from its start, up to its end', () => {
  const { program, lines, saved } = fixture((calls, view) => {
    readInto(calls, view, [16]);
    readInto(calls, view, [16]);
  });
  assert.equal(program.run(), 'line');
  lines.hand(line('n\n'));
  assert.equal(program.run(), 'line');
  assert.ok(saved.length >= 2);
  for (const each of saved) {
    assert.deepEqual(each, [STACK, STACK + 8, STACK + 1024]);
  }
});

test('a run longer than its slice pauses for breath at its next read', () => {
  const { program } = fixture((calls, view, pass) => {
    pass(9);
    readInto(calls, view, [16]);
  }, [line('n\n')]);
  assert.equal(program.run(), 'breath');
});

test('the program ends with its status, and has its name as its one argument', () => {
  const seen = [];
  const { program } = fixture((calls, view) => {
    calls.args_sizes_get(0, 4);
    seen.push(view.getUint32(0, true), view.getUint32(4, true));
    calls.args_get(8, 500);
    seen.push(view.getUint32(8, true), Buffer.from(view.buffer, 500, 8).toString('latin1'));
    calls.proc_exit(3);
  });
  assert.equal(program.run(), null);
  assert.deepEqual(seen, [1, 8, 500, 'verdane\0']);
  assert.equal(program.exitCode, 3);
  const broken = fixture(() => { throw new TypeError('a fault in the page'); }).program;
  assert.throws(() => broken.run(), TypeError);
});

test('the queue of lines stays in order past its compaction', () => {
  const lines = createLines();
  for (let i = 0; i < 10000; ++i) {
    lines.hand(line(`${i}`));
  }
  for (let i = 0; i < 9999; ++i) {
    assert.equal(lines.next().bytes, `${i}`);
    lines.take();
  }
  assert.equal(lines.size, 1);
  assert.equal(lines.next().bytes, '9999');
  lines.take();
  assert.equal(lines.next(), undefined);
});
