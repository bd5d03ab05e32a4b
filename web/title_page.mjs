// Writes the page with the title screen already in its console: the screen
// the program shows first, before it reads a key, is the same on every run,
// so the page shows it at once, while the game itself loads; the game then
// writes it again in its place. The page's one inline script (it runs before
// the page is first drawn) is allowed by its hash in the page's content
// security policy, which no other inline script has.
// The style sheet is written beside it with the console's rows, the title
// screen's lines.
//   node web/title_page.mjs PROGRAM.wasm TEMPLATE.html OUT.html STYLE.css OUT.css
// The program runs here with no input: it writes the title screen, finds the
// end of input, closes the prompt's line and ends.
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createLines, END } from './src/lines.js';
import { RECORD } from './src/record.js';
import { createSystem } from './src/system.js';
import { TEXT_SIZE } from './src/text_size.js';

const [programFile, templateFile, outFile, styleFile, styleOut] = process.argv.slice(2);
const MARK = '<!-- the title screen -->';
const HASH_MARK = 'sha256-@RESTORING_HASH@';
const RECORD_MARK = '@RECORD@';

// The page's own answers to the program's calls, with the end of input as
// the only line.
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
const { instance } = await WebAssembly.instantiate(fs.readFileSync(programFile),
                                                     { wasi_snapshot_preview1: program.calls });
program.attach(instance.exports);
if (program.run() !== null) {
  throw new Error(`${programFile} with no input waited for a line`);
}
const code = program.exitCode;
const written = Buffer.concat(output).toString('utf8');
if (code !== 0 || !written.endsWith('\n')) {
  throw new Error(`${programFile} with no input: status ${code}, ${JSON.stringify(written.slice(-40))}`);
}
// Without the line break that closes the prompt's line at the end of input.
const title = written.slice(0, -1);
const template = fs.readFileSync(templateFile, 'utf8');
if (template.split(MARK).length !== 2) {
  throw new Error(`${templateFile} must hold ${MARK} once, where the title screen goes`);
}
const page = template.replace(RECORD_MARK, RECORD).replace('@TEXT_SIZE@', TEXT_SIZE);
const inline = [...page.matchAll(/<script>([^<]*)<\/script>/g)];
if (inline.length !== 1 || !inline[0][1].includes(`'${RECORD}'`) || page.split(HASH_MARK).length !== 2) {
  throw new Error(`${templateFile} must hold one inline script, with '${RECORD_MARK}' in it, ` +
                  `and ${HASH_MARK} once, in its policy`);
}
const hash = crypto.createHash('sha256').update(inline[0][1], 'utf8').digest('base64');
const escaped = title.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
fs.writeFileSync(outFile, page.replace(MARK, escaped).replace(HASH_MARK, `sha256-${hash}`));
const style = fs.readFileSync(styleFile, 'utf8');
if (style.split('@ROWS@').length !== 2) {
  throw new Error(`${styleFile} must hold @ROWS@ once, where the console's rows go`);
}
fs.writeFileSync(styleOut, style.replace('@ROWS@', String(title.split('\n').length)));
