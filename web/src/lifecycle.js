// The page's lifecycle: loading the game's file, the service worker and the
// builds that follow, and what the page says of the game as a whole. The
// only module that touches the status line (#status), the notice of a new
// build (#update), the Play again button and the page's root element
// (hidden while a reload brings a game back).
//
//   compileGame()   the game's compiled module, as a promise (null where
//                   the browser has no WebAssembly)
//   registerWorker()  the service worker's registration, as a promise
//   createLifecycle(elements): say(sentence), restoring(on), ended(),
//                   anew(), onAgain(start), watchUpdates(registered, beforeReload)

export const LOADING = 'Loading the game…';
export const ENDED = 'The game has ended.';
export const NEW_BUILD = 'A new version of Verdane is ready.';
export const UPDATE = 'Update now';
export const UNSUPPORTED = 'Verdane needs a browser that runs WebAssembly. This one does not, so the game ' +
  'cannot start here; any current version of Chromium, Firefox or Safari will do.';
export const NOT_FETCHED = 'The game\'s file could not be fetched (the network may be down, and this browser ' +
  'has not kept it yet), so the game cannot start: reload the page once the network is back.';

// The game's file did not arrive: no answer, or not the file.
class NotFetched extends Error {}

// What the page says when the game cannot start, by why.
export function failureOf(error) {
  if (error instanceof NotFetched) {
    return NOT_FETCHED;
  }
  return 'The game could not run in this browser: ' + (error && error.message ? error.message : error);
}

// The game's file is asked for and compiled by the page's first script,
// while the page is laid out; where that did not start, or failed (a
// server that does not call it application/wasm), it is asked for again
// here and compiled whole.
export function compileGame(url = 'verdane.wasm') {
  if (typeof WebAssembly !== 'object') {
    return null;
  }
  const whole = () => fetch(url).then((response) => {
    if (!response.ok) {
      throw new NotFetched(`${url}: ${response.status}`);
    }
    return response.arrayBuffer();
  }, (error) => {
    throw new NotFetched(String(error));
  }).then((bytes) => WebAssembly.compile(bytes));
  return window.verdaneModule ? window.verdaneModule.catch(whole) : whole();
}

// Once the page has loaded, a service worker keeps its files for playing
// with no network (where the browser has service workers, and not for a
// page opened from a file). Resolves to its registration, or null.
export function registerWorker() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) {
    return Promise.resolve(null);
  }
  return new Promise((resolve) => {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').then(resolve, () => resolve(null));
    });
  });
}

export function createLifecycle({ status, update, again, root }) {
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
    // The end stays in view: Play again waits for the player's own click
    // (focused, a key typed ahead would press it and start a game anew).
    ended() {
      say(ENDED);
      again.hidden = false;
    },
    // A new build's worker waits until no page of this build is open; the
    // page says so, and on the player's word the new build takes over and
    // the page loads again (`beforeReload` keeps the game first). The
    // browser looks for a new build when the page is shown again, too.
    watchUpdates(registered, beforeReload) {
      let asked = false;
      const offer = (registration) => {
        const worker = registration.waiting;
        if (!worker || !navigator.serviceWorker.controller || update.childElementCount > 0) {
          return;
        }
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = UPDATE;
        button.addEventListener('click', () => {
          asked = true;
          button.disabled = true;
          worker.postMessage('skip-waiting');
        });
        const sentence = document.createElement('span');
        sentence.textContent = NEW_BUILD;
        update.replaceChildren(sentence, ' ', button);
      };
      registered.then((registration) => {
        if (!registration) {
          return;
        }
        offer(registration);
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker?.addEventListener('statechange', () => offer(registration));
        });
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'visible') {
            registration.update().catch(() => {});
          }
        });
        navigator.serviceWorker.addEventListener('controllerchange', () => {
          if (asked) {
            beforeReload();
            location.reload();
          }
        });
      });
    },
    // A new game is on its way (Play again, a loaded game, the last one).
    anew() {
      again.hidden = true;
      say(LOADING);
    },
    // Play again: `start` begins a new game.
    onAgain(start) {
      again.addEventListener('click', start);
    },
  };
}
