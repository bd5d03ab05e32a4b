// Plays the browser page in a real, headless browser (Debian's chromium or
// firefox-esr, driven by puppeteer-core; npm never downloads a browser).
//
//   node browser_test.mjs BROWSER PART SITE_DIR TRANSCRIPTS_DIR SCREENSHOTS_DIR
//   BROWSER: chromium or firefox
//   PART: transcripts (every transcript, typed as a player types it, against
//         its expected screens and the terminal it would show) or page (the
//         layout on a desktop and a phone, accessibility, the text field,
//         the keys, the screen reader's live region, loading and ending,
//         floods, hostile text, the page's policy), undo (Undo, and the game
//         as a link), or app (the manifest and its icons, the service
//         worker, no network, a reload, an update, and the headers a host
//         sends)
//
// The page is served from SITE_DIR on 127.0.0.1 by a server this test starts
// and stops: for the transcripts and the app, nginx with the configuration
// the build wrote for hosts (SITE_DIR/../hosting/nginx.conf), where nginx is
// installed; otherwise, and for the page's part, a small static server of
// the test's own. A page error or a console error fails the test.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import {
  coverSection, lastDownload, launchBrowser, nginxLogs, nginxProgram, serveSite, serveWithNginx, openPage, outputOf,
  typeKeys, pressWith, terminalText, titleScreen, writeCoverage,
} from './browser_support.mjs';
import { linkOf } from '../src/links.js';
import { SHORTCUTS } from '../src/review.js';
import { gameOf } from '../src/saved_game.js';
import { lastPrompts, promptEnds } from '../src/screen.js';

const [browserName, part, siteDir, transcriptsDir, screenshotsDir] = process.argv.slice(2);
const chromium = browserName === 'chromium';
const webDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
// The title screen, and the console's rows: every screen puts its prompt on
// the last of them, as the title screen shows.
const title = titleScreen(path.join(transcriptsDir, 'end_at_title.screens'));
const ROWS = title.split('\n').length;
const nginx = nginxProgram();
const hostingConf = path.join(siteDir, '..', 'hosting', 'nginx.conf');
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// For a mutation run (tools/mutants.py): VERDANE_FIRST_FAILURE stops at
// the first check that fails, and VERDANE_NO_TIMING leaves out the checks
// of how long the page takes, which only a quiet machine can hold.
const firstFailure = Boolean(process.env.VERDANE_FIRST_FAILURE);
const noTiming = Boolean(process.env.VERDANE_NO_TIMING);
// VERDANE_SECTIONS (JSON: the names of sections, as `section` and
// everyPlayer's parts name them) runs those alone, and VERDANE_COVERAGE
// (a file) has Chromium write there what each section's pages ran: the
// mutation run's choice of checks for a line.
const sectionsWanted = process.env.VERDANE_SECTIONS ? JSON.parse(process.env.VERDANE_SECTIONS) : null;
const wanted = (name) => sectionsWanted === null ||
    sectionsWanted.some((w) => w === name || w.startsWith(`${name}: `) || name.startsWith(`${w}: `));
async function section(name, run) {
  if (wanted(name)) {
    coverSection(name);
    await run();
  }
}

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.log(`FAIL: ${what}`);
    if (firstFailure) {
      process.exit(1); // the browsers and the servers are stopped on the way out
    }
  }
  return condition;
}
// A check of how long something took.
const timely = (condition, what) => check(noTiming || condition, what);
const noErrors = (errors, where) => check(errors.length === 0, `${where}: page errors: ${errors.join(' | ')}`);

const lastLines = (text, count) => text.split('\n').slice(-count);
const logText = (page) => page.evaluate(() => verdane.logText());
const settled = (page) => page.waitForFunction(() => verdane.settled || verdane.ended, { timeout: 60000 });
// What the live region says, a line at a time.
const spokenText = (page) => page.waitForFunction(
  () => [...document.getElementById('spoken').children].map((line) => line.textContent).join('\n'), { timeout: 5000 })
  .then((handle) => handle.jsonValue(), () => '');
async function enter(page, text) {
  await page.focus('#line');
  if (text) {
    await page.keyboard.type(text);
  }
  await page.keyboard.press('Enter');
  await settled(page);
}
// The screen the game now waits on: the log after the prompt before it.
const lastScreen = async (page) => {
  const text = await logText(page);
  return text.slice(lastPrompts(text).previousEnd);
};
// Text that arrives without key events: dictation, emoji pickers, many
// phone keyboards; and a paste from the browser's menu.
async function insertText(page, text) {
  await page.focus('#line');
  if (chromium) {
    const session = await page.createCDPSession();
    await session.send('Input.insertText', { text });
    await session.detach();
  } else {
    await page.evaluate((t) => {
      const field = document.getElementById('line');
      field.setRangeText(t, field.selectionStart, field.selectionEnd, 'end');
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: t }));
    }, text);
  }
}
// The paste event a browser fires from its menu; a page cannot fill the
// clipboard itself in every browser, so the event carries the text.
async function menuPaste(page, text) {
  await page.focus('#line');
  return page.evaluate((t) => {
    const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(paste, 'clipboardData', { value: { getData: () => t } });
    const field = document.getElementById('line');
    if (field.dispatchEvent(paste)) {
      field.setRangeText(t, field.selectionStart, field.selectionEnd, 'end');
    }
  }, text);
}

