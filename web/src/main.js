// Verdane in the browser. The game is the same program as on a console,
// compiled to WebAssembly: it writes its screens to standard output and reads
// the player's keys from standard input. This page is that console, made of
// the page's own text: a log that holds what the program wrote, with each
// line echoed where a terminal echoes it, and a real text field that does
// what a terminal's line mode does.
//
// This module wires the others together and owns nothing but the game in
// play: each of them owns its own state and its own part of the page.
import { createGame } from './game.js';
import { createHook } from './hook.js';
import { compileGame, createLifecycle, registerWorker, UNSUPPORTED } from './lifecycle.js';
import { END } from './lines.js';
import { createLogView } from './log_view.js';
import { createRecord } from './record.js';
import { createTyping } from './typing.js';

const moduleReady = compileGame();
registerWorker();

// The page itself, once its elements are there (the script may arrive
// before the page is parsed).
function page() {
  const element = (id) => document.getElementById(id);
  const lifecycle = createLifecycle({ status: element('status'), again: element('again'), root: document.documentElement });
  let game = null;
  const typing = createTyping({
    form: element('command'),
    field: element('line'),
    buttons: [...document.querySelectorAll('#controls button[data-key]')],
  }, { line: (item) => game.hand(item), end: () => game.hand(END) });
  if (moduleReady === null) {
    lifecycle.say(UNSUPPORTED);
    typing.close();
    return;
  }
  const log = createLogView(element('console'), element('spoken'));
  const record = createRecord(() => window.sessionStorage);
  const hook = createHook(window, { logText: log.text, typeBytes: (bytes) => typing.typeBytes(bytes) });
  window.addEventListener('pagehide', () => record.save());
  const ui = { say: lifecycle.say, keys: typing.keys, restored: () => lifecycle.restoring(false) };

  function fail(error) {
    lifecycle.say('The game could not run in this browser: ' + (error && error.message ? error.message : error));
    typing.keys(false);
    throw error;
  }
  async function start(saved) {
    game = createGame({ log, hook, record, ui }, saved);
    lifecycle.restoring(saved.length > 0);
    typing.welcome();
    await game.play(await moduleReady);
    typing.close();
    lifecycle.ended();
  }

  // A new game: nothing of the last one carries over, neither its screens
  // nor lines typed and not read, nor the lines to recall.
  lifecycle.onAgain(() => {
    record.forget();
    log.reset();
    hook.reset();
    typing.reset();
    start('').catch(fail);
  });
  start(record.saved()).catch(fail);
}

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', page, { once: true });
} else {
  page();
}
