// The whole page in Node: the built index.html in a real DOM, its script's
// modules wired as the page wires them, playing the built verdane.wasm,
// over storage that outlives a page (a reload, a tab opened again). What a
// player's game becomes as games take each other's place: Load game,
// Continue, Undo, a reload. (Layout, the service worker and a crash are
// the browser tests'.)
import assert from 'node:assert/strict';
import { Blob } from 'node:buffer';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { IDBFactory } from 'fake-indexeddb';
import { JSDOM } from 'jsdom';
import { module, site, unbuilt } from './built.mjs';
import { storage } from '../unit/fixtures.mjs';
import { linkOf } from '../../src/links.js';
import { RECORD } from '../../src/reload.js';

const html = unbuilt ? '' : fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const SQUARE = "Type 'Q' to QUIT";

// What outlives a page: the tab's storage, the browser's, its IndexedDB.
const browserStores = () => ({ session: storage(), local: storage(), indexedDB: new IDBFactory() });

// Blobs the page makes addresses of, by address.
const offered = new Map();
const createObjectURL = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  const address = createObjectURL(blob);
  offered.set(address, blob);
  return address;
};

let opened = 0;
// The page opened (or reloaded) over `stores`, its game waiting at its
// first screen (unless `wait` is false): at `address`, with `early` the
// lines its first script kept, and `program` the module it compiled.
async function openPage(stores, { address = 'https://verdane.test/index.html', early, program = module,
                                  wait = true } = {}) {
  const dom = new JSDOM(html, { url: address, pretendToBeVisual: true });
  const { window } = dom;
  for (const [name, value] of [['sessionStorage', stores.session], ['localStorage', stores.local],
                               ['indexedDB', stores.indexedDB]]) {
    Object.defineProperty(window, name, { value, configurable: true });
  }
  window.matchMedia = (query) => ({ matches: false, media: query });
  window.verdaneModule = Promise.resolve(program);
  if (early) {
    window.verdaneEarly = early;
  }
  window.verdaneRecorder = { output: [], drawnAt: [], enterAt: [] };
  window.Range.prototype.getBoundingClientRect = () => ({ top: 0, bottom: 0, height: 0, left: 0, right: 0, width: 0 });
  for (const name of ['window', 'document', 'Node', 'NodeFilter', 'location', 'history', 'navigator']) {
    Object.defineProperty(globalThis, name, { value: name === 'window' ? window : window[name], configurable: true, writable: true });
  }
  globalThis.getComputedStyle = (element) => window.getComputedStyle(element);
  globalThis.requestAnimationFrame = (done) => window.requestAnimationFrame(done);
  // What the page offers for download: { name, blob }.
  const downloads = [];
  window.HTMLAnchorElement.prototype.click = function click() {
    downloads.push({ name: this.download, blob: offered.get(this.href) });
  };
  opened += 1;
  await import(`../../src/main.js?page=${opened}`);
  const p = {
    window,
    element: (id) => window.document.getElementById(id),
    flags: () => window.verdane,
    log: () => window.verdane.logText(),
    // A line typed and entered, and the game waiting again.
    async enter(text) {
      const before = window.verdane.runs;
      const field = p.element('line');
      field.value = text;
      p.element('command').requestSubmit();
      await p.waiting(before);
    },
    async waiting(runs = window.verdane?.runs ?? 0) {
      for (const start = Date.now(); ;) {
        const flags = window.verdane;
        if (flags && flags.runs >= runs && flags.waiting && flags.settled) {
          return;
        }
        assert.ok(Date.now() - start < 10000, 'the game did not wait for a line within 10 s');
        await new Promise((resolve) => setTimeout(resolve, 2));
      }
    },
    // A file chosen by Load game.
    async load(text) {
      const runs = window.verdane.runs;
      const chooser = p.element('game-file');
      Object.defineProperty(chooser, 'files', { value: [new Blob([text])], configurable: true });
      chooser.dispatchEvent(new window.Event('change'));
      for (const start = Date.now(); window.verdane.runs === runs;) {
        assert.ok(Date.now() - start < 10000, 'the file chosen started no game');
        await new Promise((resolve) => setTimeout(resolve, 2));
      }
      await p.waiting(runs + 1);
    },
    // A button of the page pressed, and the game that starts waiting.
    async press(id) {
      const runs = window.verdane.runs;
      p.element(id).click();
      await p.waiting(runs + 1);
    },
    offered: () => !p.element('continue').hidden,
    // What Save transcript offers, as text.
    async transcript() {
      const count = downloads.length;
      p.element('save-transcript').click();
      await until(() => downloads.length > count);
      return downloads.at(-1).blob.text();
    },
    // The last line, which ends the program.
    async end(text) {
      p.element('line').value = text;
      p.element('command').requestSubmit();
      await until(() => window.verdane.ended);
    },
    status: () => p.element('status').textContent,
    // The last screen the log shows: its last lines, as many as the title's.
    screen: () => p.log().split('\n').slice(-25).join('\n'),
    // The page goes (its pagehide), its timers and listeners with it.
    close() {
      window.dispatchEvent(new window.Event('pagehide'));
      window.close();
    },
  };
  if (wait) {
    await p.waiting(1);
  }
  return p;
}

test('Load game during a game: the loaded game is what plays, is kept, and comes back after a reload', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  await p.load('n\nc\nw\n');
  assert.ok(p.log().includes('To the North is grassland'), 'the loaded game is not at its screen');
  await p.enter('e');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ne\n');
  p.close();
  p = await openPage(stores);
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ne\n', 'the reload did not come back to the loaded game');
  p.close();
});

