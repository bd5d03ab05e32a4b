// The last unfinished games, kept in the browser's local storage so that
// they outlive the tab: a new tab, or a visit on another day, can take the
// newest up. Each game is kept under a name of its own owner
// (`verdane.last.` and the owner's id), so that one tab's end, Play again
// or a loaded file never drops another tab's game, nor one that another
// game replaced. Each tab keeps its own game in its session storage too
// (reload.js); the two are kept, and fail, each on its own. The first time a
// game is kept, the browser is asked to keep the page's storage (it may
// clear it under pressure otherwise); never as the page loads. Every
// game kept is also kept where a crash cannot undo it (durable.js): local
// storage may lose the last seconds of a browser that is killed.
//
//   ready          a promise: the games kept where a crash cannot undo them
//                  are known (what the page offers waits for it)
//   keep(record)   this owner's game as it stands; forget(): this owner's
//                  game no longer kept (it has ended)
//   newest()       the newest game of another owner ({ name, record }), or null
//   kept()         its record, or ''
//   take(game)     that game's record, now this owner's (Continue the last
//                  game), kept under its old owner until it is this one's
//   renew()        a new owner for the next game, the game before it kept
//                  under its old one (a game replaced by a loaded file)
//   takeNotice()   what the page is to say about keeping it, once
import { RECORD_LIMIT } from './record.js';

export const LAST_GAME = 'verdane.last';
// Kept once the page has said that the browser may clear its storage: it is
// said once in a browser, not at every visit.
export const TOLD_NOT_KEPT = 'verdane.told';
// The name the tab's owner id is kept under in its session storage, so that
// a reload goes on keeping the same game.
export const OWNER = 'verdane.owner';
// The most games kept at once: the newest, and the ones before them.
export const KEPT_GAMES = 8;
export const NOT_KEPT = 'This browser may clear the kept game when it needs room: Save game keeps a copy of your own.';
export const FULL = 'The browser\'s storage is full, so this game is not kept for another visit: Save game keeps a copy of your own.';
export const NO_STORAGE = 'This browser keeps nothing for this page, so this game is not kept for another visit: Save game keeps a copy of your own.';
export const TOO_LONG_TO_KEEP = 'This game is too long to keep for another visit: Save game keeps a copy of your own.';

const PREFIX = `${LAST_GAME}.`;
const newOwner = () => Array.from(crypto.getRandomValues(new Uint8Array(8)), (byte) => byte.toString(16).padStart(2, '0')).join('');

// A kept game's value: the time it was kept, a line break, the record.
const valueOf = (stamp, record) => `${stamp}\n${record}`;
function entryOf(name, value) {
  if (name === LAST_GAME) {
    return { name, stamp: 0, record: value }; // kept by an earlier version of the page
  }
  const at = value.indexOf('\n');
  const stamp = Number(value.slice(0, at));
  return at < 0 || !Number.isFinite(stamp) ? null : { name, stamp, record: value.slice(at + 1) };
}

// `storage`: a getter of localStorage (it throws where there is none);
// `persist`: navigator.storage.persist, or null; `session`: a getter of the
// tab's sessionStorage, where its owner id is kept; `durable`: the copy a
// crash cannot undo (createDurable), or null.
export function createLastGame(storage, persist, session = storage, durable = null) {
  let asked = false;
  let notice = '';
  const told = new Set();
  let stamp = 0;
  // Each sentence once: one said does not silence another.
  const say = (sentence) => {
    if (!told.has(sentence)) {
      told.add(sentence);
      notice = sentence;
    }
  };
  const quietly = (action, otherwise) => {
    try {
      return action(storage());
    } catch {
      return otherwise;
    }
  };
  let owner = (() => {
    try {
      const kept = session().getItem(OWNER);
      if (kept) {
        return kept;
      }
    } catch {
      // no session storage: a new owner every visit
    }
    return null;
  })();
  function own(id) {
    owner = id;
    try {
      session().setItem(OWNER, id);
    } catch {
      // kept for this page only
    }
  }
  if (owner === null) {
    own(newOwner());
  }
  const name = () => PREFIX + owner;
  // The durable copies as they were loaded, less those written or removed
  // since (local storage has the newer; a game's lines are not held twice).
  let copies = new Map();
  const since = new Set();
  const ready = durable === null ? Promise.resolve()
    : durable.load().then((kept) => {
      for (const key of since) {
        kept.delete(key);
      }
      copies = kept;
    }, () => {});
  // Every game kept, newest first: of a game in both stores, the newer.
  const entries = () => {
    const found = new Map();
    const add = (key, value) => {
      const entry = key === LAST_GAME || key?.startsWith(PREFIX) ? entryOf(key, value ?? '') : null;
      if (entry && !(found.get(key)?.stamp >= entry.stamp)) {
        found.set(key, entry);
      }
    };
    quietly((store) => {
      for (let at = 0; at < store.length; ++at) {
        const key = store.key(at);
        add(key, store.getItem(key));
      }
    });
    for (const [key, value] of copies) {
      add(key, value);
    }
    return [...found.values()].sort((a, b) => b.stamp - a.stamp);
  };
  function remove(key) {
    quietly((store) => store.removeItem(key));
    if (durable !== null) {
      copies.delete(key);
      since.add(key);
      durable.remove(key);
    }
  }
  const newest = () => entries().find((entry) => entry.name !== name()) ?? null;
  // Kept in both stores, each on its own: the error of local storage, if
  // any, is thrown once the durable copy is on its way. An owner's first
  // game is placed after every game kept, whichever tab kept it, and the
  // oldest then go; its next lines cost one write to each store.
  let placed = null;   // the name last placed among the others
  function write(record) {
    const first = placed !== name();
    stamp = Math.max(Date.now(), stamp + 1, first ? (entries()[0]?.stamp ?? 0) + 1 : 0);
    const value = valueOf(stamp, record);
    if (durable !== null) {
      copies.delete(name());
      since.add(name());
      durable.put(name(), value);
    }
    let failure = null;
    try {
      storage().setItem(name(), value);
    } catch (error) {
      failure = error;
    }
    if (first) {
      placed = name();
      for (const old of entries().slice(KEPT_GAMES)) {
        remove(old.name);
      }
    }
    if (failure !== null && durable === null) {
      throw failure;
    }
  }

  return {
    ready,
    keep(record) {
      if (record.length > RECORD_LIMIT) {
        remove(name());
        say(TOO_LONG_TO_KEEP);
        return;
      }
      try {
        write(record);
      } catch (error) {
        say(error?.name === 'QuotaExceededError' ? FULL : NO_STORAGE);
        return;
      }
      if (!asked) {
        asked = true;
        if (persist) {
          const refused = () => {
            if (quietly((store) => store.getItem(TOLD_NOT_KEPT), null) === null) {
              say(NOT_KEPT);
              quietly((store) => store.setItem(TOLD_NOT_KEPT, '1'));
            }
          };
          persist().then((granted) => granted || refused(), refused);
        }
      }
    },
    newest,
    kept: () => newest()?.record ?? '',
    take(game) {
      if (game === null) {
        return '';
      }
      // Kept under this owner before it goes from the other, so that it is
      // kept all along.
      try {
        write(game.record);
        remove(game.name);
      } catch {
        // kept where it was
      }
      return game.record;
    },
    forget() {
      remove(name());
    },
    renew() {
      own(newOwner());
    },
    takeNotice() {
      const said = notice;
      notice = '';
      return said;
    },
  };
}
