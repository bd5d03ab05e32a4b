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

// A played-back game of writes and echoes of many sizes (from a fixed seed,
// so every run is the same), against the whole of it kept as a string.
test('the tail is the end of the game, from a line start, and the screen what follows the last echo', () => {
  let seed = 12345;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const line = (i) => `line ${i} ${'#'.repeat(next(90))}\n`;
  for (let game = 0; game < 40; ++game) {
    const tail = createReplayTail();
    let whole = '';
    let screen = '';
    const target = [10, REPLAY_KEEP - 7, 2 * REPLAY_KEEP, 2 * REPLAY_KEEP + 1, 5 * REPLAY_KEEP][game % 5] + next(50);
    for (let i = 0; whole.length < target; ++i) {
      if (next(4) === 0) {
        // An echo: mostly a letter and a line break, sometimes 64 or 65
        // characters, or beyond ASCII (U+0080 is the first such).
        const echo = ['n\n', `${'w'.repeat(63)}\n`, `${'e'.repeat(64)}\n`, '\u0080\n', 'é\n'][next(5)];
        tail.echo(echo);
        whole += echo;
        screen = '';
      } else {
        let text = '';
        const lines = [1, 1, 3, 40, 300][next(5)];
        for (let l = 0; l < lines; ++l) {
          text += line(i * 1000 + l);
        }
        tail.output(ascii(text));
        whole += text;
        screen += text;
      }
    }
    const kept = tail.take();
    const where = `game ${game} of ${whole.length} characters`;
    assert.ok(whole.endsWith(kept.text), `${where}: the tail is not the game's end`);
    const start = whole.length - kept.text.length;
    assert.ok(start === 0 || whole[start - 1] === '\n', `${where}: the tail starts inside a line`);
    // It keeps at least the last REPLAY_KEEP bytes but for a part line.
    assert.ok(kept.text.length >= Math.min(whole.length, REPLAY_KEEP - 100), `${where}: only ${kept.text.length} kept`);
    if (whole.length <= 2 * REPLAY_KEEP - 1 && ![...whole].some((ch) => ch.charCodeAt(0) > 0x7f)) {
      assert.equal(kept.text, whole, `${where}: a game that fits is not kept whole`);
    }
    if (screen.length < REPLAY_KEEP) {
      assert.equal(kept.screen, screen, `${where}: the screen after the last echo`);
    } else {
      // Longer than is kept: its end, all that is kept.
      assert.ok(screen.endsWith(kept.screen) && kept.screen.length >= REPLAY_KEEP - 4,
                `${where}: the long screen after the last echo`);
    }
    assert.equal(kept.exact, true);
  }
});

test('each take starts afresh: a long game, marked, then a short one', () => {
  const tail = createReplayTail();
  tail.output(ascii('x\n'.repeat(3 * REPLAY_KEEP)));
  tail.mark();
  tail.echo('n\n');
  tail.output(ascii('y\n'.repeat(100)));
  assert.equal(tail.take().exact, false);
  tail.output(ascii('Title\nCommand:'));
  assert.deepEqual(tail.take(), { text: 'Title\nCommand:', screen: 'Title\nCommand:', exact: true });
});

test('a game of exactly what the tail holds is kept whole', () => {
  const tail = createReplayTail();
  let whole = '';
  for (let i = 0; i < (2 * REPLAY_KEEP) / 1024; ++i) {
    const text = `${String(i).padStart(4, '0')}${'.'.repeat(1019)}\n`;
    tail.output(ascii(text));
    whole += text;
  }
  assert.equal(whole.length, 2 * REPLAY_KEEP);
  assert.equal(tail.take().text, whole);
});

test('the screen after the last echo, however long, is the end of what was written since', () => {
  for (const [writes, size] of [[40, 1000], [3, REPLAY_KEEP + 10], [1, 10]]) {
    const tail = createReplayTail();
    tail.output(ascii('before\n'.repeat(2000)));
    tail.echo('n\n');
    let screen = '';
    for (let i = 0; i < writes; ++i) {
      const text = `${String(i).padStart(size - 1, '-')}\n`;
      tail.output(ascii(text));
      screen += text;
    }
    const kept = tail.take();
    assert.ok(screen.endsWith(kept.screen) && kept.screen.length >= Math.min(screen.length, REPLAY_KEEP),
              `${writes} writes of ${size}: a screen of ${kept.screen.length} characters`);
  }
  // With no echo at all, the screen is all there is.
  const tail = createReplayTail();
  tail.output(ascii('Title\nCommand:'));
  assert.equal(tail.take().screen, 'Title\nCommand:');
});