// The files below `dir` served on `port` (or a free one) by nginx, where it
// is installed, else by the test's own server: { port, origin, stop() }.
async function host(dir, port = null) {
  if (nginx) {
    return serveWithNginx(nginx, dir, hostingConf, port);
  }
  const server = await serveSite(dir, {}, {}, port ?? 0);
  const listening = server.address().port;
  return {
    port: listening,
    origin: `http://127.0.0.1:${listening}`,
    stop: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// Whether an inline script that the test puts into the page runs (the
// page's policy must refuse it). The refusal is the browser's console error.
const isRefusal = (error) => /Content.Security.Policy|inline script/i.test(error);
const inlineScriptRuns = (page) => page.evaluate(() => {
  const script = document.createElement('script');
  script.textContent = 'window.inlineRan = true;';
  document.head.append(script);
  return new Promise((resolve) => setTimeout(() => resolve(window.inlineRan === true), 100));
});

// Every transcript: its keys typed, Enter at the ends of lines, then the end
// of input, as a terminal's Ctrl-D gives it (the page's hook: in the page
// Ctrl-D is the browser's); everything the program wrote must be
// the expected screens, byte for byte, and the log's last lines what a
// terminal would show.
async function transcripts(browser, origin) {
  const names = fs.readdirSync(transcriptsDir).filter((f) => f.endsWith('.keys')).sort();
  check(names.length > 0, 'no transcripts found');
  for (const file of names) {
    const name = file.slice(0, -'.keys'.length);
    const keys = fs.readFileSync(path.join(transcriptsDir, file));
    const expected = fs.readFileSync(path.join(transcriptsDir, `${name}.screens`));
    const { page, errors } = await openPage(browser, origin, undefined, { downloads: true });
    await typeKeys(page, keys);
    if (!(await page.evaluate(() => verdane.ended))) {
      await page.evaluate(() => verdane.endInput());
      await page.waitForFunction(() => verdane.ended);
    }
    const output = await outputOf(page);
    // The transcript: the whole game as the page showed it, the title
    // screen included, which the log may have let go.
    await page.click('#save-transcript');
    const saved = await lastDownload(page, 1);
    const transcript = Buffer.from(saved.base64, 'base64').toString('utf8');
    const whole = terminalText(expected, keys);
    check(saved.name === 'verdane-transcript.txt' && transcript === whole,
          `${name}: the transcript ${saved.name} is not what a terminal shows: ${transcript.length} characters ` +
          `for ${whole.length}, from ${[...whole].findIndex((ch, i) => transcript[i] !== ch)} on`);
    const same = check(Buffer.compare(output, expected) === 0,
                       `${name}: the output differs from ${name}.screens`);
    if (!same) {
      const at = [...expected].findIndex((byte, i) => output[i] !== byte);
      console.log(`  first difference at byte ${at}: expected ${JSON.stringify(
          expected.subarray(Math.max(0, at - 40), at + 40).toString('latin1'))}, got ${
          JSON.stringify(output.subarray(Math.max(0, at - 40), at + 40).toString('latin1'))}`);
    }
    const terminal = lastLines(terminalText(expected, keys), ROWS);
    const shown = lastLines(await logText(page), ROWS);
    check(JSON.stringify(shown) === JSON.stringify(terminal),
          `${name}: the log's last ${ROWS} lines are not what a terminal shows:\n` +
          `  expected ${JSON.stringify(terminal)}\n  shown    ${JSON.stringify(shown)}`);
    noErrors(errors, name);
    console.log(`${same ? 'ok' : 'FAILED'} ${name} (${output.length} bytes)`);
    await page.close();
  }
}

// axe-core's WCAG 2.2 A and AA rules on the page as it stands.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// In the page: the box of the log's text from one offset to another. The
// log's text is in several nodes: a start is taken in the node it begins,
// an end in the one it ends.
function logBox() {
  const log = document.getElementById('console');
  const place = (offset, end) => {
    const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (offset < node.length || (end && offset === node.length)) {
        return [node, offset];
      }
      offset -= node.length;
    }
    return null;
  };
  return (from, to) => {
    const range = document.createRange();
    range.setStart(...place(from, false));
    range.setEnd(...place(to, true));
    return range.getBoundingClientRect().toJSON();
  };
}
// Where the screen the game waits on starts in the log's text: after the
// line of the prompt before it, past blank lines.
function screenStart(data) {
  const { at, previousEnd } = lastPrompts(data);
  let firstAt = previousEnd === 0 ? 0 : data.indexOf('\n', previousEnd) + 1;
  while (data[firstAt] === '\n') {
    firstAt += 1;
  }
  return { promptAt: at, firstAt };
}

// Boxes of what must be in view: the first line of the screen the game
// waits on, its prompt, and every key.
async function inView(page) {
  const { promptAt, firstAt } = screenStart(await logText(page));
  return page.evaluate((promptAt, firstAt, source) => {
    const log = document.getElementById('console');
    const data = log.textContent;
    const box = eval(source)(); // eslint-disable-line no-eval
    const height = window.innerHeight;
    const width = document.documentElement.clientWidth;
    const boxes = {
      first: box(firstAt, data.indexOf('\n', firstAt)),
      prompt: box(promptAt, promptAt + 8),
      field: document.getElementById('line').getBoundingClientRect().toJSON(),
    };
    for (const button of document.querySelectorAll('#controls button[data-key]')) {
      boxes[button.textContent] = button.getBoundingClientRect().toJSON();
    }
    const outside = Object.entries(boxes).filter(([, b]) =>
      b.top < -1 || b.bottom > height + 1 || b.left < -1 || b.right > width + 1).map(([k, b]) =>
      `${k} ${Math.round(b.top)}..${Math.round(b.bottom)}`);
    const keys = [...document.querySelectorAll('#controls button[data-key]')].map((b) => b.getBoundingClientRect());
    // Whether the whole screen, from its first line to its prompt, has room
    // above the keys.
    const room = Math.min(height, document.getElementById('controls').getBoundingClientRect().top);
    return {
      outside,
      fits: boxes.prompt.bottom - boxes.first.top <= room + 1,
      fontSize: parseFloat(getComputedStyle(log).fontSize),
      sideways: document.documentElement.scrollWidth > width + 1,
      smallKeys: keys.filter((b) => b.width < 44 || b.height < 44).length,
      stand: data.slice(firstAt, data.indexOf('\n', firstAt)),
    };
  }, promptAt, firstAt, `(${logBox})`);
}

// The end of the screen the game waits on, as seen: the blank lines the
// program padded it with (just before its prompt, or before the line asking
// for a key), how many of them show, and whether its prompt is in view
// above the keys, in the room between the window's top and the keys.
async function screenEnd(page) {
  const data = await logText(page);
  const { promptAt, firstAt } = screenStart(data);
  // The line after the padding, and the last line of text before it.
  let after = promptAt;
  if (data[after - 2] !== '\n') {
    after = data.lastIndexOf('\n', after - 2) + 1;
  }
  let blank = 0;
  while (data[after - 2 - blank] === '\n') {
    blank += 1;
  }
  const textEnd = after - 1 - blank;
  return page.evaluate((promptAt, firstAt, after, textEnd, blank, source) => {
    const log = document.getElementById('console');
    const box = eval(source)(); // eslint-disable-line no-eval
    const row = parseFloat(getComputedStyle(log).lineHeight);
    const first = box(firstAt, log.textContent.indexOf('\n', firstAt));
    const prompt = box(promptAt, promptAt + 8);
    const text = box(textEnd - 1, textEnd);
    const shown = Math.round((box(after, after + 1).top - text.bottom) / row);
    const own = log.scrollHeight > log.clientHeight + 1;
    const frame = own ? log.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
    const room = Math.min(frame.bottom, document.getElementById('entry').getBoundingClientRect().top,
                          document.getElementById('controls').getBoundingClientRect().top);
    // What the log shows after the prompt (the program's last line break,
    // once it has ended) stands below it.
    const below = Math.max(0, log.lastElementChild.getBoundingClientRect().bottom - prompt.bottom);
    return {
      blank, shown, row, room: Math.round(room), below: Math.round(below),
      first: Math.round(first.top), prompt: Math.round(prompt.bottom),
      firstInView: first.top >= frame.top - 1 && first.bottom <= room + 1,
      promptInView: prompt.top >= frame.top - 1 && prompt.bottom <= room + 1,
      textInView: text.top >= frame.top - 1 && text.bottom <= room + 1,
      // The log's text is the program's, the hidden lines in it too.
      same: log.textContent === verdane.logText(),
    };
  }, promptAt, firstAt, after, textEnd, blank, `(${logBox})`);
}

// What `screenEnd` saw holds: the first line in view; the prompt too, on
// the room's last row wherever padding was left out, unless the text alone
// is taller than the room, when no padding shows.
function wholeScreen(seen) {
  if (!seen.firstInView || !seen.same || seen.shown > seen.blank) {
    return false;
  }
  if (seen.promptInView) {
    return seen.shown === seen.blank || seen.room - seen.prompt - seen.below < seen.row;
  }
  return seen.shown === 0;
}

async function layout(browser, origin) {
  // A wide window: the 80 by 25 console, the prompt on its bottom line.
  let { page, errors } = await openPage(browser, origin, { width: 1000, height: 900 });
  await enter(page, 'n');
  await enter(page, 'c');
  const desk = await page.evaluate((rows) => {
    const log = document.getElementById('console');
    const style = getComputedStyle(log);
    const line = parseFloat(style.lineHeight);
    const text = log.lastChild.lastChild;
    const range = document.createRange();
    const end = text.data.length;
    range.setStart(text, end - 8);
    range.setEnd(text, end);
    const prompt = range.getBoundingClientRect();
    const inner = log.getBoundingClientRect();
    const probe = document.createElement('span');
    probe.textContent = 'x'.repeat(80);
    log.append(probe);
    const columns = probe.getBoundingClientRect().width / (probe.getBoundingClientRect().width / 80);
    const fits = probe.getBoundingClientRect().width <= log.clientWidth;
    probe.remove();
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    return {
      rows: Math.round((log.clientHeight - padding) / line),
      promptRow: Math.round((prompt.bottom - inner.top - parseFloat(style.paddingTop)) / line),
      // Every line of the text on a line of its own, none added between the
      // blocks the log is drawn in.
      lines: log.textContent.split('\n').length,
      linesShown: Math.round((log.scrollHeight - padding) / line),
      eighty: fits && columns === 80,
      expected: rows,
    };
  }, ROWS);
  check(desk.rows === ROWS && desk.promptRow === ROWS && desk.eighty && desk.linesShown === desk.lines,
        `a wide window does not show ${ROWS} lines of 80 columns with the prompt on the last and every line once: ${JSON.stringify(desk)}`);
  check((await axeViolations(page)).length === 0, `axe on a desktop square: ${await axeViolations(page)}`);
  if (chromium && screenshotsDir) {
    fs.mkdirSync(screenshotsDir, { recursive: true });
    await page.screenshot({ path: path.join(screenshotsDir, 'desktop.png') });
  }
  noErrors(errors, 'desktop');
  await page.close();

  // A phone held upright, then sideways; and a window zoomed to 200 %
  // (half the CSS pixels).
  for (const [width, height, what] of [[375, 667, 'upright'], [667, 375, 'sideways'], [500, 380, 'zoomed']]) {
    ({ page, errors } = await openPage(browser, origin,
      { width, height, isMobile: what !== 'zoomed', hasTouch: what !== 'zoomed' }));
    check((await axeViolations(page)).length === 0, `axe at the title, ${what}: ${await axeViolations(page)}`);
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#keys button[data-key="n"]');
    await settled(page);
    await page.tap('#command button[data-key="c"]');
    await settled(page);
    const seen = await inView(page);
    check(seen.stand === 'You are standing on a dirt road.', `${what}: not at the start square: ${seen.stand}`);
    // The new screen's first line is always in view; its prompt too where
    // the whole screen has room.
    const needed = seen.outside.filter((b) => seen.fits || !b.startsWith('prompt'));
    check(needed.length === 0, `${width}x${height}: out of view: ${needed.join(', ')}`);
    check(!seen.sideways, `${width}x${height}: the page scrolls sideways`);
    check(seen.smallKeys === 0, `${width}x${height}: ${seen.smallKeys} keys under 44 px`);
    check(seen.fontSize >= 14, `${width}x${height}: the console's text is ${seen.fontSize} px`);
    check(what === 'zoomed' || await page.evaluate(() => document.activeElement !== document.getElementById('line')),
          `${what}: a tap on a key gave the field the focus, bringing up the phone's keyboard`);
    check((await axeViolations(page)).length === 0, `axe at a square, ${what}: ${await axeViolations(page)}`);
    if (chromium && screenshotsDir && what === 'upright') {
      await page.screenshot({ path: path.join(screenshotsDir, 'phone.png') });
    }
    noErrors(errors, what);
    await page.close();
  }
}

async function typing(browser, origin) {
  let { page, errors } = await openPage(browser, origin);
  check(await page.title() === 'Verdane', 'the page title is not "Verdane"');
  const start = await page.evaluate(() => ({
    focus: document.activeElement.id,
    label: document.getElementById('line').labels[0].textContent,
    heading: document.querySelector('h1').textContent,
    status: document.getElementById('status').textContent,
    log: document.getElementById('console').getAttribute('role'),
  }));
  check(start.focus === 'line' && start.label === 'Command: type a letter and press Enter',
        `at load the field has no focus or its label is wrong: ${JSON.stringify(start)}`);
  check(start.heading === 'Verdane' && start.status === '' && start.log === 'log',
        `the loaded page: ${JSON.stringify(start)}`);
  // The keys a screen takes are on, the others dimmed: the title's N, H and
  // Q; every key on a screen that any key continues; a square's N, E, S, W,
  // I and Q (Next and H do nothing there).
  const enabled = () => page.evaluate(() => [...document.querySelectorAll('#controls button[data-key]')]
    .filter((b) => !b.disabled).map((b) => b.dataset.key).sort().join(''));
  for (const [line, keys] of [[null, 'hnq'], ['n', 'cehinqsw'], ['c', 'einqsw'], ['i', 'cehinqsw'], ['x', 'einqsw']]) {
    if (line !== null) {
      await enter(page, line);
    }
    const on = await enabled();
    check(on === keys, `after ${line ?? 'the load'} the keys on are ${on}, not ${keys}`);
  }
  await enter(page, 'q');
  check((await axeViolations(page)).length === 0, `axe at the title: ${await axeViolations(page)}`);
  if (chromium) {
    const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
    check(tree.includes('Verdane Demo v1.0.0') && tree.includes('Command: type a letter and press Enter') &&
          tree.includes('"role":"log"'), 'the accessibility tree lacks the log, its text or the labelled field');
  }
  check((await spokenText(page)).startsWith('Verdane Demo v1.0.0\n'), 'the title screen is not spoken');

  // Echo: letters and spaces as typed, after the prompt that reads them;
  // a control character as ^X; Backspace on an empty line does nothing.
  await page.focus('#line');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('  x ');
  await page.evaluate(() => verdane.typeBytes([1]));
  await page.keyboard.press('Enter');
  await settled(page);
  check((await logText(page)).includes('\nCommand:  x ^A\n\nVerdane Demo'),
        'the echo of "  x ", Ctrl-A and Enter is not after the prompt');

  // Backspace over a line longer than the field; the game takes a line only
  // on Enter; Up recalls earlier lines.
  await page.keyboard.type('y'.repeat(120));
  for (let i = 0; i < 120; ++i) {
    await page.keyboard.press('Backspace');
  }
  await page.keyboard.type('h');
  const before = (await outputOf(page)).length;
  await new Promise((resolve) => setTimeout(resolve, 100));
  check((await outputOf(page)).length === before, 'a key reached the game before Enter');
  await page.keyboard.press('Enter');
  await settled(page);
  check((await lastScreen(page)).includes('HELP PAGE') && !(await logText(page)).includes('yyy'),
        'Backspace did not take back the long line: no help page');
  check((await spokenText(page)).startsWith('HELP PAGE\nMoving Around'), 'the help page is not spoken after Enter');
  await enter(page, 'x');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  check(await page.$eval('#line', (f) => f.value) === 'h', 'Up Up does not recall the h before the x');
  await page.keyboard.press('Enter');
  await settled(page);
  check((await lastScreen(page)).includes('HELP PAGE'), 'the recalled h did not show the help page');
  await enter(page, 'x');

  // é: two bytes in UTF-8, two keys to the game, two title screens.
  const titles = async () => (await outputOf(page)).toString('latin1').split('Verdane Demo').length - 1;
  const titlesBefore = await titles();
  await enter(page, 'é');
  check(await titles() === titlesBefore + 2, 'é did not reach the game as its two UTF-8 bytes');

  // Ctrl+V (Chromium's own clipboard), text without key events, and a paste
  // from the menu.
  if (chromium) {
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
    await page.evaluate(() => navigator.clipboard.writeText('h'));
    await pressWith(page, 'Control', 'v');
    check(await page.$eval('#line', (f) => f.value) === 'h', 'Ctrl+V did not paste into the field');
    await page.keyboard.press('Enter');
    await settled(page);
    check((await lastScreen(page)).includes('HELP PAGE'), 'the line pasted with Ctrl+V did not reach the game');
    await enter(page, 'x');
  }
  await insertText(page, 'n');
  await page.keyboard.press('Enter');
  await settled(page);
  check((await lastScreen(page)).includes('Good Luck'), 'text inserted without key events did not reach the game');
  check((await spokenText(page)).endsWith('Press Any Letter Or Number Key To Continue\nCommmand:'),
        'the story is not spoken after inserted text');
  await menuPaste(page, 'c\n');
  await settled(page);
  check((await lastScreen(page)).includes('You are standing on a dirt road.'), 'a pasted line did not reach the game');
  check((await spokenText(page)).startsWith('You are standing on a dirt road.\nTo the North'),
        'the square is not spoken after a paste');

  // A key clicked, then typing: the field keeps the focus, and the typed
  // line is the one that goes. West onto the bridge, then East back again.
  await page.click('#keys button[data-key="w"]');
  await settled(page);
  check((await spokenText(page)).startsWith('You are standing on a dirt road.\nTo the North is grassland'),
        'the square reached with a click is not spoken');
  check(await page.evaluate(() => document.activeElement.id) === 'line', 'a click on a key took the focus');
  await page.keyboard.type('e');
  await page.keyboard.press('Enter');
  await settled(page);
  check((await lastScreen(page)).includes('To the East is your town'), 'the e typed after a click went nowhere');

  // The end of input, as tools give it, with a partly typed line hands that
  // part over; Ctrl-D is the browser's own, and ends nothing. The end of
  // the game: the keys and the field then type nothing.
  await pressWith(page, 'Control', 'd');
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await page.evaluate(() => !verdane.ended && verdane.settled && sessionStorage.getItem('verdane.lines') !== null),
        'Ctrl-D on an empty line ended the game, or let its lines go');
  await page.keyboard.type('i');
  await page.evaluate(() => verdane.endInput());
  await settled(page);
  check((await lastScreen(page)).includes('SUBSCREEN'), 'the end of input did not hand over the typed i');
  await enter(page, 'x');
  // Lines typed ahead that the game will not read: they must not reach the
  // next game.
  await menuPaste(page, 'q\nq\nq\nh\n');
  await page.waitForFunction(() => verdane.ended);
  const end = await page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    again: !document.getElementById('again').hidden,
    focus: document.activeElement.id,
    keys: [...document.querySelectorAll('#controls button[data-key]')].every((b) => b.disabled),
  }));
  // Play again is there, but takes no key typed ahead: the end stays in view.
  check(end.status === 'The game has ended.' && end.again && end.focus !== 'again' && end.keys,
        `the end of the game: ${JSON.stringify(end)}`);
  const atEnd = (await outputOf(page)).length;
  await page.$eval('#keys button[data-key="n"]', (b) => b.click());
  await new Promise((resolve) => setTimeout(resolve, 100));
  check((await outputOf(page)).length === atEnd, 'a key typed into the ended game');
  check((await axeViolations(page)).length === 0, `axe at the end: ${await axeViolations(page)}`);

  // Typed on past the end (n c q q x n c w, say): nothing starts.
  for (const key of ['x', 'Enter', 'n', 'Enter', ' ']) {
    await page.keyboard.press(key);
  }
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await page.evaluate(() => verdane.runs === 1 && verdane.ended &&
                            !document.getElementById('again').hidden),
        'keys typed ahead past the end started a new game');

  // Play again, on the player's own click: the program afresh, nothing
  // carried over.
  await page.click('#again');
  await page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const fresh = await page.evaluate(() => ({
    log: verdane.logText(), focus: document.activeElement.id, field: document.getElementById('line').value,
  }));
  check(fresh.log.startsWith('Verdane Demo v1.0.0\n') && fresh.log.split('Command:').length === 2 &&
        fresh.focus === 'line' && fresh.field === '',
        `Play again did not start afresh: ${JSON.stringify({ ...fresh, log: fresh.log.slice(-80) })}`);
  await page.keyboard.press('ArrowUp');
  check(await page.$eval('#line', (f) => f.value) === '', 'a line of the last game is recalled in the new one');
  noErrors(errors, 'typing');
  await page.close();
}

async function loading(browser, siteDir) {
  // The game file held back: the page says it is loading, the keys are
  // disabled, a typed line waits its turn.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const slow = await serveSite(siteDir, {}, { '/verdane.wasm': held });
  const origin = `http://127.0.0.1:${slow.address().port}`;
  const { page, errors } = await openPage(browser, origin, undefined, { wait: false });
  await page.waitForSelector('#line');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const early = await page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    keys: [...document.querySelectorAll('#controls button[data-key]')].every((b) => b.disabled),
    log: document.getElementById('console').textContent,
  }));
  check(early.status === 'Loading the game…' && early.keys, `while loading: ${JSON.stringify(early)}`);
  // The page is written with the title screen in it: it is there at once.
  check(early.log === title, `while loading the console shows ${JSON.stringify(early.log.slice(-60))}`);
  // Nothing has the focus yet (the field takes it with the first screen):
  // the key typed goes to the field all the same.
  check(await page.evaluate(() => document.activeElement === document.body), 'focused while loading');
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  await page.$eval('#keys button[data-key="h"]', (b) => b.click());
  release();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  const shown = await logText(page);
  check(shown.includes('Good Luck') && !shown.includes('HELP PAGE'),
        'the line typed while loading was lost, or a disabled key typed');
  check(shown.startsWith(`${title}n\n`) && shown.split(title).length === 2,
        `the title screen is not shown once, followed by the line typed: ${JSON.stringify(shown.slice(280, 360))}`);
  check(await page.evaluate(() => document.getElementById('status').textContent) === '', 'still says loading');
  noErrors(errors, 'loading');
  await page.close();
  slow.close();
}

