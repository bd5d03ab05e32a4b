// The whole page in Node: what a player's game becomes as games take each
// other's place: Load game, Continue, Undo, a reload, a new tab, a link.
// (Layout, the service worker and a crash are the browser tests'.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
// First: the page's own modules are to find what it sets for them.
import { SQUARE, browserStores, heldIndexedDB, newTab, openPage, unbuilt, until } from './whole_page.mjs';
import { storage } from '../unit/fixtures.mjs';
import { linkOf } from '../../src/links.js';
import { RECORD, REFUSED } from '../../src/reload.js';
import { BACK } from '../../src/game.js';

test('Load game during a game: the loaded game is what plays, is kept, and comes back after a reload', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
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
  const p = await openPage(stores, { play: ['n', 'c', 'e'] });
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
  let p = await openPage(stores, { play: ['n', 'c'] });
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
  let p = await openPage(stores, { play: ['n', 'c', 'w', 'i'] });
  const left = p.screen();
  const straight = p.log(); // short enough for a reload to show all of it
  p.close();
  p = await openPage(stores);
  assert.equal(p.screen(), left);
  assert.equal(p.log(), straight, 'the reload shows other than the game did');
  assert.ok(!p.window.document.documentElement.classList.contains('restoring'), 'the page still shows it restoring');
  await p.enter('x');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\ni\nx\n');
  p.close();
});

test('a new tab offers the last game, until its own game has reached a square', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  p.close();
  // Another tab: the browser's storage, a tab's storage of its own.
  p = await newTab(stores);
  assert.ok(p.offered(), 'the last game is not offered in a new tab');
  await p.enter('n');
  assert.ok(p.offered(), 'a key on the title took the last game away');
  const title = p.screen();
  await p.enter('c');
  assert.ok(!p.offered(), 'the last game still offered once the new game is one');
  p.close();
  // The tab after that offers the newest game: the one that reached a square.
  p = await newTab(stores);
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\n');
  assert.notEqual(p.screen(), title);
  p.close();
});


test('Undo keeps the last game as it now stands; the first line taken back leaves none', { skip: unbuilt }, async () => {
  for (const [lines, undos, offered] of [[['n', 'c', 'e', 'w'], 1, 'n\nc\ne\n'], [['n', 'c'], 2, null],
                                         [['', 'n'], 1, '\n']]) {
    const stores = browserStores();
    let p = await openPage(stores);
    for (const line of lines) {
      await p.enter(line);
    }
    for (let i = 0; i < undos; ++i) {
      await p.press('undo');
    }
    p.close();
    p = await newTab(stores);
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
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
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
  let p = await openPage(browserStores(), { play: ['n', 'c', 'w', 'i', 'x', 'e'] });
  const straight = await p.transcript();
  p.close();
  const stores = browserStores();
  p = await openPage(stores, { play: ['n', 'c', 'w'] });
  p.close();
  p = await openPage(stores, { play: ['i', 'x', 'e'] });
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
  p = await newTab(stores);
  assert.ok(!p.offered(), 'a game that has ended is offered as the last game');
  p.close();
});

test('a line entered as the page goes is kept for the reload, though the game had not read it', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c'] });
  p.element('line').value = 'w';
  p.element('command').requestSubmit();
  p.close();
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\n');
  p = await openPage(stores);
  assert.ok(p.log().includes('To the North is grassland'), 'the reload lost the last line');
  p.close();
});

test('Load game while lines are still being read: the old game stops there, and is kept whole', { skip: unbuilt }, async () => {
  // A game at its first square, then lines entered faster than it reads them.
  const lines = ['n', 'c', ...Array(1500).fill(['i', 'x']).flat()];
  const enterAll = async (p) => {
    await p.enter('n');
    await p.enter('c');
    for (const line of lines.slice(2)) {
      p.element('line').value = line;
      p.element('command').requestSubmit();
    }
  };
  // How long the page takes to read them all, played straight.
  const all = `${lines.join('\n')}\n`;
  let stores = browserStores();
  let p = await openPage(stores);
  await enterAll(p);
  const began = Date.now();
  await until(() => p.flags().waiting && stores.session.getItem(RECORD) === all);
  const straight = Date.now() - began;
  p.close();
  stores = browserStores();
  p = await openPage(stores);
  await enterAll(p);
  await p.load('n\nc\nw\n');
  // Well past the time the old game would have taken to read them.
  await new Promise((resolve) => setTimeout(resolve, 3 * straight + 200));
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\n', 'the old game ran on and kept its lines over the loaded one');
  assert.ok(p.screen().includes('To the North is grassland'), 'the old game drew over the loaded one');
  p.close();
  p = await newTab(stores);
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), all, 'the game set aside lost lines');
  p.close();
});

