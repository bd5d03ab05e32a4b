// What the DOM tests that play the real program share: the built page
// (VERDANE_SITE, or build/web/site), its program compiled, and a message
// channel that lets Node end once the tests are done. Without the built
// page (a tree with no web build), `unbuilt` says why they are skipped.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The game lets the page breathe by a message to itself; in Node that
// channel would keep the process alive once the tests are done (Node's
// port is held open by its onmessage: here it is let go). Set before the
// program is compiled below, so that a module imported beside this one
// meanwhile finds it.
globalThis.MessageChannel = class extends MessageChannel {
  constructor() {
    super();
    const port = this.port1;
    let handler = null;
    port.on('message', (data) => handler?.({ data }));
    port.unref();
    Object.defineProperty(port, 'onmessage', { get: () => handler, set: (done) => { handler = done; } });
  }
};

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const site = process.env.VERDANE_SITE ?? path.join(top, 'build/web/site');
const program = path.join(site, 'verdane.wasm');
export const unbuilt = !fs.existsSync(program) && `no ${program}: build the page first`;
export const module = unbuilt ? null : await WebAssembly.compile(fs.readFileSync(program));