async function floods(browser, origin) {
  const { page, errors } = await openPage(browser, origin);
  await page.evaluate(() => {
    // The longest stretch the page could not answer, by a heartbeat, and
    // by the browser's own record of long tasks where it keeps one.
    window.stalls = { beat: 0, task: 0 };
    let last = performance.now();
    const beat = () => {
      const now = performance.now();
      window.stalls.beat = Math.max(window.stalls.beat, now - last);
      last = now;
      window.heartbeat = setTimeout(beat, 5);
    };
    beat();
    if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.stalls.task = Math.max(window.stalls.task, entry.duration);
        }
      }).observe({ type: 'longtask' });
    }
  });
  const heap = async () => {
    if (!chromium) {
      return 0;
    }
    const session = await page.createCDPSession();
    await session.send('HeapProfiler.collectGarbage');
    const { usedSize } = await session.send('Runtime.getHeapUsage');
    await session.detach();
    return usedSize;
  };
  await enter(page, 'n');
  await enter(page, 'c');
  await insertText(page, 'we'.repeat(50));
  await page.keyboard.press('Enter');
  await settled(page);
  // The recorder keeps every byte: off for the floods, as the page is for
  // a player.
  await page.evaluate(() => { window.verdaneRecorder = null; });
  const small = await heap();
  // A one-line paste of 400,000 moves, then 300,000 empty lines.
  for (const [what, paste] of [['400,000 moves', 'we'.repeat(200000)], ['300,000 empty lines', '\n'.repeat(300000)]]) {
    const started = Date.now();
    if (what.includes('moves')) {
      await insertText(page, paste);
      await page.keyboard.press('Enter');
    } else {
      await menuPaste(page, paste);
    }
    await page.waitForFunction(() => verdane.settled, { timeout: 60000, polling: 100 });
    const seconds = (Date.now() - started) / 1000;
    const stalls = await page.evaluate(() => window.stalls);
    const kept = (await logText(page)).length;
    timely(seconds < 20, `${what}: ${seconds} s`);
    check(kept < 300 * 1024, `${what}: the log keeps ${kept} characters`);
    // Firefox has no record of long tasks; its heartbeat also counts the
    // time a busy machine takes the page's process away.
    timely(chromium ? stalls.task <= 200 : stalls.beat <= 1000,
          `${what}: the page did not answer for ${Math.round(chromium ? stalls.task : stalls.beat)} ms`);
    console.log(`${what}: ${seconds} s, longest task ${Math.round(stalls.task)} ms, heartbeat gap ${Math.round(stalls.beat)} ms`);
    await page.evaluate(() => { window.stalls.beat = 0; window.stalls.task = 0; });
  }
  if (chromium) {
    const large = await heap();
    check(large - small <= 1024 * 1024, `the heap grew from ${small} to ${large} bytes over 100,000 keys and more`);
    console.log(`heap: ${small} bytes after 100 keys, ${large} after 400,000 keys and 300,000 lines`);
  }
  await page.evaluate(() => clearTimeout(window.heartbeat));
  noErrors(errors, 'floods');
  await page.close();
}

// Long work without a word: Save transcript of a game of 100,000 moves is
// made in slices, the page answering all along (made at once, the page froze
// for over half a second).
async function longWork(browser, origin) {
  const { page, errors } = await openPage(browser, origin, undefined, { downloads: true });
  await enter(page, 'n');
  await enter(page, 'c');
  await insertText(page, 'we'.repeat(50000));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => verdane.settled, { timeout: 60000, polling: 100 });
  await page.evaluate(() => {
    window.stalls = { task: 0 };
    if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.stalls.task = Math.max(window.stalls.task, entry.duration);
        }
      }).observe({ type: 'longtask' });
    }
  });
  await page.click('#save-transcript');
  await page.waitForFunction(() => window.downloads.length === 1 && window.downloads[0].name !== null,
                             { timeout: 60000, polling: 100 });
  const made = await page.evaluate(async () => {
    const { name, blob } = window.downloads[0];
    const text = await blob.text();
    return { name, task: window.stalls.task, screens: text.split('Command:').length - 1,
             end: text.slice(-40) };
  });
  // The title's prompt, the first square's, then one a move (the story's
  // prompt is its own, "Commmand:").
  check(made.name === 'verdane-transcript.txt' && made.screens === 2 + 100000 && made.end.endsWith('Command:'),
        `the transcript of 100,000 moves: ${JSON.stringify(made)}`);
  timely(!chromium || made.task <= 400, `Save transcript kept the page from answering for ${Math.round(made.task)} ms`);
  console.log(`Save transcript of 100,000 moves: longest task ${Math.round(made.task)} ms`);
  noErrors(errors, 'long work');
  await page.close();
}

async function hostile(browser, origin) {
  const { page, errors } = await openPage(browser, origin);
  const shape = () => page.evaluate(() => ({
    // The page's own elements: the log's blocks and the lines said come and go.
    elements: [...document.querySelectorAll('*')].filter((e) => !e.closest('#console > *, #spoken > *'))
      .map((e) => e.tagName).join(' '),
    title: document.title,
    url: location.href,
    links: document.links.length,
  }));
  const before = await shape();
  // Every character from U+0000 to U+00FF, and escape sequences that a
  // terminal would run (clear, colours, a link), typed in and pasted.
  let every = '';
  for (let code = 0; code <= 0xff; ++code) {
    every += String.fromCharCode(code);
  }
  const sequences = '\u001b[2J\u009b2J\u009b31;7m\u009d8;;https://evil.invalid/\u009cCLICKME\u009d8;;\u009c<b>bold</b>&amp;';
  await insertText(page, sequences);
  await page.keyboard.press('Enter');
  await settled(page);
  check((await logText(page)).includes(
    'Command:^[[2J\ufffd2J\ufffd31;7m\ufffd8;;https://evil.invalid/\ufffdCLICKME\ufffd8;;\ufffd<b>bold</b>&amp;\n'),
        `the escape sequences and markup are not echoed as text: ${JSON.stringify((await logText(page)).slice(300, 420))}`);
  await menuPaste(page, every + '\n');
  await page.waitForFunction(() => verdane.settled || verdane.ended);
  check(JSON.stringify(await shape()) === JSON.stringify(before), 'hostile text changed the page');

  // The policy is in force: an inline script does not run.
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  for (const part of ["default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'",
                      "object-src 'none'", "base-uri 'none'"]) {
    check(policy.includes(part), `the policy lacks ${part}`);
  }
  const ran = await inlineScriptRuns(page);
  check(!ran, 'an inline script ran despite the policy');
  noErrors(errors.filter((e) => !isRefusal(e)), 'hostile');
  await page.close();
}

