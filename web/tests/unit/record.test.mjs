// A game's record, and the record kept for a reload: its bounds, and
// storage that refuses.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { storage } from './fixtures.mjs';
import { RECORD_LIMIT, lastLinesStart, linesOf } from '../../src/record.js';
import { RECORD, REFUSED, TOO_LONG, createReload, savedRecord } from '../../src/reload.js';

// A game's lines as the game holds them, and the record kept of them: a
// game that starts with `played`, already kept or kept now in place of
// another.
function playing(store, played = '', kept = true) {
  const record = createReload(() => store, played, kept);
  let lines = played;
  return {
    record,
    hand(bytes) {
      lines += bytes;
      record.remember(bytes);
    },
    save: () => record.save(lines),
  };
}

test('a record is kept whole up to its limit, and past it not at all', () => {
  for (const [size, keptWhole] of [[RECORD_LIMIT - 1, true], [RECORD_LIMIT, true], [RECORD_LIMIT + 1, false]]) {
    const store = storage();
    const game = playing(store);
    game.hand('n\n');
    game.hand('\n'.repeat(size - 2));
    game.save();
    assert.equal(store.items.get(RECORD)?.length, keptWhole ? size : undefined, `${size} bytes`);
    assert.equal(game.record.recording, keptWhole, `${size} bytes`);
    assert.equal(game.record.takeNotice(), keptWhole ? '' : TOO_LONG, `${size} bytes`);
    assert.equal(game.record.takeNotice(), '', 'said once');
    if (!keptWhole) {
      // Once dropped, nothing more of this game is kept.
      game.hand('c\n');
      game.save();
      assert.equal(store.items.has(RECORD), false, `${size} bytes, then a line`);
    }
  }
});

test('storage that refuses: the record is dropped with a notice that says so, and nothing fails', () => {
  const full = storage(4);
  const game = playing(full);
  game.hand('n\n');
  game.save();
  assert.equal(full.items.get(RECORD), 'n\n');
  game.hand('c\nw\n');
  game.save();
  assert.equal(full.items.has(RECORD), false);
  assert.equal(game.record.takeNotice(), REFUSED, 'a 6-byte game refused is not too long');

  // No storage at all (a browser that forbids it throws on the name).
  const denied = () => { throw new DOMException('denied', 'SecurityError'); };
  const none = createReload(denied);
  assert.equal(savedRecord(denied), '');
  none.remember('n\n');
  none.save('n\n');
  none.forget();
  assert.equal(none.takeNotice(), REFUSED);
  // A game taken up in place of another, where there is none.
  assert.equal(createReload(denied, 'n\n', false).takeNotice(), REFUSED);
});

test('a reload comes back with the lines, echoed as a terminal shows them', () => {
  const store = storage();
  // The bytes of the lines: é is two of them in UTF-8.
  store.setItem(RECORD, 'n\nc\n\xc3\xa9\n\x01\x7f\n\n \v\nw');
  assert.deepEqual(linesOf(savedRecord(() => store)), [
    { bytes: 'n\n', echo: 'n\n' },
    { bytes: 'c\n', echo: 'c\n' },
    { bytes: '\xc3\xa9\n', echo: 'é\n' },
    { bytes: '\x01\x7f\n', echo: '^A^?\n' },
    { bytes: '\n', echo: '\n' },
    { bytes: ' \v\n', echo: ' ^K\n' },
    { bytes: 'w', echo: 'w' },
  ]);
  createReload(() => store, store.getItem(RECORD)).forget();
  assert.equal(store.getItem(RECORD), null);
  assert.equal(savedRecord(() => store), '');
  assert.deepEqual(linesOf(''), []);
});

test('a new game records again after one that was too long', () => {
  const store = storage();
  const game = playing(store);
  game.hand('\n'.repeat(RECORD_LIMIT + 1));
  for (const played of ['n\n', 'n']) {
    playing(store, played, false);
    assert.equal(store.getItem(RECORD), played, 'a game taken up is kept at once');
  }
  // A reload's record counts against the limit as it goes on.
  store.setItem(RECORD, '\n'.repeat(RECORD_LIMIT - 1));
  const reloaded = createReload(() => store, savedRecord(() => store));
  reloaded.remember('n\n');
  assert.equal(reloaded.recording, false);
});

test('where the last lines of a record start', () => {
  for (const [record, count, at] of [
    ['', 2, 0],
    ['n\nc\nw\n', 2, 2],
    ['n\nc\nw\n', 3, 0],
    ['n\nc\nw\n', 9, 0],
    ['n\nc\nw', 1, 4],
    ['n\nc\nw', 2, 2],
    ['n\n\n\nw\n', 2, 3],
  ]) {
    assert.equal(lastLinesStart(record, count), at, `${JSON.stringify(record)}, ${count}`);
  }
});

test('storage is written only with lines not yet kept, and never once dropped', () => {
  // A storage that counts its writes.
  const counting = () => {
    const store = storage();
    const setItem = store.setItem;
    store.writes = 0;
    store.setItem = (key, value) => {
      store.writes += 1;
      setItem(key, value);
    };
    return store;
  };
  const store = counting();
  const game = playing(store);
  game.save();
  assert.equal(store.writes, 0, 'a game with no line handed over wrote the record');
  game.hand('n\n');
  game.save();
  game.save();
  assert.equal(store.writes, 1, 'lines saved twice');
  game.hand('c\n');
  const next = playing(store, '', false);
  next.save();
  assert.equal(store.writes, 1, 'a new game with no line handed over wrote the record');
  assert.equal(store.items.get(RECORD), undefined, "a new game left the last game's record");
  // A new game's limit is counted from its own lines.
  playing(store).hand('\n'.repeat(RECORD_LIMIT));
  const after = playing(store, '', false);
  after.hand('\n'.repeat(RECORD_LIMIT));
  assert.equal(after.record.recording, true, 'a new game of exactly the limit was dropped');
  // Once dropped, nothing more is written.
  const dropped = counting();
  const long = playing(dropped);
  long.hand('\n'.repeat(RECORD_LIMIT + 1));
  long.save();
  assert.equal(dropped.writes, 0, 'a dropped record was written');
});
