// Plays the browser page in a real, headless browser (Debian's chromium or
// firefox-esr, driven by puppeteer-core; npm never downloads a browser).
//
//   node browser_test.mjs BROWSER PART SITE_DIR TRANSCRIPTS_DIR SCREENSHOTS_DIR
//   BROWSER: chromium or firefox
//   PART: transcripts (every transcript, typed as a player types it, against
//         its expected screens) or page (screen reader, touch keys, keyboard
//         alone, bad input, the end of a game and a new one)
//
// The page is served from SITE_DIR by a server on 127.0.0.1 that this test
// starts and stops. A page error or a console error fails the test.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, serveSite, openPage, outputOf, typeKeys } from './browser_support.mjs';

const [browserName, part, siteDir, transcriptsDir, screenshotsDir] = process.argv.slice(2);
const prompts = ['Command:', 'Commmand:'];

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.log(`FAIL: ${what}`);
  }
  return condition;
}

const startsWithPrompt = (text) => prompts.some((prompt) => text.startsWith(prompt));

// Every transcript: its keys typed, Enter at the ends of lines, then Ctrl-D
// to end the input as a terminal does; everything the program wrote must be
// the expected screens, byte for byte.
async function transcripts(browser, origin) {
  const names = fs.readdirSync(transcriptsDir).filter((f) => f.endsWith('.keys')).sort();
  check(names.length > 0, 'no transcripts found');
  for (const file of names) {
    const name = file.slice(0, -'.keys'.length);
    const keys = fs.readFileSync(path.join(transcriptsDir, file));
    const expected = fs.readFileSync(path.join(transcriptsDir, `${name}.screens`));
    const { page, errors } = await openPage(browser, origin);
    await typeKeys(page, keys);
    // The last screen before the game waited for a key put its prompt on the
    // bottom row of the 25. (Lines typed after it, blank or not, scroll it up
    // as on any terminal.)
    const at = await page.evaluate(() => verdane.lastPrompt);
    check(at && at.row === 24 && at.atBottom && startsWithPrompt(at.text),
          `${name}: the prompt is not on the bottom row after the last key: ${JSON.stringify(at)}`);
    if (!(await page.evaluate(() => verdane.ended))) {
      await page.keyboard.down('Control');
      await page.keyboard.press('d');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => verdane.ended);
    }
    const output = await outputOf(page);
    const same = check(Buffer.compare(output, expected) === 0,
                       `${name}: the output differs from ${name}.screens`);
    if (!same) {
      const at = [...expected].findIndex((byte, i) => output[i] !== byte);
      console.log(`  first difference at byte ${at}: expected ${JSON.stringify(
          expected.subarray(Math.max(0, at - 40), at + 40).toString('latin1'))}, got ${
          JSON.stringify(output.subarray(Math.max(0, at - 40), at + 40).toString('latin1'))}`);
    }
    check(errors.length === 0, `${name}: page errors: ${errors.join(' | ')}`);
    console.log(`${same ? 'ok' : 'FAILED'} ${name} (${output.length} bytes)`);
    await page.close();
  }
}

const settled = (page) => page.waitForFunction(() => verdane.settled || verdane.ended);
const shows = async (page, text) =>
  (await page.evaluate(() => verdane.screenText().join('\n'))).includes(text);
async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

