// A game as a link: what a link carries is what Load game takes of the same
// file, and a link cut short, changed or too big is refused.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { DAMAGED, LINK_FIELD, TOO_LONG, linkOf, linkedGame } from '../../src/links.js';
import { RECORD_LIMIT } from '../../src/record.js';
import { gameOf } from '../../src/saved_game.js';

const transcripts = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../../tests/transcripts');
const ADDRESS = 'https://games.example/verdane/index.html';
const fragmentOf = (link) => link.slice(link.indexOf('#'));

test('every transcript as a link opens as Load game takes its file', async () => {
  for (const name of fs.readdirSync(transcripts).filter((file) => file.endsWith('.keys'))) {
    const bytes = new Uint8Array(fs.readFileSync(path.join(transcripts, name)));
    const link = await linkOf(bytes, `${ADDRESS}#elsewhere`);
    assert.ok(link.startsWith(ADDRESS + LINK_FIELD), link);
    const loaded = gameOf(bytes);
    assert.deepEqual(await linkedGame(fragmentOf(link)), loaded.refused ? { refused: DAMAGED } : loaded, name);
  }
});

test('the winning game is a link of under 200 characters', async () => {
  const link = await linkOf(new Uint8Array(fs.readFileSync(path.join(transcripts, 'key_1.keys'))), ADDRESS);
  assert.ok(link.length < 200, `${link.length}: ${link}`);
});

test('a link with no game, a damaged one, a huge one', async () => {
  const good = fragmentOf(await linkOf(new TextEncoder().encode('n\nc\nw\n'), ADDRESS));
  const changed = good.slice(0, -3) + (good.at(-3) === 'A' ? 'B' : 'A') + good.slice(-2);
  const zeros = fragmentOf(await linkOf(new Uint8Array(RECORD_LIMIT + 1), ADDRESS));
  const blank = fragmentOf(await linkOf(new TextEncoder().encode('\n\n  \n'), ADDRESS));
  // The same bytes in plain base64 (+ and / for - and _), as a mailer
  // might rewrite it: not the page's link.
  let plain = null;
  for (let lines = 0; plain === null; ++lines) {
    const text = fragmentOf(await linkOf(new TextEncoder().encode(`n\nc\n${'w\ne\n'.repeat(lines)}`), ADDRESS))
      .slice(LINK_FIELD.length);
    if (/[-_]/.test(text) && text.length % 4 !== 1) {
      plain = LINK_FIELD + text.replaceAll('-', '+').replaceAll('_', '/');
    }
  }
  assert.equal(linkedGame(''), null);
  assert.equal(linkedGame('#top'), null);
  // As long as a link may be: looked at (and found damaged), not refused.
  assert.deepEqual(await linkedGame(LINK_FIELD + 'A'.repeat(2 * RECORD_LIMIT)), { refused: DAMAGED });
  // A game as long as a saved game may be opens whole.
  const longest = 'w\n'.repeat(RECORD_LIMIT / 2);
  const opened = await linkedGame(fragmentOf(await linkOf(new TextEncoder().encode(longest), ADDRESS)));
  assert.equal(opened.refused, undefined);
  assert.equal(opened.record, longest);
  for (const [what, fragment, refused] of [
    ['empty', LINK_FIELD, DAMAGED],
    ['not base64url', `${LINK_FIELD}<b>n</b>`, DAMAGED],
    ['plain text', `${LINK_FIELD}n%0Ac%0A`, DAMAGED],
    ['cut short', good.slice(0, -4), DAMAGED],
    ['one character changed', changed, DAMAGED],
    ['no typed line in it', blank, DAMAGED],
    ['plain base64', plain, DAMAGED],
    ['more than a game holds, unpacked', zeros, TOO_LONG],
    ['too long to unpack at all', LINK_FIELD + 'A'.repeat(2 * RECORD_LIMIT + 4), TOO_LONG],
  ]) {
    assert.deepEqual(await linkedGame(fragment), { refused }, what);
  }
});
