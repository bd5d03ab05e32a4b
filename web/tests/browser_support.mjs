// What the browser tests and the browser benchmark share: a static server on
// 127.0.0.1, the browser found on PATH, a page opened and waited for, the
// program's output (through the page's recorder), and keys typed into the
// page's text field as a player types them.
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { promptEnds } from '../src/screen.js';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files below `dir` as any plain static server would, and
// `extra` (a map of path to [type, text]) beside them, on `port` or a free
// one. `hold` maps a path to a promise the answer waits for (a slow line,
// for one file).
export function serveSite(dir, extra = {}, hold = {}, port = 0, headers = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (hold[name]) {
      await hold[name];
    }
    if (extra[name]) {
      response.writeHead(200, { 'Content-Type': extra[name][0] });
      response.end(extra[name][1]);
      return;
    }
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', ...headers });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// A free port on 127.0.0.1, for a server that cannot be given port 0.
const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.once('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// nginx, where it is installed (VERDANE_NGINX names another), or null.
export const nginxProgram = () => process.env.VERDANE_NGINX ??
  onPath(['nginx']) ?? (fs.existsSync('/usr/sbin/nginx') ? '/usr/sbin/nginx' : null);

// The error logs of every nginx started here, for a test that failed.
const nginxLogFiles = [];
// Every nginx this process started and has not stopped: stopped when the
// process ends, however it ends (a test that fails or throws, an
// interrupt), so that none is left behind.
const running = new Set();
const stopAll = () => {
  for (const server of running) {
    server.kill('SIGTERM'); // its master then stops its workers
  }
  running.clear();
};
process.once('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    stopAll();
    process.exit(128 + os.constants.signals[signal]);
  });
}
export const nginxLogs = () => nginxLogFiles.filter((file) => fs.existsSync(file))
  .map((file) => `${file}:\n${fs.readFileSync(file, 'utf8').slice(-2000)}`).join('\n');

// The site below `dir` served by nginx as an ordinary process, with the
// configuration the build wrote for hosts (`include`), on a free port or on
// `port`. Resolves to { port, origin, stop() } once it answers.
export async function serveWithNginx(program, dir, include, port = null) {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-nginx-'));
  nginxLogFiles.push(path.join(prefix, 'error.log'));
  for (let tries = 0; ; ++tries) {
    const listen = port ?? await freePort();
    const temp = (name) => `${name}_temp_path ${path.join(prefix, name)};`;
    // Started as root, nginx hands the work to another user, who may not read
    // the site (a build below /root, say): here it stays with the tester.
    const user = process.getuid?.() === 0 ? 'user root;\n' : '';
    fs.writeFileSync(path.join(prefix, 'nginx.conf'), `${user}worker_processes 1;
pid ${path.join(prefix, 'nginx.pid')};
error_log ${path.join(prefix, 'error.log')} warn;
events { worker_connections 256; }
http {
  access_log off;
  ${['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(temp).join('\n  ')}
  server {
    listen 127.0.0.1:${listen};
    root ${path.resolve(dir)};
    include ${path.resolve(include)};
  }
}
`);
    const server = spawn(program, ['-p', prefix, '-e', path.join(prefix, 'error.log'), '-c',
      path.join(prefix, 'nginx.conf'), '-g', 'daemon off;'], { stdio: 'ignore' });
    running.add(server);
    const exited = new Promise((resolve) => server.once('exit', resolve)).then(() => running.delete(server));
    const answering = async () => {
      for (let wait = 0; wait < 100; ++wait) {
        const ok = await new Promise((resolve) => {
          const socket = net.connect(listen, '127.0.0.1', () => { socket.end(); resolve(true); });
          socket.once('error', () => resolve(false));
        });
        if (ok) {
          return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return false;
    };
    const up = await Promise.race([answering(), exited.then(() => false)]);
    if (up) {
      return {
        port: listen,
        origin: `http://127.0.0.1:${listen}`,
        stop: () => {
          server.kill('SIGTERM'); // at once, not after the browsers' idle connections
          return exited;
        },
      };
    }
    server.kill();
    await exited;
    // A port taken between the look and nginx's start: another, a few times.
    if (port !== null || tries === 4) {
      throw new Error(`nginx did not start: ${fs.readFileSync(path.join(prefix, 'error.log'), 'utf8').slice(-400)}`);
    }
  }
}

function onPath(names) {
  for (const name of names) {
    for (const dir of (process.env.PATH ?? '').split(':')) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) {
        return file;
      }
    }
  }
  return null;
}

// The title screen as its transcript (`end_at_title.screens`) has it,
// without the line break the end of input adds after the prompt.
export const titleScreen = (file) => fs.readFileSync(file, 'latin1').replace(/\n$/, '');

