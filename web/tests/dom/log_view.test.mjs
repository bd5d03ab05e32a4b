// The log view in a real DOM, with layout as rows: a range of text is as
// tall as its lines that show, and the console holds a given number of
// them. What
// the log holds of everything written, drawn whole or a frame at a time;
// a screen fitted to a room of fewer rows, as a short terminal shows it,
// and fitted again when the room changes; the headings; the scrollback's
// bounds; a game played back put before its screen; a restart; and what
// the screen reader is told.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { page } from './page.mjs';
import { createLogView } from '../../src/log_view.js';
import { promptEnds } from '../../src/screen.js';
import { KEEP, KEEP_LINES, breaksIn, tailStart, trimOf } from '../../src/scrollback.js';

const transcripts = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/transcripts');
const output = (name) => fs.readFileSync(path.join(transcripts, `${name}.screens`), 'latin1');
// The title screen as the program leaves it, waiting at its prompt.
const TITLE = output('end_at_title').replace(/\n$/, '');
const TITLE_LINES = TITLE.split('\n');
const ROW = 20;

// The view over a console `rows` rows high.
function logPage(rows = 25) {
  const p = page('<div id="console" style="line-height: 20px; font-size: 16px; overflow-y: auto; padding: 0">' +
    '</div><div id="spoken"></div><div id="controls"></div>');
  const { window } = p;
  globalThis.getComputedStyle = (element) => window.getComputedStyle(element);
  globalThis.requestAnimationFrame = (done) => window.requestAnimationFrame(done);
  window.Range.prototype.getBoundingClientRect = function box() {
    const shown = this.cloneContents();
    shown.querySelectorAll('[hidden]').forEach((hidden) => hidden.remove());
    const height = shown.textContent.split('\n').length * ROW;
    return { top: 0, bottom: height, height, left: 0, right: 0, width: 0 };
  };
  const viewport = new window.EventTarget();
  viewport.height = rows * ROW;
  window.visualViewport = viewport;
  const log = p.element('console');
  Object.defineProperty(log, 'clientHeight', { get: () => viewport.height });
  const view = createLogView(log, p.element('spoken'), p.element('controls'));
  return {
    ...p, log, view,
    // The room changes to `to` rows.
    resize(to) {
      viewport.height = to * ROW;
      viewport.dispatchEvent(new window.Event('resize'));
    },
    frame: () => new Promise((resolve) => window.requestAnimationFrame(resolve)),
    // The log's text as it shows, hidden lines left out.
    seen() {
      const walker = p.document.createTreeWalker(log, window.NodeFilter.SHOW_TEXT);
      let text = '';
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        text += node.parentElement.closest('[hidden]') ? '' : node.data;
      }
      return text;
    },
    headings: () => [...log.querySelectorAll('[role="heading"]')].map((h) => [h.getAttribute('aria-level'), h.textContent]),
  };
}

// The title's lines of text before its blank lines (its prompt's line
// after them), and how many of its lines a room of `rows` shows.
const TEXT_LINES = TITLE_LINES.findLastIndex((line, i) => line !== '' && TITLE_LINES[i + 1] === '') + 1;
const shownOf = (rows) => Math.min(TITLE_LINES.length, Math.max(TEXT_LINES + 1, rows));

test('a screen taller than the room shows as a terminal of that many rows would; its text stays whole', async () => {
  for (const rows of [25, 40, 24, 20, TEXT_LINES, 5]) {
    const p = logPage(rows);
    p.view.write(TITLE);
    p.view.draw();
    const seen = p.seen().split('\n');
    assert.equal(seen.length, shownOf(rows), `${rows} rows: ${JSON.stringify(seen)}`);
    assert.deepEqual([seen[0], seen.at(-1)], [TITLE_LINES[0], TITLE_LINES.at(-1)], `${rows} rows`);
    assert.equal(p.log.textContent, TITLE, `${rows} rows: the log's text is not the program's`);
    assert.deepEqual(p.headings(), [['2', TITLE_LINES[0]]], `${rows} rows`);
  }
});

test('the room changing fits the screen again, either way, and a new screen fits its own', async () => {
  const p = logPage(25);
  p.view.write(TITLE);
  p.view.draw();
  for (const rows of [20, 12, 24, 30, 18]) {
    p.resize(rows);
    assert.equal(p.seen().split('\n').length, shownOf(rows), `resized to ${rows} rows`);
    assert.equal(p.log.textContent, TITLE, `resized to ${rows} rows`);
  }
  // The next screen (the title again) in the room as it now is: 18 rows.
  p.view.write(`N\n${TITLE}`);
  p.view.draw();
  const next = p.seen().split('\n').slice(shownOf(18)); // the screen before stays as it was fitted
  assert.equal(next.length, shownOf(18), JSON.stringify(next));
  assert.equal(p.log.textContent, `${TITLE}N\n${TITLE}`);
});

