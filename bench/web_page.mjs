// Measures the browser page in headless Chromium and Firefox, each figure
// beside its anchor in the same run, and prints one Markdown table row per
// figure: the page's weight, the time to the title screen's prompt against
// a static page of the same layout showing the title screen's text with no
// game, the time to the game's first key against the floor of any page
// that runs WebAssembly (the static page fetching and running a minimal
// module), Enter to the next screen drawn, the page's JavaScript heap
// after 100,000 keys against 100, and Lighthouse's scores on a phone.
//   node bench/web_page.mjs SITE_DIR TITLE_SCREEN_FILE [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, serveSite, openPage, titleScreen } from '../web/tests/browser_support.mjs';

const [siteDir, titleFile, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const verdict = (value, limit) => (value <= limit ? 'pass' : 'MISS');
const atLeast = (value, limit) => (value >= limit ? 'pass' : 'MISS');
const kb = (bytes) => (bytes / 1024).toFixed(1);
const rows = [];

// A WebAssembly module of the fewest bytes that writes `bytes` through one
// import, env.write(at, size), when its export start() is called: its
// memory holds them from 0.
function floorModule(bytes) {
  const uleb = (value) => {
    const out = [];
    do {
      let byte = value & 0x7f;
      value >>>= 7;
      if (value !== 0) {
        byte |= 0x80;
      }
      out.push(byte);
    } while (value !== 0);
    return out;
  };
  const sleb = (value) => {
    const out = [];
    for (;;) {
      const byte = value & 0x7f;
      value >>= 7;
      if ((value === 0 && (byte & 0x40) === 0) || (value === -1 && (byte & 0x40) !== 0)) {
        out.push(byte);
        return out;
      }
      out.push(byte | 0x80);
    }
  };
  const name = (text) => [...uleb(text.length), ...Buffer.from(text, 'latin1')];
  const section = (id, content) => [id, ...uleb(content.length), ...content];
  const body = [0x00, 0x41, 0x00, 0x41, ...sleb(bytes.length), 0x10, 0x00, 0x0b];
  return Buffer.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    ...section(1, [0x02, 0x60, 0x02, 0x7f, 0x7f, 0x00, 0x60, 0x00, 0x00]),
    ...section(2, [0x01, ...name('env'), ...name('write'), 0x00, 0x00]),
    ...section(3, [0x01, 0x01]),
    ...section(5, [0x01, 0x00, ...uleb(Math.ceil((bytes.length + 1) / 65536))]),
    ...section(7, [0x02, ...name('memory'), 0x02, 0x00, ...name('start'), 0x00, 0x01]),
    ...section(10, [0x01, ...uleb(body.length), ...body]),
    ...section(11, [0x01, 0x00, 0x41, 0x00, 0x0b, ...uleb(bytes.length), ...bytes]),
  ]);
}

// The anchor: the page itself, as it is written with the title screen in
// its console, its scripts taken out.
const title = titleScreen(titleFile);
const baseline = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8')
  .replace(/<script[^>]*>[^<]*<\/script>/g, '')
  .replace('<p id="status" role="status">Loading the game…</p>', '<p id="status" role="status"></p>');
if (/<script/.test(baseline)) {
  throw new Error('the static page still has a script');
}