// The page for every player: small phones and zoom, the reader's own text
// size, every keyboard, and one copy of the screen for a screen reader.
async function everyPlayer(browser, origin) {
  // Each part on its own: a fault in one does not hide the others.
  // Each of its first-level parts is a section of its own.
  let depth = 0;
  const part = async (what, run) => {
    const name = `every player: ${what}`;
    if (depth === 0 && !wanted(name)) {
      return;
    }
    if (depth === 0) {
      coverSection(name);
    }
    depth += 1;
    try {
      await run();
    } catch (error) {
      check(false, `${what}: ${error.message}`);
    } finally {
      depth -= 1;
    }
  };
  const keysAndField = () => [...document.querySelectorAll('#controls button:not([hidden]), #line, #files button:not([hidden]), #display button')];
  const reach = (page) => page.evaluate((source) => {
    const width = document.documentElement.clientWidth;
    const controls = eval(source)(); // eslint-disable-line no-eval
    return {
      sideways: document.documentElement.scrollWidth > width + 1,
      wide: controls.filter((c) => { const b = c.getBoundingClientRect(); return b.left < -1 || b.right > width + 1; }).map((c) => c.id || c.textContent),
      // Every target 44 px each way, as the keys are (the header's too).
      small: controls.filter((c) => { const b = c.getBoundingClientRect(); return b.width < 44 || b.height < 43.5; }).map((c) => `${c.id || c.textContent} ${Math.round(c.getBoundingClientRect().height)}`),
      // Keys on more than one row: never one alone on the last.
      alone: (() => {
        const tops = [...document.querySelectorAll('#keys button')].map((k) => Math.round(k.getBoundingClientRect().top));
        const last = Math.max(...tops);
        return tops.length > 1 && tops.filter((top) => top === last).length === 1 && tops.some((top) => top !== last);
      })(),
    };
  }, `(${keysAndField})`);
  const screens = [['n', 'Good Luck'], ['c', 'You are standing on a dirt road.'], ['i', 'SUBSCREEN'],
                   ['x', 'You are standing on a dirt road.'], ['q', 'Verdane Demo'], ['h', 'HELP PAGE'], ['x', 'Verdane Demo']];

  await part("small screens and every screen's first line", async () => {
    // 1, 2: small phones, zoom, phones sideways: no sideways scroll, every
    // control reachable and big enough, a tap on a key works, and after every
    // screen its first line is in view (its prompt too, where it has room).
    for (const [width, height, touch] of [[320, 568, true], [320, 480, true], [320, 200, false], [640, 400, false],
                                          [667, 375, true], [375, 667, true]]) {
      const where = `${width}x${height}`;
      await part(where, async () => {
        const { page, errors } = await openPage(browser, origin, { width, height, isMobile: touch, hasTouch: touch });
        const at = await reach(page);
        check(!at.sideways && at.wide.length === 0 && at.small.length === 0 && !at.alone, `${where}: ${JSON.stringify(at)}`);
        check((await axeViolations(page)).length === 0, `axe at ${where}: ${await axeViolations(page)}`);
        // The page opens on the title screen's first line, and shows its
        // heading and the line on what the keys do.
        const opened = await inView(page);
        check(!opened.outside.some((b) => b.startsWith('first')), `${where}, at load: ${opened.outside.join(', ')} out of view`);
        check(await page.evaluate(() => ['header h1', '#how'].every((q) => {
          const box = document.querySelector(q).getBoundingClientRect();
          return box.width > 0 && box.height > 0;
        })), `${where}: the heading or the line on what the keys do is not shown`);
        for (const [key, shows] of screens) {
          if (key === 'n' || key === 'c') {
            await page.tap(`#controls button[data-key="${key}"]`);
            await settled(page);
          } else {
            await enter(page, key);
          }
          const seen = await inView(page);
          const needed = seen.outside.filter((b) => b.startsWith('first') || (seen.fits && b.startsWith('prompt')));
          check((await lastScreen(page)).includes(shows) && needed.length === 0,
                `${where}, after ${key}: ${needed.join(', ')} out of view (${seen.stand})`);
        }
        check(!(await reach(page)).sideways, `${where}: the page scrolls sideways in play`);
        noErrors(errors, where);
        await page.close();
      });
    }
  });

  await part("each screen whole above the keys, as a short terminal shows it", async () => {
    // 11: where the room is short (a small phone, a phone sideways, large
    // text) a screen shows fewer of its blank lines, its prompt (or its
    // line asking for a key) above the keys; the log's text stays the
    // program's, byte for byte.
    for (const [width, height, step] of [[320, 568, 0], [375, 667, 0], [320, 480, 0], [667, 375, 0], [375, 667, 3]]) {
      for (const name of ['key_1', 'end_on_help', 'end_on_pit']) {
        const where = `${width}x${height}${step ? ` at text step ${step}` : ''}, ${name}`;
        await part(where, async () => {
          const { page, errors } = await openPage(browser, origin, { width, height, isMobile: true, hasTouch: true });
          for (let i = 0; i < step; ++i) {
            await page.click('#larger');
          }
          // Each line typed and entered; a last one without its line break,
          // typed and then handed over by the end of input.
          const keys = fs.readFileSync(path.join(transcriptsDir, `${name}.keys`));
          const lines = keys.toString('latin1').split(/(?<=\n)/);
          const wrong = [];
          for (const line of lines) {
            if (line.endsWith('\n')) {
              await enter(page, line.slice(0, -1));
            } else {
              await page.focus('#line');
              await page.keyboard.type(line);
              await page.evaluate(() => verdane.endInput());
              await settled(page);
            }
            await page.evaluate(() => document.activeElement?.blur());
            const seen = await screenEnd(page);
            if (!wholeScreen(seen)) {
              wrong.push(`after ${JSON.stringify(line)}: ${JSON.stringify(seen)}`);
            }
          }
          check(wrong.length === 0, `${where}: ${wrong.join('; ')}`);
          if (!(await page.evaluate(() => verdane.ended))) {
            await page.evaluate(() => verdane.endInput());
            await page.waitForFunction(() => verdane.ended);
          }
          const whole = terminalText(fs.readFileSync(path.join(transcriptsDir, `${name}.screens`)), keys);
          const logged = await page.evaluate(() => document.getElementById('console').textContent);
          check(logged === whole, `${where}: the log's text is not what a terminal shows: ${logged.length} characters ` +
                `for ${whole.length}, from ${[...whole].findIndex((ch, i) => logged[i] !== ch)} on`);
          noErrors(errors, where);
          await page.evaluate(() => localStorage.clear());
          await page.close();
        });
      }
    }
  });

  await part('large text leaves the game its room', async () => {
    // 12: at every text step on small phones the line and the keys take at
    // most 40 % of the height, and at least 8 lines of the game show.
    for (const [width, height] of [[320, 568], [375, 667]]) {
      const { page, errors } = await openPage(browser, origin, { width, height, isMobile: true, hasTouch: true });
      await enter(page, 'n');
      await enter(page, 'c');
      await page.click('#smaller');
      for (let step = -1; step <= 5; ++step) {
        if (step > -1) {
          await page.click('#larger');
        }
        await enter(page, 'x');
        await page.evaluate(() => document.activeElement?.blur());
        const seen = await page.evaluate(() => {
          const log = document.getElementById('console');
          const box = log.getBoundingClientRect();
          const entry = document.getElementById('entry').getBoundingClientRect();
          const room = Math.min(window.innerHeight, document.getElementById('controls').getBoundingClientRect().top);
          return {
            text: document.documentElement.dataset.text ?? '0',
            share: entry.height / window.innerHeight,
            lines: (Math.min(room, box.bottom) - Math.max(0, box.top)) / parseFloat(getComputedStyle(log).lineHeight),
          };
        });
        check(seen.text === String(step) && seen.share <= 0.4 && seen.lines >= 8,
              `${width}x${height} at text step ${step}: ${JSON.stringify(seen)}`);
      }
      noErrors(errors, `${width}x${height} in large text`);
      await page.evaluate(() => localStorage.clear());
      await page.close();
    }
  });

  await part('what the page says is in view, and moves nothing', async () => {
    // 13: the status (a notice, the end) stands in view, never under the
    // keys, and its coming moves neither the line nor the keys.
    const saved = path.join(os.tmpdir(), `verdane-notice-${process.pid}.txt`);
    fs.writeFileSync(saved, 'n\nc\n');
    for (const [width, height, touch] of [[1000, 900, false], [1000, 760, false], [320, 568, true], [375, 667, true]]) {
      const where = `${width}x${height}`;
      const { page, errors } = await openPage(browser, origin, { width, height, isMobile: touch, hasTouch: touch });
      await enter(page, 'n');
      await enter(page, 'c');
      await page.evaluate(() => document.activeElement?.blur());
      const boxes = () => page.evaluate(() => {
        const of = (id) => document.getElementById(id).getBoundingClientRect();
        const status = of('status');
        const entry = of('entry');
        return {
          line: of('line').top, keys: of('keys').top, text: document.getElementById('status').textContent,
          inView: status.top >= -1 && status.bottom <= window.innerHeight + 1 &&
            (status.bottom <= entry.top + 1 || status.top >= entry.bottom - 1),
        };
      });
      const before = await boxes();
      await (await page.$('#game-file')).uploadFile(saved);
      await page.waitForFunction(() => verdane.settled && document.getElementById('status').textContent !== '');
      const after = await boxes();
      check(after.inView && Math.abs(after.line - before.line) <= 0.5 && Math.abs(after.keys - before.keys) <= 0.5,
            `${where}: a notice (${after.text}) is out of view or moved the line and keys: ${JSON.stringify([before, after])}`);
      await enter(page, 'q');
      await enter(page, 'q');
      await page.waitForFunction(() => verdane.ended);
      const ended = await boxes();
      check(ended.inView && ended.text === 'The game has ended.', `${where}: the end is not said in view: ${JSON.stringify(ended)}`);
      noErrors(errors, `notices at ${where}`);
      await page.close();
    }
    fs.rmSync(saved, { force: true });
  });

  await part("the reader's own text size", async () => {
    // 4: the reader's own text size: at 24 px the game's text, the field and
    // the keys are at least 21 px, and the 80 columns wrap rather than scroll.
    const large = await launchBrowser(browserName, { fontSize: 24 });
    for (const [width, height] of [[1000, 760], [375, 667], [320, 568]]) {
      const page = await large.newPage();
      await page.setViewport({ width, height });
      await page.goto(`${origin}/index.html`);
      await page.waitForFunction(() => window.verdane && verdane.settled);
      const sizes = await page.evaluate(() => ['#console', '#line', '#keys button', '#command button'].map(
        (q) => parseFloat(getComputedStyle(document.querySelector(q)).fontSize)));
      check(sizes.every((size) => size >= 21) && !(await reach(page)).sideways,
            `${width}x${height} at a 24 px default: text of ${sizes} px, sideways ${(await reach(page)).sideways}`);
      await page.close();
    }
    await large.close();
  });

  await part('6 to 10 on-screen keys', async () => {
    // The build writes as many keys as the table of keys has: from 6 to 10
    // they fit every width from 320 px, with no sideways scroll, 44 px or
    // more where the keys have a row of their own (24 px or more where they
    // share the row with the field).
    for (const [width, height, touch, least] of [[320, 568, true, 44], [375, 667, true, 44],
                                                 [667, 375, true, 24], [1000, 760, false, 44]]) {
      const { page, errors } = await openPage(browser, origin, { width, height, isMobile: touch, hasTouch: touch });
      for (let count = 6; count <= 10; count += 1) {
        const seen = await page.evaluate((wanted) => {
          const keys = document.getElementById('keys');
          while (keys.children.length > wanted) {
            keys.lastElementChild.remove();
          }
          while (keys.children.length < wanted) {
            const extra = keys.lastElementChild.cloneNode(true);
            extra.textContent = 'XYZUV'[keys.children.length - 7] || 'K';
            keys.append(extra);
          }
          const room = document.documentElement.clientWidth;
          const boxes = [...keys.children].map((key) => key.getBoundingClientRect());
          return {
            sideways: document.documentElement.scrollWidth > room + 1,
            outside: boxes.filter((b) => b.left < -1 || b.right > room + 1).length,
            smallest: Math.min(...boxes.map((b) => Math.min(b.width, b.height))),
          };
        }, count);
        check(!seen.sideways && seen.outside === 0 && seen.smallest >= least,
              `${width}x${height}, ${count} keys: ${JSON.stringify(seen)}`);
      }
      noErrors(errors, `${width}x${height} with 6 to 10 keys`);
      await page.close();
    }
  });

  await part('the status, Up and Down, fullwidth, the screen reader, focus', async () => {
    const opened = await openPage(browser, origin);
    const { page } = opened;
    const { errors } = opened;
    // 8: the status region is there from the start; 11: Down gives the line
    // being typed back; 12: fullwidth letters as ASCII.
    check(await page.evaluate(() => {
      const status = document.getElementById('status');
      return status.getAttribute('role') === 'status' && getComputedStyle(status).display !== 'none';
    }), 'the status region is not in the page at load');
    await page.focus('#line');
    await enter(page, 'h');
    await enter(page, 'x');
    await page.keyboard.type('half');
    await page.keyboard.press('ArrowUp');
    const recalled = await page.$eval('#line', (f) => f.value);
    await page.keyboard.press('ArrowDown');
    check(recalled === 'x' && await page.$eval('#line', (f) => f.value) === 'half',
          `Up, Down after "half": ${recalled}, then ${await page.$eval('#line', (f) => f.value)}`);
    await page.$eval('#line', (f) => { f.value = ''; });
    await insertText(page, 'Ｎ');
    await page.keyboard.press('Enter');
    await settled(page);
    check((await lastScreen(page)).includes('Good Luck'), 'a fullwidth N did not start a game');

    // 7: the screen is said once, a line at a time, without its frames, and
    // is then in the page once, in the log.
    await enter(page, 'c');
    await enter(page, 'i');
    const said = (await spokenText(page)).split('\n');
    check(said.length > 3 && !said.some((line) => /\*{5}/.test(line)) && said.includes('SUBSCREEN'),
          `the info screen is said as ${JSON.stringify(said.slice(0, 6))}`);
    // Once said, the live region is emptied, leaving the log the one copy.
    await page.waitForFunction(() => document.getElementById('spoken').childElementCount === 0, { timeout: 10000 })
      .catch(() => {});
    const copies = await page.evaluate(() => document.body.innerText.split('SUBSCREEN').length - 1);
    check(copies === 1, `the info screen is in the page ${copies} times once said`);
    if (chromium) {
      // The tree's text: each node's own text once (its parents' names are
      // made of it).
      const texts = [];
      const walk = (node) => {
        if (node.role === 'StaticText' || node.role === 'text') {
          texts.push(node.name ?? '');
        }
        (node.children ?? []).forEach(walk);
      };
      walk(await page.accessibility.snapshot({ interestingOnly: false }));
      const inTree = texts.join('\n').split('SUBSCREEN').length - 1;
      check(inTree === 1, `the info screen is in the accessibility tree ${inTree} times`);
    }

    // 9: every focusable thing shows its focus: the log too, at 3:1.
    await page.focus('#line');
    await pressWith(page, 'Shift', 'Tab');
    const ring = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      const channel = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
      const luminance = (color) => {
        const [r, g, b] = color.match(/\d+(\.\d+)?/g).map(Number);
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
      };
      const [a, b] = [luminance(style.outlineColor), luminance(getComputedStyle(document.body).backgroundColor)];
      return { id: document.activeElement.id, style: style.outlineStyle, width: parseFloat(style.outlineWidth),
               contrast: (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05) };
    });
    check(ring.id === 'console' && ring.style !== 'none' && ring.width >= 2 && ring.contrast >= 3,
          `the focused log shows no focus: ${JSON.stringify(ring)}`);
    noErrors(errors, 'every player');
    await page.close();
  });

  await part('the review keys, brief speech and the screens as headings', async () => {
    // What a screen is said as: its lines, less blank lines and rows of
    // frame characters, and the space it starts with; the screens of a
    // transcript, by their prompts.
    const said = (screen) => screen.trim().split('\n').filter((line) => !/^[\s*=_~#+|-]*$/.test(line)).join('\n');
    const screensOf = (name) => {
      const text = fs.readFileSync(path.join(transcriptsDir, `${name}.screens`), 'latin1');
      let from = 0;
      return promptEnds(text).map((end) => {
        const screen = text.slice(from, end);
        from = end;
        return screen;
      });
    };
    const [titleScreen, storyScreen, startSquare] = screensOf('end_on_cell');
    const infoScreen = screensOf('end_on_info').at(-1);
    const helpScreen = screensOf('end_on_help').at(-1);
    const { page, errors } = await openPage(browser, origin);
    const heard = async (keys) => {
      await page.evaluate(() => document.getElementById('spoken').replaceChildren());
      await page.keyboard.down('Alt');
      await page.keyboard.down('Shift');
      await page.keyboard.press(keys);
      await page.keyboard.up('Shift');
      await page.keyboard.up('Alt');
      return spokenText(page);
    };
    const unchanged = async (what, run) => {
      const before = [await logText(page), (await outputOf(page)).length, await page.$eval('#line', (f) => f.value)];
      const result = await run();
      const after = [await logText(page), (await outputOf(page)).length, await page.$eval('#line', (f) => f.value)];
      check(JSON.stringify(before) === JSON.stringify(after), `${what} changed the log, the game or the line`);
      return result;
    };
    // The line on how to play names every shortcut.
    const how = await page.$eval('#how', (line) => line.textContent);
    check(SHORTCUTS.every(({ name }) => how.includes(name)), `the line on how to play: ${how}`);
    await page.focus('#line');
    check(await unchanged('Repeat at the title', () => heard('KeyR')) === said(titleScreen),
          'Alt+Shift+R at the title does not say the title screen');
    await enter(page, 'n');
    await enter(page, 'c');
    const walked = await unchanged('the review keys', async () => [
      await heard('KeyR'), await heard('KeyP'), await heard('KeyP'), await heard('KeyP'), await heard('KeyN'),
    ]);
    check(JSON.stringify(walked) === JSON.stringify([said(startSquare), said(storyScreen), said(titleScreen),
                                                      'No earlier screen.', said(storyScreen)]),
          `the review keys on a square say ${JSON.stringify(walked)}`);
    await enter(page, 'i');
    check(await heard('KeyR') === said(infoScreen), 'Alt+Shift+R on Info does not say the info screen');
    await enter(page, 'x');
    await enter(page, 'q');
    await enter(page, 'h');
    check(await heard('KeyR') === said(helpScreen), 'Alt+Shift+R on Help does not say the help page');
    // The buttons, for a screen reader's own keys: in sight once the
    // keyboard is on them.
    await page.focus('#repeat');
    const shown = await page.evaluate(() => document.getElementById('repeat').getBoundingClientRect().width >= 44);
    await page.evaluate(() => document.getElementById('spoken').replaceChildren());
    await page.keyboard.press('Enter');
    check(shown && await spokenText(page) === said(helpScreen), 'the Repeat screen button does not say the screen');
    // Each screen starts with a heading: its first line of text.
    const headings = await page.evaluate(() => [...document.querySelectorAll('#console [role="heading"]')]
      .map((heading) => heading.textContent.trim()));
    check(headings.includes('You are standing on a dirt road.') && headings.at(-1) === 'HELP PAGE' &&
          headings.includes(said(infoScreen).split('\n')[0]),
          `the screens' headings: ${JSON.stringify(headings)}`);
    // Brief speech: on a square, one line names the keys; kept across visits.
    await enter(page, 'x');
    await page.click('#brief');
    await enter(page, 'n');
    await enter(page, 'c');
    const brief = said(startSquare).split('\n').filter((line) => !line.startsWith('Type \''));
    brief.splice(-1, 0, 'Keys: N, W, I, Q');
    check(await heard('KeyR') === brief.join('\n'), `brief speech on a square: ${await heard('KeyR')}`);
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    check(await page.$eval('#brief', (b) => b.getAttribute('aria-pressed')) === 'true', 'brief speech was not kept');
    check((await axeViolations(page)).length === 0, `axe with brief speech: ${await axeViolations(page)}`);
    await page.evaluate(() => localStorage.clear());
    noErrors(errors, 'the review keys');
    await page.close();
  });

  await part("the page's own text size", async () => {
    // The page's own Larger and Smaller text, kept across a reload, and
    // there at the first paint.
    const opened = await openPage(browser, origin);
    const { page } = opened;
    const { errors } = opened;
    const consoleSize = () => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('console')).fontSize));
    const normal = await consoleSize();
    await page.click('#larger');
    await page.click('#larger');
    const larger = await consoleSize();
    // The choice is on the page before its style sheet is even in.
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        window.firstChoice = document.documentElement.dataset.text;
      });
    });
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    const kept = await consoleSize();
    const first = await page.evaluate(() => window.firstChoice);
    await page.click('#smaller');
    await page.click('#smaller');
    check(larger >= normal * 1.2 && kept === larger && first !== undefined && await consoleSize() === normal,
          `Larger text: ${normal} px, then ${larger}, ${kept} after a reload (${first} at first), ${await consoleSize()} back`);

    noErrors(errors, 'the text size');
    await page.close();
  });

  await part("a phone's keyboard, and a touch screen with a keyboard", async () => {
    // 10: a phone's keyboard opening: the prompt and the field stay in view.
    const { page, errors } = await openPage(browser, origin, { width: 375, height: 667, isMobile: true, hasTouch: true });
    await enter(page, 'n');
    await enter(page, 'c');
    await page.setViewport({ width: 375, height: 340, isMobile: true, hasTouch: true });
    // The resize is seen before the next frames are drawn.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await new Promise((resolve) => setTimeout(resolve, 100));
    const open = await inView(page);
    check(!open.outside.some((b) => b.startsWith('prompt') || b.startsWith('field')),
          `with the keyboard open: ${open.outside.join(', ')}`);
    // 11: a smaller view still shows the screen's end, not its blank lines.
    await page.setViewport({ width: 375, height: 300, isMobile: true, hasTouch: true });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await new Promise((resolve) => setTimeout(resolve, 100));
    const end = await screenEnd(page);
    check(end.promptInView && end.textInView, `with the keyboard open, 300 px: ${JSON.stringify(end)}`);
    // 6: a touch screen with a keyboard: nothing focused at load or after a
    // tap on a key, and typing still reaches the game.
    await page.tap('#keys button[data-key="w"]');
    await settled(page);
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.type('e');
    await page.keyboard.press('Enter');
    await settled(page);
    check((await lastScreen(page)).includes('To the East is your town'), 'typing with nothing focused went nowhere');
    noErrors(errors, 'a phone with a keyboard');
    await page.close();
  });

  // Keys meant for the game reach it after a click on a header button or on
  // the log, and Enter does not press the button clicked again; a button
  // the keyboard is on keeps Enter for its own.
  await part('keys after a click elsewhere on the page', async () => {
    const { page, errors } = await openPage(browser, origin);
    await enter(page, 'n');
    await enter(page, 'c');
    const size = () => page.evaluate(() => document.documentElement.dataset.text ?? '0');
    const typeOn = async (text) => {
      await page.keyboard.type(text);
      await page.keyboard.press('Enter');
      await settled(page);
    };
    await page.click('#larger');
    const larger = await size();
    await typeOn('w');
    check(await size() === larger, 'Enter after a click on Larger text pressed it again');
    check((await lastScreen(page)).includes('To the West is a bridge over the river.'),
          'a line typed after a click on Larger text did not reach the game');
    await page.click('#console');
    const before = (await outputOf(page)).length;
    await typeOn('e');
    check((await outputOf(page)).length > before && (await lastScreen(page)).includes('To the East is your town'),
          'a line typed after a click on the log did not reach the game');
    // The keyboard on a button (Shift+Tab from Larger text to Smaller
    // text): Enter is the button's, and nothing reaches the game.
    const written = (await outputOf(page)).length;
    await page.focus('#larger');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const focused = await page.evaluate(() => document.activeElement.id);
    await page.keyboard.press('Enter');
    await new Promise((resolve) => setTimeout(resolve, 200));
    check(focused === 'smaller' && await size() !== larger && (await outputOf(page)).length === written,
          `Enter on a button the keyboard is on (${focused}) did not press it, or reached the game`);
    noErrors(errors, 'keys after a click');
    await page.close();
  });

  // What is seen of the page changes height (a phone's address bar, 56 px):
  // the screen's first line stays in view, and a reader who scrolled keeps
  // their place.
  await part('a window that changes height keeps the reader\'s place', async () => {
    const phone = { width: 375, height: 667, isMobile: true, hasTouch: true };
    const { page, errors } = await openPage(browser, origin, phone);
    for (const key of ['n', 'c']) {
      await page.tap(`#controls button[data-key="${key}"]`);
      await settled(page);
    }
    await page.evaluate(() => document.activeElement?.blur());
    const resized = async (height) => {
      await page.setViewport({ ...phone, height });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await new Promise((resolve) => setTimeout(resolve, 100));
    };
    for (const height of [611, 667, 611]) {
      await resized(height);
      const seen = await inView(page);
      check(!seen.outside.some((b) => b.startsWith('first')), `${height} px high: the screen's first line is out of view: ${seen.outside.join(', ')}`);
    }
    await page.evaluate(() => window.scrollBy(0, -120));
    const place = await page.evaluate(() => [document.scrollingElement.scrollTop,
      document.getElementById('console').scrollTop]);
    await resized(667);
    const after = await page.evaluate(() => [document.scrollingElement.scrollTop,
      document.getElementById('console').scrollTop]);
    check(Math.abs(after[0] - place[0]) <= 1 && Math.abs(after[1] - place[1]) <= 1,
          `a reader who scrolled to ${place} was moved to ${after} by a change of height`);
    noErrors(errors, 'a change of height');
    await page.close();
  });

  // 5: lines entered before the page's script runs are never sent to the
  // server (its policy forbids it) and are played once the game is ready.
  await part('lines entered before the script runs', async () => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const slow = await serveSite(siteDir, {}, { '/verdane.js': held });
    const { page, errors } = await openPage(browser, `http://127.0.0.1:${slow.address().port}`, undefined,
                                            { wait: false, until: 'domcontentloaded' });
    await page.waitForSelector('#line');
    const url = page.url();
    await page.focus('#line');
    for (const line of ['n', 'c']) {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    }
    release();
    await page.waitForFunction(() => window.verdane && verdane.settled && /dirt road/.test(verdane.logText()));
    check(page.url() === url && (await lastScreen(page)).includes('You are standing on a dirt road.'),
          `lines typed before the script ran: ${page.url()}`);
    noErrors(errors, 'lines before the script');
    await page.close();
    slow.close();
  });

  await part('the end of a game', async () => {
    // 13: the end: Play again on one line, the row no wider than the
    // console, the field and keys looking disabled.
    const { page, errors } = await openPage(browser, origin);
    await enter(page, 'q');
    await page.waitForFunction(() => verdane.ended);
    const end = await page.evaluate(() => {
      const again = document.getElementById('again').getBoundingClientRect();
      const field = getComputedStyle(document.getElementById('line'));
      return {
        again: again.height, line: parseFloat(getComputedStyle(document.getElementById('again')).fontSize) * 2.5,
        row: Math.max(...[...document.querySelectorAll('#controls > *:not([hidden])')].map((c) => c.getBoundingClientRect().right)) -
          document.getElementById('controls').getBoundingClientRect().left,
        log: document.getElementById('console').getBoundingClientRect().width,
        faded: Number(field.opacity) < 0.8 && field.borderTopStyle !== 'solid',
      };
    });
    check(end.again <= end.line && end.row <= end.log + 1 && end.faded, `the end: ${JSON.stringify(end)}`);
    check((await axeViolations(page)).length === 0, `axe at the end: ${await axeViolations(page)}`);
    noErrors(errors, 'the end');
    await page.close();
  });
}

