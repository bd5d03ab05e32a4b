// The program run unseen: a transcript made a slice at a time is the text
// the program writes in one go, and the slices let the page breathe.
import assert from 'node:assert/strict';
import { test } from 'node:test';
// First: the page's own modules are to find what it sets for them.
import { module, unbuilt } from './built.mjs';
import { runUnseen, transcriptOf } from '../../src/unseen.js';
import { echoOfBytes } from '../../src/text.js';
import { END } from '../../src/lines.js';

const itemsOf = (lines) => [...lines.map((line) => ({ bytes: `${line}\n`, echo: echoOfBytes(`${line}\n`) })), END];

test('a long game: its transcript, made a slice at a time, is its whole text', { skip: unbuilt }, async () => {
  const items = itemsOf(['n', 'c', ...Array.from({ length: 4000 }, (_, at) => `x${at}`), 'q', 'q']);
  let whole = '';
  const decoder = new TextDecoder();
  await runUnseen(module, items, { output: (bytes) => { whole += decoder.decode(bytes, { stream: true }); }, echo: (echo) => { whole += echo; } });
  const transcript = await (await transcriptOf(module, items)).text();
  assert.ok(whole.length > 1000000 && whole.includes('x3999'));
  assert.equal(transcript.length, whole.length);
  assert.equal(transcript, whole);
});

test('given a slice, the program lets the page breathe between slices; without, never', { skip: unbuilt }, async () => {
  const items = itemsOf(['n', 'c', ...Array.from({ length: 4000 }, (_, at) => `x${at}`)]);
  for (const [sliceMs, breathes] of [[1, true], [Infinity, false]]) {
    let breaths = 0;
    await runUnseen(module, items, { output() {}, echo() {} }, sliceMs, async () => { breaths += 1; });
    assert.equal(breaths > 0, breathes, `${sliceMs} ms: ${breaths} breaths`);
  }
});