// Debian's chromium or firefox-esr, headless; null (with a SKIPPED line)
// where it is not installed. VERDANE_CHROMIUM or VERDANE_FIREFOX name
// another. With `options.unthrottled`, the browser draws a frame as soon as
// the page has something to draw instead of at the display's next refresh,
// so that a time to the next frame is the page's own and not the refresh's
// phase. `options.profile` is a folder the browser keeps its profile in, to
// be started again with; `options.fontSize` is the reader's default text
// size.
export async function launchBrowser(name, options = {}) {
  const chromium = name === 'chromium';
  const executablePath = (chromium ? process.env.VERDANE_CHROMIUM : process.env.VERDANE_FIREFOX) ??
      onPath(chromium ? ['chromium', 'chromium-browser'] : ['firefox-esr', 'firefox']);
  if (!executablePath) {
    console.log(`SKIPPED: ${name} is not installed`);
    return null;
  }
  if (chromium) {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    // Chromium will not start as root with its sandbox on.
    if (process.getuid?.() === 0) {
      args.push('--no-sandbox');
    }
    if (options.unthrottled) {
      args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
    }
    let userDataDir = options.profile;
    if (options.fontSize && !userDataDir) {
      // The reader's default text size, as Chromium keeps it in a profile.
      userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdane-profile-'));
      fs.mkdirSync(path.join(userDataDir, 'Default'));
      fs.writeFileSync(path.join(userDataDir, 'Default', 'Preferences'),
                       JSON.stringify({ webkit: { webprefs: { default_font_size: options.fontSize } } }));
    }
    // Driven through a pipe: a Chromium whose test process is killed sees
    // the pipe close and quits (the driver starts it in a process group of
    // its own, which a kill of the test's group does not reach).
    return covered(await puppeteer.launch({
      browser: 'chrome', executablePath, headless: true, args, userDataDir, pipe: true,
    }));
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath,
    headless: true,
    userDataDir: options.profile,
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      // Frames as soon as there is something to draw (0: as soon as possible).
      ...(options.unthrottled ? { 'layout.frame_rate': 0 } : {}),
      // The reader's own default text size.
      ...(options.fontSize ? { 'font.size.variable.x-western': options.fontSize } : {}),
    },
  });
}

// Which checks reach which code of the page's script, for a mutation run
// (tools/mutants.py) to run only those that reach the line it changes. With
// VERDANE_COVERAGE naming a file, Chromium records which ranges of each
// script ran in every page the tests open, and `writeCoverage` writes them
// there by the section of the tests that opened the page (`coverSection`),
// each script known by its text's SHA-256. A section one of whose pages
// went with its browser (a crash test) is written as not complete: what it
// reaches is not known.
const coverageFile = process.env.VERDANE_COVERAGE;
const coverage = { section: '', sections: new Map(), pending: new Set() };

export function coverSection(name) {
  coverage.section = name;
}

function coveredSection(name) {
  if (!coverage.sections.has(name)) {
    coverage.sections.set(name, { scripts: new Map(), complete: true });
  }
  return coverage.sections.get(name);
}

async function coveredPage(page) {
  const section = coveredSection(coverage.section);
  await page.coverage.startJSCoverage({ resetOnNavigation: false });
  const collect = async () => {
    if (!coverage.pending.delete(collect)) {
      return;
    }
    try {
      for (const { text, ranges } of await page.coverage.stopJSCoverage()) {
        const sha = crypto.createHash('sha256').update(text).digest('hex');
        if (!section.scripts.has(sha)) {
          section.scripts.set(sha, []);
        }
        section.scripts.get(sha).push(...ranges.map(({ start, end }) => [start, end]));
      }
    } catch {
      section.complete = false; // the page went before its ranges were read
    }
  };
  collect.section = section;
  coverage.pending.add(collect);
  const close = page.close.bind(page);
  page.close = async (...args) => {
    await collect();
    return close(...args);
  };
  page.collectCoverage = collect;
  return page;
}

function covered(browser) {
  if (!coverageFile) {
    return browser;
  }
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...args) => coveredPage(await newPage(...args));
  const close = browser.close.bind(browser);
  browser.close = async () => {
    if (browser.connected) {
      for (const page of await browser.pages()) {
        await page.collectCoverage?.();
      }
    }
    return close();
  };
  return browser;
}

export function writeCoverage() {
  if (!coverageFile) {
    return;
  }
  for (const collect of coverage.pending) {
    collect.section.complete = false;
  }
  const sections = {};
  for (const [name, { scripts, complete }] of coverage.sections) {
    const merged = {};
    for (const [sha, ranges] of scripts) {
      ranges.sort((a, b) => a[0] - b[0]);
      merged[sha] = ranges.reduce((all, range) => {
        if (all.length > 0 && range[0] <= all.at(-1)[1]) {
          all.at(-1)[1] = Math.max(all.at(-1)[1], range[1]);
        } else {
          all.push([...range]);
        }
        return all;
      }, []);
    }
    sections[name] = { complete, scripts: merged };
  }
  fs.writeFileSync(coverageFile, JSON.stringify({ sections }));
}

// Files the page offers for download are kept in window.downloads
// ({ name, blob }) instead of being saved.
function keepDownloads() {
  window.downloads = [];
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create.call(URL, blob);
    window.downloads.push({ url, blob, name: null });
    return url;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    const kept = window.downloads.find((download) => download.url === this.href);
    if (kept) {
      kept.name = this.download;
      return undefined;
    }
    return click.call(this);
  };
}

