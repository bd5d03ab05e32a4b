// The review keys: the only module that touches the buttons that say a
// screen of this game again (#review), and their shortcuts. They never
// type into the game: the log and the game stay as they are. The
// shortcuts, Alt+Shift with a letter, are claimed by no screen reader
// (theirs hold Insert, Caps Lock or Control+Option) and by no browser's
// own keys, and type nothing into the line.
//
//   createHeard()                the screens of one game to hear again,
//                                made with it: add(lines), a new screen,
//                                said as it came
//   createReview(elements, say, heard)  say(lines): lines for the screen
//                                reader; heard(): the game in play's

// The shortcuts, by the key's code (the same key on every layout).
export const SHORTCUTS = [
  { code: 'KeyR', name: 'Alt+Shift+R', does: 'repeat' },
  { code: 'KeyP', name: 'Alt+Shift+P', does: 'previous' },
  { code: 'KeyN', name: 'Alt+Shift+N', does: 'next' },
];
export const NO_EARLIER = 'No earlier screen.';
export const NO_LATER = 'No later screen: this is the newest.';
// The screens kept to hear again: the newest.
const KEPT = 200;

export function createHeard() {
  let screens = [];
  let at = -1; // the screen last said by a review key
  return {
    add(lines) {
      screens.push(lines);
      if (screens.length > KEPT) {
        screens = screens.slice(-KEPT);
      }
      at = screens.length - 1;
    },
    // What a review key says, if the game has said anything yet.
    repeat() {
      at = screens.length - 1;
      return screens[at];
    },
    previous() {
      if (at <= 0) {
        return [NO_EARLIER];
      }
      at -= 1;
      return screens[at];
    },
    next() {
      if (at >= screens.length - 1) {
        return [NO_LATER];
      }
      at += 1;
      return screens[at];
    },
    get empty() {
      return screens.length === 0;
    },
  };
}

export function createReview({ repeat, previous, next }, say, heard) {
  const act = (does) => {
    const screens = heard();
    if (screens && !screens.empty) {
      say(screens[does]());
    }
  };
  for (const [button, does] of [[repeat, 'repeat'], [previous, 'previous'], [next, 'next']]) {
    button.addEventListener('click', () => act(does));
  }
  document.addEventListener('keydown', (event) => {
    const shortcut = SHORTCUTS.find(({ code }) => code === event.code);
    if (shortcut && event.altKey && event.shiftKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      act(shortcut.does);
    }
  });
}
