// Writes the page with the title screen already in its console: the screen
// the program shows first, before it reads a key, is the same on every run,
// so the page shows it at once, while the game itself loads; the game then
// writes it again in its place. The page's one inline script (it runs before
// the page is first drawn) is allowed by its hash in the page's content
// security policy, which no other inline script has.
//   node web/title_page.mjs PROGRAM.wasm TEMPLATE.html OUT.html
// The program runs here with no input: it writes the title screen, finds the
// end of input, closes the prompt's line and ends.
import crypto from 'node:crypto';
import fs from 'node:fs';

const [programFile, templateFile, outFile] = process.argv.slice(2);
const MARK = '<!-- the title screen -->';
const HASH_MARK = 'sha256-@RESTORING_HASH@';

const output = [];
let memory = null;
const view = () => new DataView(memory.buffer);
class Exit {
  constructor(code) {
    this.code = code;
  }
}
const system = {
  fd_write(fd, iovs, count, writtenAt) {
    let written = 0;
    for (let i = 0; i < count; ++i) {
      const at = view().getUint32(iovs + 8 * i, true);
      const size = view().getUint32(iovs + 8 * i + 4, true);
      if (fd === 1) {
        output.push(Buffer.from(new Uint8Array(memory.buffer, at, size)));
      } else {
        process.stderr.write(new Uint8Array(memory.buffer, at, size));
      }
      written += size;
    }
    view().setUint32(writtenAt, written, true);
    return 0;
  },
  fd_read(fd, iovs, count, readAt) {
    view().setUint32(readAt, 0, true);
    return 0;
  },
  fd_close: () => 0,
  fd_seek: () => 70,      // not seekable
  poll_oneoff: () => 52,  // never asked for
  args_sizes_get(countAt, sizeAt) {
    view().setUint32(countAt, 1, true);
    view().setUint32(sizeAt, 8, true);
    return 0;
  },
  args_get(argvAt, bufferAt) {
    view().setUint32(argvAt, bufferAt, true);
    new Uint8Array(memory.buffer, bufferAt, 8).set(Buffer.from('verdane\0'));
    return 0;
  },
  proc_exit(code) {
    throw new Exit(code);
  },
};

const { instance } = await WebAssembly.instantiate(fs.readFileSync(programFile),
                                                     { wasi_snapshot_preview1: system });
memory = instance.exports.memory;
let code = 0;
try {
  instance.exports._start();
} catch (error) {
  if (!(error instanceof Exit)) {
    throw error;
  }
  code = error.code;
}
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
const inline = [...template.matchAll(/<script>([^<]*)<\/script>/g)];
if (inline.length !== 1 || template.split(HASH_MARK).length !== 2) {
  throw new Error(`${templateFile} must hold one inline script and ${HASH_MARK} once, in its policy`);
}
const hash = crypto.createHash('sha256').update(inline[0][1], 'utf8').digest('base64');
const escaped = title.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
fs.writeFileSync(outFile, template.replace(MARK, escaped).replace(HASH_MARK, `sha256-${hash}`));