// Undo and the game as a link. Undoing k times is loading the first n - k
// lines, for every transcript and every k; Undo goes on across a reload,
// and the kept game follows it; a fall into a pit is taken back to the
// square before. A link opens as Load game opens the same lines, a
// damaged one is refused, and the last game kept stays offered.
async function undoAndLinks(browser, origin) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-undo-'));
  const runs = (page) => page.evaluate(() => verdane.runs);
  const anew = (page, before) => page.waitForFunction((r) => verdane.runs > r && (verdane.settled || verdane.ended),
                                                      { timeout: 20000 }, before);
  // Each in front as it is used: a page behind another draws no frames.
  const loadLines = async (page, bytes) => {
    await page.bringToFront();
    const file = path.join(work, 'game.txt');
    fs.writeFileSync(file, bytes);
    const before = await runs(page);
    await (await page.$('#game-file')).uploadFile(file);
    await anew(page, before);
  };
  const undo = async (page) => {
    await page.bringToFront();
    const before = await runs(page);
    await page.click('#undo');
    await anew(page, before);
  };

  const loader = await openPage(browser, origin);
  const titleLog = await logText(loader.page);
  for (const file of fs.readdirSync(transcriptsDir).filter((f) => f.endsWith('.keys')).sort()) {
    const keys = fs.readFileSync(path.join(transcriptsDir, file));
    const { page, errors } = await openPage(browser, origin, undefined, { downloads: true });
    await typeKeys(page, keys);
    // The game's lines, as Save game keeps them (a game that ends takes no
    // more).
    await page.click('#save-game');
    const saved = Buffer.from((await lastDownload(page, 1)).base64, 'base64');
    const lines = saved.toString('latin1').split(/(?<=\n)/).filter((line) => line.length > 0);
    const wrong = [];
    // Bytes no file holds (typed by the hook) are saved as a stand-in,
    // echoed as it: such a game's lines are no file's.
    const filed = keys.subarray(0, saved.length).equals(saved);
    for (let k = 1; filed && k <= lines.length; ++k) {
      try {
        await undo(page);
      } catch (error) {
        wrong.push(`${k} (${error.message})`);
        break;
      }
      const prefix = Buffer.from(lines.slice(0, lines.length - k).join(''), 'latin1');
      let expected = titleLog;
      if (prefix.length > 0) {
        if (gameOf(new Uint8Array(prefix)).refused) {
          continue; // no file of these lines loads
        }
        await loadLines(loader.page, prefix);
        expected = await logText(loader.page);
      }
      if (await logText(page) !== expected) {
        wrong.push(k);
      }
    }
    check(wrong.length === 0, `${file}: undone ${wrong.join(', ')} times is not the first lines loaded`);
    noErrors(errors, `undo in ${file}`);
    await page.close();
  }
  noErrors(loader.errors, 'the loads undo is held to');
  await loader.page.close();

  // A fall into a pit, taken back: the square before it.
  {
    const { page, errors } = await openPage(browser, origin);
    await enter(page, 'n');
    await enter(page, 'x');
    let fell = false;
    for (const key of 'wwwwwswwwssnnn') {
      await enter(page, key);
      if ((await lastScreen(page)).includes('you fall down into a pit')) {
        fell = true;
        break;
      }
    }
    const square = (await logText(page)).split('Command:').at(-3);
    await undo(page);
    const back = await lastScreen(page);
    check(fell && !back.includes('pit') && back.includes("Type 'Q' to QUIT") && back.includes(square.split('\n')[1]),
          `Undo after a fall: ${JSON.stringify(back.slice(0, 80))}`);
    noErrors(errors, 'undo after a pit');
    await page.close();
  }

  // Across a reload, and the game kept follows: a new tab goes on from the
  // game as undone.
  {
    const { page, errors } = await openPage(browser, origin);
    for (const key of ['n', 'c', 'w', 'e']) {
      await enter(page, key);
    }
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    await undo(page);
    await undo(page);
    const undone = await lastScreen(page);
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    const reloaded = await lastScreen(page);
    const other = await openPage(browser, origin);
    await other.page.waitForFunction(() => !document.getElementById('continue').hidden, { timeout: 5000 }).catch(() => {});
    const before = await runs(other.page);
    await other.page.click('#continue');
    await anew(other.page, before);
    const continued = await lastScreen(other.page);
    check(undone.includes('You are standing on a dirt road.') && reloaded === undone && continued === undone,
          `Undo across a reload, kept: ${JSON.stringify([undone.slice(0, 40), reloaded.slice(0, 40), continued.slice(0, 40)])}`);
    // After Continue, and after Load game, Undo goes on taking lines back.
    await undo(other.page);
    const story = await lastScreen(other.page);
    await loadLines(page, Buffer.from('n\nc\nw\n'));
    await undo(page);
    const loadedBack = await lastScreen(page);
    check(story.includes('Good Luck') && loadedBack.includes('You are standing on a dirt road.'),
          `Undo after Continue, after Load game: ${JSON.stringify([story.slice(0, 40), loadedBack.slice(0, 40)])}`);
    noErrors(errors, 'undo across a reload');
    noErrors(other.errors, 'the game undone, continued');
    await other.page.evaluate(() => localStorage.clear());
    await other.page.close();
    await page.close();
  }

  // The game as a link: Copy game link, opened in a new tab, is Load game
  // of the same lines; the game kept before stays offered; damaged links
  // are refused and the title shown.
  {
    const copying = () => {
      window.copied = [];
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: (text) => { window.copied.push(text); return Promise.resolve(); } },
      });
    };
    const { page, errors } = await openPage(browser, origin, undefined, { beforeScripts: copying });
    await page.waitForFunction(() => window.verdane && verdane.settled);
    for (const key of ['n', 'c', 'w', 'w']) {
      await enter(page, key);
    }
    await page.click('#copy-link');
    await page.waitForFunction(() => window.copied.length > 0);
    const link = await page.evaluate(() => window.copied[0]);
    const kept = await lastScreen(page);
    await page.close();
    const held = await openPage(browser, origin);
    await loadLines(held.page, Buffer.from('n\nc\nw\nw\n'));
    const expected = await logText(held.page);
    await held.page.close();

    const opened = await openPage(browser, origin, undefined, { path: link.slice(link.indexOf('index.html')) });
    check(await logText(opened.page) === expected && opened.page.url() === `${origin}/index.html` &&
          !(await opened.page.evaluate(() => document.getElementById('continue').hidden)),
          `the link ${link} did not open as Load game, kept its fragment, or hid the last game`);
    await enter(opened.page, 'e');
    const playedOn = await lastScreen(opened.page);
    check(!(await opened.page.evaluate(() => document.getElementById('continue').hidden)),
          'playing on from a link hid the last game kept');
    await opened.page.reload();
    await opened.page.waitForFunction(() => window.verdane && verdane.settled);
    check(playedOn !== kept && await lastScreen(opened.page) === playedOn,
          'a reload after a link went back to the link, not the game played on');
    noErrors(opened.errors, 'a game link');
    await opened.page.close();

    const fragment = link.slice(link.indexOf('#'));
    for (const [what, damaged] of [['cut short', fragment.slice(0, -5)], ['garbage', '#game=<img src=x>'],
                                   ['changed', fragment.slice(0, -2) + (fragment.at(-2) === 'A' ? 'B' : 'A') + fragment.at(-1)]]) {
      const bad = await openPage(browser, origin, undefined, { path: `index.html${damaged}` });
      await bad.page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 5000 })
        .catch(() => {});
      const seen = await bad.page.evaluate(() => ({
        status: document.getElementById('status').textContent, images: document.images.length,
      }));
      check(seen.status.startsWith('That link is damaged') && seen.images === 0 &&
            (await logText(bad.page)) === titleLog, `a link ${what}: ${JSON.stringify(seen)}`);
      noErrors(bad.errors, `a link ${what}`);
      await bad.page.close();
    }
    noErrors(errors, 'Copy game link');
    const cleanup = await openPage(browser, origin);
    await cleanup.page.evaluate(() => localStorage.clear());
    await cleanup.page.close();
  }
  fs.rmSync(work, { recursive: true, force: true });
}

