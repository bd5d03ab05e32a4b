// The line being typed, in a real DOM: where a key goes from anywhere on
// the page, what a tap, a click and a key's press of an on-screen key do
// to the focus, Undo, the lines to recall, and a paste of several lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { createTyping } from '../../src/typing.js';

const FIXTURE = `
  <form id="command"><input id="line"><button type="button" id="undo" disabled>Undo</button>
    <button type="button" data-key="N">N</button><button type="button" data-key="E">E</button></form>
  <button type="button" id="other">Save game</button><input id="name">`;

// The page with its typing, and what the game was handed: the bytes of
// each line (END, UNDO), and each line whole.
function typingPage(options) {
  const fixture = page(FIXTURE, options);
  const { element, document } = fixture;
  const handed = [];
  const items = [];
  const typing = createTyping({
    form: element('command'), field: element('line'),
    buttons: [...document.querySelectorAll('button[data-key]')], undo: element('undo'),
  }, {
    line: (item) => { handed.push(item.bytes); items.push(item); },
    end: () => { handed.push('END'); items.push('END'); },
    undo: () => handed.push('UNDO'),
  });
  typing.keys(true);
  return { ...fixture, typing, handed, items, field: element('line') };
}

test('a key typed anywhere but another text field goes to the line, and no other key moves the focus', () => {
  // Where the focus is, the field's text, the key: where the focus is then,
  // whether the page took the key, and what the game was handed.
  const cases = [
    ['nothing', '', 'n', {}, 'line', false, []],
    ['nothing', 'w', 'Enter', {}, 'line', true, ['w\n']],
    ['nothing', '', 'c', { ctrlKey: true }, 'body', false, []],
    ['nothing', '', 'v', { metaKey: true }, 'body', false, []],
    ['nothing', '', 'n', { altKey: true }, 'body', false, []],
    ['nothing', '', 'Shift', {}, 'body', false, []],
    ['nothing', '', 'ArrowDown', {}, 'body', false, []],
    ['name', '', 'n', {}, 'name', false, []],
    ['name', 'w', 'Enter', {}, 'name', false, []],
    // A button the keyboard is on keeps Enter and Space; a letter goes on.
    ['other', '', ' ', {}, 'other', false, []],
    ['other', 's', 'Enter', {}, 'other', false, []],
    ['other', '', 'n', {}, 'line', false, []],
  ];
  for (const [at, text, key, modifiers, then, taken, lines] of cases) {
    const { document, element, field, handed, ...p } = typingPage();
    field.value = text;
    if (at !== 'nothing') {
      element(at).focus();
    }
    const what = `${key} ${JSON.stringify(modifiers)} with the focus on ${at}`;
    assert.equal(p.key(key, modifiers), taken, `${what}: taken`);
    assert.equal(document.activeElement, then === 'body' ? document.body : element(then), `${what}: the focus`);
    assert.deepEqual(handed, lines, `${what}: handed over`);
  }
});

test('once the game has ended, a key typed anywhere stays where it is', () => {
  const { document, typing, handed, ...p } = typingPage();
  typing.close();
  p.key('n');
  p.key('Enter');
  assert.equal(document.activeElement, document.body);
  assert.deepEqual(handed, []);
});

test('an on-screen key types its letter and Enter; a tap leaves the focus, a click or a key gives it to the line', () => {
  // How the key is pressed, whether the line had the focus: whether the
  // press keeps the focus where it was (its pointerdown prevented), and
  // whether the line has it then.
  const cases = [
    ['tap', false, true, false],
    ['tap', true, true, true],
    ['click', false, false, true],
    ['click', true, true, true],
    ['keyboard', false, false, true],
  ];
  for (const [how, focused, kept, lineAfter] of cases) {
    const { document, field, handed, ...p } = typingPage({ coarse: how === 'tap' });
    field.value = 'x';
    if (focused) {
      field.focus();
    }
    const key = document.querySelector('button[data-key="N"]');
    if (how === 'keyboard') {
      key.focus();
    }
    assert.equal(p.press(key, how), kept, `a ${how}, the line focused ${focused}: the focus kept`);
    assert.deepEqual(handed, ['xN\n'], `a ${how}: what the field held, then the key's letter`);
    assert.equal(document.activeElement === field, lineAfter, `a ${how}, the line focused ${focused}: the line's focus`);
  }
});

test('the keys the screen takes, and Undo only when there is a line to take back', () => {
  const { document, element, typing, handed, ...p } = typingPage();
  const [north, east] = document.querySelectorAll('button[data-key]');
  typing.keys(true, ['N']);
  assert.deepEqual([north.disabled, east.disabled], [false, true]);
  p.press(east, 'click');
  p.press(element('undo'), 'click');
  assert.deepEqual(handed, [], 'a disabled key or Undo did something');
  typing.undoable(true);
  p.press(element('undo'), 'click');
  assert.deepEqual(handed, ['UNDO']);
  typing.keys(false);
  assert.deepEqual([north.disabled, east.disabled], [true, true]);
});

