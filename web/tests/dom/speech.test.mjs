// The Brief speech switch in a real DOM: off at first, kept across visits,
// and what it changes of a square's screen, and of no other.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { storage } from '../unit/fixtures.mjs';
import { BRIEF, createSpeech } from '../../src/speech.js';

const SQUARE = "Type 'Q' to QUIT";
const OFFERS = [['N', "Type 'N' to go North"], ['Q', SQUARE]];
const square = "You are here.\nType 'N' to go North\nType 'Q' to QUIT\nCommand:";
const other = "HELP PAGE\nType 'N' to go North\nCommand:";

function speechPage(store) {
  const p = page('<button id="brief" aria-pressed="false">Brief speech</button>');
  const speech = createSpeech({ brief: p.element('brief') }, () => store, SQUARE, OFFERS);
  return { ...p, speech, brief: p.element('brief') };
}

test('off at first; a press says a square\'s keys as one line and keeps the choice, a second press undoes both', () => {
  const store = storage();
  const p = speechPage(store);
  assert.equal(p.brief.getAttribute('aria-pressed'), 'false');
  assert.deepEqual(p.speech.linesOf(square), square.split('\n'));
  p.press(p.brief, 'click');
  assert.equal(p.brief.getAttribute('aria-pressed'), 'true');
  assert.deepEqual(p.speech.linesOf(square), ['You are here.', 'Keys: N, Q', 'Command:']);
  assert.deepEqual(p.speech.linesOf(other), other.split('\n'), 'brief on a screen that is no square');
  assert.equal(store.getItem(BRIEF), '1');
  // The next visit finds it on.
  const next = speechPage(store);
  assert.equal(next.brief.getAttribute('aria-pressed'), 'true');
  assert.deepEqual(next.speech.linesOf(square), ['You are here.', 'Keys: N, Q', 'Command:']);
  next.press(next.brief, 'click');
  assert.equal(store.getItem(BRIEF), null);
  assert.deepEqual(next.speech.linesOf(square), square.split('\n'));
});

test('with no storage the switch works for the visit', () => {
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); },
                     removeItem() { throw new Error('denied'); } };
  const p = speechPage(refusing);
  p.press(p.brief, 'click');
  assert.deepEqual([p.brief.getAttribute('aria-pressed'), p.speech.linesOf(square).length], ['true', 3]);
});