async function anyHost(browser, origin) {
  // A browser without WebAssembly gets a sentence that says so.
  let { page, errors } = await openPage(browser, origin, undefined, {
    beforeScripts: () => { delete window.WebAssembly; },
  });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('WebAssembly'));
  check(await page.evaluate(() => document.getElementById('line').disabled),
        'without WebAssembly the field still takes lines');
  noErrors(errors, 'without WebAssembly');
  await page.close();

  // A plain static server that does not know WebAssembly's type.
  const plain = await serveSite(siteDir, {
    '/verdane.wasm': ['application/octet-stream', fs.readFileSync(path.join(siteDir, 'verdane.wasm'))],
  });
  ({ page, errors } = await openPage(browser, `http://127.0.0.1:${plain.address().port}`));
  check((await logText(page)).startsWith('Verdane Demo v1.0.0'), 'the game does not start when served as octet-stream');
  noErrors(errors, 'the plain server');
  await page.close();
  plain.close();
}

// The page as an app: installable, playing with no network, back where the
// player was after a reload, replaced whole by a new build. Served from a
// copy of the site, on a server of its own that can be stopped.
async function app(browser) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-app-'));
  const copy = path.join(work, 'site');
  fs.cpSync(siteDir, copy, { recursive: true });
  let server = await host(copy);
  const { port, origin } = server;
  const cacheNames = (page) => page.evaluate(() => caches.keys());
  const workerScript = () => fs.readFileSync(path.join(copy, 'service-worker.js'), 'utf8');
  const cacheOf = (script) => script.match(/const CACHE = '([^']+)'/)[1];

  // The manifest, its icons, and the service worker ready.
  let { page, errors } = await openPage(browser, origin);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const data = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of data.icons) {
      const response = await fetch(new URL(icon.src, link.href));
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ ...icon, ok: response.ok, type: response.headers.get('content-type'),
                   width: image.naturalWidth, height: image.naturalHeight });
    }
    return { data, icons, theme: document.querySelector('meta[name="theme-color"]').content,
             background: getComputedStyle(document.body).backgroundColor };
  });
  const { data } = manifest;
  check(data.name === 'Verdane' && data.short_name && data.description && data.start_url === './' &&
        data.scope === './' && data.display === 'standalone' && data.theme_color === manifest.theme,
        `the manifest: ${JSON.stringify(data)}`);
  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
  check(rgb(data.background_color) === manifest.background || !chromium,
        `the manifest's background ${data.background_color} is not the page's ${manifest.background}`);
  for (const icon of manifest.icons) {
    const [w, h] = icon.sizes === 'any' ? [icon.width, icon.height] : icon.sizes.split('x').map(Number);
    check(icon.ok && icon.type === { png: 'image/png', svg: 'image/svg+xml' }[icon.src.split('.').pop()] &&
          icon.width === w && icon.height === h,
          `the icon ${icon.src} (${icon.sizes}, ${icon.purpose}): ${JSON.stringify(icon)}`);
  }
  for (const size of [192, 512]) {
    check(manifest.icons.some((i) => i.sizes === `${size}x${size}` && i.purpose.includes('any')), `no ${size} px icon`);
  }
  check(manifest.icons.some((i) => i.purpose.includes('maskable')), 'no maskable icon');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length > 0);
  const first = cacheOf(workerScript());
  check(JSON.stringify(await cacheNames(page)) === JSON.stringify([first]), `the caches: ${await cacheNames(page)}`);
  const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys())
    .map((r) => new URL(r.url).pathname), first);
  for (const file of ['/', '/index.html', '/verdane.js', '/verdane.wasm', '/style.css', '/manifest.webmanifest']) {
    check(cached.includes(file), `the cache lacks ${file}: ${cached}`);
  }
  if (chromium) {
    const session = await page.createCDPSession();
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `installability errors: ${JSON.stringify(installabilityErrors)}`);
    await session.detach();
  }
  noErrors(errors, 'the manifest');

  // Back where the player was: n, c, w, then a reload shows the same screen
  // and play goes on from there.
  await enter(page, 'n');
  await enter(page, 'c');
  await enter(page, 'w');
  const before = lastLines(await logText(page), ROWS);
  // Nothing of the console is seen until the game is back: not the title
  // screen the page is written with, nor the game being played again.
  await page.evaluateOnNewDocument(() => {
    window.seenEarly = null;
    const look = () => requestAnimationFrame(() => {
      const log = document.getElementById('console');
      const back = window.verdane && verdane.replayMs !== null;
      if (log && !back && getComputedStyle(log).visibility !== 'hidden') {
        window.seenEarly ??= log.textContent.slice(0, 40);
      }
      if (!back && !(window.verdane && verdane.settled)) {
        look();
      }
    });
    look();
  });
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  const after = lastLines(await logText(page), ROWS);
  const seenEarly = await page.evaluate(() => window.seenEarly);
  check(seenEarly === null, `the console was seen before the game was back: ${JSON.stringify(seenEarly)}`);
  check(JSON.stringify(after) === JSON.stringify(before),
        `after a reload the screen differs:
  before ${JSON.stringify(before)}
  after  ${JSON.stringify(after)}`);
  check(await page.evaluate(() => document.getElementById('status').textContent) ===
        'The game went on where it was before the page was reloaded.', 'no word that the game went on');
  // The console is shown again, and the screen it came back to is said.
  check(await page.evaluate(() => !document.documentElement.classList.contains('restoring') &&
                                   getComputedStyle(document.getElementById('console')).visibility !== 'hidden' &&
                                   getComputedStyle(document.getElementById('console')).display !== 'none'),
        'after a reload the console stays hidden');
  check((await spokenText(page)).includes(after.find((line) => line.startsWith('You are standing'))),
        'after a reload the screen it came back to is not said');
  await enter(page, 'e');
  check((await lastScreen(page)).includes('To the East is your town'), 'play did not go on after the reload');
  check(await page.evaluate(() => document.getElementById('status').textContent) !==
        'The game went on where it was before the page was reloaded.', 'the word that the game went on is said again');
  // A game whose last few hundred lines are blank, which write nothing:
  // it still comes back with every echo in its place (the game is short:
  // the log holds it whole, from the title).
  await menuPaste(page, `w\n${'\n'.repeat(300)}e\n`);
  await settled(page);
  const blanks = await logText(page);
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  const blanksBack = await logText(page);
  check(JSON.stringify(blanksBack) === JSON.stringify(blanks),
        `after a reload, a game ending in blank lines shows
  before ${JSON.stringify(blanks.slice(0, 1200))}
  after  ${JSON.stringify(blanksBack.slice(0, 1200))}`);
  // A new tab starts at the title.
  const other = await openPage(browser, origin);
  const fresh = await logText(other.page);
  check(fresh.startsWith('Verdane Demo v1.0.0') && fresh.split('Command:').length === 2, 'a new tab did not start at the title');
  await other.page.close();
  // Play again after a reload starts at the title, and so does a reload
  // after it.
  await page.evaluate(() => verdane.endInput());
  await page.waitForFunction(() => verdane.ended);
  await page.click('#again');
  await page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  check((await logText(page)).split('Command:').length === 2, 'a reload after Play again did not start at the title');
  // 10,000 lines played back at once (bench/run measures it against 100 ms;
  // here a bound that only a page drawing each line would reach).
  await page.evaluate(() => sessionStorage.setItem('verdane.lines', 'n\nc\n' + 'w\ne\n'.repeat(4999)));
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  const replayMs = await page.evaluate(() => verdane.replayMs);
  check(replayMs !== null, 'the 10,000 lines were not played back');
  timely(replayMs < 1000, `10,000 lines took ${replayMs} ms to play back`);
  check((await lastScreen(page)).includes('To the East is your town'), 'the 10,000 lines did not end at the start square');
  console.log(`10,000 lines played back in ${Math.round(replayMs)} ms`);
  // Its screen is drawn first and what came before it after: the log reads
  // as one, no line split between two of its blocks, and the reader is on
  // the screen, whole.
  const splitLines = await page.evaluate(() => [...document.getElementById('console').children].slice(0, -1)
    .filter((block) => !block.textContent.endsWith('\n')).length);
  const backSeen = await screenEnd(page);
  check(splitLines === 0 && wholeScreen(backSeen) && (await logText(page)).split('Command:').length > 20,
        `after a reload of 10,000 lines: ${splitLines} lines split between blocks, the screen ${JSON.stringify(backSeen)}`);
  // A record over 1 MB is dropped with a notice, not replayed in part.
  await menuPaste(page, '\n'.repeat(1100 * 1024));
  await settled(page);
  check((await page.evaluate(() => document.getElementById('status').textContent)).includes('too long to keep'),
        'no notice that the game is too long to keep');
  check(await page.evaluate(() => sessionStorage.getItem('verdane.lines')) === null, 'a record over 1 MB was kept');
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  check((await logText(page)).split('Command:').length === 2 && await page.evaluate(() => verdane.replayMs) === null,
        'the page replayed a record that was dropped');
  noErrors(errors, 'reloads');
  await page.close();

  // No network at all: the server stopped, a new tab plays from the cache.
  await server.stop();
  if (chromium) {
    const probe = await browser.newPage();
    const session = await probe.createCDPSession();
    await session.send('Network.clearBrowserCache');
    await session.detach();
    await probe.close();
  }
  ({ page, errors } = await openPage(browser, origin));
  await enter(page, 'n');
  check((await lastScreen(page)).includes('Good Luck'), 'with no network the page did not play');
  noErrors(errors.filter((e) => !/ERR_CONNECTION_REFUSED|NetworkError|Failed to fetch|connect/i.test(e)), 'offline');
  await page.close();
  // The page's address with a query (as a link or a home screen may give
  // it) is the same page, offline too.
  ({ page, errors } = await openPage(browser, origin, undefined, { path: 'index.html?from=home' }));
  await enter(page, 'n');
  check((await lastScreen(page)).includes('Good Luck'), 'with no network the page with a query did not play');
  // Another app on the same origin keeps its cache through our updates.
  await page.evaluate(async () => (await caches.open('another-app')).put('/theirs', new Response('theirs')));
  noErrors(errors.filter((e) => !/ERR_CONNECTION_REFUSED|NetworkError|Failed to fetch|connect/i.test(e)), 'offline, with a query');
  // A game's link opens offline too, from the app's own files.
  {
    const link = await linkOf(new TextEncoder().encode('n\nc\nw\n'), 'index.html');
    const linked = await openPage(browser, origin, undefined, { path: link });
    check((await lastScreen(linked.page)).includes('To the West is a bridge over the river.'),
          'with no network a game\'s link did not play');
    noErrors(linked.errors.filter((e) => !/ERR_CONNECTION_REFUSED|NetworkError|Failed to fetch|connect/i.test(e)),
             'a link offline');
    await linked.page.close();
  }
  // Offline, with the game's file gone from the cache: the page says that
  // it could not be fetched, not that the browser cannot run the game.
  await page.evaluate(async () => {
    for (const name of (await caches.keys()).filter((key) => key.startsWith('verdane-'))) {
      await (await caches.open(name)).delete('verdane.wasm', { ignoreSearch: true });
    }
  });
  await page.close();
  ({ page, errors } = await openPage(browser, origin, undefined, { wait: false }));
  await page.waitForFunction(() => /could not/.test(document.getElementById('status').textContent), { timeout: 10000 })
    .catch(() => {});
  const missing = await page.evaluate(() => document.getElementById('status').textContent);
  check(/could not be fetched/.test(missing), `offline with the game's file not kept, the page says ${JSON.stringify(missing)}`);
  await page.close();

  // A new build replaces the old one's cache, but not under a page that is
  // open: that page keeps its files until it reloads.
  server = await host(copy, port);
  // A page of the first build is open when the second is put on the host.
  ({ page, errors } = await openPage(browser, origin));
  fs.appendFileSync(path.join(copy, 'style.css'), '\n/* the next build */\n');
  execFileSync('cmake', [`-DSITE_DIR=${copy}`, `-DTEMPLATE=${path.join(webDir, 'service-worker.js.in')}`,
    `-DFILES=${workerScript().match(/const FILES = \[([^\]]*)\]/)[1].replace(/'/g, '').split(', ').join(';')}`,
    '-P', path.join(webDir, 'service_worker.cmake')]);
  // and, as the build does, their compressed copies
  for (const file of ['style.css', 'service-worker.js']) {
    const name = path.join(copy, file);
    if (fs.existsSync(`${name}.gz`)) {
      fs.writeFileSync(`${name}.gz`, zlib.gzipSync(fs.readFileSync(name), { level: 9 }));
    }
  }
  const second = cacheOf(workerScript());
  check(second !== first, 'the new build has the old cache name');
  // Asked to look for a new worker (again each second, should an install
  // fail), the browser must keep the new build waiting behind the open page.
  const state = await page.evaluate(async () => {
    for (let tries = 0; tries < 30; ++tries) {
      const registration = await navigator.serviceWorker.getRegistration();
      if (registration.waiting) {
        return 'waiting';
      }
      if (!registration.installing) {
        await registration.update().catch(() => {});
      }
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    const registration = await navigator.serviceWorker.getRegistration();
    return JSON.stringify({ installing: registration.installing?.state, active: registration.active?.state,
                            caches: await caches.keys() });
  });
  check(state === 'waiting', `the new build's worker is not waiting behind the open page: ${state}`);
  check(!(await page.evaluate(async () => (await (await fetch('style.css')).text()).includes('the next build'))),
        'a page open during the update got a file of the new build');
  // The open page says so, and on the player's word takes the new build,
  // its game coming back where it was.
  await page.waitForFunction(() => document.getElementById('update').textContent.includes('Update now'),
                             { timeout: 10000 }).catch(() => {});
  const notice = await page.evaluate(() => ({
    text: document.querySelector('#update span')?.textContent,
    button: document.querySelector('#update button')?.textContent,
  }));
  check(notice.text === 'A new version of Verdane is ready.' && notice.button === 'Update now',
        `the open page does not offer the new build: ${JSON.stringify(notice)}`);
  // 13: on a phone's height too the word stands in view, above the keys.
  await page.setViewport({ width: 375, height: 667 });
  const placed = await page.evaluate(() => {
    const update = document.getElementById('update').getBoundingClientRect();
    const entry = document.getElementById('entry').getBoundingClientRect();
    return { update: [update.top, update.bottom], entry: entry.top, height: window.innerHeight };
  });
  check(placed.update[0] >= -1 && placed.update[1] <= placed.entry + 1 && placed.update[1] > placed.update[0],
        `on a phone the word of a new build is out of view or under the keys: ${JSON.stringify(placed)}`);
  await page.setViewport({ width: 1000, height: 760 });
  await enter(page, 'n');
  await enter(page, 'c');
  const playing = lastLines(await logText(page), ROWS);
  await Promise.all([page.waitForNavigation(), page.click('#update button')]);
  await page.waitForFunction(() => window.verdane && verdane.settled);
  check(await page.evaluate(async () => (await (await fetch('style.css')).text()).includes('the next build')),
        'after Update now the page does not have the new build');
  check(JSON.stringify(lastLines(await logText(page), ROWS)) === JSON.stringify(playing) &&
        await page.evaluate(() => document.getElementById('update').textContent === ''),
        'after Update now the game is not back where it was, or the notice stays');
  await page.close();
  const waited = Date.now();
  for (;;) {
    ({ page, errors } = await openPage(browser, origin));
    const names = (await cacheNames(page)).sort();
    const wanted = ['another-app', second].sort();
    if (JSON.stringify(names) === JSON.stringify(wanted) || Date.now() - waited > 20000) {
      check(JSON.stringify(names) === JSON.stringify(wanted), `after the update the caches are ${names}`);
      break;
    }
    await page.close();
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  await page.reload();
  await page.waitForFunction(() => window.verdane && verdane.settled);
  check(await page.evaluate(async () => (await (await fetch('style.css')).text()).includes('the next build')),
        'after the update the page does not have the new build');
  noErrors(errors, 'the update');
  await page.close();

  // Where service workers are off, the page plays as before.
  ({ page, errors } = await openPage(browser, origin, undefined, {
    beforeScripts: () => { Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined }); delete Navigator.prototype.serviceWorker; },
  }));
  await page.waitForFunction(() => window.verdane && verdane.settled);
  check((await logText(page)).startsWith('Verdane Demo v1.0.0'), 'without service workers the page does not play');
  noErrors(errors, 'without service workers');
  await page.close();
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