test('Continue: the game it replaces is set aside, kept and offered in turn', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  await p.load('n\nc\nw\n');
  await p.enter('s');
  await p.press('continue');
  p.close();
  // The newest first: the game Continue took up; once that has ended, the
  // one it replaced.
  for (const offered of ['n\nc\ne\n', 'n\nc\nw\ns\n']) {
    p = await newTab(stores);
    await p.press('continue');
    assert.equal(stores.session.getItem(RECORD), offered, 'a game was lost by Continue');
    await p.enter('q');
    await p.end('q');
    p.close();
  }
});

test('a link opened in the tab: the game in play set aside, and a reload at once comes back to the link', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  const address = await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'https://verdane.test/index.html');
  const runs = p.flags().runs;
  p.window.location.hash = address.slice(address.indexOf('#'));
  await p.waiting(runs + 1);
  assert.ok(p.log().includes('To the North is grassland'), 'the linked game is not at its screen');
  assert.equal(p.window.location.hash, '');
  await until(() => p.offered());
  await p.enter('s');
  assert.ok(p.offered(), 'a line of the linked game took the game before it away');
  p.close();
  stores.session.setItem(RECORD, 'n\nc\nw\n'); // as the link left it
  p = await openPage(stores);
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\n', 'a reload at once went back to the game before the link');
  p.close();
  for (const fresh of [false, true]) {
    // Opened in the same tab, and in a new one.
    if (fresh) {
      stores.session = storage();
    }
    p = await openPage(stores, { address });
    await p.waiting(1);
    p.close();
    p = await openPage(stores);
    assert.equal(stores.session.getItem(RECORD), 'n\nc\nw\n', `${fresh ? 'a new tab' : 'the tab'}: the reload lost the link`);
    p.close();
  }
});

test('a tab whose own game is under way offers no other, however late the kept games are known', { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  p.close();
  // A new tab whose lines reach a square before the kept games are read.
  const session = storage();
  let held = heldIndexedDB(stores.indexedDB);
  p = await openPage({ ...stores, session, indexedDB: held.factory }, { early: ['n', 'c'] });
  await until(() => session.getItem(RECORD) === 'n\nc\n' && p.flags().waiting);
  held.release();
  await until(() => p.flags().offerKnown);
  assert.ok(!p.offered(), 'the last game offered over a game under way');
  p.close();
  // That tab reloaded, the kept games again known late.
  held = heldIndexedDB(stores.indexedDB);
  let ready;
  p = await openPage({ ...stores, session, indexedDB: held.factory },
                     { program: new Promise((resolve) => { ready = resolve; }), wait: false });
  held.release();
  await until(() => p.flags()?.offerKnown);
  assert.ok(!p.offered(), 'the reload offered the last game over its own');
  ready((await import('./built.mjs')).module);
  await p.waiting(1);
  p.close();
});

test('a reload where the storage is full since brings the game back, and keeps it', { skip: unbuilt }, async () => {
  const stores = browserStores();
  stores.session = storage(4);
  stores.session.items.set(RECORD, 'n\nc\ne\n');
  const p = await openPage(stores);
  assert.ok(p.screen().includes(SQUARE));
  assert.equal(p.status(), BACK);
  assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\n');
  p.close();
});

test("Undo of a tab's first line leaves the game of another tab offered", { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores, { play: ['n', 'c', 'e'] });
  p.close();
  for (const lines of [['n'], ['n', 'c']]) {
    stores.session = storage();
    p = await openPage(stores);
    for (const line of lines) {
      await p.enter(line);
    }
    for (const _ of lines) {
      await p.press('undo');
    }
    p.close();
    p = await newTab(stores);
    await p.press('continue');
    assert.equal(stores.session.getItem(RECORD), 'n\nc\ne\n', `${lines} and Undo: the other tab's game is not offered`);
    p.close();
  }
});

