// Measures the browser page in headless Chromium, each figure beside its
// anchor in the same run, and prints one Markdown table row per figure:
// the page's weight, the time to the title screen's prompt against the same
// widget showing a fixed text with no game, Enter to the next screen drawn,
// and the game's memory after 100,000 keys against one key.
//   node bench/web_page.mjs SITE_DIR TITLE_SCREEN_FILE [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, serveSite, openPage } from '../web/tests/browser_support.mjs';

const [siteDir, titleFile, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const verdict = (value, limit) => (value <= limit ? 'pass' : 'MISS');
const kb = (bytes) => (bytes / 1024).toFixed(1);

// The anchor: the same widget with the page's own options, styles and
// scripts but the game's, showing the title screen as a fixed text.
const title = fs.readFileSync(titleFile, 'latin1').replace(/\n$/, '');
const pageScript = fs.readFileSync(path.join(siteDir, 'verdane.js'), 'utf8');
const terminalOptions = pageScript.match(/new window\.Terminal\((\{[\s\S]*?\})\);/)?.[1];
const screenSize = pageScript.match(/const COLUMNS = \d+;\s*const ROWS = \d+;/)?.[0];
if (!terminalOptions || !screenSize) {
  throw new Error('verdane.js no longer sets COLUMNS, ROWS and new window.Terminal({...}) as read here');
}
const baseline = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Verdane</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="xterm/xterm.css"><link rel="stylesheet" href="style.css"></head>
<body><main><div id="screen-frame"><div id="screen"></div></div></main>
<script src="xterm/xterm.js"></script>
<script>
${screenSize}
const term = new Terminal(${terminalOptions});
term.open(document.getElementById('screen'));
term.write(${JSON.stringify(title)}, () => requestAnimationFrame(() => { window.drawnAt = performance.now(); }));
</script></body></html>`;

const browser = await launchBrowser('chromium');
if (!browser) {
  process.exit(1);
}
const server = await serveSite(siteDir, { '/baseline.html': ['text/html; charset=utf-8', baseline] });
const origin = `http://127.0.0.1:${server.address().port}`;
const rows = [];

// Page weight: every file the page loads, each gzipped.
{
  const page = await browser.newPage();
  const loaded = new Set();
  page.on('response', (response) => loaded.add(new URL(response.url()).pathname));
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.verdane && verdane.settled);
  await page.close();
  let total = 0;
  let ours = 0;
  const sizes = [];
  for (const name of loaded) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length;
    total += gz;
    if (!name.startsWith('/xterm/')) {
      ours += gz;
      sizes.push(`${name.slice(1)} ${kb(gz)}`);
    }
  }
  rows.push(`| Page weight, everything the page loads, gzipped | ${kb(total)} KB | | ${kb(total)} KB | 160 KB | ${verdict(total, 160 * 1024)} |`);
  rows.push(`| Of it the game and our page (${sizes.join(', ')}) | ${kb(ours)} KB | the widget: ${kb(total - ours)} KB | ${kb(ours)} KB | 30 KB | ${verdict(ours, 30 * 1024)} |`);
}

// Navigation to the title screen's prompt, against the fixed text, in turn.
{
  const game = [];
  const fixed = [];
  for (let run = 0; run < runs; ++run) {
    for (const which of run % 2 === 0 ? ['game', 'fixed'] : ['fixed', 'game']) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      if (which === 'game') {
        await page.goto(`${origin}/index.html`);
        await page.waitForFunction(() => window.verdane && verdane.drawnAt.length > 0);
        game.push(await page.evaluate(() => verdane.drawnAt[0]));
      } else {
        await page.goto(`${origin}/baseline.html`);
        await page.waitForFunction(() => window.drawnAt);
        fixed.push(await page.evaluate(() => window.drawnAt));
      }
      await context.close();
    }
  }
  const ratio = median(game) / median(fixed);
  rows.push(`| Navigation to the title's prompt, headless Chromium (median of ${runs}, paired) | ${median(game).toFixed(0)} ms | the widget with a fixed text: ${median(fixed).toFixed(0)} ms | ${ratio.toFixed(2)} × | 1.15 × | ${verdict(ratio, 1.15)} |`);
}

// Enter to the next screen drawn: a walk typed one command at a time.
{
  const { page } = await openPage(browser, origin);
  const walk = ['n', 'x', ...'wewewewewewewewewewewewewewewewewewewewe'.split(''), 'i', 'x', 'q', 'h', 'x'];
  for (const key of walk) {
    await page.keyboard.type(key);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => verdane.settled);
  }
  const latencies = await page.evaluate(() => verdane.enterAt.map((enter) => {
    const drawn = verdane.drawnAt.find((at) => at >= enter);
    return drawn - enter;
  }));
  const middle = median(latencies);
  rows.push(`| Enter to the next screen drawn (median of ${latencies.length}; slowest ${Math.max(...latencies).toFixed(1)} ms) | ${middle.toFixed(1)} ms | one frame: 16 ms | ${middle.toFixed(1)} ms | 16 ms | ${verdict(middle, 16)} |`);
  await page.close();
}

// Memory: a game of one key against one of 100,000 keys.
{
  const memoryAfter = async (keys) => {
    const { page } = await openPage(browser, origin);
    await page.evaluate((count) => {
      const line = [];
      for (let i = 0; i < count; ++i) {
        line.push(i % 2 === 0 ? 0x77 : 0x65); // w, e
      }
      verdane.typeBytes([0x6e, 0x0a, 0x78, 0x0a]); // n, x: the start square
      verdane.typeBytes(line);
    }, keys);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => verdane.settled, { timeout: 600000 });
    const bytes = await page.evaluate(() => verdane.memoryBytes);
    await page.close();
    return bytes;
  };
  const one = await memoryAfter(1);
  const many = await memoryAfter(100000);
  rows.push(`| WebAssembly memory after 100,000 keys | ${kb(many)} KB | one key: ${kb(one)} KB | ${(many / one).toFixed(2)} × | 1.00 × | ${verdict(many, one)} |`);
}

await browser.close();
server.close();
console.log(rows.join('\n'));
