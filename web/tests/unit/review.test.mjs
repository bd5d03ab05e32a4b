// The screens a game has said, to hear again: each game its own, the newest
// kept, and the review keys' ends.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { NO_EARLIER, NO_LATER, createHeard } from '../../src/review.js';

test('the review keys walk the screens said, and say where they end', () => {
  const heard = createHeard();
  assert.ok(heard.empty, 'a new game has said nothing');
  heard.add(['title']);
  heard.add(['story']);
  heard.add(['square']);
  const said = ['repeat', 'previous', 'previous', 'previous', 'next', 'next', 'next', 'repeat']
    .map((key) => heard[key]()[0]);
  assert.deepEqual(said, ['square', 'story', 'title', NO_EARLIER, 'story', 'square', NO_LATER, 'square']);
  // A new screen: the keys start from it again.
  heard.previous();
  heard.add(['info']);
  assert.deepEqual([heard.next()[0], heard.previous()[0]], [NO_LATER, 'square']);
});

test('a long game keeps its newest screens to hear again, and a new game none of them', () => {
  const heard = createHeard();
  for (let screen = 0; screen < 1000; ++screen) {
    heard.add([`screen ${screen}`]);
  }
  let oldest = null;
  for (let said = heard.repeat(); said[0] !== NO_EARLIER; said = heard.previous()) {
    oldest = said[0];
  }
  assert.equal(oldest, 'screen 800', 'the last 200 screens');
  assert.ok(createHeard().empty);
});
