// The log view in a real DOM, with layout as rows: a range of text is as
// tall as its lines that show, and the console holds a given number of
// them (and scrolls by rows, where a case lays its scroll out). What the
// log holds of everything written, drawn whole or a frame at a time; a
// screen fitted to a room of fewer rows, as a short terminal shows it, and
// fitted again when the room changes; the headings; the scrollback's
// bounds, after a flood and a trim too; a game played back put before its
// screen; a restart and the title the page is written with; where a draw
// and a change of the room leave the reader; and what the screen reader
// is told.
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

// The view over a console `rows` rows high, which scrolls by itself (a
// wide window): a line is a row, a hidden line none. With `scrolls`, the
// console's scroll is laid out too (a box's top is its row less the
// scroll), at the cost of a walk over the log for each box.
function logPage(rows = 25, { scrolls = false } = {}) {
  const p = page('<div id="console" style="line-height: 20px; font-size: 16px; overflow-y: auto; padding: 0">' +
    '</div><div id="spoken"></div><div id="controls"></div>');
  const { window, document } = p;
  globalThis.getComputedStyle = (element) => window.getComputedStyle(element);
  globalThis.requestAnimationFrame = (done) => window.requestAnimationFrame(done);
  const log = p.element('console');
  // The line breaks that show, in the log up to `node` (all of it if none).
  const breaksBefore = (node = null) => {
    const walker = document.createTreeWalker(log, window.NodeFilter.SHOW_TEXT);
    let count = 0;
    for (let text = walker.nextNode(); text && text !== node; text = walker.nextNode()) {
      count += text.parentElement.closest('[hidden]') ? 0 : breaksIn(text.data);
    }
    return count;
  };
  window.Range.prototype.getBoundingClientRect = function box() {
    const shown = this.cloneContents();
    shown.querySelectorAll('[hidden]').forEach((hidden) => hidden.remove());
    const height = shown.textContent.split('\n').length * ROW;
    const { startContainer: start, startOffset: offset } = this;
    const row = !scrolls ? 0 :
      breaksBefore(start) + (start.parentElement.closest('[hidden]') ? 0 : breaksIn(start.data.slice(0, offset)));
    const top = row * ROW - log.scrollTop;
    return { top, bottom: top + height, height, left: 0, right: 0, width: 0 };
  };
  const viewport = new window.EventTarget();
  viewport.height = rows * ROW;
  window.visualViewport = viewport;
  Object.defineProperty(log, 'clientHeight', { get: () => viewport.height });
  if (scrolls) {
    let scrolled = 0;
    Object.defineProperties(log, {
      scrollHeight: { get: () => (breaksBefore() + 1) * ROW },
      scrollTop: {
        get: () => scrolled,
        set: (to) => {
          scrolled = Math.max(0, Math.min(to, log.scrollHeight - log.clientHeight));
        },
      },
    });
  }
  log.getBoundingClientRect = () => ({ top: 0, bottom: viewport.height, height: viewport.height, left: 0, right: 0,
                                       width: 0 });
  const view = createLogView(log, p.element('spoken'), p.element('controls'));
  return {
    ...p, log, view,
    // The room changes to `to` rows (or pixels, as `{ px }`).
    resize(to) {
      viewport.height = typeof to === 'number' ? to * ROW : to.px;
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
    // The rows in view, from the console's top: what a reader sees.
    inView() {
      const from = Math.floor(log.scrollTop / ROW);
      return this.seen().split('\n').slice(from, from + Math.floor(viewport.height / ROW));
    },
    headings: () => [...log.querySelectorAll('[role="heading"]')].map((h) => [h.getAttribute('aria-level'), h.textContent]),
  };
}

// Numbered lines: a log put together from the wrong parts shows.
const numbered = (count, name = 'line') => Array.from({ length: count }, (_, at) => `${name} ${at}\n`).join('');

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
      // The bounds are counted again from what is kept: it grows back to
      // them before the next trim.
      for (let i = 0; i < 2; ++i) {
        p.view.write(blocks[0]);
        p.view.draw();
      }
      assert.equal(p.log.textContent, kept + blocks[0] + blocks[0], `${what}: trimmed again below its bounds`);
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
  const flood = numbered(3 * KEEP_LINES);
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
    // The page's other timers are not the live region's to cancel.
    let others = 0;
    setTimeout(() => { others += 1; }, 10);
    setTimeout(() => { others += 1; }, 3000);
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
    assert.equal(others, 2, 'a timer of the page cancelled');
    clock.tick(100);
    assert.deepEqual(said(), []);
    // The same screen again is said again; a restart hushes what waits.
    p.view.speak(['Command:']);
    clock.tick(60);
    assert.deepEqual(said(), ['Command:']);
    p.view.speak(['never']);
    p.view.restart();
    clock.tick(100);
    assert.deepEqual(said(), [], 'said after a restart');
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

test('a frame is asked for once however often a draw is, and again once it has drawn', async () => {
  const p = logPage();
  const frame = globalThis.requestAnimationFrame;
  let asked = 0;
  globalThis.requestAnimationFrame = (done) => {
    asked += 1;
    return frame(done);
  };
  const screen = `N\n${TITLE}`;
  for (let frames = 1; frames <= 3; ++frames) {
    for (let at = 0; at < screen.length; at += 50) {
      p.view.write(screen.slice(at, at + 50));
      p.view.drawSoon();
    }
    assert.equal(asked, frames, `frames asked for by ${frames} screens written in pieces`);
    await p.frame();
    assert.equal(p.log.textContent, screen.repeat(frames));
  }
});

test('more written at once than the log keeps takes its place, only its end, and the bounds count from there', () => {
  let flood = '';
  for (let count = 1000; flood.length <= 2 * KEEP; count *= 2) {
    flood = numbered(count, 'flood');
  }
  const tail = flood.slice(tailStart(flood));
  const p = logPage();
  p.view.write('\n'.repeat(2 * KEEP_LINES - breaksIn(tail))); // with the flood's, up to the bound
  p.view.draw();
  p.view.write(flood);
  assert.equal(p.view.text(), tail, 'what waits to be drawn is not the flood\'s end alone');
  p.view.draw();
  assert.equal(p.log.textContent, tail);
  // Up to twice the bounds, counted from the tail, in characters and in
  // lines: kept whole.
  const breaks = 2 * KEEP_LINES - breaksIn(tail);
  const more = '\n'.repeat(breaks) + 'y'.repeat(2 * KEEP - tail.length - breaks);
  p.view.write(more);
  p.view.draw();
  assert.equal(p.log.textContent, tail + more, 'trimmed before the log held twice its bounds');
});

test('a screen fitted and then grown past the bounds is cut where the rule says, its hidden lines among what goes', () => {
  const rows = 20;
  for (const [what, writes] of [
    // Its lines: the screen's own line breaks up to the bound, then its prompt's echo.
    ['lines', [numbered(2 * KEEP_LINES - breaksIn(TITLE)) + TITLE, 'N\n']],
    // Its characters: a line typed on and on, no line break in it.
    ['characters', [TITLE, 'x'.repeat(KEEP + KEEP / 2), 'x'.repeat(KEEP)]],
  ]) {
    const p = logPage(rows);
    for (const text of writes) {
      p.view.write(text);
      p.view.draw();
    }
    const all = writes.join('');
    assert.equal(p.log.textContent, all.slice(tailStart(all)), what);
    assert.equal(p.log.children.length, 1, what);
  }
});

test('a game played back longer than the log keeps: the oldest blocks go as the rule says, at once', () => {
  for (const [what, before] of [['characters', `${'z'.repeat(999)}\n`.repeat((3 * KEEP) / 1000)],
    ['lines', '\n'.repeat(3 * KEEP_LINES)]]) {
    const p = logPage();
    p.view.write(TITLE);
    p.view.draw();
    p.view.prepend(before);
    const drawn = [before, TITLE];
    assert.ok(drawn.join('').length > 2 * KEEP || breaksIn(drawn.join('')) > 2 * KEEP_LINES, what);
    assert.equal(p.log.textContent, drawn.slice(trimOf(drawn).drop).join(''), what);
  }
  // The least there is to play back: one blank line.
  const p = logPage();
  p.view.write(TITLE);
  p.view.draw();
  p.view.prepend('\n');
  assert.equal(p.log.textContent, `\n${TITLE}`);
});

// The page as it is served: its console holds the title as one block.
function titledPage(rows) {
  const p = logPage(rows);
  const written = p.document.createElement('div');
  written.textContent = TITLE;
  p.log.append(written);
  p.view.restart();
  p.view.write(TITLE);
  p.view.draw();
  return { ...p, written };
}

test('the title the page is written with, taken up by the program, is fitted, and the game goes on in its block', () => {
  const rows = 20;
  const p = titledPage(rows);
  const { written } = p;
  assert.equal(p.log.firstChild, written);
  assert.deepEqual(p.headings(), [['2', TITLE_LINES[0]]]);
  assert.equal(p.seen().split('\n').length, shownOf(rows));
  p.view.write(`N\n${TITLE}`);
  p.view.draw();
  assert.equal(p.log.textContent, `${TITLE}N\n${TITLE}`);
  const blocks = [...p.log.children].map((block) => block.textContent);
  assert.ok(blocks.slice(0, -1).every((block) => block.endsWith('\n')), `the echo is not on its prompt's line: ${blocks.length} blocks`);
});

test('the title the page is written with counts toward the log\'s bounds', () => {
  for (const [what, more] of [['characters', `${'x'.repeat(2 * KEEP - TITLE.length - 1)}\n`],
    ['lines', '\n'.repeat(2 * KEEP_LINES - breaksIn(TITLE))]]) {
    const p = titledPage(25);
    for (const [text, trimmed] of [[more, false], ['\n', true]]) {
      const before = p.log.textContent;
      p.view.write(text);
      p.view.draw();
      assert.equal(p.log.textContent !== before + text, trimmed, `${what}: ${p.log.textContent.length} kept`);
    }
  }
});

test('a screen with no blank lines to fit leaves the one before it as it was, whatever the room does', () => {
  const p = logPage(20);
  p.view.write(TITLE);
  p.view.draw();
  const before = p.seen();
  p.view.write('N\nA SCREEN WITH NO PADDING\nCommand:');
  p.view.draw();
  p.resize(12);
  assert.ok(p.seen().startsWith(before), 'the screen before was fitted again');
});

// The last screen's first line and its prompt, as rows of the console's view.
const rowsOf = (p) => {
  const shown = p.inView();
  return { first: shown.lastIndexOf(TITLE_LINES[0]), prompt: shown.findLastIndex((line) => line.startsWith(TITLE_LINES.at(-1))) };
};

test('each screen drawn comes into view: whole where the console holds it, else from its first line', () => {
  for (const rows of [25, 10]) {
    const p = logPage(rows, { scrolls: true });
    for (const text of [TITLE, `N\n${TITLE}`, `N\n${TITLE}`]) {
      p.view.write(text);
      p.view.draw();
      const { first, prompt } = rowsOf(p);
      assert.equal(first, 0, `${rows} rows: the screen's first line is not the view's first`);
      assert.equal(prompt, rows >= shownOf(rows) ? rows - 1 : -1, `${rows} rows: where the prompt is`);
    }
  }
});

test('the room changing brings the screen back for a reader who has not moved, and leaves one who scrolled', () => {
  const blank = '\n'.repeat(40); // all the program has written yet: no line of text to keep in view
  for (const [what, text, rows, moved, follows] of [
    ['a screen', `${TITLE}N\n${TITLE}`, 25, 0, true],
    ['a screen', `${TITLE}N\n${TITLE}`, 25, 1, true], // a pixel is rounding, not a reader
    ['a screen', `${TITLE}N\n${TITLE}`, 25, ROW, false],
    ['blank lines', blank, 10, 0, true],
    ['blank lines', blank, 10, 1, true],
    ['blank lines', blank, 10, ROW, false],
  ]) {
    const p = logPage(rows, { scrolls: true });
    p.view.write(text);
    p.view.draw();
    p.log.scrollTop -= moved;
    const left = p.log.scrollTop;
    p.view.draw();
    assert.equal(p.log.scrollTop, left, `${what}: a draw with nothing new moved the view`);
    p.resize(rows - 4);
    const where = `${what}, scrolled ${moved} px`;
    if (follows) {
      assert.equal(p.log.scrollTop, p.log.scrollHeight - p.log.clientHeight, `${where}: not at the end`);
      if (what === 'a screen') {
        assert.equal(p.seen().split('\n').length - TITLE_LINES.length, shownOf(rows - 4), `${where}: not fitted again`);
      }
    } else {
      assert.equal(p.log.scrollTop, left, where);
    }
  }
});

test('while the line is typed, the room growing shorter shows the screen\'s end; any other change its first line', () => {
  for (const [heights, shows] of [
    [[10, 6], 'end'], // the keyboard opens
    [[10, 6, 10], 'first'], // and closes
    [[10, 10], 'first'], // the window changed but not its height
    [[10, { px: 10 * ROW - 1 }], 'first'], // a pixel is rounding
    [[6, 10, 8], 'end'], // shorter than it was, though taller than at first
  ]) {
    const p = logPage(heights[0], { scrolls: true });
    const field = p.document.createElement('input');
    p.document.body.append(field);
    field.focus();
    p.view.write(`${TITLE}N\n${TITLE}`);
    p.view.draw();
    for (const height of heights.slice(1)) {
      p.resize(height);
    }
    const rows = Math.floor(p.log.clientHeight / ROW);
    const { first, prompt } = rowsOf(p);
    assert.deepEqual(shows === 'end' ? prompt : first, shows === 'end' ? rows - 1 : 0, `${JSON.stringify(heights)}: ${JSON.stringify(p.inView())}`);
  }
});
