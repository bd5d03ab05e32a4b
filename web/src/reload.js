// The record kept for a reload, in this tab's session storage, whole or
// not at all: one that outgrows its limit, or that the storage refuses, is
// dropped, and the page says so once. The game holds the lines themselves;
// this keeps count and keeps them. Each game has its own, made with it.
//
//   savedRecord(storage)  the record a reload comes back with
//   createReload(storage, played, kept)  the keeping of a game that starts
//                    with the record `played` (a reload, a loaded file, a
//                    game taken back): `kept` where storage holds it
//                    already, else it is kept now, in place of the game
//                    before
//   remember(bytes)  a line handed over (counted against the limit)
//   save(record)     the game's record as it stands, into storage
//   forget()         nothing kept (the game has ended)
//   recording        whether this game is still kept
//   takeNotice()     what the page is to say about the keeping, once
import { RECORD_LIMIT } from './record.js';

// The name the record is kept under: the page's first inline script looks
// for it (the build writes it there).
export const RECORD = 'verdane.lines';
export const TOO_LONG = 'This game is too long to keep: a reload of the page will start it again from the title.';
export const REFUSED = 'This browser did not let the page keep this game for a reload: a reload will start it again from the title.';

// `storage`: the tab's sessionStorage, or a getter that throws where there
// is none.
const quietly = (storage, action) => {
  try {
    return action(storage());
  } catch {
    return null; // no storage here: nothing kept
  }
};

export const savedRecord = (storage) => quietly(storage, (store) => store.getItem(RECORD)) || '';

export function createReload(storage, played = '', kept = true) {
  let size = 0;
  let recording = true;
  let stored = true;
  let notice = '';

  function erase() {
    size = 0;
    stored = true;
    quietly(storage, (store) => store.removeItem(RECORD));
  }
  function drop(why) {
    recording = false;
    erase();
    notice = why;
  }

  const keeper = {
    remember(bytes) {
      if (recording) {
        size += bytes.length;
        stored = false;
        if (size > RECORD_LIMIT) {
          drop(TOO_LONG);
        }
      }
    },
    save(record) {
      if (recording && !stored) {
        try {
          storage().setItem(RECORD, record);
          stored = true;
        } catch {
          drop(REFUSED);
        }
      }
    },
    forget() {
      recording = true;
      erase();
    },
    get recording() {
      return recording;
    },
    takeNotice() {
      const said = notice;
      notice = '';
      return said;
    },
  };
  if (kept) {
    size = played.length;
  } else {
    erase();
    if (played.length > 0) {
      keeper.remember(played);
      keeper.save(played);
    }
  }
  return keeper;
}
