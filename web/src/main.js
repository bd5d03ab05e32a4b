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
import { BACK, LINKED, LOADED, RESUMED, createGame, undoneNotice } from './game.js';
import { createHook } from './hook.js';
import { createDurable } from './durable.js';
import { createLastGame } from './last_game.js';
import { COPIED, NOT_COPIED, NOTHING_YET, linkOf, linkedGame } from './links.js';
import { compileGame, createLifecycle, failureOf, registerWorker, UNSUPPORTED } from './lifecycle.js';
import { END } from './lines.js';
import { createLogView } from './log_view.js';
import { lastLinesStart } from './record.js';
import { savedRecord } from './reload.js';
import { createReview } from './review.js';
import { createSpeech } from './speech.js';
import { echoOfBytes, textOfBytes } from './text.js';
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
    undo: element('undo'),
  }, {
    line: (item) => game.hand(item),
    end: () => game.hand(END),
    undo: () => undo(),
  });
  if (moduleReady === null) {
    lifecycle.say(UNSUPPORTED);
    typing.close();
    return;
  }
  const log = createLogView(element('console'), element('spoken'), element('controls'));
  const storage = () => window.sessionStorage;
  const last = createLastGame(() => window.localStorage,
                              navigator.storage?.persist ? () => navigator.storage.persist() : null,
                              () => window.sessionStorage, createDurable(() => window.indexedDB));
  const hook = createHook(window, {
    logText: log.text, typeBytes: (bytes) => typing.typeBytes(bytes), endInput: () => typing.endInput(),
  });
  createTextSize({ smaller: element('smaller'), larger: element('larger'), root: document.documentElement },
                 () => window.localStorage);
  window.addEventListener('pagehide', () => game.save());
  lifecycle.watchUpdates(registered, () => game.save());
  const { square, squareKeys, squareOffers, title, titleKeys } = element('console').dataset;
  const speech = createSpeech({ brief: element('brief') }, () => window.localStorage, square, JSON.parse(squareOffers));
  createReview({ repeat: element('repeat'), previous: element('previous'), next: element('next') },
               (lines) => log.speak(lines), () => game?.heard);
  const screens = [{ line: square, keys: squareKeys }, { line: title, keys: titleKeys }];
  let playing = false; // the player's own game is kept
  let offerStays = false; // a game from a link: the last game stays offered
  const ui = {
    say: lifecycle.say,
    keys: typing.keys,
    undoable: typing.undoable,
    spoken(screen) {
      const lines = speech.linesOf(screen);
      log.speak(lines);
      return lines;
    },
    restored: () => lifecycle.restoring(false),
    // The field takes the typing once the frame that shows the first
    // screen is drawn: focused before, it would have the browser lay the
    // page out again on the way to that frame, or while the game's module
    // is still on its way. A key typed meanwhile goes to the field all the
    // same.
    first: () => typing.welcome(),
    // The player's own game is kept now: the last game is no longer offered.
    owned: () => {
      playing = true;
      if (!offerStays) {
        files.offer(false);
      }
    },
  };

  function fail(error) {
    lifecycle.say(failureOf(error));
    typing.keys(false);
    throw error;
  }
  // A game made whole: its keeping, its screens and its flags its own.
  // `kept`: the tab keeps its record already (the page's own game, which a
  // reload brings back).
  async function start(saved, back = saved.length > 0 ? BACK : '', kept = true) {
    const current = createGame({ log, hook, storage, last, square, screens, ui }, saved, back, kept);
    game = current;
    lifecycle.restoring(saved.length > 0);
    const ended = await current.play(await moduleReady);
    if (ended) {
      typing.close();
      lifecycle.ended();
    }
  }
  // Another game in place of this one: nothing of it carries over, neither
  // its screens (the new game's take the log's place) nor lines typed and
  // not read, nor (but for the same game taken back by Undo) the lines to
  // recall.
  function replace(saved, back, sameGame = false) {
    game.stop();
    lifecycle.anew();
    typing.reset(sameGame);
    start(saved, back, false).catch(fail);
  }
  // The game in play stays kept, under an owner of its own, so that it is
  // offered as the last game once another has taken its place.
  function setAside() {
    game.keep();
    last.renew();
  }

  // Undo: the game as its lines less the last one bring it back, as a file
  // of them would, the same game kept as it now stands.
  function undo() {
    const lines = game.record();
    const undone = lines.slice(0, lastLinesStart(lines, 1));
    const line = lines.slice(undone.length).replace(/\n$/, '');
    replace(undone, undoneNotice(echoOfBytes(line)), true);
    typing.recall(textOfBytes(line));
    if (undone.length > 0) {
      last.keep(undone);
    } else {
      last.forget();
    }
  }

  // A game taken up from a file or a link: the game in play set aside,
  // kept and offered still.
  function takeUp(taken, notice) {
    if (taken.refused) {
      lifecycle.say(taken.refused);
      return;
    }
    setAside();
    replace(taken.record, notice);
    files.offer(last.kept().length > 0);
  }

  // Play again: the game has ended, and is forgotten already.
  lifecycle.onAgain(() => replace(''));
  files = createFiles({
    transcript: element('save-transcript'),
    save: element('save-game'),
    load: element('load-game'),
    chooser: element('game-file'),
    resume: element('continue'),
    link: element('copy-link'),
  }, {
    transcript: async () => game.transcript(await moduleReady),
    game: () => fileOf(game.record()),
    load: (bytes) => takeUp(gameOf(bytes), LOADED),
    async link() {
      if (game.record().length === 0) {
        lifecycle.say(NOTHING_YET);
        return;
      }
      const address = await linkOf(fileOf(game.record()), location.href);
      try {
        await navigator.clipboard.writeText(address);
        lifecycle.say(COPIED);
      } catch {
        lifecycle.say(NOT_COPIED);
      }
    },
    resume() {
      const offered = last.newest();
      setAside();
      replace(last.take(offered), RESUMED);
    },
  });
  // A link to a game: its lines, played as a file's are; the address then
  // loses them, so that a reload goes on with the game, not the link.
  const linked = (fragment) => {
    const link = linkedGame(fragment);
    if (link !== null) {
      history.replaceState(history.state, '', location.href.replace(/#.*$/, ''));
    }
    return link;
  };
  window.addEventListener('hashchange', () => {
    linked(location.hash)?.then((taken) => {
      offerStays ||= !taken.refused;
      takeUp(taken, LINKED);
    });
  });
  const saved = savedRecord(storage);
  const link = linked(location.hash);
  if (link === null) {
    start(saved).catch(fail);
  } else {
    link.then((taken) => {
      if (taken.refused) {
        start(saved, taken.refused).catch(fail);
        return;
      }
      // This tab's game stays kept under its owner: the tab's record may
      // be gone (refused by a full storage) while the last game is kept.
      last.renew();
      offerStays = true;
      start(taken.record, LINKED, false).catch(fail);
    });
  }
  // The last game offered once it is known, and the link too: a link read
  // after the last game would otherwise leave it unoffered.
  Promise.all([last.ready, link]).then(() => {
    files.offer((offerStays || (saved.length === 0 && !playing)) && last.kept().length > 0);
    hook.flags.offerKnown = true;
  });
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