// The console program, where it is built beside the page (the README's
// test command builds it first): VERDANE_CONSOLE names another.
function consoleProgram() {
  const top = path.resolve(siteDir, '..', '..', '..');
  return [process.env.VERDANE_CONSOLE, path.join(top, 'build', 'test', 'verdane'),
          path.join(top, 'build', 'release', 'verdane')].find((file) => file && fs.existsSync(file)) ?? null;
}

// The game kept and taken along: saved as a file that the console program
// plays on, loaded back (and what is no saved game refused), continued in a
// new tab and after the browser is started again with the same profile.
async function kept(browser) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-kept-'));
  const copy = path.join(work, 'site');
  fs.cpSync(siteDir, copy, { recursive: true });
  const server = await host(copy);
  const { origin } = server;
  const status = (page) => page.evaluate(() => document.getElementById('status').textContent);
  const offered = (page) => page.evaluate(() => !document.getElementById('continue').hidden);
  const lines = ['n', 'c', 'w', 'i', 'x'];

  let { page, errors } = await openPage(browser, origin, undefined, { downloads: true });
  check(!(await offered(page)), 'a first visit offers a last game to continue');
  for (const line of lines) {
    await enter(page, line);
  }
  const screen = lastLines(await logText(page), ROWS);
  await page.click('#save-game');
  const saved = await lastDownload(page, 1);
  const file = Buffer.from(saved.base64, 'base64');
  check(saved.name === 'verdane-game.txt' && file.toString('latin1') === lines.map((l) => `${l}\n`).join(''),
        `the saved game ${saved.name}: ${JSON.stringify(file.toString('latin1'))}`);
  const program = consoleProgram();
  if (program) {
    // `verdane --load verdane-game.txt`, the player then ending the input:
    // the screen the game reached, and only that.
    const saved = path.join(work, 'verdane-game.txt');
    fs.writeFileSync(saved, file);
    const output = execFileSync(program, ['--load', saved], { input: '' }).toString('latin1');
    const shown = output.replace(/\n$/, '').split('\n');
    check(JSON.stringify(shown) === JSON.stringify(screen),
          `the console program, loading the saved game, shows\n  ${JSON.stringify(shown)}\n  not the page's\n  ${JSON.stringify(screen)}`);
  } else {
    console.log('the console program is not built: the saved game was not played through it');
  }

  // What is no saved game is refused, with its reason, and the game goes on.
  const upload = async (bytes) => {
    const name = path.join(work, 'game.txt');
    fs.writeFileSync(name, bytes);
    await (await page.$('#game-file')).uploadFile(name);
  };
  // Load game asks for the file.
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }).catch(() => null),
                                       page.click('#load-game')]);
  check(chooser !== null && !chooser.isMultiple(), 'Load game does not ask for one file');
  await chooser?.cancel();
  const runs = await page.evaluate(() => verdane.runs);
  const before = await logText(page);
  for (const [what, bytes, why] of [
    ['a picture', fs.readFileSync(path.join(copy, 'icon-192.png')), /NUL/],
    ['a file over 1 MB', Buffer.alloc(1024 * 1024 + 1, 'n'), /over 1 MB/],
    ['a file with a NUL', Buffer.from('n\n\0c\n'), /NUL/],
    ['a file not in UTF-8', Buffer.from([0x6e, 0x0a, 0xe9, 0x0a]), /not UTF-8/],
  ]) {
    await upload(bytes);
    // Each reason differs from the one before it in this list.
    await page.waitForFunction((reason) => new RegExp(reason).test(document.getElementById('status').textContent),
                               { timeout: 5000 }, why.source).catch(() => {});
    const said = await status(page);
    check(why.test(said), `${what}: the page says ${JSON.stringify(said)}`);
    check(await logText(page) === before && await page.evaluate(() => verdane.runs) === runs &&
          await page.evaluate(() => verdane.settled), `${what}: the game did not go on unchanged`);
  }
  await enter(page, 'x');
  check((await lastScreen(page)).includes('You are standing on a dirt road.'), 'after refused files the game does not play on');

  // A saved game with the line ends of another system plays in place of
  // this one, and shows the screen it reaches.
  await upload(Buffer.from(lines.map((l) => `${l}\r\n`).join('')));
  await page.waitForFunction((n) => verdane.runs === n + 1 && verdane.settled, {}, runs);
  const loaded = lastLines(await logText(page), ROWS);
  check(JSON.stringify(loaded) === JSON.stringify(screen),
        `a loaded game shows\n  ${JSON.stringify(loaded)}\n  not\n  ${JSON.stringify(screen)}`);
  if (program) {
    // A game played in a terminal and kept by `verdane --save FILE` loads
    // to the screen it reached there.
    const kept = path.join(work, 'kept.txt');
    execFileSync(program, ['--save', kept], { input: lines.map((l) => `${l}\n`).join('') });
    await upload(fs.readFileSync(kept));
    await page.waitForFunction((n) => verdane.runs === n + 2 && verdane.settled, {}, runs);
    const fromTerminal = lastLines(await logText(page), ROWS);
    check(JSON.stringify(fromTerminal) === JSON.stringify(screen),
          `a game kept by the console program loads to\n  ${JSON.stringify(fromTerminal)}\n  not\n  ${JSON.stringify(screen)}`);
  }
  noErrors(errors, 'saving and loading');

  // A new tab starts at the title, offering the last game, and takes it up
  // on the player's word.
  const other = await openPage(browser, origin);
  const title = await logText(other.page);
  check(title.split('Command:').length === 2 && await offered(other.page),
        'a new tab does not start at the title, offering the last game');
  await other.page.click('#continue');
  await other.page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  check(JSON.stringify(lastLines(await logText(other.page), ROWS)) === JSON.stringify(screen) &&
        !(await offered(other.page)),
        'Continue the last game did not come back to its screen, or is still offered');
  noErrors(other.errors, 'continuing in a new tab');
  await other.page.close();
  await page.close();

  // The browser started again with the same profile: the last game is
  // still there; once it is finished, nothing is offered.
  const profile = path.join(work, 'profile');
  let own = await launchBrowser(browserName, { profile });
  ({ page, errors } = await openPage(own, origin));
  for (const line of ['n', 'c', 'e']) {
    await enter(page, line);
  }
  const left = lastLines(await logText(page), ROWS);
  await own.close();
  own = await launchBrowser(browserName, { profile });
  ({ page, errors } = await openPage(own, origin));
  check(await offered(page), 'after the browser was started again, no last game is offered');
  await page.click('#continue');
  await page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  check(JSON.stringify(lastLines(await logText(page), ROWS)) === JSON.stringify(left),
        `after the browser was started again, the last game shows\n  ${JSON.stringify(lastLines(await logText(page), ROWS))}`);
  await page.evaluate(() => verdane.endInput());
  await page.waitForFunction(() => verdane.ended);
  const next = await openPage(own, origin);
  check(!(await offered(next.page)), 'a finished game is still offered to continue');
  noErrors([...errors, ...next.errors], 'the browser started again');
  await own.close();
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

