// The review keys in a real DOM: the buttons and their shortcuts say a
// screen of the game in play again, and nothing of a game before it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { NO_EARLIER, NO_LATER, createHeard, createReview } from '../../src/review.js';

const FIXTURE = '<div id="review"><button id="repeat">Repeat</button><button id="previous">Previous</button>' +
  '<button id="next">Next</button></div><input id="line">';

function reviewPage() {
  const p = page(FIXTURE);
  const said = [];
  const current = { game: null };
  createReview({ repeat: p.element('repeat'), previous: p.element('previous'), next: p.element('next') },
               (lines) => said.push(lines?.[0]), () => current.game?.heard);
  const game = (...screens) => {
    const heard = createHeard();
    screens.forEach((screen) => heard.add([screen]));
    current.game = { heard };
  };
  return { ...p, said, game };
}

test('the buttons and the shortcuts say the screens of the game in play', () => {
  const p = reviewPage();
  p.game('title', 'story', 'square');
  p.press(p.element('repeat'), 'click');
  p.press(p.element('previous'), 'click');
  p.key('P', { altKey: true, shiftKey: true, code: 'KeyP' }, p.element('line'));
  p.key('P', { altKey: true, shiftKey: true, code: 'KeyP' });
  p.key('N', { altKey: true, shiftKey: true, code: 'KeyN' });
  p.key('R', { altKey: true, shiftKey: true, code: 'KeyR' });
  p.press(p.element('next'), 'click');
  assert.deepEqual(p.said, ['square', 'story', 'title', NO_EARLIER, 'story', 'square', NO_LATER]);
});

test('a shortcut is taken only as itself, and says nothing of a game before this one', () => {
  const p = reviewPage();
  p.press(p.element('repeat'), 'click');
  assert.deepEqual(p.said, [], 'no game yet');
  p.game('title');
  // The same letters with another modifier, or without one, type into the
  // line or belong to the browser.
  for (const modifiers of [{ altKey: true }, { shiftKey: true }, { altKey: true, shiftKey: true, ctrlKey: true },
    { altKey: true, shiftKey: true, metaKey: true }]) {
    assert.equal(p.key('R', { ...modifiers, code: 'KeyR' }), false, JSON.stringify(modifiers));
  }
  assert.equal(p.key('R', { altKey: true, shiftKey: true, code: 'KeyR' }), true, 'the shortcut types nothing');
  p.game();
  p.key('R', { altKey: true, shiftKey: true, code: 'KeyR' });
  assert.deepEqual(p.said, ['title'], 'a new game said nothing yet, and the last game\'s screens are gone');
});
