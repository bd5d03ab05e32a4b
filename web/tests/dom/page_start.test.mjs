// The whole page in Node: what it says and does as it starts, fails, ends,
// and at each of its controls: what a player sees in the status line, the
// keys, the field and the live region.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
// First: the page's own modules are to find what it sets for them.
import { SQUARE, browserStores, openPage, unbuilt, until } from './whole_page.mjs';
import { failureOf, ENDED, NOT_FETCHED, UNSUPPORTED } from '../../src/lifecycle.js';
import { COPIED, DAMAGED, NOT_COPIED, NOTHING_YET, linkOf } from '../../src/links.js';
import { BACK, LINKED, LOADED } from '../../src/game.js';
import { RECORD } from '../../src/reload.js';
import { site } from './built.mjs';

const TITLE = "Type 'N' for New Game";
const enabled = (p) => [...p.window.document.querySelectorAll('#controls button[data-key]')].filter((b) => !b.disabled);

// The page leaves a start that failed to the browser's console, as an
// error nobody handles: those are caught here while `during` runs.
async function unhandled(during) {
  const listeners = process.listeners('unhandledRejection');
  process.removeAllListeners('unhandledRejection');
  const errors = [];
  const caught = (error) => errors.push(error);
  process.on('unhandledRejection', caught);
  try {
    await during(errors);
  } finally {
    process.off('unhandledRejection', caught);
    listeners.forEach((listener) => process.on('unhandledRejection', listener));
  }
  return errors;
}

test('a browser with no WebAssembly is told so, and nothing can be typed', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores(), { webAssembly: false, wait: false });
  assert.equal(p.status(), UNSUPPORTED);
  assert.ok(p.element('line').disabled, 'the field takes lines no game will read');
  assert.deepEqual(enabled(p), []);
  p.close();
});

test('a start that fails says why, leaves no key on, and reaches the console', { skip: unbuilt }, async (t) => {
  // The program traps at the first line it is given, as a fault of its
  // own would: its resumption throws.
  const { instantiate } = WebAssembly;
  t.after(() => { WebAssembly.instantiate = instantiate; });
  const trapping = async (...args) => {
    const instance = await instantiate(...args);
    const exports = new Proxy(instance.exports, {
      get: (target, name) => (name === 'asyncify_start_rewind' ? () => { throw new WebAssembly.RuntimeError('unreachable'); }
        : target[name]),
    });
    return { ...instance, exports };
  };
  for (const [why, program, trap, sentence] of [
    ['no module, and none fetched', () => {
      const refused = Promise.reject(new Error('not compiled'));
      refused.catch(() => {}); // as the page's first script leaves it
      return refused;
    }, false, () => NOT_FETCHED],
    ['a module the page cannot run', () => WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])), false,
      (error) => failureOf(error)],
    ['a trap at the first line', null, true, (error) => failureOf(error)],
  ]) {
    WebAssembly.instantiate = trap ? trapping : instantiate;
    let p;
    const errors = await unhandled(async (seen) => {
      p = await openPage(browserStores(), { ...(program && { program: program() }), wait: trap });
      if (trap) {
        assert.ok(enabled(p).length > 0, why);
        p.element('line').value = 'n';
        p.element('command').requestSubmit();
      }
      await until(() => seen.length > 0);
    });
    assert.equal(errors.length, 1, why);
    assert.equal(p.status(), sentence(errors[0]), why);
    assert.deepEqual(enabled(p), [], `${why}: keys left on`);
    p.close();
  }
});

test('the script arriving while the page is still parsed starts the game once it is', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores(), { loading: true, wait: false });
  assert.equal(p.flags(), undefined, 'the page started before its elements were there');
  p.window.document.dispatchEvent(new p.window.Event('DOMContentLoaded'));
  await p.waiting(1);
  assert.ok(p.screen().includes(TITLE));
  p.close();
});

