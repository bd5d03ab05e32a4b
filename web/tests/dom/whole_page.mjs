// The whole page in Node, for the tests that open it: the built index.html
// in a real DOM, its script's modules wired as the page wires them (main.js,
// imported afresh for each page), playing the built verdane.wasm, over
// storage that outlives a page (a reload, a tab opened again).
import assert from 'node:assert/strict';
import { Blob } from 'node:buffer';
import fs from 'node:fs';
import path from 'node:path';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach } from 'node:test';
import { JSDOM } from 'jsdom';
import { module, site, unbuilt } from './built.mjs';
import { storage } from '../unit/fixtures.mjs';

export { unbuilt };

const html = unbuilt ? '' : fs.readFileSync(path.join(site, 'index.html'), 'utf8');
export const SQUARE = "Type 'Q' to QUIT";

// What outlives a page: the tab's storage, the browser's, its IndexedDB.
export const browserStores = () => ({ session: storage(), local: storage(), indexedDB: new IDBFactory() });

// An IndexedDB that opens only once `release()` is called: the games kept
// there are known late, as on a slow disk.
export function heldIndexedDB(factory = new IDBFactory()) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  return {
    release,
    factory: {
      open(...args) {
        let real = null;
        const request = { get result() { return real?.result; } };
        held.then(() => {
          real = factory.open(...args);
          for (const event of ['upgradeneeded', 'success', 'error', 'blocked']) {
            real[`on${event}`] = (happened) => request[`on${event}`]?.(happened);
          }
        });
        return request;
      },
    },
  };
}

// Blobs the page makes addresses of, by address.
const offered = new Map();
const createObjectURL = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  const address = createObjectURL(blob);
  offered.set(address, blob);
  return address;
};

let opened = 0;
// The pages a test opened, closed after it whatever happened: an open page's
// timers would keep Node running.
const open = new Set();
afterEach(() => {
  open.forEach((p) => p.close());
});
// The page opened (or reloaded) over `stores`, its game waiting at its
// first screen (unless `wait` is false): at `address`, with `early` the
// lines its first script kept, `program` the module it compiled (or a
// promise of it), `clipboard` the browser's navigator.clipboard; in a
// browser with no WebAssembly where `webAssembly` is false; its script run
// while the page is still parsed where `loading` is true; `before(window)`
// called just before its script runs; the lines of `play` then entered, one
// screen at a time.
export async function openPage(stores, { address = 'https://verdane.test/index.html', early, program = module,
                                         wait = true, clipboard, webAssembly = true, loading = false,
                                         before, play = [] } = {}) {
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
  // Each screen drawn also leaves what the console then showed.
  const drawnAt = [];
  const drawn = [];
  const log = window.document.getElementById('console');
  drawnAt.push = (...times) => {
    drawn.push(log.textContent);
    return Array.prototype.push.apply(drawnAt, times);
  };
  window.verdaneRecorder = { output: [], drawnAt, enterAt: [] };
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
  if (clipboard) {
    Object.defineProperty(window.navigator, 'clipboard', { value: clipboard, configurable: true });
  }
  if (loading) {
    Object.defineProperty(window.document, 'readyState', { value: 'loading', configurable: true });
  }
  before?.(window);
  opened += 1;
  const { WebAssembly } = globalThis;
  if (!webAssembly) {
    delete globalThis.WebAssembly;
  }
  try {
    await import(`../../src/main.js?page=${opened}`);
  } finally {
    globalThis.WebAssembly = WebAssembly;
  }
  const p = {
    window,
    element: (id) => window.document.getElementById(id),
    flags: () => window.verdane,
    log: () => window.verdane.logText(),
    // A line typed and entered, and the game waiting again, its new
    // screen drawn (the program may have read the line and waited again
    // before the flags are next looked at: a screen drawn since tells).
    async enter(text) {
      const before = window.verdane.runs;
      const drawn = window.verdaneRecorder.drawnAt.length;
      const field = p.element('line');
      field.value = text;
      p.element('command').requestSubmit();
      await until(() => window.verdaneRecorder.drawnAt.length > drawn);
      await p.waiting(before);
    },
    async waiting(runs = window.verdane?.runs ?? 0) {
      for (const start = Date.now(); ;) {
        const flags = window.verdane;
        if (flags && flags.runs >= runs && flags.waiting && flags.settled) {
          p.shown();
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
      p.shown();
    },
    // The page shows all the game wrote, nothing left to draw.
    shown() {
      assert.equal(p.element('console').textContent, p.log(), 'the page does not show all the game wrote');
    },
    status: () => p.element('status').textContent,
    // What the console showed as each screen was drawn, in turn.
    drawn,
    // The last screen the log shows: its last lines, as many as the title's.
    screen: () => p.log().split('\n').slice(-25).join('\n'),
    // The page goes (its pagehide), its timers and listeners with it.
    close() {
      if (open.delete(p)) {
        window.dispatchEvent(new window.Event('pagehide'));
        window.close();
      }
    },
  };
  open.add(p);
  if (wait) {
    await p.waiting(1);
  }
  for (const line of play) {
    await p.enter(line);
  }
  return p;
}

// The page opened in a new tab of the same browser (a session storage of
// its own), once it knows whether it offers the last game.
export async function newTab(stores, options) {
  stores.session = storage();
  const p = await openPage(stores, options);
  await until(() => p.flags().offerKnown);
  return p;
}

export async function until(condition) {
  for (const start = Date.now(); !condition();) {
    assert.ok(Date.now() - start < 10000, 'not within 10 s');
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
}
