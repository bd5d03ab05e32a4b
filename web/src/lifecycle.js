// The page's lifecycle: loading the game's file, the service worker, and
// what the page says of the game as a whole. The only module that touches
// the status line (#status), the Play again button and the page's root
// element (hidden while a reload brings a game back).
//
//   compileGame()   the game's compiled module, as a promise (null where
//                   the browser has no WebAssembly)
//   registerWorker()
//   createLifecycle(elements): say(sentence), restoring(on), ended(),
//                   onAgain(start)

export const LOADING = 'Loading the game…';
export const ENDED = 'The game has ended.';
export const UNSUPPORTED = 'Verdane needs a browser that runs WebAssembly. This one does not, so the game ' +
  'cannot start here; any current version of Chromium, Firefox or Safari will do.';

// The game's file is asked for and compiled by the page's first script,
// while the page is laid out; where that did not start, or failed (a
// server that does not call it application/wasm), it is asked for again
// here and compiled whole.
export function compileGame(url = 'verdane.wasm') {
  if (typeof WebAssembly !== 'object') {
    return null;
  }
  const whole = () => fetch(url).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
  return window.verdaneModule ? window.verdaneModule.catch(whole) : whole();
}

// Once the page has loaded, a service worker keeps its files for playing
// with no network (where the browser has service workers, and not for a
// page opened from a file).
export function registerWorker() {
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    });
  }
}

export function createLifecycle({ status, again, root }) {
  const say = (sentence) => {
    if (status.textContent !== sentence) {
      status.textContent = sentence;
    }
  };
  return {
    say,
    // The console is hidden while the game is played back (the page's own
    // first script hides it before the page is first drawn).
    restoring(on) {
      root.classList.toggle('restoring', on);
    },
    ended() {
      say(ENDED);
      again.hidden = false;
      again.focus();
    },
    // Play again: `start` begins a new game.
    onAgain(start) {
      again.addEventListener('click', () => {
        again.hidden = true;
        say(LOADING);
        start();
      });
    },
  };
}
