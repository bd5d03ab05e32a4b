// Writes the page with the title screen already in its console: the screen
// the program shows first, before it reads a key, is the same on every run,
// so the page shows it at once, while the game itself loads; the game then
// writes it again in its place. The page's one inline script (it runs before
// the page is first drawn) is allowed by its hash in the page's content
// security policy, which no other inline script has.
// The style sheet is written beside it with the console's rows, the title
// screen's lines.
// The on-screen keys and the line on what they do are written from what
// page_keys.wasm prints of the table of keys.
//   node web/title_page.mjs PROGRAM.wasm KEYS.wasm TEMPLATE.html OUT.html STYLE.css OUT.css
// The program runs here with no input: it writes the title screen, finds the
// end of input, closes the prompt's line and ends.
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createLines, END } from './src/lines.js';
import { RECORD } from './src/reload.js';
import { createSystem } from './src/system.js';
import { TEXT_SIZE } from './src/text_size.js';

const [programFile, keysFile, templateFile, outFile, styleFile, styleOut] = process.argv.slice(2);
const MARK = '<!-- the title screen -->';
const KEYS_MARK = '      <!-- the game keys -->\n';
const HOW_MARK = '<!-- what the keys do -->';
const HASH_MARK = 'sha256-@RESTORING_HASH@';
const RECORD_MARK = '@RECORD@';

// A program run with the page's own answers to its calls, with the end of
// input as the only line: what it writes.
async function run(file) {
  const lines = createLines();
  lines.hand(END);
  const output = [];
  const program = createSystem({
    lines,
    now: () => 0,
    sliceMs: () => Infinity,
    echo: () => {},
    write(fd, chunk) {
      if (fd === 1) {
        output.push(Buffer.from(chunk));
      } else {
        process.stderr.write(chunk);
      }
    },
  });
  const { instance } = await WebAssembly.instantiate(fs.readFileSync(file),
                                                       { wasi_snapshot_preview1: program.calls });
  program.attach(instance.exports);
  if (program.run() !== null) {
    throw new Error(`${file} with no input waited for a line`);
  }
  const code = program.exitCode;
  const written = Buffer.concat(output).toString('utf8');
  if (code !== 0 || !written.endsWith('\n')) {
    throw new Error(`${file} with no input: status ${code}, ${JSON.stringify(written.slice(-40))}`);
  }
  return written;
}

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');

// The keys as the table of keys gives them: "n<tab>N: North, or a new
// game" per key, the title's and a square's lines, a square's offers
// ("offer<tab>N<tab>Type 'N' to go North"), then "how<tab>N E S W walk, ...".
const allLines = (await run(keysFile)).slice(0, -1).split('\n').map((line) => line.split('\t'));
const offers = allLines.filter(([kind]) => kind === 'offer').map(([, letter, shows]) => [letter, shows]);
const keyLines = allLines.filter(([kind]) => kind !== 'offer');
const how = keyLines.pop();
const square = keyLines.pop();
const titleMenu = keyLines.pop();
if (how[0] !== 'how' || square?.[0] !== 'square' || titleMenu?.[0] !== 'title' || keyLines.length === 0 ||
    offers.length === 0 || !offers.every(([letter, shows]) => /^[A-Z]$/.test(letter) && shows) ||
    !keyLines.every(([typed, name]) => /^[a-z]$/.test(typed) && name.startsWith(`${typed.toUpperCase()}: `))) {
  throw new Error(`${keysFile} did not print the keys`);
}
const buttons = keyLines.map(([typed, name]) =>
  `      <button type="button" data-key="${typed}" aria-label="${escape(name)}" disabled>` +
  `${typed.toUpperCase()}</button>\n`).join('');

const written = await run(programFile);
// Without the line break that closes the prompt's line at the end of input.
const title = written.slice(0, -1);
const template = fs.readFileSync(templateFile, 'utf8');
for (const [mark, what] of [[MARK, 'the title screen'], [KEYS_MARK, 'the keys'], [HOW_MARK, 'what the keys do']]) {
  if (template.split(mark).length !== 2) {
    throw new Error(`${templateFile} must hold ${JSON.stringify(mark)} once, where ${what} goes`);
  }
}
for (const mark of ['@SQUARE@', '@SQUARE_KEYS@', '@SQUARE_OFFERS@', '@TITLE@', '@TITLE_KEYS@']) {
  if (template.split(mark).length !== 2) {
    throw new Error(`${templateFile} must hold ${mark} once, where a screen's line or keys go`);
  }
}
const page = template.replace(RECORD_MARK, RECORD).replace('@TEXT_SIZE@', TEXT_SIZE)
  .replace('@SQUARE@', escape(square[1])).replace('@SQUARE_KEYS@', escape(square[2]))
  .replace('@SQUARE_OFFERS@', escape(JSON.stringify(offers)))
  .replace('@TITLE@', escape(titleMenu[1])).replace('@TITLE_KEYS@', escape(titleMenu[2]))
  .replace(KEYS_MARK, buttons).replace(HOW_MARK, escape(how[1]));
const inline = [...page.matchAll(/<script>([^<]*)<\/script>/g)];
if (inline.length !== 1 || !inline[0][1].includes(`'${RECORD}'`) || page.split(HASH_MARK).length !== 2) {
  throw new Error(`${templateFile} must hold one inline script, with '${RECORD_MARK}' in it, ` +
                  `and ${HASH_MARK} once, in its policy`);
}
const hash = crypto.createHash('sha256').update(inline[0][1], 'utf8').digest('base64');
fs.writeFileSync(outFile, page.replace(MARK, escape(title)).replace(HASH_MARK, `sha256-${hash}`));
const style = fs.readFileSync(styleFile, 'utf8');
if (style.split('@ROWS@').length !== 2) {
  throw new Error(`${styleFile} must hold @ROWS@ once, where the console's rows go`);
}
fs.writeFileSync(styleOut, style.replace('@ROWS@', String(title.split('\n').length)));