test('Up and Down recall the lines of this game, and of the same game after Undo', () => {
  const { field, typing, ...p } = typingPage();
  field.focus();
  for (const line of ['n', 'c', 'w']) {
    field.value = line;
    field.form.requestSubmit();
  }
  const up = () => {
    assert.equal(p.key('ArrowUp', {}, field), true, 'Up moved the caret too');
    assert.equal(field.selectionStart, field.value.length, 'the caret is not at the recalled line\'s end');
    return field.value;
  };
  assert.deepEqual([up(), up(), up()], ['w', 'c', 'n']);
  typing.reset(true);
  typing.recall('e');
  assert.equal(up(), 'e', 'the line taken back comes first');
  assert.equal(up(), 'w', 'the same game keeps its lines');
  typing.reset();
  assert.equal(up(), '', 'a new game recalls the last one');
});

test('a paste of several lines hands over each whole line, and a paste of one is the browser\'s', () => {
  const { field, handed, ...p } = typingPage();
  field.value = 'ab';
  field.setSelectionRange(1, 1);
  assert.equal(p.paste(field, 'x'), false, 'one line is pasted by the browser');
  assert.equal(p.paste(field, 'n\nw\n\ne'), true);
  assert.deepEqual(handed, ['an\n', 'w\n', '\n']);
  assert.equal(field.value, 'eb', 'the last line stays in the field, before what followed the caret');
  // Blank lines first, with nothing below the keyboard: one run, as the
  // game skips them alike.
  field.value = '';
  p.paste(field, '\n\nw\n');
  assert.deepEqual(handed.slice(3), ['\n\n', 'w\n']);
});

test('the field takes the typing at a new game where there is a keyboard, not on a touch screen', () => {
  for (const coarse of [false, true]) {
    const { document, field, typing } = typingPage({ coarse });
    typing.welcome();
    assert.equal(document.activeElement === field, !coarse, coarse ? 'a touch screen' : 'a keyboard');
  }
});

test('the end of a game closes the line and its keys; a new game opens them again, empty', () => {
  const { document, field, typing, handed } = typingPage();
  const keys = [...document.querySelectorAll('button[data-key]')];
  field.value = 'half';
  typing.typeBytes([1]);
  typing.close();
  assert.ok(field.disabled && keys.every((key) => key.disabled), 'the line or a key stays open');
  typing.endInput();
  assert.deepEqual(handed, [], 'a closed line handed something over');
  typing.reset();
  assert.ok(!field.disabled && field.value === '', 'the new game\'s line is not open and empty');
  typing.endInput();
  assert.deepEqual(handed, ['END'], 'bytes put below the keyboard carried over to the new game');
});

test('bytes no keyboard types go below the line, and what is typed goes after them; an empty line ends the input', () => {
  const { field, typing, items } = typingPage();
  field.value = 'a';
  typing.typeBytes([0x01, 0xe9]);
  field.value = 'b';
  typing.endInput(); // what is there, without a line break
  typing.endInput(); // then the end of input
  field.value = 'w';
  typing.enterAll(['n']);
  assert.deepEqual(items, [
    { bytes: 'a\x01\xe9b', echo: 'a^A\ufffdb', raw: true },
    'END',
    { bytes: 'n\n', echo: 'n\n' },
  ]);
  assert.equal(field.value, 'w', 'lines entered early took the field\'s text');
});

test('Alt with Up or Down is the browser\'s, and a paste at the line\'s start goes there', () => {
  const { field, typing, handed, ...p } = typingPage();
  typing.recall('n');
  field.focus();
  field.value = 'x';
  assert.equal(p.key('ArrowUp', { altKey: true }, field), false);
  assert.equal(field.value, 'x', 'Alt+Up recalled a line');
  field.setSelectionRange(0, 0);
  p.paste(field, 'w\ne');
  assert.deepEqual(handed, ['w\n']);
  assert.equal(field.value, 'ex', 'the paste did not go at the caret');
});

test('Undo tapped or clicked with the line focused leaves the focus in the line', () => {
  for (const how of ['tap', 'click']) {
    const { element, document, field, typing, handed, ...p } = typingPage();
    typing.undoable(true);
    field.focus();
    assert.equal(p.press(element('undo'), how), true, `a ${how} on Undo took the focus`);
    assert.equal(document.activeElement, field, how);
    assert.deepEqual(handed, ['UNDO'], how);
  }
});

test('a byte put below an empty line is handed over whole, as bytes no keyboard types', () => {
  const { field, typing, items, ...p } = typingPage();
  typing.typeBytes([0x04]);
  typing.endInput();
  typing.typeBytes([0x01]);
  p.paste(field, '\n\nw\n');
  assert.deepEqual(items, [
    { bytes: '\x04', echo: '^D', raw: true },
    // Bytes below start the first line of a paste, blank or not.
    { bytes: '\x01\n', echo: '^A\n', raw: true },
    { bytes: '\n', echo: '\n' },
    { bytes: 'w\n', echo: 'w\n' },
  ]);
});

test('the line is handed over by the form, which never submits the page', () => {
  const { element, window, field, handed } = typingPage();
  field.value = 'n';
  const submit = new window.Event('submit', { bubbles: true, cancelable: true });
  element('command').dispatchEvent(submit);
  assert.ok(submit.defaultPrevented, 'the form would leave the page, and the game with it');
  assert.deepEqual(handed, ['n\n']);
});