test('Load game offers to continue the game it replaces, only where one is kept', { skip: unbuilt }, async () => {
  // No game kept; a game of one blank line, kept by Undo.
  for (const [lines, undos, kept] of [[[], 0, null], [['', 'n'], 1, '\n']]) {
    const stores = browserStores();
    const p = await openPage(stores);
    for (const line of lines) {
      await p.enter(line);
    }
    for (let i = 0; i < undos; ++i) {
      await p.press('undo');
    }
    await p.load('n\nc\nw\n');
    assert.equal(p.offered(), kept !== null, `after ${JSON.stringify(lines)}`);
    if (kept !== null) {
      await p.press('continue');
      assert.equal(stores.session.getItem(RECORD), kept);
    }
    p.close();
  }
});

test("a link opened in a tab whose storage refused its record keeps the tab's game", { skip: unbuilt }, async () => {
  const stores = browserStores();
  // Room for the tab's own name, not for a record of a dozen lines.
  stores.session = storage(20);
  const lines = ['n', 'c', ...Array(10).fill('i')];
  let p = await openPage(stores);
  for (const line of lines) {
    await p.enter(line);
  }
  assert.equal(stores.session.getItem(RECORD), null);
  p.close();
  const address = await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'https://verdane.test/index.html');
  p = await openPage(stores, { address });
  await p.enter('s');
  // The linked game ends: the newest kept is then the tab's own.
  await p.enter('q');
  await p.end('q');
  p.close();
  p = await newTab(stores);
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), `${lines.join('\n')}\n`, "the linked game took the tab's game's place");
  p.close();
});

test('a reload of a long game shows what the game showed: its screen, and what came before it once', { skip: unbuilt }, async (t) => {
  const { instantiate } = WebAssembly;
  t.after(() => { WebAssembly.instantiate = instantiate; });
  let runs = 0;
  WebAssembly.instantiate = (...args) => {
    runs += 1;
    return instantiate(...args);
  };
  // More lines than a reload hands over one at a time, each echoed as no
  // other is: played back once. Then as many more blank lines, which write
  // nothing: what the last lines showed is not theirs alone, and the game
  // is played back again for it, line by line.
  const distinct = ['n', 'c', ...Array.from({ length: 400 }, (_, at) => `x${at}`)];
  for (const [lines, playbacks] of [[distinct, 1], [[...distinct, ...Array(300).fill('')], 2]]) {
    const all = `${lines.join('\n')}\n`;
    const stores = browserStores();
    let p = await openPage(stores, { early: lines });
    await until(() => stores.session.getItem(RECORD) === all && p.flags().waiting);
    await p.enter('e');
    const straight = p.log();
    const screenKeys = [...p.window.document.querySelectorAll('#controls button[data-key]')].map((b) => b.disabled);
    // Then more lines at once than the reload keeps of what a game shows.
    const more = Array.from({ length: 30 }, (_, at) => `y${at}`);
    for (const line of more) {
      p.element('line').value = line;
      p.element('command').requestSubmit();
    }
    await until(() => stores.session.getItem(RECORD) === `${all}e\n${more.join('\n')}\n` && p.flags().settled);
    const end = p.log().lastIndexOf(straight.slice(-2000)) + 2000;
    const added = p.log().slice(end);
    p.close();
    stores.session.setItem(RECORD, `${all}e\n`);
    runs = 0;
    p = await openPage(stores);
    assert.equal(runs, playbacks, `${lines.length} lines: how many times the game was played`);
    const back = p.log();
    assert.ok(back.length > 8000 && straight.endsWith(back), 'the reload shows other than the end of what the game showed');
    assert.equal(straight.at(-back.length - 1), '\n', 'the reload shows a line cut');
    // The screen first, alone, whole lines; what came before, after that.
    const [first] = p.drawn;
    assert.ok(first.length < 2000 && back.endsWith(first) && back.at(-first.length - 1) === '\n',
              `drawn first: ${first.length} characters of ${back.length}`);
    assert.ok(straight.endsWith(p.screen()));
    assert.deepEqual([...p.window.document.querySelectorAll('#controls button[data-key]')].map((b) => b.disabled),
                     screenKeys, 'the reload took other keys than the screen does');
    assert.equal(p.status(), BACK);
    for (const line of more) {
      p.element('line').value = line;
      p.element('command').requestSubmit();
    }
    await until(() => stores.session.getItem(RECORD) === `${all}e\n${more.join('\n')}\n` && p.flags().settled);
    assert.ok(added.length > 20000);
    assert.equal(p.log(), back + added, 'after the reload, lines show other than they did before');
    assert.notEqual(p.status(), BACK, 'the reload still said after a line');
    p.close();
  }
});

