// What the page says when the game cannot start: a file that did not
// arrive is no browser that cannot run the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { NOT_FETCHED, compileGame, failureOf } from '../../src/lifecycle.js';

test('a game file that did not arrive is said as such, any other failure as the browser\'s', async () => {
  globalThis.window = {};
  const realFetch = globalThis.fetch;
  try {
    for (const [what, answer, said] of [
      ['no network', () => Promise.reject(new TypeError('Failed to fetch')), NOT_FETCHED],
      ['not found', () => Promise.resolve(new Response('no', { status: 404 })), NOT_FETCHED],
      ['not a game', () => Promise.resolve(new Response('<html>')), /^The game could not run in this browser: /],
    ]) {
      globalThis.fetch = answer;
      const error = await compileGame('verdane.wasm').then(() => null, (failure) => failure);
      assert.notEqual(error, null, what);
      if (typeof said === 'string') {
        assert.equal(failureOf(error), said, what);
      } else {
        assert.match(failureOf(error), said, what);
      }
    }
  } finally {
    globalThis.fetch = realFetch;
    delete globalThis.window;
  }
});