test('Copy game link: nothing at the title, a link that plays the game on, and a refusal said', { skip: unbuilt }, async () => {
  let copied = null;
  const clipboard = { writeText: async (text) => { copied = text; } };
  let p = await openPage(browserStores(), { clipboard });
  p.element('copy-link').click();
  await until(() => p.status() === NOTHING_YET);
  assert.equal(copied, null);
  for (const line of ['n', 'c', 'w']) {
    await p.enter(line);
  }
  const left = p.screen();
  p.element('copy-link').click();
  await until(() => p.status() === COPIED);
  assert.equal(copied, await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'https://verdane.test/index.html'));
  p.close();
  p = await openPage(browserStores(), { address: copied });
  assert.equal(p.screen(), left, 'the link does not go on from the screen it was copied at');
  p.close();
  p = await openPage(browserStores(), { clipboard: { writeText: () => Promise.reject(new Error('denied')) } });
  await p.enter('n');
  p.element('copy-link').click();
  await until(() => p.status() === NOT_COPIED);
  p.close();
});

test('a file or a link that holds no game is refused, and the game in the tab plays on', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  const left = p.screen();
  const chooser = p.element('game-file');
  Object.defineProperty(chooser, 'files', { value: [new Blob([''])], configurable: true });
  chooser.dispatchEvent(new p.window.Event('change'));
  await until(() => p.status().includes('no typed line'));
  assert.equal(p.screen(), left);
  await p.enter('w');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\nw\n');
  p.close();
  p = await openPage(stores, { address: 'https://verdane.test/index.html#game=AAAA' });
  assert.equal(p.status(), DAMAGED);
  assert.ok(p.screen().includes(SQUARE), 'the refused link took the tab away from its game');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\nw\n');
  p.close();
});

test('Play again after the end starts a new game at the title, with nothing of the last', { skip: unbuilt }, async () => {
  const stores = browserStores();
  const p = await openPage(stores, { play: ['n', 'c', 'e', 'q'] });
  await p.end('q');
  assert.equal(p.status(), ENDED);
  assert.ok(p.element('line').disabled, 'the field takes lines after the end');
  assert.deepEqual(enabled(p), []);
  await p.press('again');
  assert.ok(p.element('again').hidden);
  assert.ok(p.screen().includes(TITLE));
  assert.ok(!p.element('line').disabled, 'the new game takes no line');
  assert.ok(p.element('undo').disabled, 'Undo in a game with no line');
  await p.enter('n');
  assert.equal(stores.session.getItem(RECORD), 'n\n');
  p.close();
});

test('Undo at the end: the end taken back, the game plays on', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores(), { play: ['n', 'c', 'q'] });
  await p.end('q');
  await p.press('undo');
  assert.ok(p.element('again').hidden, 'Play again still offered');
  assert.notEqual(p.status(), ENDED);
  assert.ok(!p.element('line').disabled);
  p.close();
});

test('the live region says each screen the game waits on', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores());
  const spoken = () => p.element('spoken').textContent;
  await until(() => spoken().includes(TITLE));
  await p.enter('n');
  await p.enter('c');
  await until(() => spoken().includes(SQUARE));
  const said = spoken();
  await p.enter('i');
  await until(() => spoken() !== said && spoken().length > 0);
  p.close();
});

test('lines to recall: Load game starts afresh, Undo brings back the line it took', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores());
  const up = () => {
    p.element('line').dispatchEvent(new p.window.KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true, cancelable: true }));
    return p.element('line').value;
  };
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  await p.press('undo');
  assert.equal(up(), 'e', 'Up does not bring back the line Undo took');
  assert.equal(up(), 'c', 'Undo lost the lines to recall');
  p.element('line').value = 'half';
  await p.load('n\nc\nw\n');
  assert.equal(p.element('line').value, '', 'half-typed text carried over to the loaded game');
  assert.equal(up(), '', 'the game before left its lines to recall');
  p.close();
  // After a reload, whose page has no lines to recall of its own.
  const stores = browserStores();
  let q = await openPage(stores, { play: ['n', 'c', 'e'] });
  q.close();
  q = await openPage(stores);
  await q.press('undo');
  q.element('line').dispatchEvent(new q.window.KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true, cancelable: true }));
  assert.equal(q.element('line').value, 'e', 'after a reload, Up does not bring back the line Undo took');
  q.close();
});

