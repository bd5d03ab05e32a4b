// The test hook in a real DOM: the flags tests and tools read, as they
// stand before a game, and the recorder, on only where a page asks for it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { createHook } from '../../src/hook.js';

test('window.verdane: nothing waits, has ended or has run before a game, and the page\'s own functions', () => {
  const { window } = page('');
  const parts = { logText: () => 'log', typeBytes() {}, endInput() {} };
  const hook = createHook(window, parts);
  assert.equal(window.verdane, hook.flags);
  const { logText, typeBytes, endInput, ...flags } = window.verdane;
  assert.deepEqual(flags, { waiting: false, settled: false, ended: false, runs: 0, offerKnown: false,
                            memoryBytes: 0, replayMs: null, restoreMs: null });
  assert.deepEqual([logText, typeBytes, endInput], [parts.logText, parts.typeBytes, parts.endInput]);
});

test('the recorder keeps the output, the Enters and the screens drawn only where the page set it', () => {
  const { window } = page('');
  const hook = createHook(window, {});
  hook.output(new Uint8Array([1]));
  window.verdaneRecorder = { output: [], drawnAt: [], enterAt: [] };
  const chunk = new Uint8Array([0x6e, 0x0a]);
  hook.output(chunk);
  chunk[0] = 0; // the program's memory, written over
  hook.entered();
  hook.drawn();
  hook.drawn();
  const { output, enterAt, drawnAt } = window.verdaneRecorder;
  assert.deepEqual(output.map((bytes) => [...bytes]), [[0x6e, 0x0a]], 'a copy of each chunk, from when it was set');
  assert.deepEqual([enterAt.length, drawnAt.length], [1, 2]);
  assert.ok(drawnAt[0] <= drawnAt[1] && enterAt[0] <= drawnAt[0]);
  window.verdaneRecorder = null;
  hook.output(chunk);
  hook.drawn();
  assert.deepEqual([output.length, drawnAt.length], [1, 2], 'switched off, it kept on');
  // The times alone: no chunk is copied.
  const copies = [];
  const counted = Object.assign(new Uint8Array([1]), { slice: () => copies.push(1) });
  window.verdaneRecorder = { output: null, drawnAt: [], enterAt: [] };
  hook.output(counted);
  hook.drawn();
  assert.deepEqual([copies.length, window.verdaneRecorder.drawnAt.length], [0, 1], 'the times alone');
});