test('what is written shows whole once drawn, a frame at a time up to the last prompt, in blocks of whole lines', async () => {
  const all = output('four_pits');
  const p = logPage();
  const sizes = [1, 7, 300, 2, 1500, 9, 40, 4096, 3, 800];
  let drawn = 0;
  for (let written = 0, i = 0; written < all.length; ++i) {
    written = Math.min(all.length, written + sizes[i % sizes.length]);
    p.view.write(all.slice(p.view.text().length, written));
    if (i % 2 === 0) {
      p.view.draw();
      drawn = written;
    } else {
      p.view.drawSoon();
      await p.frame();
      drawn = Math.max(drawn, promptEnds(all.slice(0, written)).at(-1) ?? 0);
    }
    assert.equal(p.log.textContent, all.slice(0, drawn), `after ${written} characters (${i % 2 ? 'a frame' : 'drawn'})`);
    assert.equal(p.view.text(), all.slice(0, written), 'text() is not everything written');
  }
  p.view.draw();
  assert.equal(p.log.textContent, all);
  const blocks = [...p.log.children].map((block) => block.textContent);
  assert.ok(blocks.length > 10 && blocks.slice(0, -1).every((block) => block.endsWith('\n')), 'a block ends inside a line');
});

test('a frame draws the screens written whole, and keeps what follows the last prompt for later', async () => {
  const p = logPage();
  p.view.write(`${TITLE}N\nthe story`);
  p.view.drawSoon();
  p.view.drawSoon(); // once a frame at most
  await p.frame();
  assert.equal(p.log.textContent, TITLE);
  assert.equal(p.view.text(), `${TITLE}N\nthe story`);
  p.view.draw();
  assert.equal(p.log.textContent, `${TITLE}N\nthe story`);
});

test('the scrollback keeps within its bounds, its newest screens whole', () => {
  const p = logPage();
  const screen = `${TITLE}N\n`;
  let all = '';
  while (all.length < 3 * KEEP || all.split('\n').length < 3 * KEEP_LINES) {
    p.view.write(screen);
    p.view.draw();
    all += screen;
  }
  const kept = p.log.textContent;
  assert.ok(kept.length <= 2 * KEEP && kept.split('\n').length <= 2 * KEEP_LINES + 1, `${kept.length} characters kept`);
  // Trimmed down to what it keeps, less a screen at most.
  assert.ok(kept.length > KEEP - screen.length || breaksIn(kept) > KEEP_LINES - breaksIn(screen),
            `only ${kept.length} characters, ${breaksIn(kept)} lines kept`);
  assert.ok(all.endsWith(kept) && kept.startsWith(TITLE_LINES[0]), 'the log kept is not the newest screens whole');
  // Text written past the bounds before a draw: its newest part alone.
  p.view.write(screen.repeat(Math.ceil((3 * KEEP) / screen.length)));
  p.view.draw();
  assert.ok(p.log.textContent.length <= 2 * KEEP && all.endsWith(p.log.textContent.slice(-KEEP)));
});

// The bounds exactly: a log of twice what it keeps stays whole, a
// character or a line more and its oldest blocks go.
test('the log is trimmed once it holds more than twice its bounds, not before', () => {
  const wide = `${'x'.repeat(KEEP / 4 - 1)}\n`; // a block of KEEP / 4 characters, one line
  const lines = `${'\n'.repeat(KEEP_LINES / 2)}`; // a block of KEEP_LINES / 2 lines
  for (const [what, blocks, extra, trimmed] of [
    ['characters', Array(8).fill(wide), '', false], ['characters', Array(8).fill(wide), 'y', true],
    ['lines', Array(4).fill(lines), '', false], ['lines', Array(4).fill(lines), '\n', true],
  ]) {
    const p = logPage();
    for (const block of blocks) {
      p.view.write(block);
      p.view.draw();
    }
    p.view.write(extra);
    p.view.draw();
    const kept = p.log.textContent;
    const all = blocks.join('') + extra;
    assert.equal(kept.length < all.length, trimmed, `${what}: ${all.length} written, ${kept.length} kept`);
    assert.ok(all.endsWith(kept));
    if (trimmed) {
      assert.ok(kept.length <= KEEP + 1 && breaksIn(kept) <= KEEP_LINES + 1, `${what}: ${kept.length} kept`);
      // Each draw a block: the oldest of them go whole, as the rule says.
      const drawn = [...blocks, extra];
      assert.equal(kept, drawn.slice(trimOf(drawn).drop).join(''), `${what}: other blocks kept`);
    }
  }
});

