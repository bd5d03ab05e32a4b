// The last unfinished game, kept in the browser's local storage so that it
// outlives the tab: a new tab, or a visit on another day, can take it up.
// Each tab keeps its own game in its session storage (record.js); the last
// tab to hand a line over is the one kept here. The first time a game is
// kept, the browser is asked to keep the page's storage (it may clear it
// under pressure otherwise); never with a prompt on load.
//
//   keep(record)   the game as it stands; forget(): nothing kept
//   kept()         the kept game (a record), or ''
//   takeNotice()   what the page is to say about keeping it, once
export const LAST_GAME = 'verdane.last';
export const NOT_KEPT = 'This browser may clear the kept game when it needs room: Save game keeps a copy of your own.';
export const FULL = 'The browser\'s storage is full, so this game is not kept for another visit: Save game keeps a copy of your own.';

// `storage`: a getter of localStorage (it throws where there is none);
// `persist`: navigator.storage.persist, or null.
export function createLastGame(storage, persist) {
  let asked = false;
  let notice = '';
  let told = false;
  const say = (sentence) => {
    if (!told) {
      told = true;
      notice = sentence;
    }
  };
  return {
    keep(record) {
      try {
        storage().setItem(LAST_GAME, record);
      } catch {
        say(FULL);
        return;
      }
      if (!asked) {
        asked = true;
        if (persist) {
          persist().then((granted) => granted || say(NOT_KEPT), () => say(NOT_KEPT));
        }
      }
    },
    kept() {
      try {
        return storage().getItem(LAST_GAME) ?? '';
      } catch {
        return '';
      }
    },
    forget() {
      try {
        storage().removeItem(LAST_GAME);
      } catch {
        // no storage: nothing kept
      }
    },
    takeNotice() {
      const said = notice;
      notice = '';
      return said;
    },
  };
}
