// One game against the built program, in Node: what is kept for a reload
// and as the last game, and when, as games take each other's place. The
// parts of the page a game uses are small fakes that note what they are
// given; the program is the page's own verdane.wasm (VERDANE_SITE, or
// build/web/site).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { module, unbuilt } from './built.mjs';
import { storage } from '../unit/fixtures.mjs';
import { BACK, LOADED, createGame, undoneNotice } from '../../src/game.js';
import { END } from '../../src/lines.js';
import { RECORD } from '../../src/reload.js';

// A frame, for a game that waits for one.
globalThis.requestAnimationFrame ??= (done) => setTimeout(() => done(performance.now()), 0);

// The parts of the page one game uses, noting what it asks of them.
function pagePart(store) {
  const noted = { lastKept: [], lastForgotten: 0, owned: 0, shown: '' };
  const parts = {
    log: {
      write: (text) => { noted.shown += text; },
      prepend: (text) => { noted.shown = text + noted.shown; },
      draw() {}, drawSoon() {}, restart() {},
    },
    hook: { flags: { runs: 0 }, output() {}, entered() {}, drawn() {} },
    storage: () => store,
    last: {
      keep: (record) => noted.lastKept.push(record),
      forget: () => { noted.lastForgotten += 1; },
      takeNotice: () => '',
    },
    square: "Type 'Q' to QUIT",
    screens: [],
    ui: {
      say() {}, keys() {}, undoable() {}, restored() {}, first() {},
      spoken: (screen) => [screen],
      owned: () => { noted.owned += 1; },
    },
  };
  return { parts, noted };
}
// Until the game waits for a line (or has ended): a turn takes
// milliseconds, the bound is far beyond a busy machine's.
async function waiting(parts) {
  for (const start = Date.now(); !parts.hook.flags.waiting && !parts.hook.flags.ended;) {
    assert.ok(Date.now() - start < 10000, 'the game did not wait for a line within 10 s');
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
}
const line = (text) => ({ bytes: `${text}\n`, echo: `${text}\n` });
async function typed(game, parts, ...texts) {
  for (const text of texts) {
    parts.hook.flags.waiting = false;
    game.hand(line(text));
    await waiting(parts);
  }
}

test('a game is kept for a reload at every wait, and as the last game once it has reached a square', { skip: unbuilt }, async () => {
  const store = storage();
  const { parts, noted } = pagePart(store);
  const game = createGame(parts, '', '', true);
  const ended = game.play(module);
  await waiting(parts);
  await typed(game, parts, 'n');
  assert.deepEqual([store.getItem(RECORD), noted.lastKept], ['n\n', []], 'the story is no game to keep as the last');
  await typed(game, parts, 'c', 'w');
  assert.deepEqual([store.getItem(RECORD), noted.lastKept.at(-1), noted.owned], ['n\nc\nw\n', 'n\nc\nw\n', 1]);
  // The end: nothing kept for a reload, nor as the last game.
  parts.hook.flags.waiting = false;
  game.hand(END);
  assert.equal(await ended, true);
  assert.deepEqual([store.getItem(RECORD), noted.lastForgotten], [null, 1]);
});

test('a game taken up in place of another is what a reload comes back with, whatever the one before still does', { skip: unbuilt }, async () => {
  const store = storage();
  const before = pagePart(store);
  const old = createGame(before.parts, '', '', true);
  const oldEnded = old.play(module);
  await waiting(before.parts);
  await typed(old, before.parts, 'n', 'c', 'e');
  // Load game: the game before stops, the loaded one is kept at once.
  old.stop();
  const taken = pagePart(store);
  const loaded = createGame(taken.parts, 'n\nc\nw\n', LOADED, false);
  assert.equal(store.getItem(RECORD), 'n\nc\nw\n', 'a reload now would not come back to the loaded game');
  old.save(); // the page leaving: the game before has nothing more to keep
  assert.equal(await oldEnded, false);
  assert.equal(store.getItem(RECORD), 'n\nc\nw\n', 'the game before saved its lines over the loaded one');
  const loadedEnded = loaded.play(module);
  await waiting(taken.parts);
  assert.ok(taken.noted.shown.includes('To the North is grassland'), 'the loaded game is not at its screen');
  await typed(loaded, taken.parts, 'e');
  assert.equal(store.getItem(RECORD), 'n\nc\nw\ne\n');
  loaded.stop();
  assert.equal(await loadedEnded, false);
});

test('a game played back is kept as it is, and again once a line is added to it', { skip: unbuilt }, async () => {
  const store = storage();
  store.setItem(RECORD, 'n\nc\nw\n');
  const { parts, noted } = pagePart(store);
  const game = createGame(parts, store.getItem(RECORD), BACK, true);
  const ended = game.play(module);
  await waiting(parts);
  assert.deepEqual([store.getItem(RECORD), noted.lastKept], ['n\nc\nw\n', []], 'a reload kept again what it came back with');
  await typed(game, parts, 'e');
  assert.deepEqual([store.getItem(RECORD), noted.lastKept, noted.owned], ['n\nc\nw\ne\n', ['n\nc\nw\ne\n'], 1]);
  game.stop();
  assert.equal(await ended, false);
});

test('a game set aside is kept as the last game with every line handed over, unless it has ended', { skip: unbuilt }, async () => {
  const { parts, noted } = pagePart(storage());
  const game = createGame(parts, '', '', true);
  const ended = game.play(module);
  await waiting(parts);
  await typed(game, parts, 'n', 'c');
  // A line handed over and not yet read, then a file taken up in its place.
  parts.hook.flags.waiting = false;
  game.hand(line('w'));
  game.keep();
  assert.equal(noted.lastKept.at(-1), 'n\nc\nw\n', 'the game set aside was not kept with its last line');
  await waiting(parts);
  game.hand(END);
  assert.equal(await ended, true);
  const kept = noted.lastKept.length;
  game.keep();
  assert.equal(noted.lastKept.length, kept, 'a game that has ended was kept as the last game');
});

test('Undo names the line it took back, and a blank one as no line', () => {
  assert.ok(undoneNotice('w').includes('"w"') && undoneNotice('w').includes('Up'), undoneNotice('w'));
  assert.ok(!undoneNotice('').includes('""') && !undoneNotice('').includes('Up'), undoneNotice(''));
});
