// One rule for a game file in both builds: the page's Load game and the
// console program's --load take the same files and refuse the same ones,
// the longest taken being the page's own limit.
//   node game_file_rule.mjs PROGRAM
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { RECORD_LIMIT } from '../web/src/record.js';
import { fileOf, gameOf } from '../web/src/saved_game.js';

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
    ['as long as the page keeps', Buffer.alloc(RECORD_LIMIT, 'w\n'), true],
    ['one byte longer', Buffer.alloc(RECORD_LIMIT + 1, 'w\n'), false],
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

// A file with no typed line: the page refuses it, for taken in place of a
// game in play it would throw that game away; the console, with no game in
// play yet, starts at the title.
test('a file with no typed line is refused by the page alone', () => {
  for (const file of [Buffer.alloc(0), Buffer.from('\n \r\n')]) {
    assert.equal(!gameOf(new Uint8Array(file)).refused, false);
    assert.equal(consoleTakes(file), true);
  }
});

// What each keeps of bytes no game file holds is the same: the page's Save
// game and the console's --save write the same file for the same lines.
test('the page and the console keep the same stand-in for what a file cannot hold', () => {
  const typed = 'n\n\0x\n\xe9\xff\nw\xc3\n\xe2\x82\xacq\nq\n';
  const path = join(work, 'kept');
  rmSync(path, { force: true });
  const run = spawnSync(program, ['--save', path], { input: Buffer.from(typed, 'latin1') });
  assert.equal(run.status, 0);
  assert.equal(readFileSync(path).toString('latin1'), Buffer.from(fileOf(typed)).toString('latin1'));
});