test('a game played back hides the console until it is there, then says where it came from', { skip: unbuilt }, async () => {
  const link = await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'https://verdane.test/index.html');
  for (const [how, record, address, notice] of [
    ['a new game', null, undefined, ''],
    ['a reload', 'n\nc\n', undefined, BACK],
    ['a reload of a game of one blank line', '\n', undefined, BACK],
    ['a link', null, link, LINKED],
  ]) {
    const stores = browserStores();
    if (record !== null) {
      stores.session.setItem(RECORD, record);
    }
    // Every value the root's classes had.
    const classes = [];
    const p = await openPage(stores, {
      address,
      before(window) {
        const root = window.document.documentElement;
        new window.MutationObserver((changes) => classes.push(...changes.map((change) => change.oldValue ?? '')))
          .observe(root, { attributes: true, attributeFilter: ['class'], attributeOldValue: true });
      },
    });
    const hidden = classes.some((value) => value.split(' ').includes('restoring'));
    assert.equal(hidden, notice !== '', `${how}: hidden while played back`);
    assert.ok(!p.window.document.documentElement.classList.contains('restoring'), `${how}: hidden still`);
    assert.equal(p.status(), notice, how);
    p.close();
  }
  const p = await openPage(browserStores());
  await p.load('n\nc\nw\n');
  assert.equal(p.status(), LOADED);
  p.close();
});

// The page runs nearly all of its script at its start: the script asks the
// browser to compile it whole as it arrives, by a hint that counts only
// as the script's very first line (a banner or a comment put before it
// would quietly cost the start milliseconds).
test('the page\'s script opens with the hint to compile it whole as it arrives', { skip: unbuilt }, () => {
  const script = fs.readFileSync(path.join(site, 'verdane.js'), 'utf8');
  assert.equal(script.slice(0, script.indexOf('\n') + 1), '//# allFunctionsCalledOnLoad\n');
});

// The flags a test, a benchmark or a tool waits on: "settled" is that the
// program waits and its screen is drawn. A line entered the moment the
// first screen is drawn (before the field is focused) is the next screen's
// to settle, not the first's.
test('a line entered as the first screen is drawn: settled once its own screen is', { skip: unbuilt }, async () => {
  const settledAt = [];
  const p = await openPage(browserStores(), {
    wait: false,
    before(window) {
      const { drawnAt } = window.verdaneRecorder;
      const push = drawnAt.push;
      drawnAt.push = (...times) => {
        const count = push.apply(drawnAt, times);
        if (count === 1) {
          window.document.getElementById('line').value = 'n';
          window.document.getElementById('command').requestSubmit();
        }
        return count;
      };
      // Each time the flags turn settled, how many screens were drawn.
      let flags = null;
      Object.defineProperty(window, 'verdane', {
        configurable: true,
        get: () => flags,
        set(value) {
          flags = value;
          let settled = value.settled;
          Object.defineProperty(value, 'settled', {
            get: () => settled,
            set(now) {
              if (now && !settled) {
                settledAt.push(drawnAt.length);
              }
              settled = now;
            },
          });
        },
      });
    },
  });
  await until(() => p.log().includes('Good Luck'));
  await p.waiting(1);
  assert.ok(p.log().includes('Good Luck'), 'the line was not played');
  assert.deepEqual(settledAt, [2], 'settled before the screen it waits on was drawn');
  assert.equal(p.window.document.activeElement, p.element('line'));
  p.close();
});

test('each screen takes its own keys, and the field has the typing from the first', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores());
  const keys = () => enabled(p).map((button) => button.dataset.key).sort().join('');
  assert.equal(p.window.document.activeElement, p.element('line'));
  // The title's: N for a new game, H for help, Q to quit.
  assert.equal(keys(), 'hnq');
  await p.enter('n');
  await p.enter('c');
  // A square's: the four ways, Info, Quit.
  assert.equal(keys(), 'einqsw');
  p.close();
  // A blank Enter is a line too: Undo takes it back, at the end too.
  const q = await openPage(browserStores());
  await q.enter('');
  assert.ok(!q.element('undo').disabled, 'no Undo of a blank line');
  q.flags().endInput();
  await until(() => q.flags().ended);
  assert.ok(!q.element('undo').disabled, 'no Undo of a blank line at the end');
  q.close();
});
