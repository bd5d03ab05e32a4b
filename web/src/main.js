// Verdane in the browser. The game is the same program as on a console,
// compiled to WebAssembly: it writes its screens to standard output and reads
// the player's keys from standard input. This page is that console, made of
// the page's own text: a log that holds what the program wrote, with each
// line echoed where a terminal echoes it, and a real text field that does
// what a terminal's line mode does.
//
// This module wires the others together and owns nothing but the game in
// play: each of them owns its own state and its own part of the page.
import { createFiles } from './files.js';
import { BACK, LOADED, RESUMED, createGame } from './game.js';
import { createHook } from './hook.js';
import { createDurable } from './durable.js';
import { createLastGame } from './last_game.js';
import { compileGame, createLifecycle, failureOf, registerWorker, UNSUPPORTED } from './lifecycle.js';
import { END } from './lines.js';
import { createLogView } from './log_view.js';
import { createRecord } from './record.js';
import { fileOf, gameOf } from './saved_game.js';
import { createTextSize } from './text_size.js';
import { createTyping } from './typing.js';

const moduleReady = compileGame();
const registered = registerWorker();

// The page itself, once its elements are there (the script may arrive
// before the page is parsed).
function page() {
  const element = (id) => document.getElementById(id);
  const lifecycle = createLifecycle({
    status: element('status'), update: element('update'), again: element('again'), root: document.documentElement,
  });
  let game = null;
  let files = null;
  const typing = createTyping({
    form: element('command'),
    field: element('line'),
    buttons: [...document.querySelectorAll('#controls button[data-key]')],
  }, {
    line: (item) => game.hand(item),
    end: () => game.hand(END),
  });
  if (moduleReady === null) {
    lifecycle.say(UNSUPPORTED);
    typing.close();
    return;
  }
  const log = createLogView(element('console'), element('spoken'), element('controls'));
  const record = createRecord(() => window.sessionStorage);
  const last = createLastGame(() => window.localStorage,
                              navigator.storage?.persist ? () => navigator.storage.persist() : null,
                              () => window.sessionStorage, createDurable(() => window.indexedDB));
  const hook = createHook(window, {
    logText: log.text, typeBytes: (bytes) => typing.typeBytes(bytes), endInput: () => typing.endInput(),
  });
  createTextSize({ smaller: element('smaller'), larger: element('larger'), root: document.documentElement },
                 () => window.localStorage);
  window.addEventListener('pagehide', () => record.save(game.record()));
  lifecycle.watchUpdates(registered, () => record.save(game.record()));
  const { square, squareKeys, title, titleKeys } = element('console').dataset;
  const screens = [{ line: square, keys: squareKeys }, { line: title, keys: titleKeys }];
  let playing = false; // the player's own game is kept
  const ui = {
    say: lifecycle.say,
    keys: typing.keys,
    restored: () => lifecycle.restoring(false),
    // The player's own game is kept now: the last game is no longer offered.
    owned: () => {
      playing = true;
      files.offer(false);
    },
  };

  function fail(error) {
    lifecycle.say(failureOf(error));
    typing.keys(false);
    throw error;
  }
  async function start(saved, back = BACK) {
    const current = createGame({ log, hook, record, last, square, screens, ui }, saved, back);
    game = current;
    lifecycle.restoring(saved.length > 0);
    typing.welcome();
    const ended = await current.play(await moduleReady);
    if (ended) {
      typing.close();
      lifecycle.ended();
    }
  }
  // Another game in place of this one: nothing of it carries over, neither
  // its screens nor lines typed and not read, nor the lines to recall.
  function replace(saved, back) {
    game.stop();
    lifecycle.anew();
    record.forget();
    log.reset();
    hook.reset();
    typing.reset();
    if (saved.length > 0) {
      record.remember(saved);
    }
    start(saved, back).catch(fail);
  }
  // The game in play stays kept, under an owner of its own, so that it is
  // offered as the last game once another has taken its place.
  function setAside() {
    game.keep();
    last.renew();
  }

  lifecycle.onAgain(() => {
    last.forget();
    replace('');
  });
  files = createFiles({
    transcript: element('save-transcript'),
    save: element('save-game'),
    load: element('load-game'),
    chooser: element('game-file'),
    resume: element('continue'),
  }, {
    transcript: async () => game.transcript(await moduleReady),
    game: () => fileOf(game.record()),
    load(bytes) {
      const taken = gameOf(bytes);
      if (taken.refused) {
        lifecycle.say(taken.refused);
      } else {
        setAside();
        replace(taken.record, LOADED);
        files.offer(last.kept().length > 0);
      }
    },
    resume() {
      const offered = last.newest();
      setAside();
      replace(last.take(offered), RESUMED);
    },
  });
  const saved = record.saved();
  last.ready.then(() => {
    files.offer(saved.length === 0 && !playing && last.kept().length > 0);
    hook.flags.offerKnown = true;
  });
  start(saved).catch(fail);
  // Lines entered before this script ran, which the page's first script
  // kept, are played once the game is ready.
  typing.enterAll(window.verdaneEarly ?? []);
  window.verdaneEarly = [];
}

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', page, { once: true });
} else {
  page();
}