// The floor, F1: the static page, its first script fetching and compiling
// a minimal module by compileStreaming, as this page's first script does,
// then, once the page is parsed (as this page's script waits for it), the
// module run: it writes the title's bytes through its one import and
// returns, and one frame follows. A line entered meanwhile is kept, as this
// page keeps it, and answered once the module is there: the module run
// again, its bytes added to the console.
const floorWasm = floorModule(Buffer.from(title, 'latin1'));
const floorScript = `<script>
window.floorReady = null;
window.floorAnswered = null;
const floorCompiled = WebAssembly.compileStreaming(fetch('floor.wasm'));
let floorRun = null;
let floorLines = 0;
const floorAnswer = () => {
  floorRun(true);
  requestAnimationFrame(() => { window.floorAnswered = performance.now(); });
};
document.addEventListener('submit', (event) => {
  event.preventDefault();
  floorLines += 1;
  if (floorRun) {
    floorAnswer();
  }
}, true);
const floorStart = () => floorCompiled.then((module) => {
  let instance = null;
  let adding = false;
  instance = new WebAssembly.Instance(module, { env: { write(at, size) {
    const text = String.fromCharCode(...new Uint8Array(instance.exports.memory.buffer, at, size));
    const log = document.getElementById('console');
    if (adding) {
      log.append(text);
    } else {
      log.textContent = text;
    }
  } } });
  floorRun = (add) => {
    adding = add;
    instance.exports.start();
  };
  floorRun(false);
  requestAnimationFrame(() => { window.floorReady = performance.now(); });
  if (floorLines > 0) {
    floorAnswer();
  }
});
if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', floorStart, { once: true });
} else {
  floorStart();
}
</script>`;
const floor = baseline.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, (meta) => `${meta}${floorScript}`)
  .replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*"/, (meta) =>
    meta.replace("script-src 'self' 'wasm-unsafe-eval'", "script-src 'self' 'wasm-unsafe-eval' 'unsafe-inline'")
      .replace(/ 'sha256-[^']*'/g, ''));
const server = await serveSite(siteDir, {
  '/baseline.html': ['text/html; charset=utf-8', baseline],
  '/floor.html': ['text/html; charset=utf-8', floor],
  '/floor.wasm': ['application/wasm', floorWasm],
});
// Both pages are timed alike, before their own scripts run: the first frame
// whose console shows the title screen's prompt.
const promptLine = title.slice(title.lastIndexOf('\n') + 1);
const timeThePrompt = (prompt) => {
  const look = () => requestAnimationFrame(() => {
    const log = document.getElementById('console');
    if (log && log.textContent.endsWith(prompt) && getComputedStyle(log).visibility === 'visible') {
      window.promptAt = performance.now();
    } else {
      look();
    }
  });
  look();
};
const origin = `http://127.0.0.1:${server.address().port}`;