async function pageBehaviour(browser, origin) {
  // Load: the title, the focus, the screen reader's view of the screen.
  let { page, errors } = await openPage(browser, origin);
  check(await page.title() === 'Verdane', 'the page title is not "Verdane"');
  check(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
        'the terminal does not have the focus at load');
  // The screen reader's rows follow the screen a moment after it is drawn.
  const readerShows = (text) => page.waitForFunction(
      (t) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(t), { timeout: 5000 }, text)
      .then(() => true, () => false);
  check(await readerShows('Verdane Demo v1.0.0') && await readerShows('Type \'Q\' to Quit'),
        'the screen reader\'s tree does not hold the title screen');
  if (browserName === 'chromium') {
    const snapshot = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
    check(snapshot.includes('Verdane Demo v1.0.0') && snapshot.includes('CREDITS'),
          'the accessibility tree does not hold the title screen');
  }

  // Backspace edits the line; the game takes a line only on Enter.
  await page.keyboard.type('x');
  await press(page, 'Backspace');
  await page.keyboard.type('h');
  check(await page.evaluate(() => verdane.output.length) === 1, 'a key reached the game before Enter');
  await press(page, 'Enter');
  await settled(page);
  check(await shows(page, 'HELP PAGE'), 'Backspace did not take back the x: no help page');
  check(await readerShows('HELP PAGE'), 'the screen reader\'s tree does not follow to the help page');

  // Keys that are no letters break nothing: Ctrl-C, arrows, Escape, F1.
  const before = (await outputOf(page)).length;
  await press(page, 'c', 'Control');
  for (const key of ['ArrowUp', 'ArrowLeft', 'Escape', 'F1', 'Home']) {
    await press(page, key);
  }
  await new Promise((resolve) => setTimeout(resolve, 200));
  check((await outputOf(page)).length === before && await page.evaluate(() => verdane.settled),
        'Ctrl-C or a special key changed the game');

  // A paste of 100 KB is typed-ahead input: the page stays responsive, and
  // the game gets the line on Enter. Spaces are white space to the game, so
  // the line is one command: back at the title, H shows the help page again.
  await page.keyboard.type('q');
  await press(page, 'Enter');
  await settled(page);
  const pasted = ' '.repeat(100 * 1024 - 1) + 'h';
  const pasteMs = await page.evaluate(async (text) => {
    const start = performance.now();
    // The paste event a browser fires; a page cannot fill the clipboard
    // itself in every browser, so the event carries the text.
    const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(paste, 'clipboardData', { value: { getData: () => text } });
    document.querySelector('.xterm-helper-textarea').dispatchEvent(paste);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    return performance.now() - start;
  }, pasted);
  check(pasteMs < 1000, `the page was unresponsive for ${Math.round(pasteMs)} ms after a 100 KB paste`);
  const helps = async () => (await outputOf(page)).toString('latin1').split('HELP PAGE').length - 1;
  const helpsBefore = await helps();
  await press(page, 'Enter');
  await settled(page);
  check(await helps() === helpsBefore + 1, 'the pasted line did not reach the game as one command');

  // Resizing the window keeps the screen 80 by 25, scaled to fit.
  for (const [width, height] of [[500, 400], [1400, 900], [320, 480]]) {
    await page.setViewport({ width, height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const fitted = await page.evaluate(() => ({
      size: verdane.size(),
      right: document.getElementById('screen').getBoundingClientRect().right,
      width: document.documentElement.clientWidth,
    }));
    check(fitted.size.columns === 80 && fitted.size.rows === 25,
          `at ${width}x${height} the screen is ${JSON.stringify(fitted.size)}`);
    check(fitted.right <= fitted.width + 1, `at ${width}x${height} the screen does not fit`);
  }
  check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  await page.close();

  // Keyboard alone: Tab leaves the terminal for the keys; Enter on a key
  // types it. Ctrl-D with a partly typed line hands that part over.
  ({ page, errors } = await openPage(browser, origin));
  await press(page, 'Tab');
  check(await page.evaluate(() => document.activeElement.dataset.key) === 'n', 'Tab does not reach the N key');
  await press(page, 'Enter');
  await settled(page);
  check(await shows(page, 'Good Luck'), 'the N key did not start a new game');
  await press(page, 'Tab', 'Shift');
  await page.keyboard.type('i');
  await press(page, 'd', 'Control');
  await settled(page);
  check(await shows(page, 'You are standing on a dirt road.'), 'Ctrl-D did not hand over the typed i');
  // Ctrl-D on an empty line ends the input, and with it the game.
  await press(page, 'd', 'Control');
  await page.waitForFunction(() => verdane.ended);
  check(await page.evaluate(() => !document.getElementById('ended').hidden &&
                                  document.activeElement.id === 'again'),
        'the end of the game is not said, or its button has no focus');
  await press(page, 'Enter');
  await page.waitForFunction(() => verdane.runs === 2 && verdane.settled);
  const fresh = (await outputOf(page)).toString('latin1');
  check(fresh.startsWith('Verdane Demo v1.0.0\n') && fresh.split('Command:').length === 2,
        'Play again did not start the program afresh');
  check(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
        'after Play again the terminal does not have the focus');
  check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  await page.close();

  // A phone: the 80 columns scaled to fit, the keys in reach and large
  // enough to tap; a tap types the letter and Enter.
  ({ page, errors } = await openPage(browser, origin, { width: 375, height: 667, isMobile: true, hasTouch: true }));
  const layout = await page.evaluate(() => ({
    screen: document.getElementById('screen').getBoundingClientRect().toJSON(),
    keys: [...document.querySelectorAll('#keys button')].map((b) => ({
      label: b.textContent, box: b.getBoundingClientRect().toJSON() })),
    width: document.documentElement.clientWidth,
  }));
  check(layout.screen.right <= layout.width + 1 && layout.screen.width > 200,
        `the screen is not scaled to fit 375 pixels: ${JSON.stringify(layout.screen)}`);
  check(layout.keys.map((k) => k.label).join(' ') === 'N E S W I Q H Continue', 'the keys are not all there');
  for (const key of layout.keys) {
    check(key.box.left >= 0 && key.box.right <= layout.width && key.box.height >= 44 && key.box.width >= 44,
          `the ${key.label} key is out of reach or too small: ${JSON.stringify(key.box)}`);
  }
  await page.tap('#keys button[data-key="n"]');
  await settled(page);
  await page.tap('#keys button[data-key="c"]');
  await settled(page);
  check(await shows(page, 'You are standing on a dirt road.'), 'tapping N and Continue did not start a game');
  await page.tap('#keys button[data-key="w"]');
  await settled(page);
  check(await shows(page, 'To the West is a bridge over the river.'), 'tapping W did not walk West');
  check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  await page.close();

  // A browser without WebAssembly gets a sentence that says so, not a blank
  // terminal.
  ({ page, errors } = await openPage(browser, origin, undefined, {
    beforeScripts: () => { delete window.WebAssembly; },
  }));
  await page.waitForFunction(() => !document.getElementById('notice').hidden);
  const notice = await page.evaluate(() => ({
    text: document.getElementById('notice').textContent,
    terminal: document.querySelector('.xterm') !== null,
  }));
  check(notice.text.includes('needs a browser that runs WebAssembly') && !notice.terminal,
        `without WebAssembly the page says: ${JSON.stringify(notice)}`);
  check(errors.length === 0, `page errors without WebAssembly: ${errors.join(' | ')}`);
  await page.close();

  // A plain static server that does not know WebAssembly's type.
  const plain = await serveSite(siteDir, {
    '/verdane.wasm': ['application/octet-stream', fs.readFileSync(path.join(siteDir, 'verdane.wasm'))],
  });
  ({ page, errors } = await openPage(browser, `http://127.0.0.1:${plain.address().port}`));
  check(await shows(page, 'Verdane Demo v1.0.0'), 'the game does not start when served as octet-stream');
  check(errors.length === 0, `page errors with the plain server: ${errors.join(' | ')}`);
  await page.close();
  plain.close();

  // The start square, as the README shows it.
  if (browserName === 'chromium' && screenshotsDir) {
    ({ page, errors } = await openPage(browser, origin, { width: 820, height: 600 }));
    await page.keyboard.type('n');
    await press(page, 'Enter');
    await settled(page);
    await page.keyboard.type('x');
    await press(page, 'Enter');
    await settled(page);
    fs.mkdirSync(screenshotsDir, { recursive: true });
    await page.screenshot({ path: path.join(screenshotsDir, 'start-square.png') });
    await page.close();
  }
}

const browser = await launchBrowser(browserName);
if (!browser) {
  process.exit(0);
}
const server = await serveSite(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
try {
  if (part === 'transcripts') {
    await transcripts(browser, origin);
  } else {
    await pageBehaviour(browser, origin);
  }
} catch (error) {
  failures += 1;
  console.log(`FAIL: ${error.stack}`);
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? `${browserName} ${part}: all passed` : `${browserName} ${part}: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