test('one block longer than the log keeps: its last lines stay, with their headings and the last screen fitted', () => {
  const p = logPage(20);
  p.view.write(TITLE);
  p.view.draw();
  const screens = Math.ceil((2 * KEEP_LINES) / TITLE_LINES.length) + 2;
  const flood = `N\n${TITLE}`.repeat(screens);
  p.view.write(flood);
  p.view.draw();
  const kept = p.log.textContent;
  const all = TITLE + flood;
  assert.ok(all.endsWith(kept) && all[all.length - kept.length - 1] === '\n', 'the log kept does not start at a line');
  assert.equal(kept.length, flood.length - tailStart(flood), 'the block cut elsewhere than the rule says');
  assert.ok(breaksIn(kept) <= KEEP_LINES, `${breaksIn(kept)} lines kept`);
  assert.ok(breaksIn(kept) > KEEP_LINES - TITLE_LINES.length, `only ${breaksIn(kept)} lines kept`);
  const firsts = kept.split('\n').filter((line) => line === TITLE_LINES[0]).length;
  assert.equal(p.headings().length, firsts, 'a heading lost or left broken by the cut');
  assert.ok(p.headings().every(([level, text]) => level === '2' && text === TITLE_LINES[0]));
  const seen = p.seen().split('\n');
  assert.equal(seen.length - seen.lastIndexOf(TITLE_LINES[0]), shownOf(20), 'the last screen is not fitted');
});

test('a block longer than the log keeps is cut where the rule says, to the character', () => {
  // Lines none of which is blank: a cut a character off shows.
  const flood = Array.from({ length: 3 * KEEP_LINES }, (_, at) => `line ${at}\n`).join('');
  for (const before of [[], ['first\n'], ['first\n', 'second\n']]) {
    const p = logPage();
    for (const text of [...before, flood]) {
      p.view.write(text);
      p.view.draw();
    }
    assert.equal(p.log.textContent, flood.slice(tailStart(flood)), `after ${before.length} blocks`);
  }
});

test('a game played back: what it showed before its screen goes above it, and nothing before a screen', () => {
  const p = logPage();
  p.view.prepend('nothing drawn yet\n');
  assert.equal(p.log.textContent, '');
  p.view.write(TITLE);
  p.view.draw();
  p.view.prepend('');
  const before = `${TITLE}N\n`.repeat(3);
  p.view.prepend(before);
  assert.equal(p.log.textContent, before + TITLE);
  assert.equal(p.view.text(), before + TITLE);
  assert.equal(p.headings().length, 4, JSON.stringify(p.headings()));
  // The screen waited on is still fitted, the ones above it not.
  p.resize(20);
  assert.equal(p.seen().length, p.log.textContent.length - (TITLE_LINES.length - shownOf(20)));
});

test('a restart: the program writing the title the log shows keeps it, anything else takes its place', () => {
  for (const [again, log] of [[TITLE, TITLE], [`${TITLE}N\n`, `${TITLE}N\n`], ['HELP PAGE\n', 'HELP PAGE\n']]) {
    const p = logPage();
    p.view.write(TITLE);
    p.view.draw();
    const first = p.log.firstChild;
    p.view.write('typed ahead');
    p.view.restart();
    assert.equal(p.view.text(), '', 'text() after a restart is not what the program writes next');
    p.view.write(again);
    p.view.draw();
    assert.equal(p.log.textContent, log, JSON.stringify(again));
    assert.equal(p.log.firstChild === first, again.startsWith(TITLE), `the title block kept for ${JSON.stringify(again)}`);
  }
});

test('the screen reader is told a screen once, a line a block, after a pause, and then it is gone', () => {
  const clock = fakeTimers();
  try {
    const p = logPage();
    const spoken = p.element('spoken');
    const said = () => [...spoken.children].map((line) => line.textContent);
    p.view.speak(['first', 'screen']);
    p.view.speak(['Verdane Demo v1.0.0', 'Command:']);
    assert.deepEqual(said(), [], 'said before its pause');
    clock.tick(60);
    assert.deepEqual(said(), ['Verdane Demo v1.0.0', 'Command:']);
    clock.tick(1999);
    assert.equal(said().length, 2);
    clock.tick(1);
    assert.deepEqual(said(), [], 'still there once said');
    // A screen said while another still is stays its own time.
    p.view.speak(['one']);
    clock.tick(1060);
    p.view.speak(['two']);
    clock.tick(1960);
    assert.deepEqual(said(), ['two'], 'emptied on the time of the screen before it');
    clock.tick(100);
    assert.deepEqual(said(), []);
    // The same screen again is said again; a restart hushes what waits.
    p.view.speak(['Command:']);
    clock.tick(60);
    assert.deepEqual(said(), ['Command:']);
    p.view.speak(['never']);
    p.view.restart();
    clock.tick(5000);
    assert.deepEqual(said(), []);
  } finally {
    clock.restore();
  }
});

// Timers that run only as the test moves the clock on (Node 18's own
// mocked timers leave clearTimeout as it is).
function fakeTimers() {
  const real = { setTimeout: globalThis.setTimeout, clearTimeout: globalThis.clearTimeout };
  const timers = new Map();
  let now = 0;
  let last = 0;
  globalThis.setTimeout = (run, ms = 0) => {
    timers.set(++last, { at: now + ms, run });
    return last;
  };
  globalThis.clearTimeout = (id) => timers.delete(id);
  return {
    tick(ms) {
      const until = now + ms;
      for (;;) {
        const due = [...timers].filter(([, timer]) => timer.at <= until).sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) {
          break;
        }
        timers.delete(due[0]);
        now = due[1].at;
        due[1].run();
      }
      now = until;
    },
    restore: () => Object.assign(globalThis, real),
  };
}
