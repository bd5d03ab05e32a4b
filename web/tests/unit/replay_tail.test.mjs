// The tail of a game played back unseen: what it shows once it is back.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { REPLAY_KEEP, createReplayTail } from '../../src/replay_tail.js';

const ascii = (text) => Uint8Array.from(text, (ch) => ch.charCodeAt(0));

test('a short game comes back whole, the screen after its last echo apart', () => {
  const tail = createReplayTail();
  tail.output(ascii('Title\nCommand:'));
  tail.echo('n\n');
  tail.output(ascii('Story\nCommmand:'));
  tail.echo('é\n');
  tail.output(ascii('Square\nCommand:'));
  assert.deepEqual(tail.take(), { text: 'Title\nCommand:n\nStory\nCommmand:é\nSquare\nCommand:', screen: 'Square\nCommand:', exact: true });
  assert.deepEqual(tail.take(), { text: '', screen: '', exact: true });
});

test('a long game keeps its last bytes, from a line start', () => {
  for (const size of [REPLAY_KEEP - 1, REPLAY_KEEP, 3 * REPLAY_KEEP]) {
    const tail = createReplayTail();
    tail.output(ascii('x'.repeat(size)));
    tail.echo('w\n');
    tail.output(ascii('A square\nCommand:'));
    const { text, screen } = tail.take();
    assert.equal(screen, 'A square\nCommand:', `${size} bytes`);
    // Once the tail is cut, its first line may be a part: it starts after it.
    assert.equal(text, size < REPLAY_KEEP ? `${'x'.repeat(size)}w\nA square\nCommand:` : 'A square\nCommand:',
                 `${size} bytes`);
  }
  // Many small writes: the tail is the end of the game, cut at a line.
  const tail = createReplayTail();
  for (let i = 0; i < 5000; ++i) {
    tail.output(ascii(`line ${i}\nCommand:`));
    tail.echo('e\n');
  }
  const { text, screen } = tail.take();
  assert.equal(screen, '');
  assert.ok(text.startsWith('line ') || text.startsWith('Command:'), JSON.stringify(text.slice(0, 20)));
  assert.ok(text.endsWith('line 4999\nCommand:e\n') && text.length <= 2 * REPLAY_KEEP);
});

test('the tail is exact only once what came before the mark has gone from it', () => {
  for (const [before, after, exact] of [
    [100, 100, false],
    [100, REPLAY_KEEP, false],
    [100, 2 * REPLAY_KEEP, true],
    [3 * REPLAY_KEEP, 20, false],
    [3 * REPLAY_KEEP, 2 * REPLAY_KEEP, true],
    [0, 10, true],
  ]) {
    const tail = createReplayTail();
    tail.output(ascii('b'.repeat(before)));
    tail.mark();
    tail.echo('w\n');
    tail.output(ascii('a'.repeat(Math.max(0, after - 2))));
    assert.equal(tail.take().exact, exact, `${before} bytes, the mark, ${after} bytes`);
  }
});
