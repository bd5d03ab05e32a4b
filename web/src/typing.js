// The line being typed: the only module that touches the command form, its
// text field and the on-screen keys. The field does what a terminal's line
// mode does: the browser edits the line and Enter hands it over. Ctrl-D is
// the browser's own: a player leaves by Q, or by closing the tab. A key
// typed with nothing focused goes to the field. Bytes no keyboard can type
// are put into the line below the keyboard.
//
//   createTyping(elements, sink)  sink.line({bytes, echo}), sink.end(),
//                                 sink.undo() (the Undo button)
//   keys(enabled, letters)        the on-screen keys on or off; on, only
//                                 those of `letters` where it is given
//                                 (the keys the screen takes)
//   undoable(on)                  the Undo button on or off
//   recall(line)                  a line taken back, for Up to bring back
//   close()                       the game has ended: nothing more is typed
//   reset(same)                   a new game: an empty field, no history
//                                 (kept where it is the same game, undone)
//   typeBytes(bytes)              bytes put into the line, after the field's text
//   endInput()                    what is typed handed over, or on an empty
//                                 line the end of input (for tests and tools)
//   enterAll(lines)               lines entered before the page's script ran
import { createHistory, pasted } from './line_edit.js';
import { asciiForms, bytesOf, echoOf, echoOfByte, echoOfBytes } from './text.js';

const NOTHING = Object.freeze({ bytes: '', echo: '' });

export function createTyping({ form, field, buttons, undo }, sink) {
  let history = createHistory();
  let below = NOTHING;  // bytes put into the line below the keyboard
  let closed = false;
  let pointer = 'mouse';
  const keyboardPresent = !window.matchMedia('(pointer: coarse)').matches;

  // What is below the keyboard, then `text`, handed over; with Enter, a
  // line break ends it.
  function hand(typed, enter) {
    const text = asciiForms(typed);
    const end = enter ? '\n' : '';
    const line = { bytes: below.bytes + bytesOf(text) + end, echo: below.echo + echoOf(text) + end };
    if (below.bytes.length > 0) {
      line.raw = true; // bytes no keyboard types: their echo is not their text's
    }
    sink.line(line);
    below = NOTHING;
  }
  function enter(text) {
    if (!closed) {
      history.add(text);
      hand(text, true);
    }
  }
  // The field's text, taken out of it.
  const takeField = () => {
    const text = field.value;
    field.value = '';
    return text;
  };

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    enter(takeField());
  });

  field.addEventListener('keydown', (event) => {
    if (closed) {
      return;
    }
    if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.altKey) {
      event.preventDefault();
      field.value = event.key === 'ArrowUp' ? history.up(field.value) : history.down(field.value);
      field.setSelectionRange(field.value.length, field.value.length);
    }
  });

  // A printable key or Enter meant for the game reaches it from anywhere
  // but another text field: with nothing focused (after a tap on a key, on
  // a touch screen with a keyboard), after a click on a button or on the
  // log. The typing goes to the field, and Enter hands its line over rather
  // than press the button clicked again. A control the keyboard itself is
  // on (Tab brought it there) keeps Enter and Space for its own.
  document.addEventListener('keydown', (event) => {
    const at = document.activeElement;
    const enterKey = event.key === 'Enter';
    if (closed || at === field || event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey ||
        !(enterKey || event.key.length === 1) || at?.closest?.('input, textarea, select, [contenteditable]')) {
      return;
    }
    if ((enterKey || event.key === ' ') && at?.matches?.(':focus-visible') && at !== document.body &&
        at?.closest?.('button, a, summary, [role="button"]')) {
      return;
    }
    field.focus();
    if (enterKey) {
      event.preventDefault();
      enter(takeField());
    }
  });

  // A paste of several lines is several lines typed: each complete one is
  // handed over, the last stays in the field. A paste of one line is the
  // browser's own.
  field.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (closed || !/[\r\n]/.test(text)) {
      return;
    }
    event.preventDefault();
    const start = field.selectionStart ?? field.value.length;
    const end = field.selectionEnd ?? start;
    const cut = pasted(field.value.slice(0, start), text, field.value.slice(end), below.bytes.length > 0);
    for (const item of cut.lines) {
      if (item.blank === undefined) {
        enter(item.line);
      } else {
        sink.line({ bytes: item.blank, echo: echoOfBytes(item.blank) });
      }
    }
    field.value = cut.rest;
  });

  // The on-screen keys: each types its letter and Enter. They never take
  // the focus from the text field, and on a touch screen they do not bring
  // up the phone's keyboard. Undo is one of them, typing nothing: it takes
  // the last line back, after the game's end too.
  const keepFocus = (event) => {
    pointer = event.pointerType;
    if (document.activeElement === field || event.pointerType !== 'mouse') {
      event.preventDefault();
    }
  };
  undo.addEventListener('pointerdown', keepFocus);
  undo.addEventListener('click', () => {
    pointer = 'mouse';
    if (!undo.disabled) {
      sink.undo();
    }
  });
  for (const button of buttons) {
    button.addEventListener('pointerdown', keepFocus);
    button.addEventListener('click', (event) => {
      if (button.disabled) {
        return;
      }
      enter(takeField() + button.dataset.key);
      // A key chosen with the keyboard or a mouse gives the typing back to
      // the field; a tap leaves the phone's keyboard closed.
      if (event.detail === 0 || pointer === 'mouse') {
        field.focus();
      }
      pointer = 'mouse';
    });
  }

  return {
    undoable(on) {
      undo.disabled = !on;
    },
    recall(line) {
      history.add(line);
    },
    keys(enabled, letters = null) {
      for (const button of buttons) {
        button.disabled = !enabled || (letters !== null && !letters.includes(button.dataset.key));
      }
    },
    // The field takes the typing where there is a keyboard; on a touch
    // screen, focus would bring up the phone's keyboard over the game.
    // The page stays where the log put it: on the screen's first line,
    // not scrolled to the field (at 400 % zoom they are far apart).
    welcome() {
      if (keyboardPresent) {
        field.focus({ preventScroll: true });
      }
    },
    close() {
      closed = true;
      field.disabled = true;
      this.keys(false);
    },
    reset(same = false) {
      closed = false;
      if (!same) {
        history = createHistory();
      }
      below = NOTHING;
      field.disabled = false;
      field.value = '';
    },
    endInput() {
      if (closed) {
        return;
      }
      const text = takeField();
      if (text.length === 0 && below.bytes.length === 0) {
        sink.end();
      } else {
        hand(text, false);
      }
    },
    enterAll(lines) {
      lines.forEach(enter);
    },
    typeBytes(bytes) {
      const text = takeField();
      let { bytes: kept, echo } = below;
      kept += bytesOf(text);
      echo += echoOf(text);
      for (const byte of bytes) {
        kept += String.fromCharCode(byte);
        echo += echoOfByte(byte);
      }
      below = { bytes: kept, echo };
    },
  };
}