// Every page is timed to the frames it is drawn in. At 60 frames a second a
// frame is 16.7 ms, a tenth of a page's load here, and whatever the page
// does the display's next refresh may be up to that far away; so the
// browsers draw a frame as soon as there is something to draw, and the
// figures are the pages' own times, not the refresh's phase.
for (const browserName of ['chromium', 'firefox']) {
  const browser = await launchBrowser(browserName, { unthrottled: true });
  if (!browser) {
    rows.push(`| The browser page in ${browserName} | not installed | | | | |`);
    continue;
  }
  const label = browserName === 'chromium' ? 'Chromium' : 'Firefox';

  // Page weight: every file the page loads, each gzipped.
  if (browserName === 'chromium') {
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
      const file = path.join(siteDir, name === '/' ? 'index.html' : name);
      const gz = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      total += gz;
      if (/\.(js|wasm)$/.test(name)) {
        ours += gz;
      }
      sizes.push(`${name.slice(1)} ${kb(gz)}`);
    }
    rows.push(`| Page weight, everything the page loads, gzipped (${sizes.join(', ')}) | ${kb(total)} KB | | ${kb(total)} KB | 40 KB | ${verdict(total, 40 * 1024)} |`);
    rows.push(`| Of it the game and our scripts | ${kb(ours)} KB | | ${kb(ours)} KB | 34 KB | ${verdict(ours, 34 * 1024)} |`);
  }

  // Navigation to the title screen's prompt, against the static page, and
  // to the game waiting for its first key, against the floor F1, in turn,
  // each in a new context (nothing cached).
  {
    const game = [];
    const fixed = [];
    const ready = [];
    const floorReady = [];
    const visit = async (which) => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(timeThePrompt, promptLine);
      if (which === 'game') {
        await page.evaluateOnNewDocument(() => {
          window.verdaneRecorder = { output: [], drawnAt: [], enterAt: [] };
        });
        await page.goto(`${origin}/index.html`);
        await page.waitForFunction(() => window.promptAt && window.verdaneRecorder.drawnAt.length > 0);
        game.push(await page.evaluate(() => window.promptAt));
        ready.push(await page.evaluate(() => verdaneRecorder.drawnAt[0]));
      } else if (which === 'floor') {
        await page.goto(`${origin}/floor.html`);
        await page.waitForFunction(() => window.floorReady);
        floorReady.push(await page.evaluate(() => window.floorReady));
      } else {
        await page.goto(`${origin}/baseline.html`);
        await page.waitForFunction(() => window.promptAt);
        fixed.push(await page.evaluate(() => window.promptAt));
      }
      await context.close();
    };
    const order = ['game', 'fixed', 'floor'];
    for (let run = 0; run < runs; ++run) {
      for (let at = 0; at < order.length; ++at) {
        await visit(order[(at + run) % order.length]);
      }
    }
    const ratio = median(game) / median(fixed);
    rows.push(`| Navigation to the title's prompt, headless ${label} (median of ${runs}, in turn) | ${median(game).toFixed(0)} ms | the same page with the text and no game: ${median(fixed).toFixed(0)} ms | ${ratio.toFixed(2)} × | 1.15 × | ${verdict(ratio, 1.15)} |`);
    const floorRatio = median(floorReady) / median(fixed);
    rows.push(`| The floor F1 ready, ${label} (the same runs) | ${median(floorReady).toFixed(0)} ms | the same page with the text and no game: ${median(fixed).toFixed(0)} ms | ${floorRatio.toFixed(2)} × | | |`);
    const readyRatio = median(ready) / median(floorReady);
    rows.push(`| Navigation to the game waiting for its first key, drawn, ${label} (the same runs) | ${median(ready).toFixed(0)} ms | F1, the page fetching and running a minimal module: ${median(floorReady).toFixed(0)} ms | ${readyRatio.toFixed(2)} × | 1.10 × | ${verdict(readyRatio, 1.1)} |`);
  }

  // The player's view: a line entered at the first frame that shows the
  // title's prompt and the field, until its answer is drawn (the story, or
  // F1's bytes again), against the same on F1, in turn, each in a new
  // context.
  {
    // (No eval: the game page's policy forbids it.)
    const enterAtThePrompt = (prompt, floor) => {
      const answered = (log) => (floor ? window.floorAnswered != null : log.textContent.includes('Farmin, the town'));
      const look = () => requestAnimationFrame(() => {
        const log = document.getElementById('console');
        const field = document.getElementById('line');
        if (!window.enteredAt && log && field && log.textContent.endsWith(prompt) &&
            getComputedStyle(log).visibility === 'visible') {
          window.enteredAt = performance.now();
          field.value = 'n';
          field.form.requestSubmit();
        }
        if (window.enteredAt && answered(log)) {
          window.answeredAt = window.floorAnswered ?? performance.now();
        } else {
          look();
        }
      });
      look();
    };
    const views = { game: [], floor: [] };
    for (let run = 0; run < runs; ++run) {
      for (const which of run % 2 === 0 ? ['game', 'floor'] : ['floor', 'game']) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.evaluateOnNewDocument(enterAtThePrompt, promptLine, which === 'floor');
        await page.goto(`${origin}/${which === 'game' ? 'index' : 'floor'}.html`);
        await page.waitForFunction(() => window.answeredAt);
        views[which].push(await page.evaluate(() => window.answeredAt - window.enteredAt));
        await context.close();
      }
    }
    const ratio = median(views.game) / median(views.floor);
    rows.push(`| A line entered at the first frame showing the prompt, to its answer drawn, ${label} (median of ${runs}, in turn) | ${median(views.game).toFixed(0)} ms | the same on F1: ${median(views.floor).toFixed(0)} ms | ${ratio.toFixed(2)} × | 1.10 × | ${verdict(ratio, 1.1)} |`);
  }

  // A reload of a game of 10,000 lines, ready for the next key, against a
  // reload of the page with no game kept, in turn in the same tab: each
  // from the reload's start to the first frame drawn once the program waits.
  {
    // A recorder of the times of its frames alone: the page copies none of
    // the game's output, as for a player (a copy of each chunk of the 10,000
    // lines' screens doubled the time they take to play again).
    const { page } = await openPage(browser, origin, undefined, { record: false });
    await page.evaluateOnNewDocument(() => {
      window.verdaneRecorder = { output: null, drawnAt: [], enterAt: [] };
    });
    const kept = [];
    const plain = [];
    const replay = [];
    const reload = async (record) => {
      await page.evaluate((lines) => {
        sessionStorage.clear();
        if (lines) {
          sessionStorage.setItem('verdane.lines', lines);
        }
      }, record);
      await page.reload();
      await page.waitForFunction(() => window.verdane && verdane.settled && verdaneRecorder.drawnAt.length > 0);
      return page.evaluate(() => [verdaneRecorder.drawnAt[0], verdane.replayMs]);
    };
    const game = 'n\nc\n' + 'w\ne\n'.repeat(4999);
    for (let run = 0; run < runs; ++run) {
      for (const which of run % 2 === 0 ? ['kept', 'plain'] : ['plain', 'kept']) {
        const [at, replayMs] = await reload(which === 'kept' ? game : null);
        if (which === 'kept') {
          kept.push(at);
          replay.push(replayMs);
        } else {
          plain.push(at);
        }
      }
    }
    await page.close();
    const ratio = median(kept) / median(plain);
    rows.push(`| Back after a reload with 10,000 lines kept, ready, ${label} (median of ${runs}, paired) | ${median(kept).toFixed(0)} ms | a reload with no game kept: ${median(plain).toFixed(0)} ms (the lines played again: ${median(replay).toFixed(0)} ms) | ${ratio.toFixed(2)} × | 1.10 × | ${verdict(ratio, 1.1)} |`);
  }

  // Enter to the next screen drawn: a walk typed one command at a time.
  {
    const { page } = await openPage(browser, origin);
    const walk = ['n', 'x', ...'wewewewewewewewewewewewewewewewewewewewe'.split(''), 'i', 'x', 'q', 'h', 'x'];
    await page.focus('#line');
    for (const key of walk) {
      await page.keyboard.type(key);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => verdane.settled);
    }
    const latencies = await page.evaluate(() => verdaneRecorder.enterAt.map((enter) => {
      const drawn = verdaneRecorder.drawnAt.find((at) => at >= enter);
      return drawn - enter;
    }));
    const middle = median(latencies);
    const slowest = Math.max(...latencies);
    rows.push(`| Enter to the next screen drawn, ${label} (median of ${latencies.length}) | ${middle.toFixed(1)} ms | | ${middle.toFixed(1)} ms | 8 ms | ${verdict(middle, 8)} |`);
    rows.push(`| Of it the slowest, ${label} | ${slowest.toFixed(1)} ms | one frame: 16 ms | ${slowest.toFixed(1)} ms | 16 ms | ${verdict(slowest, 16)} |`);
    await page.close();
  }

  // The page's JavaScript heap (Chromium reports it): 100 keys against
  // 100,000, the recorder off as for a player.
  if (browserName === 'chromium') {
    const heapAfter = async (keys) => {
      const { page } = await openPage(browser, origin, undefined, { record: false });
      const session = await page.createCDPSession();
      await page.focus('#line');
      for (const line of ['n', 'x']) {
        await page.keyboard.type(line);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => verdane.settled);
      }
      await session.send('Input.insertText', { text: 'we'.repeat(keys / 2) });
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => verdane.settled, { timeout: 600000 });
      await session.send('HeapProfiler.collectGarbage');
      const { usedSize } = await session.send('Runtime.getHeapUsage');
      await page.close();
      return usedSize;
    };
    // A reload of a game of 10,000 lines: the time the fresh run of the
    // program takes to play them back, beside the whole time from the page's
    // start to that screen (its load and compile included).
    {
      const { page } = await openPage(browser, origin, undefined, { record: false });
      const times = [];
      const whole = [];
      for (let run = 0; run < 9; ++run) {
        await page.evaluate(() => sessionStorage.setItem('verdane.lines', 'n\nc\n' + 'w\ne\n'.repeat(4999)));
        await page.reload();
        await page.waitForFunction(() => window.verdane && verdane.settled);
        times.push(await page.evaluate(() => verdane.replayMs));
        whole.push(await page.evaluate(() => verdane.restoreMs));
      }
      await page.close();
      rows.push(`| Back after a reload: 10,000 lines played again, Chromium (median of 9) | ${median(times).toFixed(0)} ms | from the page's start: ${median(whole).toFixed(0)} ms | ${median(times).toFixed(0)} ms | 100 ms | ${verdict(median(times), 100)} |`);

      // Undo in a game of 10,000 lines: from the click to the screen the
      // lines less the last one reach, drawn; held to the reload's limit,
      // beside what a reload took to play them again in the same run. No
      // recorder, as for a player.
      const undoPage = (await openPage(browser, origin, undefined, { record: false })).page;
      await undoPage.evaluate(() => sessionStorage.setItem('verdane.lines', 'n\nc\n' + 'w\ne\n'.repeat(4999)));
      await undoPage.reload();
      await undoPage.waitForFunction(() => window.verdane && verdane.settled);
      const undone = [];
      for (let run = 0; run < 9; ++run) {
        await undoPage.focus('#line');
        await undoPage.keyboard.type('w');
        await undoPage.keyboard.press('Enter');
        await undoPage.waitForFunction(() => verdane.settled);
        const before = await undoPage.evaluate(() => {
          window.undoAt = performance.now();
          document.getElementById('undo').click();
          return verdane.runs;
        });
        await undoPage.waitForFunction((r) => verdane.runs > r && verdane.settled, {}, before);
        undone.push(await undoPage.evaluate(() => performance.now() - window.undoAt));
      }
      await undoPage.close();
      rows.push(`| Undo in a game of 10,000 lines, to its screen drawn, Chromium (median of 9) | ${median(undone).toFixed(0)} ms | a reload's lines played again: ${median(times).toFixed(0)} ms | ${median(undone).toFixed(0)} ms | 100 ms | ${verdict(median(undone), 100)} |`);
    }
    const few = await heapAfter(100);
    const many = await heapAfter(100000);
    rows.push(`| JavaScript heap after 100,000 keys, Chromium | ${kb(many)} KB | 100 keys: ${kb(few)} KB | +${kb(many - few)} KB | +1024 KB | ${verdict(many - few, 1024 * 1024)} |`);
  }
  await browser.close();
}

// Lighthouse on a phone (its default profile, with simulated throttling),
// in Debian's Chromium.
{
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) {
    flags.push('--no-sandbox');
  }
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.VERDANE_CHROMIUM ?? 'chromium', chromeFlags: flags, logLevel: 'silent',
  });
  try {
    const result = await lighthouse(`${origin}/index.html`, {
      port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'],
    });
    const score = (name) => Math.round(result.lhr.categories[name].score * 100);
    for (const [name, limit] of [['accessibility', 100], ['best-practices', 100], ['performance', 98]]) {
      const value = score(name);
      const failed = Object.values(result.lhr.audits)
        .filter((audit) => audit.score !== null && audit.score < 1 &&
                result.lhr.categories[name].auditRefs.some((ref) => ref.id === audit.id && ref.weight > 0))
        .map((audit) => audit.id);
      rows.push(`| Lighthouse ${name}, phone${failed.length ? ` (short of 1: ${failed.join(', ')})` : ''} | ${value} | | ${value} | at least ${limit} | ${atLeast(value, limit)} |`);
    }
  } finally {
    await chrome.kill();
  }
}

server.close();
console.log(rows.join('\n'));