test('Continue: the game set aside by Load game comes back where it was, and plays on', { skip: unbuilt }, async () => {
  const stores = browserStores();
  const p = await openPage(stores);
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  const left = p.screen();
  await p.load('n\nc\nw\n');
  assert.ok(p.offered(), 'the game set aside is not offered');
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\n');
  assert.equal(p.screen(), left, 'Continue did not come back to the screen the game was left at');
  await p.enter('w');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\nw\n');
  p.close();
});

test('Undo takes the last line back, names it, and a reload comes back to the game without it', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  for (const line of ['n', 'c']) {
    await p.enter(line);
  }
  const before = p.screen();
  await p.enter('w');
  await p.press('undo');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\n');
  assert.equal(p.screen(), before, 'Undo did not bring back the screen before the line');
  assert.ok(p.status().includes('"w"'), p.status());
  p.close();
  p = await openPage(stores);
  assert.equal(p.screen(), before, 'the reload after Undo came back elsewhere');
  p.close();
});

test('a reload comes back to the screen the game was at, its lines kept', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  for (const line of ['n', 'c', 'w', 'i']) {
    await p.enter(line);
  }
  const left = p.screen();
  p.close();
  p = await openPage(stores);
  assert.equal(p.screen(), left);
  assert.ok(!p.window.document.documentElement.classList.contains('restoring'), 'the page still shows it restoring');
  await p.enter('x');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ni\nx\n');
  p.close();
});

test('a new tab offers the last game, until its own game has reached a square', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  p.close();
  // Another tab: the browser's storage, a tab's storage of its own.
  stores.session = storage();
  p = await openPage(stores);
  await until(() => p.flags().offerKnown);
  assert.ok(p.offered(), 'the last game is not offered in a new tab');
  await p.enter('n');
  assert.ok(p.offered(), 'a key on the title took the last game away');
  const title = p.screen();
  await p.enter('c');
  assert.ok(!p.offered(), 'the last game still offered once the new game is one');
  p.close();
  // The tab after that offers the newest game: the one that reached a square.
  stores.session = storage();
  p = await openPage(stores);
  await until(() => p.flags().offerKnown);
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\n');
  assert.notEqual(p.screen(), title);
  p.close();
});

async function until(condition) {
  for (const start = Date.now(); !condition();) {
    assert.ok(Date.now() - start < 10000, 'not within 10 s');
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
}

test('Undo keeps the last game as it now stands; the first line taken back leaves none', { skip: unbuilt }, async () => {
  for (const [lines, undos, offered] of [[['n', 'c', 'e', 'w'], 1, 'n\nc\ne\n'], [['n', 'c'], 2, null]]) {
    const stores = browserStores();
    let p = await openPage(stores);
    for (const line of lines) {
      await p.enter(line);
    }
    for (let i = 0; i < undos; ++i) {
      await p.press('undo');
    }
    p.close();
    stores.session = storage();
    p = await openPage(stores);
    await until(() => p.flags().offerKnown);
    assert.equal(p.offered(), offered !== null, `after ${lines} and ${undos} Undo`);
    if (offered !== null) {
      await p.press('continue');
      assert.equal(stores.session.getItem(RECORD), offered);
    }
    p.close();
  }
});

test('a game as a link plays, the address loses it, and the game in the tab is offered still', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  p.close();
  const address = await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'https://verdane.test/index.html');
  p = await openPage(stores, { address });
  assert.equal(p.window.location.hash, '', 'the address still holds the game');
  assert.ok(p.log().includes('To the North is grassland'), 'the linked game is not at its screen');
  await until(() => p.flags().offerKnown);
  assert.ok(p.offered(), "the tab's own game is not offered");
  await p.enter('e');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ne\n');
  p.close();
  p = await openPage(stores);
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ne\n', 'a reload went back to the link, or the game before it');
  p.close();
});

test('lines entered before the script ran are played, in order, once the game is ready', { skip: unbuilt }, async () => {
  const stores = browserStores();
  const p = await openPage(stores, { early: ['n', 'c'] });
  await until(() => stores.session.getItem(RECORD) === 'n\nc\n' && p.flags().waiting);
  assert.ok(p.screen().includes(SQUARE));
  p.close();
});

test('Save transcript: a game reloaded midway gives what the same game played straight does', { skip: unbuilt }, async () => {
  let p = await openPage(browserStores());
  for (const line of ['n', 'c', 'w', 'i', 'x', 'e']) {
    await p.enter(line);
  }
  const straight = await p.transcript();
  p.close();
  const stores = browserStores();
  p = await openPage(stores);
  for (const line of ['n', 'c', 'w']) {
    await p.enter(line);
  }
  p.close();
  p = await openPage(stores);
  for (const line of ['i', 'x', 'e']) {
    await p.enter(line);
  }
  assert.equal(await p.transcript(), straight);
  assert.ok(straight.includes('SUBSCREEN') && straight.includes('To the North is grassland'), straight.slice(0, 200));
  p.close();
});

test('the end of a game: nothing of it kept, and Undo takes the end back', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  assert.ok(p.element('undo').disabled, 'Undo with no line to take back');
  for (const line of ['n', 'c', 'e', 'q']) {
    await p.enter(line);
  }
  assert.ok(!p.element('undo').disabled, 'no Undo after a line');
  await p.end('q');
  assert.equal(stores.session.getItem(RECORD), null, 'a game that has ended is kept for a reload');
  assert.ok(!p.element('undo').disabled, 'no Undo at the end');
  assert.ok(!p.element('again').hidden, 'no Play again at the end');
  await p.press('undo');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\nq\n');
  assert.ok(p.screen().includes("Type 'N' for New Game"), 'Undo at the end did not come back to the title');
  await p.end('q');
  p.close();
  stores.session = storage();
  p = await openPage(stores);
  await until(() => p.flags().offerKnown);
  assert.ok(!p.offered(), 'a game that has ended is offered as the last game');
  p.close();
});
