// One rule for a game file in both builds: the page's Load game and the
// console program's --load take the same files and refuse the same ones,
// the longest taken being the page's own limit.
//   node game_file_rule.mjs PROGRAM
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { RECORD_LIMIT } from '../web/src/record.js';
import { gameOf } from '../web/src/saved_game.js';

const program = process.argv[2];
const work = mkdtempSync(join(tmpdir(), 'verdane-rule-'));
after(() => rmSync(work, { recursive: true, force: true }));

const bytes = (...parts) => Buffer.concat(parts.map((part) => Buffer.from(part, typeof part === 'string' ? 'utf8' : undefined)));

// What the console does with a file: takes it (status 0, the game shown) or
// refuses it (status 1, one line that begins "verdane:").
function consoleTakes(file) {
  const path = join(work, 'game');
  writeFileSync(path, file);
  const run = spawnSync(program, ['--load', path], { input: '', maxBuffer: 1 << 26 });
  if (run.status === 0) {
    assert.match(run.stdout.toString(), /Command:\n$/);
    return true;
  }
  assert.equal(run.status, 1);
  assert.equal(run.stdout.length, 0);
  assert.match(run.stderr.toString(), /^verdane: cannot load '.*': .*\n$/);
  return false;
}

test('the page and the console take and refuse the same game files', () => {
  for (const [what, file, taken] of [
    ['lines', bytes('n\nx\nw\n'), true],
    ['CR LF, no last line break', bytes('n\r\nx\r\nw'), true],
    ['UTF-8 of two, three and four bytes', bytes('é € 😀\n'), true],
    ['as long as the page keeps', Buffer.alloc(RECORD_LIMIT, '\n'), true],
    ['one byte longer', Buffer.alloc(RECORD_LIMIT + 1, '\n'), false],
    ['a NUL', bytes('n\n', [0], 'x\n'), false],
    ['Latin-1', bytes('n\n', [0xe9], 't\n'), false],
    ['an overlong form', bytes([0xc0, 0x80]), false],
    ['a surrogate', bytes([0xed, 0xa0, 0x80]), false],
    ['beyond U+10FFFF', bytes([0xf4, 0x90, 0x80, 0x80]), false],
    ['a character cut off by the end', bytes('n\n', [0xe2, 0x82]), false],
  ]) {
    const page = !gameOf(new Uint8Array(file)).refused;
    assert.equal(page, taken, `the page, ${what}`);
    assert.equal(consoleTakes(file), taken, `the console, ${what}`);
  }
});
