// The row of the player's files in a real DOM: what each button saves,
// what Load game hands on of a file, Copy game link and Continue.
import assert from 'node:assert/strict';
import { Blob } from 'node:buffer';
import { test } from 'node:test';
import { page } from './page.mjs';
import { createFiles } from '../../src/files.js';
import { RECORD_LIMIT } from '../../src/record.js';
import { GAME_FILE, TRANSCRIPT_FILE } from '../../src/saved_game.js';

const FIXTURE = '<div id="files"><button id="save-game">Save game</button><button id="load-game">Load game</button>' +
  '<button id="save-transcript">Save transcript</button><button id="copy-link">Copy game link</button>' +
  '<button id="continue" hidden>Continue the last game</button><input type="file" id="game-file" hidden></div>';

// The page's files, what the page was asked to do, and what it offered for
// download (as { name, blob }).
function filesPage() {
  const p = page(FIXTURE);
  const asked = [];
  const downloads = [];
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = createObjectURL(blob);
    blobs.set(url, blob);
    return url;
  };
  p.window.HTMLAnchorElement.prototype.click = function click() {
    downloads.push({ name: this.download, blob: blobs.get(this.href) });
  };
  const files = createFiles({
    transcript: p.element('save-transcript'), save: p.element('save-game'), load: p.element('load-game'),
    chooser: p.element('game-file'), resume: p.element('continue'), link: p.element('copy-link'),
  }, {
    transcript: async () => 'the whole game\n',
    game: () => new Uint8Array([0x6e, 0x0a]),
    load: (bytes) => asked.push(['load', bytes.length]),
    resume: () => asked.push(['resume']),
    link: () => asked.push(['link']),
  });
  return { ...p, files, asked, downloads };
}
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
// Until `done()` holds: a file's bytes are read in their own time.
async function until(done, what) {
  for (const start = Date.now(); !done(); await settle()) {
    assert.ok(Date.now() - start < 10000, `${what}, after 10 s`);
  }
}

test('Save game and Save transcript offer their files, each by its name, with what the game gives', async () => {
  const p = filesPage();
  p.press(p.element('save-game'), 'click');
  p.press(p.element('save-transcript'), 'click');
  await settle();
  assert.deepEqual(p.downloads.map((d) => d.name), [GAME_FILE, TRANSCRIPT_FILE]);
  const texts = await Promise.all(p.downloads.map((d) => d.blob.text()));
  assert.deepEqual(texts, ['n\n', 'the whole game\n']);
});

test('Load game opens the chooser and hands on a file\'s bytes, no more than a saved game can hold and one', async () => {
  const p = filesPage();
  const chooser = p.element('game-file');
  let opened = 0;
  chooser.click = () => { opened += 1; };
  p.press(p.element('load-game'), 'click');
  assert.equal(opened, 1);
  for (const [at, size] of [[1, 2], [2, RECORD_LIMIT + 10]]) {
    Object.defineProperty(chooser, 'files', { value: [new Blob([new Uint8Array(size)])], configurable: true });
    // What a browser's chooser holds once a file is chosen.
    Object.defineProperty(chooser, 'value', { value: 'C:\\fakepath\\game.txt', writable: true, configurable: true });
    chooser.dispatchEvent(new p.window.Event('change'));
    await until(() => p.asked.length >= at, `a file of ${size} bytes not handed on`);
  }
  // A change with no file chosen (the chooser cancelled): nothing more.
  Object.defineProperty(chooser, 'files', { value: [], configurable: true });
  chooser.dispatchEvent(new p.window.Event('change'));
  for (let tick = 0; tick < 20; ++tick) {
    await settle();
  }
  assert.deepEqual(p.asked, [['load', 2], ['load', RECORD_LIMIT + 1]]);
  assert.equal(chooser.value, '', 'the same file cannot be chosen again');
});

test('Copy game link asks for the link; Continue is offered when asked, and once pressed goes', () => {
  const p = filesPage();
  const resume = p.element('continue');
  p.press(p.element('copy-link'), 'click');
  p.files.offer(true);
  assert.equal(resume.hidden, false);
  p.press(resume, 'click');
  assert.equal(resume.hidden, true);
  p.files.offer(false);
  assert.equal(resume.hidden, true);
  assert.deepEqual(p.asked, [['link'], ['resume']]);
});
