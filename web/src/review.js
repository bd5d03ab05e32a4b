// The review keys: the only module that touches the buttons that say a
// screen of this game again (#review), and their shortcuts. They never
// type into the game: the log and the game stay as they are. The
// shortcuts, Alt+Shift with a letter, are claimed by no screen reader
// (theirs hold Insert, Caps Lock or Control+Option) and by no browser's
// own keys, and type nothing into the line.
//
//   createReview(elements, say)  say(lines): lines for the screen reader
//   heard(lines)                 a new screen, said as it came
//   reset()                      a new game: nothing to hear again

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

export function createReview({ repeat, previous, next }, say) {
  let screens = [];
  let at = -1; // the screen last said by a review key
  const actions = {
    repeat() {
      at = screens.length - 1;
      say(screens[at]);
    },
    previous() {
      if (at <= 0) {
        say([NO_EARLIER]);
      } else {
        at -= 1;
        say(screens[at]);
      }
    },
    next() {
      if (at >= screens.length - 1) {
        say([NO_LATER]);
      } else {
        at += 1;
        say(screens[at]);
      }
    },
  };
  const act = (does) => {
    if (screens.length > 0) {
      actions[does]();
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
  return {
    heard(lines) {
      screens.push(lines);
      if (screens.length > KEPT) {
        screens = screens.slice(-KEPT);
      }
      at = screens.length - 1;
    },
    reset() {
      screens = [];
      at = -1;
    },
  };
}