// A crash loses no line: the browser killed by its process id a second
// after a line was handed over, and started again with the same profile,
// offers the game, which comes back to that line's screen. Then the same
// after a burst of 400 lines typed ahead (a paste).
// The browser started on `profile` again, a few tries apart should the
// driver still be putting the profile's settings back.
async function relaunch(profile) {
  for (let tries = 1; ; ++tries) {
    try {
      return await launchBrowser(browserName, { profile });
    } catch (error) {
      if (tries === 5) {
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  }
}

async function crashSafe() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-crash-'));
  const server = await host(siteDir);
  const profile = path.join(work, 'profile');
  let own = await launchBrowser(browserName, { profile });
  let { page, errors } = await openPage(own, server.origin);
  const rounds = [
    ['eight lines', async () => {
      for (const line of ['n', 'c', 'w', 'w', 's', 'i', 'x', 'e']) {
        await enter(page, line);
      }
    }],
    ['a burst of 400 lines', async () => {
      await menuPaste(page, 'w\ne\n'.repeat(199) + 'w\n');
      await page.waitForFunction(() => verdane.settled && document.getElementById('line').value === '',
                                 { timeout: 60000 });
      await enter(page, 'i');
    }],
  ];
  for (const [what, play] of rounds) {
    await play();
    const left = lastLines(await logText(page), ROWS);
    noErrors(errors, `before the crash after ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.collectCoverage?.(); // what the page ran, for a coverage run, before it goes
    const killed = own.process();
    const gone = new Promise((resolve) => killed.once('exit', resolve));
    killed.kill('SIGKILL');
    await gone;
    // The driver puts the profile's own settings back once its browser has
    // gone; started again before that is done, it finds them half moved.
    await own.close().catch(() => {});
    own = await relaunch(profile);
    ({ page, errors } = await openPage(own, server.origin));
    if (!check(await page.evaluate(() => !document.getElementById('continue').hidden),
               `after a crash a second after ${what}, the last game is not offered`)) {
      break;
    }
    await page.click('#continue');
    await page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
    const back = lastLines(await logText(page), ROWS);
    check(JSON.stringify(back) === JSON.stringify(left),
          `after a crash a second after ${what}, the game came back to\n  ${JSON.stringify(back)}\n  not\n  ${JSON.stringify(left)}`);
    noErrors(errors, `after the crash after ${what}`);
  }
  await own.close();
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

// A new build's cache holds the new build's files behind a host that lets
// the browser keep them: one that sends max-age, and one that sends old
// dates and nothing else (as Python's own server does for files of weeks
// ago), with which a browser keeps a file for days.
async function freshUpdate(browser) {
  const old = new Date(Date.now() - 60 * 24 * 3600 * 1000).toUTCString();
  for (const [what, headers] of [['max-age', { 'Cache-Control': 'max-age=600' }], ['old dates', { 'Last-Modified': old }]]) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-fresh-'));
    const copy = path.join(work, 'site');
    fs.cpSync(siteDir, copy, { recursive: true });
    const plain = await serveSite(copy, {}, {}, 0, headers);
    const origin = `http://127.0.0.1:${plain.address().port}`;
    const workerScript = () => fs.readFileSync(path.join(copy, 'service-worker.js'), 'utf8');
    const { page, errors } = await openPage(browser, origin);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The files again, into the browser's HTTP cache, as a second visit has them.
    await page.reload();
    await page.waitForFunction(() => window.verdane && verdane.settled);
    fs.appendFileSync(path.join(copy, 'style.css'), '\n/* the next build */\n');
    execFileSync('cmake', [`-DSITE_DIR=${copy}`, `-DTEMPLATE=${path.join(webDir, 'service-worker.js.in')}`,
      `-DFILES=${workerScript().match(/const FILES = \[([^\]]*)\]/)[1].replace(/'/g, '').split(', ').join(';')}`,
      '-P', path.join(webDir, 'service_worker.cmake')]);
    const cache = workerScript().match(/const CACHE = '([^']+)'/)[1];
    const held = await page.evaluate(async (name) => {
      for (let tries = 0; tries < 30; ++tries) {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration.waiting) {
          const style = await (await caches.open(name)).match('style.css');
          return style ? style.text() : 'no style.css';
        }
        if (!registration.installing) {
          await registration.update().catch(() => {});
        }
        await new Promise((resolve) => setTimeout(resolve, 500));
      }
      return 'no new build waiting';
    }, cache);
    check(held.includes('the next build'), `behind a host that sends ${what}, the new build's cache holds ` +
          `${held.includes('the next build') ? 'its' : 'the old'} style.css: ${held.slice(-60)}`);
    noErrors(errors, `the update behind ${what}`);
    await page.close();
    await new Promise((resolve) => plain.close(resolve));
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A player's game is never lost to what another part of the page, another
// tab or a file does: the Next key at the title and a new game before its
// first square leave the last game offered and kept; another tab's end
// leaves this tab's game kept; an empty file is refused; a loaded file
// leaves the game it replaced offered; a game saved with a NUL loads.
async function nothingLost(browser) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-lost-'));
  const copy = path.join(work, 'site');
  fs.cpSync(siteDir, copy, { recursive: true });
  const server = await host(copy);
  const { origin } = server;
  const offered = (page) => page.evaluate(() => !document.getElementById('continue').hidden);
  const status = (page) => page.evaluate(() => document.getElementById('status').textContent);
  const screenOf = async (page) => lastLines(await logText(page), ROWS);
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  // A game left at a square: the last game.
  const first = await openPage(browser, origin);
  for (const line of ['n', 'c', 'w', 'w']) {
    await enter(first.page, line);
  }
  const left = await screenOf(first.page);
  await first.page.close();

  // A new tab: a key the title does not take (c, as the Next key types it)
  // and a new game up to its story: the last game stays offered, and is
  // still the one kept.
  const second = await openPage(browser, origin);
  check(await offered(second.page), 'a new tab does not offer the last game');
  check(!(await second.page.$$eval('button', (all) => all.some((b) => b.id !== 'continue' &&
    /continue/i.test(b.textContent + (b.getAttribute('aria-label') ?? ''))))),
        'a control shares its name with Continue the last game');
  await enter(second.page, 'c');
  await enter(second.page, 'n');
  check(await offered(second.page), 'a key at the title and a new game before its first square took the offer away');
  const third = await openPage(browser, origin);
  await third.page.click('#continue');
  await third.page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  check(same(await screenOf(third.page), left), 'a new game before its first square wrote over the last game');
  // The second tab's game reaches a square: the offer goes there.
  await second.page.bringToFront();
  await enter(second.page, 'c');
  check(!(await offered(second.page)), 'a game at its first square still offers another');

  // Another tab's end: the third tab plays on (it took the last game up),
  // the second ends its game and plays again; both close; a new tab offers
  // the third's game.
  await third.page.bringToFront();
  await enter(third.page, 'e');
  const playing = await screenOf(third.page);
  await second.page.bringToFront();
  await enter(second.page, 'q');
  await enter(second.page, 'q');
  await second.page.waitForFunction(() => verdane.ended);
  await second.page.click('#again');
  await second.page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  await second.page.close();
  await third.page.close();
  const fourth = await openPage(browser, origin, undefined, { downloads: true });
  check(await offered(fourth.page), 'another tab\'s end dropped the last unfinished game');
  await fourth.page.click('#continue');
  await fourth.page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  check(same(await screenOf(fourth.page), playing), 'another tab\'s end dropped the game it did not play');
  check(/last game went on/.test(await status(fourth.page)), `after Continue the page says ${JSON.stringify(await status(fourth.page))}`);

  // Files: an empty one, or one of blank lines, is refused and the game
  // goes on; one with a game takes its place, the game it replaced offered.
  const upload = async (bytes) => {
    const name = path.join(work, 'game.txt');
    fs.writeFileSync(name, bytes);
    await (await fourth.page.$('#game-file')).uploadFile(name);
  };
  const before = await logText(fourth.page);
  for (const bytes of [Buffer.alloc(0), Buffer.from('\n\r\n  \n')]) {
    await upload(bytes);
    await fourth.page.waitForFunction(() => /no typed line/.test(document.getElementById('status').textContent),
                                      { timeout: 5000 }).catch(() => {});
    check(/no typed line/.test(await status(fourth.page)) && await logText(fourth.page) === before &&
          await fourth.page.evaluate(() => verdane.runs) === 2,
          `an empty file: the page says ${JSON.stringify(await status(fourth.page))}, the game did not go on`);
  }
  await upload(Buffer.from('h\nx\nn\nc\ns\n'));
  await fourth.page.waitForFunction(() => verdane.runs === 3 && verdane.settled);
  check(await offered(fourth.page), 'a loaded file left the game it replaced without a way back');

  // A NUL handed over (the byte hook types what no keyboard does): the
  // game saved still loads, and reaches the same screen.
  await fourth.page.evaluate(() => verdane.typeBytes([0]));
  await enter(fourth.page, '');
  await enter(fourth.page, 'e');
  const withNul = await screenOf(fourth.page);
  await fourth.page.click('#save-game');
  const saved = await lastDownload(fourth.page, 1);
  await upload(Buffer.from(saved.base64, 'base64'));
  await fourth.page.waitForFunction(() => verdane.runs === 4 && verdane.settled);
  check(same(await screenOf(fourth.page), withNul), `a game saved with a NUL does not load to its screen: ${await status(fourth.page)}`);

  // The game the file replaced comes back.
  const back = await openPage(browser, origin);
  check(await offered(back.page), 'the game a file replaced is not offered in a new tab');
  noErrors([...first.errors, ...second.errors, ...third.errors, ...fourth.errors, ...back.errors], 'nothing lost');
  await back.page.close();
  await fourth.page.close();
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

// The headers a host sends with the configuration the build wrote: the
// page's policy (with frame-ancestors), the types, the cache and the
// compressed copies; that policy refuses an inline script on a page without
// the <meta> one, and another origin may not frame the page.
async function hosted(browser) {
  if (!nginx) {
    console.log('nginx is not installed: the page was not tried behind it');
    return;
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-hosted-'));
  const copy = path.join(work, 'site');
  fs.cpSync(siteDir, copy, { recursive: true });
  const index = fs.readFileSync(path.join(copy, 'index.html'), 'utf8');
  const meta = index.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">\n/);
  // The page without its <meta> policy: only the header can refuse now.
  fs.writeFileSync(path.join(copy, 'bare.html'), index.replace(meta[0], ''));
  const server = await host(copy);
  const { origin } = server;
  const get = (name) => new Promise((resolve, reject) => {
    http.get(`${origin}${name}`, { headers: { 'Accept-Encoding': 'gzip' } }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  const policy = `${meta[1]}; frame-ancestors 'none'`;
  for (const [name, type, file] of [
    ['/', 'text/html; charset=utf-8', 'index.html'],
    ['/service-worker.js', 'text/javascript; charset=utf-8', 'service-worker.js'],
    ['/verdane.js', 'text/javascript; charset=utf-8', 'verdane.js'],
    ['/verdane.wasm', 'application/wasm', 'verdane.wasm'],
    ['/manifest.webmanifest', 'application/manifest+json; charset=utf-8', 'manifest.webmanifest'],
    ['/style.css', 'text/css; charset=utf-8', 'style.css'],
  ]) {
    const { headers, body } = await get(name);
    const sent = headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(body) : body;
    check(headers['content-type'] === type, `${name}: served as ${headers['content-type']}`);
    check(headers['content-encoding'] === 'gzip' && Buffer.compare(sent, fs.readFileSync(path.join(copy, file))) === 0,
          `${name}: not its precompressed copy (${headers['content-encoding']})`);
    check(headers['content-security-policy'] === policy, `${name}: the policy header is ${headers['content-security-policy']}`);
    check(headers['cache-control'] === 'no-cache', `${name}: Cache-Control ${headers['cache-control']}`);
    check(headers['x-content-type-options'] === 'nosniff' && headers['referrer-policy'] === 'no-referrer' &&
          /(^|, )camera=\(\)/.test(headers['permissions-policy'] ?? '') &&
          /(^|, )microphone=\(\)/.test(headers['permissions-policy'] ?? ''),
          `${name}: ${JSON.stringify(headers)}`);
  }

  // The policy as a header alone: the page's own first script runs, by its
  // hash, and the game plays; an inline script put in by the test does not.
  let { page, errors } = await openPage(browser, origin, undefined, { path: 'bare.html' });
  await enter(page, 'n');
  check((await lastScreen(page)).includes('Good Luck'), 'behind nginx, the page without its <meta> policy did not play');
  const ran = await inlineScriptRuns(page);
  check(!ran, 'the policy header did not refuse an inline script');
  noErrors(errors.filter((e) => !isRefusal(e)), 'the policy header');
  await page.close();

  // Framed by a page of another origin (another port), the page is not
  // loaded: none of its files is asked for. Framed by a server that sends
  // no header, it is, which shows what the check sees.
  for (const [framed, refused] of [[origin, true], [null, false]]) {
    const plain = await serveSite(copy);
    const target = framed ?? `http://127.0.0.1:${plain.address().port}`;
    const frame = await serveSite(siteDir, {
      '/frame.html': ['text/html; charset=utf-8', `<!doctype html><title>frame</title><iframe src="${target}/index.html"></iframe>`],
    });
    page = await browser.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(`http://127.0.0.1:${frame.address().port}/frame.html`);
    // A page that loads asks for its script soon; one refused never does.
    const until = Date.now() + (refused ? 1500 : 15000);
    while (!asked.includes('/verdane.js') && Date.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const loaded = asked.includes('/verdane.js');
    check(loaded !== refused, `framed by another origin, ${framed ? 'behind nginx' : 'with no header'}, the page ${loaded ? 'loaded' : 'did not load'}`);
    await page.close();
    frame.close();
    plain.close();
  }
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

const browser = await launchBrowser(browserName);
if (!browser) {
  process.exit(0);
}
const server = await (part === 'transcripts' ? host(siteDir) : serveSite(siteDir).then((plain) => ({
  origin: `http://127.0.0.1:${plain.address().port}`,
  stop: () => plain.close(),
})));
try {
  const origin = server.origin;
  const sections = {
    transcripts: [['transcripts', () => transcripts(browser, origin)]],
    undo: [['undo and links', () => undoAndLinks(browser, origin)]],
    app: [['app', () => app(browser)], ['kept', () => kept(browser)], ['nothing lost', () => nothingLost(browser)],
          ['fresh update', () => freshUpdate(browser)], ['crash safe', () => crashSafe()],
          ['hosted', () => hosted(browser)]],
    page: [['layout', () => layout(browser, origin)], ['every player', () => everyPlayer(browser, origin)],
           ['typing', () => typing(browser, origin)], ['loading', () => loading(browser, siteDir)],
           ['floods', () => floods(browser, origin)], ['long work', () => longWork(browser, origin)],
           ['hostile', () => hostile(browser, origin)], ['any browser, any server', () => anyHost(browser, origin)]],
  };
  for (const [name, run] of sections[part] ?? sections.page) {
    await section(name, run);
  }
} catch (error) {
  failures += 1;
  console.log(`FAIL: ${error.stack}`);
} finally {
  await browser.close();
  await server.stop();
  writeCoverage();
}
if (failures > 0 && nginxLogs()) {
  console.log(`nginx's error log:\n${nginxLogs()}`);
}
console.log(failures === 0 ? `${browserName} ${part}: all passed` : `${browserName} ${part}: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