test('a reload where the storage refuses the record says so', { skip: unbuilt }, async () => {
  const stores = browserStores();
  stores.session = storage(6);
  const p = await openPage(stores, { play: ['n', 'c', 'e', 'w'] });
  assert.equal(p.status(), REFUSED);
  p.close();
});

test("Save transcript is the game's text as the page showed it: bytes no key types, the end of input", { skip: unbuilt }, async () => {
  const p = await openPage(browserStores(), { play: ['n', 'c'] });
  // A line of bytes no keyboard types (a control, and the two bytes of a
  // character, typed one at a time), then the end of input, as a tool
  // sends them.
  p.flags().typeBytes([1, 0xc3, 0xa9]);
  await p.enter('');
  p.flags().endInput();
  await until(() => p.flags().ended);
  p.shown();
  assert.equal(await p.transcript(), p.log());
  p.close();
});

test('the end of input on the first screen: a game with no line, nothing to take back', { skip: unbuilt }, async () => {
  const p = await openPage(browserStores());
  p.flags().endInput();
  await until(() => p.flags().ended);
  assert.ok(p.element('undo').disabled, 'Undo of a game with no line');
  assert.ok(!p.element('again').hidden);
  p.close();
});

test("what tests and tools read of the page: every chunk of output, each Enter, each screen drawn, the replay's time", { skip: unbuilt }, async () => {
  const stores = browserStores();
  let p = await openPage(stores);
  const recorder = p.window.verdaneRecorder;
  for (const line of ['n', 'c', 'e']) {
    await p.enter(line);
  }
  assert.equal(recorder.enterAt.length, 3);
  assert.equal(recorder.drawnAt.length, 4, 'a screen drawn for the title and each line');
  const output = new TextDecoder().decode(Buffer.concat(recorder.output.map((chunk) => Buffer.from(chunk))));
  // The log is the output and the echo of each line.
  assert.equal(output.length + 'n\nc\ne\n'.length, p.log().length);
  assert.ok(output.includes(SQUARE));
  assert.ok(p.flags().memoryBytes > 0);
  assert.equal(p.flags().replayMs, null);
  p.close();
  p = await openPage(stores);
  const { replayMs, restoreMs } = p.flags();
  assert.ok(Number.isFinite(replayMs) && replayMs >= 0 && restoreMs >= replayMs, `${replayMs} ms, ${restoreMs} ms`);
  p.close();
});

test('while the program runs, tools see it is not waiting, then that it waits again', { skip: unbuilt }, async () => {
  const stores = browserStores();
  const p = await openPage(stores);
  await p.enter('n');
  await p.enter('c');
  const lines = Array.from({ length: 3000 }, (_, at) => (at % 2 ? 'i' : 'x'));
  for (const line of lines) {
    p.element('line').value = line;
    p.element('command').requestSubmit();
  }
  const seen = new Set();
  await until(() => {
    seen.add(`${p.flags().waiting} ${p.flags().settled}`);
    return stores.session.getItem(RECORD)?.length === 4 + 2 * lines.length && p.flags().settled;
  });
  assert.ok(seen.has('false false'), [...seen].join(', '));
  p.close();
});

test('a game ended by lines typed ahead, before it ever waited, can be taken back', { skip: unbuilt }, async () => {
  const stores = browserStores();
  const p = await openPage(stores, { early: ['n', 'c', 'q', 'q'], wait: false });
  await until(() => p.flags()?.ended);
  assert.ok(!p.element('undo').disabled, 'no Undo at the end');
  await p.press('undo');
  assert.equal(stores.session.getItem(RECORD), 'n\nc\nq\n');
  p.close();
});

test('a game of one blank line, reloaded, is kept as the last game once it has another', { skip: unbuilt }, async () => {
  const stores = browserStores();
  stores.session.setItem(RECORD, '\n');
  let p = await openPage(stores);
  await p.enter('h');
  p.close();
  p = await newTab(stores);
  assert.ok(p.offered());
  await p.press('continue');
  assert.equal(stores.session.getItem(RECORD), '\nh\n');
  p.close();
});