// What the page offered for download last, once it has: { name, base64 }.
export async function lastDownload(page, count) {
  await page.waitForFunction((n) => window.downloads.length >= n && window.downloads.at(-1).name !== null, {}, count);
  return page.evaluate(async () => {
    const { name, blob } = window.downloads.at(-1);
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return { name, base64: btoa(text) };
  });
}

// The page, loaded and waiting at the title screen. Page errors, console
// errors and requests to another origin are collected in `errors`. The
// page's recorder is switched on before its scripts run, unless
// `options.record` is false. `options.beforeScripts` runs before the page's
// own scripts; `options.wait` false does not wait for the title screen;
// `options.downloads` keeps what the page offers for download;
// `options.until` is what the navigation waits for ('load' unless given).
export async function openPage(browser, origin, viewport = { width: 1000, height: 760 },
                               options = {}) {
  const page = await browser.newPage();
  const errors = [];
  // Everything the page asks for: none of it from another origin.
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(`${origin}/`) && !url.startsWith('data:')) {
      errors.push(`a request to another origin: ${url}`);
    }
  });
  if (options.record !== false) {
    await page.evaluateOnNewDocument(() => {
      window.verdaneRecorder = { output: [], drawnAt: [], enterAt: [] };
    });
  }
  if (options.beforeScripts) {
    await page.evaluateOnNewDocument(options.beforeScripts);
  }
  if (options.downloads) {
    await page.evaluateOnNewDocument(keepDownloads);
  }
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  await page.setViewport(viewport);
  await page.goto(`${origin}/${options.path ?? 'index.html'}`, { waitUntil: options.until ?? 'load' });
  if (options.wait !== false && !options.beforeScripts) {
    await page.waitForFunction(() => window.verdane && window.verdane.settled && window.verdane.offerKnown);
  }
  return { page, errors };
}

// Everything the program has written to its standard output.
export async function outputOf(page) {
  const base64 = await page.evaluate(() => {
    let text = '';
    for (const chunk of verdaneRecorder.output) {
      for (let i = 0; i < chunk.length; i += 8192) {
        text += String.fromCharCode(...chunk.subarray(i, i + 8192));
      }
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

export async function pressWith(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// Types `keys` (bytes) into the page's text field as a player would:
// printable characters on the keyboard, Enter for each line break. A
// keyboard cannot type the other bytes (NUL, bytes above 127, control
// characters), so they are handed to the page's line below the keyboard, in
// their place among the typed keys. A last line without a line break is
// handed over as a terminal's Ctrl-D hands it (the page's hook). Returns once the game waits
// again or has ended.
export async function typeKeys(page, keys) {
  await page.focus('#line');
  let run = '';
  const typeRun = async () => {
    if (run) {
      await page.keyboard.type(run);
      run = '';
    }
  };
  for (const byte of keys) {
    if (byte >= 0x20 && byte < 0x7f) {
      run += String.fromCharCode(byte);
      continue;
    }
    await typeRun();
    if (byte === 0x0a) {
      await page.keyboard.press('Enter');
    } else {
      await page.evaluate((b) => verdane.typeBytes([b]), byte);
    }
  }
  await typeRun();
  if (keys.length > 0 && keys[keys.length - 1] !== 0x0a) {
    await page.evaluate(() => verdane.endInput());
  }
  await page.waitForFunction(() => verdane.settled || verdane.ended);
}

// What a terminal shows after `keys` were typed ahead into the program that
// prints `screens`: the output, with each line the program reads echoed when
// it reads it (at the prompt that waits for it), control bytes but the tab
// echoed as ^X and bytes beyond ASCII, which no key types alone, as a replacement mark.
// The program takes one key per prompt, skipping white space; it reads a new
// line when the one before is used up.
export function terminalText(screens, keys) {
  const white = new Set([0x20, 0x09, 0x0a, 0x0b, 0x0c, 0x0d]);
  const echoOf = (byte) => (byte < 0x20 && byte !== 0x09 ? '^' + String.fromCharCode(byte + 0x40)
    : byte === 0x7f ? '^?' : byte >= 0x80 ? '\ufffd' : String.fromCharCode(byte));
  const lines = [];
  let current = [];
  for (const byte of keys) {
    current.push(byte);
    if (byte === 0x0a) {
      lines.push(current);
      current = [];
    }
  }
  if (current.length > 0) {
    lines.push(current);
  }
  const text = screens.toString('latin1');
  let shown = '';
  let at = 0;
  let buffer = [];
  let next = 0;
  for (const end of promptEnds(text)) {
    shown += text.slice(at, end);
    at = end;
    // The prompt's key: from what is left of the line read last, else from
    // the lines read now, each echoed as it is read.
    for (;;) {
      while (buffer.length > 0 && white.has(buffer[0])) {
        buffer.shift();
      }
      if (buffer.length > 0 || next >= lines.length) {
        break;
      }
      buffer = [...lines[next]];
      shown += lines[next].map((byte) => (byte === 0x0a ? '\n' : echoOf(byte))).join('');
      next += 1;
    }
    buffer.shift();
  }
  return shown + text.slice(at);
}
