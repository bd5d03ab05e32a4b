// The copy of the kept games in IndexedDB, against an IndexedDB of its own
// for Node: what it keeps, what a burst of writes costs, and a browser whose
// IndexedDB is missing or refuses.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { IDBFactory } from 'fake-indexeddb';
import { createDurable } from '../../src/durable.js';
import { createLastGame } from '../../src/last_game.js';
import { storage } from '../unit/fixtures.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fresh IndexedDB, and how many transactions were opened on it (and of
// them, to write);
// `refuse(n)` says what becomes of the nth (from 1): 'throw' (the
// connection has closed under it), 'abort' (before its writes are made),
// 'abort at commit' (the disk is full), 'fail read' (its cursor's request
// fails), or nothing.
function counted(refuse = () => null) {
  const factory = new IDBFactory();
  const seen = { transactions: 0, writes: 0 };
  const open = factory.open.bind(factory);
  factory.open = (...args) => {
    const request = open(...args);
    request.addEventListener('success', () => {
      const transaction = request.result.transaction.bind(request.result);
      request.result.transaction = (...t) => {
        seen.transactions += 1;
        seen.writes += t[1] === 'readwrite' ? 1 : 0;
        const fault = refuse(seen.transactions);
        if (fault === 'throw') {
          throw new DOMException('The database connection is closing.', 'InvalidStateError');
        }
        const made = transaction(...t);
        if (fault === 'abort') {
          queueMicrotask(() => made.abort()); // its writes not yet made
        }
        if (fault === 'abort at commit') {
          const store = made.objectStore.bind(made);
          made.objectStore = (...o) => {
            const kept = store(...o);
            const put = kept.put.bind(kept);
            kept.put = (...p) => {
              const request = put(...p);
              request.addEventListener('success', () => made.abort()); // all made, none committed
              return request;
            };
            return kept;
          };
        }
        if (fault === 'fail read') {
          return { objectStore: () => ({ openCursor: () => fired('onerror') }) };
        }
        return made;
      };
    });
    return request;
  };
  return { open: () => factory, seen };
}

// What a new connection finds once the writes before it have settled:
// asked again until it is `expected`, or 5 s have gone (a machine however
// busy commits in far less), and then compared.
async function assertKept(open, expected, what) {
  const deadline = Date.now() + 5000;
  let kept;
  do {
    kept = Object.fromEntries(await createDurable(open).load());
  } while (!isDeepStrictEqual(kept, expected) && Date.now() < deadline && await pause(5) === undefined);
  assert.deepEqual(kept, expected, what);
}

// Waits for `condition` (which may answer by a promise), for at most 5 s.
async function until(condition) {
  const deadline = Date.now() + 5000;
  while (!(await condition()) && Date.now() < deadline) {
    await pause(5);
  }
}

test('what is put is kept, what is removed is not, each name its newest value', async () => {
  const { open } = counted();
  const durable = createDurable(open);
  durable.put('game', 'n\n');
  durable.put('other', 'abc');
  durable.put('game', 'n\nc\n');
  durable.put('gone', 'x');
  durable.remove('gone');
  await assertKept(open, { game: 'n\nc\n', other: 'abc' });
  durable.remove('other');
  durable.put('last', 'e\n');
  await assertKept(open, { game: 'n\nc\n', last: 'e\n' });
});

// A write refused (its transaction not made, or aborted): the next is
// written all the same, and a load whose read fails or is refused still
// answers, with nothing.
for (const fault of ['throw', 'abort', 'abort at commit']) {
  test(`a write whose transaction is refused (${fault}): later writes are kept`, async () => {
    const { open, seen } = counted((n) => (n === 1 ? fault : null));
    const durable = createDurable(open);
    durable.put('game', 'n\n');
    await until(() => seen.transactions >= 1);
    durable.put('game', 'n\nc\n');
    await assertKept(open, { game: 'n\nc\n' });
  });
}
for (const fault of ['throw', 'fail read']) {
  test(`a load whose read is refused (${fault}) answers with nothing`, async () => {
    const { open } = counted(() => fault);
    const loaded = await Promise.race([createDurable(open).load(), pause(1000).then(() => 'never')]);
    assert.deepEqual(loaded, new Map());
  });
}

test('a burst of lines costs a few commits, and then the store is quiet', async () => {
  const { open, seen } = counted();
  const durable = createDurable(open);
  for (let i = 1; i <= 500; ++i) {
    durable.put('game', 'w\n'.repeat(i));
  }
  await assertKept(open, { game: 'w\n'.repeat(500) });
  // One commit, and at most one more for what waited meanwhile.
  assert.ok(seen.writes <= 2, `${seen.writes} commits for a burst of 500 writes`);
  const settled = seen.writes;
  await pause(100);
  assert.equal(seen.writes, settled, 'commits go on with nothing left to write');
  durable.put('game', 'e\n');
  await assertKept(open, { game: 'e\n' }, 'a write after the store was quiet is lost');
});

// A browser with no IndexedDB (the getter throws), one that fails to open
// it, and one whose opening is blocked: nothing is kept there, the game
// loads nothing from it and writes on without it.
for (const [what, open] of [
  ['no IndexedDB', () => { throw new Error('SecurityError'); }],
  ['an open that fails', () => ({ open: () => fired('onerror') })],
  ['an open that is blocked', () => ({ open: () => fired('onblocked') })],
]) {
  test(`${what}: nothing loaded, writes refused quietly`, async () => {
    const durable = createDurable(open);
    durable.put('game', 'n\n');
    const loaded = await Promise.race([durable.load(), pause(1000).then(() => 'never')]);
    assert.deepEqual(loaded, new Map());
  });
}

// A request that fires `handler` once it is set, as an open request does.
function fired(handler) {
  const request = {};
  setTimeout(() => request[handler]?.());
  return request;
}

// The last game with its copy in IndexedDB, as the page keeps it: a crash
// that loses local storage's writes loses no game, and a game taken or
// forgotten is not brought back by its copy.
test('the last game comes back from its copy when local storage lost it, and not once taken', async () => {
  const { open } = counted();
  const local = storage();
  const tab = () => createLastGame(() => local, null, () => storage(), createDurable(open));
  const first = tab();
  await first.ready;
  first.keep('n\nc\ne\n');
  await until(async () => (await createDurable(open).load()).size > 0);
  local.items.clear(); // the browser killed before local storage reached the disk
  const second = tab();
  await second.ready;
  assert.equal(second.kept(), 'n\nc\ne\n', 'the copy in IndexedDB did not bring the game back');
  assert.equal(second.take(second.newest()), 'n\nc\ne\n');
  assert.equal(second.kept(), '', 'the game taken is offered again, from its copy');
  second.forget();
  await pause(50);
  local.items.clear();
  const third = tab();
  await third.ready;
  assert.equal(third.kept(), '', 'a game forgotten came back from its copy');
});
