// The last games kept for another visit, each under its owner, and what the
// page says of them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { storage } from './fixtures.mjs';
import {
  FULL, KEPT_GAMES, LAST_GAME, NOT_KEPT, NO_STORAGE, OWNER, TOO_LONG_TO_KEEP, createLastGame,
} from '../../src/last_game.js';
import { RECORD_LIMIT } from '../../src/record.js';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

// Tabs of one browser: one local storage, a session storage each.
function browser() {
  const local = storage();
  return {
    local,
    tab(session = storage()) {
      return { session, last: createLastGame(() => local, null, () => session) };
    },
  };
}

test('that the browser may clear the games is said once in a browser, and silences nothing', async () => {
  const local = storage();
  const visit = () => createLastGame(() => local, () => Promise.resolve(false), () => storage());
  const first = visit();
  first.keep('n\nc\n');
  await settle();
  assert.equal(first.takeNotice(), NOT_KEPT);
  const second = visit();
  second.keep('n\nc\n');
  await settle();
  assert.equal(second.takeNotice(), '', 'said again at the next visit');
  // Storage full after that notice: said too.
  const full = createLastGame(() => storage(20), () => Promise.resolve(false), () => storage());
  full.keep('n\nc\n');
  await settle();
  assert.equal(full.takeNotice(), NOT_KEPT);
  full.keep(`n\nc\n${'w\n'.repeat(10)}`);
  assert.equal(full.takeNotice(), FULL, 'the notice that the browser may clear the game silenced a full storage');
});

test('the game is kept, and the browser asked once to keep it, never before', async () => {
  for (const [answer, notice] of [[true, ''], [false, NOT_KEPT], ['throws', NOT_KEPT]]) {
    let asked = 0;
    const store = storage();
    const last = createLastGame(() => store, () => {
      asked += 1;
      return answer === 'throws' ? Promise.reject(new Error('no')) : Promise.resolve(answer);
    }, () => storage());
    assert.equal(asked, 0);
    last.keep('n\n');
    last.keep('n\nc\n');
    await settle();
    assert.equal(asked, 1);
    assert.equal(last.takeNotice(), notice, `persist: ${answer}`);
    assert.equal(last.takeNotice(), '');
  }
});

test('a tab is offered the newest game of another, never its own', () => {
  const { tab } = browser();
  const a = tab();
  const b = tab();
  a.last.keep('n\nc\nw\n');
  assert.equal(a.last.kept(), '', 'a tab offered its own game');
  assert.equal(b.last.kept(), 'n\nc\nw\n');
  b.last.keep('n\nc\ne\n');
  assert.equal(a.last.kept(), 'n\nc\ne\n');
  assert.equal(tab().last.kept(), 'n\nc\ne\n', 'a new tab is not offered the newest game');
});

test('the end of one tab\'s game never drops another\'s', () => {
  const { tab } = browser();
  const a = tab();
  const b = tab();
  b.last.keep('n\nc\nw\n');   // b is mid-game
  a.last.keep('n\nc\ns\n');   // a plays on, then ends its game (or Play again)
  a.last.forget();
  assert.equal(tab().last.kept(), 'n\nc\nw\n', 'a new tab lost the game of the tab still playing');
  b.last.forget();
  assert.equal(tab().last.kept(), '');
});

test('a reload keeps the same owner: its game is still its own', () => {
  const { tab } = browser();
  const a = tab();
  a.last.keep('n\nc\n');
  const reloaded = tab(a.session);
  assert.equal(reloaded.last.kept(), '');
  reloaded.last.keep('n\nc\nw\n');
  assert.equal(tab().last.kept(), 'n\nc\nw\n');
  assert.equal(a.session.items.has(OWNER), true);
});

test('Continue takes the game over: kept all along, and offered nowhere twice', () => {
  const { local, tab } = browser();
  const gone = tab();
  gone.last.keep('n\nc\nw\n');
  const next = tab();
  const offered = next.last.newest();
  assert.equal(next.last.take(offered), 'n\nc\nw\n');
  assert.equal(next.last.kept(), '', 'the game taken is still offered to the tab that took it');
  assert.equal(tab().last.kept(), 'n\nc\nw\n', 'the game taken is not kept');
  assert.equal([...local.items.keys()].length, 1);
  next.last.forget();
  assert.equal(tab().last.kept(), '');
  assert.equal(next.last.take(null), '');
});

test('a game replaced by another stays kept, under its old owner', () => {
  const { tab } = browser();
  const a = tab();
  a.last.keep('n\nc\nw\n');
  a.last.renew();
  assert.equal(a.last.kept(), 'n\nc\nw\n', 'the game replaced is not offered');
  a.last.keep('h\nx\nn\nc\n');
  a.last.forget();
  assert.equal(tab().last.kept(), 'n\nc\nw\n', 'the end of the new game dropped the one it replaced');
});

test('the oldest games go, so that the newest are kept', () => {
  const { local, tab } = browser();
  for (let game = 0; game < KEPT_GAMES + 3; ++game) {
    tab().last.keep(`n\nc\n${'w\n'.repeat(game)}`);
  }
  assert.equal([...local.items.keys()].length, KEPT_GAMES);
  assert.equal(tab().last.kept(), `n\nc\n${'w\n'.repeat(KEPT_GAMES + 2)}`);
});

