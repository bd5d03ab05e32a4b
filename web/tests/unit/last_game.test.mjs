// The last game kept for another visit, and what the page says of it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { storage } from './fixtures.mjs';
import { FULL, LAST_GAME, NOT_KEPT, createLastGame } from '../../src/last_game.js';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('the game is kept, and the browser asked once to keep it, never before', async () => {
  for (const [answer, notice] of [[true, ''], [false, NOT_KEPT], ['throws', NOT_KEPT]]) {
    let asked = 0;
    const store = storage();
    const last = createLastGame(() => store, () => {
      asked += 1;
      return answer === 'throws' ? Promise.reject(new Error('no')) : Promise.resolve(answer);
    });
    assert.equal(asked, 0);
    assert.equal(last.kept(), '');
    last.keep('n\n');
    last.keep('n\nc\n');
    await settle();
    assert.equal(asked, 1);
    assert.equal(last.kept(), 'n\nc\n');
    assert.equal(store.items.get(LAST_GAME), 'n\nc\n');
    assert.equal(last.takeNotice(), notice, `persist: ${answer}`);
    assert.equal(last.takeNotice(), '');
    last.forget();
    assert.equal(last.kept(), '');
  }
});

test('full or missing storage is said once, and nothing fails', async () => {
  const full = createLastGame(() => storage(3), null);
  full.keep('n\nc\n');
  full.keep('n\nc\nw\n');
  assert.equal(full.takeNotice(), FULL);
  assert.equal(full.takeNotice(), '');
  assert.equal(full.kept(), '');
  const none = createLastGame(() => { throw new DOMException('denied', 'SecurityError'); }, null);
  none.keep('n\n');
  none.forget();
  assert.equal(none.kept(), '');
  assert.equal(none.takeNotice(), FULL);
});

test('a storage that stays full is said once, however many lines follow', () => {
  const last = createLastGame(() => storage(0), null);
  last.keep('n\n');
  assert.equal(last.takeNotice(), FULL);
  last.keep('n\nc\n');
  assert.equal(last.takeNotice(), '');
});
