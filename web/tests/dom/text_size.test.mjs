// Larger and Smaller text in a real DOM: the steps, their ends, and the
// choice kept for the next visit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { storage } from '../unit/fixtures.mjs';
import { TEXT_SIZE, createTextSize } from '../../src/text_size.js';

const FIXTURE = '<button id="smaller">Smaller text</button><button id="larger">Larger text</button>';

// The page as the first script left it (the kept step on the root), after
// `clicks` ('+' larger, '-' smaller): the root's step, the buttons' states
// and what is kept.
function after(kept, clicks, store = storage()) {
  const p = page(FIXTURE);
  const root = p.document.documentElement;
  if (kept !== null) {
    root.dataset.text = kept;
  }
  createTextSize({ smaller: p.element('smaller'), larger: p.element('larger'), root }, () => store);
  for (const click of clicks) {
    p.press(p.element(click === '+' ? 'larger' : 'smaller'), 'click');
  }
  return {
    step: root.dataset.text ?? null,
    smaller: p.element('smaller').disabled,
    larger: p.element('larger').disabled,
    kept: store.getItem?.(TEXT_SIZE) ?? null,
  };
}

test('each click a step, none past either end, and the step kept', () => {
  // The kept step, the clicks: the step then, Smaller and Larger disabled,
  // and the step kept.
  const cases = [
    [null, '', null, false, false, null],
    [null, '+', '1', false, false, '1'],
    [null, '-', '-1', true, false, '-1'],
    [null, '--', '-1', true, false, '-1'],
    [null, '+++++', '5', false, true, '5'],
    [null, '++++++', '5', false, true, '5'],
    ['5', '-', '4', false, false, '4'],
    ['3', '---', null, false, false, null],
    ['-1', '', '-1', true, false, '-1'],
    ['9', '', null, false, false, null],
    ['x', '+', '1', false, false, '1'],
  ];
  for (const [kept, clicks, step, smaller, larger, keptThen] of cases) {
    assert.deepEqual(after(kept, clicks), { step, smaller, larger, kept: keptThen }, `kept ${kept}, clicks ${clicks}`);
  }
});

test('with no storage the choice lasts as long as the page', () => {
  const refusing = { getItem: () => null, setItem() { throw new Error('denied'); }, removeItem() { throw new Error('denied'); } };
  assert.deepEqual(after(null, '++', refusing), { step: '2', smaller: false, larger: false, kept: null });
});