test('a game kept by the page before games had owners is still offered', () => {
  const { local, tab } = browser();
  local.setItem(LAST_GAME, 'n\nc\nw\n');
  const a = tab();
  assert.equal(a.last.kept(), 'n\nc\nw\n');
  assert.equal(a.last.take(a.last.newest()), 'n\nc\nw\n');
  assert.equal(local.items.has(LAST_GAME), false);
  tab().last.keep('n\n');
  assert.equal(tab().last.kept(), 'n\n', 'the old game is newer than a new one');
});

test('each failure is said truly, once, and nothing fails', () => {
  const long = browser().tab().last;
  long.keep('w\n'.repeat(RECORD_LIMIT / 2 + 1));
  assert.equal(long.takeNotice(), TOO_LONG_TO_KEEP);
  const full = createLastGame(() => storage(20), null, () => storage());
  full.keep('n\nc\n');
  assert.equal(full.takeNotice(), '');
  full.keep('n\nc\nw\nw\nw\nw\nw\nw\n');
  full.keep('n\nc\nw\nw\nw\nw\nw\nw\nw\n');
  assert.equal(full.takeNotice(), FULL);
  assert.equal(full.takeNotice(), '');
  full.keep('n\nc\nw\nw\nw\nw\nw\nw\nw\nw\n');
  assert.equal(full.takeNotice(), '', 'said again at the next line');
  const denied = () => { throw new DOMException('denied', 'SecurityError'); };
  const none = createLastGame(denied, null, denied);
  none.keep('n\n');
  none.forget();
  none.renew();
  assert.equal(none.kept(), '');
  assert.equal(none.take(none.newest()), '');
  assert.equal(none.takeNotice(), NO_STORAGE);
});

// A copy where a crash cannot undo it, as durable.js keeps it: a name and
// value each, loaded once.
function durableCopy(kept = new Map()) {
  return {
    kept,
    load: () => Promise.resolve(new Map(kept)),
    put: (name, value) => kept.set(name, value),
    remove: (name) => kept.delete(name),
  };
}

test('a game whose local storage a crash lost comes back from its durable copy', async () => {
  const copy = durableCopy();
  const before = createLastGame(() => storage(), null, () => storage(), copy);
  before.keep('n\nc\nw\n');
  // The browser killed: local storage never reached the disk.
  const after = createLastGame(() => storage(), null, () => storage(), durableCopy(copy.kept));
  await after.ready;
  assert.equal(after.kept(), 'n\nc\nw\n');
  assert.equal(after.take(after.newest()), 'n\nc\nw\n');
  after.forget();
  assert.equal(createLastGame(() => storage(), null, () => storage(), copy).kept(), '');
});

test('of a game in both stores the newer is taken, and each store fails on its own', async () => {
  const local = storage();
  const copy = durableCopy();
  const session = storage();
  const first = createLastGame(() => local, null, () => session, copy);
  first.keep('n\nc\n');
  const stale = new Map(copy.kept);
  first.keep('n\nc\nw\n');
  const reloaded = createLastGame(() => local, null, () => storage(), durableCopy(stale));
  await reloaded.ready;
  assert.equal(reloaded.kept(), 'n\nc\nw\n', 'an older durable copy won over newer local storage');
  // Local storage full: the game is still kept, and nothing is said.
  const copyOfFull = durableCopy();
  const full = createLastGame(() => storage(0), null, () => storage(), copyOfFull);
  full.keep('n\nc\n');
  assert.equal(full.takeNotice(), '');
  const later = createLastGame(() => storage(0), null, () => storage(), durableCopy(copyOfFull.kept));
  await later.ready;
  assert.equal(later.kept(), 'n\nc\n');
  // Local storage full after the first line, the next in the same
  // millisecond: the durable copy holds the newer, and it is taken.
  const clock = Date.now;
  Date.now = () => 1000;
  try {
    const tight = storage('1000\nn\nc\n'.length);
    const copyOfTight = durableCopy();
    const tab = createLastGame(() => tight, null, () => storage(), copyOfTight);
    tab.keep('n\nc\n');
    tab.keep('n\nc\nw\n');
    const back = createLastGame(() => tight, null, () => storage(), durableCopy(copyOfTight.kept));
    await back.ready;
    assert.equal(back.kept(), 'n\nc\nw\n', 'the older line in local storage won over the newer copy');
  } finally {
    Date.now = clock;
  }
});

test('a game too long to keep takes its shorter copy with it; one at the limit is kept', () => {
  const { tab } = browser();
  const a = tab().last;
  a.keep('n\nc\n');
  a.keep('w\n'.repeat(RECORD_LIMIT / 2 + 1));
  assert.equal(tab().last.kept(), '', 'the game is offered as it was before it grew too long');
  a.keep('w\n'.repeat(RECORD_LIMIT / 2));
  assert.equal(tab().last.kept().length, RECORD_LIMIT);
});

test("a value not of the page's making is never offered as a game", () => {
  for (const value of ['12', 'n\nc\n', 'soon\nn\nc\n']) {
    const { local, tab } = browser();
    local.setItem(`${LAST_GAME}.0123456789abcdef`, value);
    assert.equal(tab().last.kept(), '', JSON.stringify(value));
  }
});
