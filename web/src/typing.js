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
  const keyboardPresent = !window.matchMedia('(pointer: coarse)').matches;
  const line = createLine(field, sink);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    line.enter(line.take());
  });
  takeLineKeys(field, line);
  takeStrayKeys(field, line);
  takePastes(field, line, sink);
  takeOnScreenKeys({ field, buttons, undo }, line, sink);

  return {
    undoable(on) {
      undo.disabled = !on;
    },
    recall(text) {
      line.history.add(text);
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
      line.closed = true;
      field.disabled = true;
      this.keys(false);
    },
    reset(same = false) {
      line.closed = false;
      if (!same) {
        line.history = createHistory();
      }
      line.below = NOTHING;
      field.disabled = false;
      field.value = '';
    },
    endInput() {
      if (line.closed) {
        return;
      }
      const text = line.take();
      if (text.length === 0 && line.below.bytes.length === 0) {
        sink.end();
      } else {
        line.hand(text, false);
      }
    },
    enterAll(lines) {
      lines.forEach((text) => line.enter(text));
    },
    typeBytes(bytes) {
      const text = line.take();
      let { bytes: kept, echo } = line.below;
      kept += bytesOf(text);
      echo += echoOf(text);
      for (const byte of bytes) {
        kept += String.fromCharCode(byte);
        echo += echoOfByte(byte);
      }
      line.below = { bytes: kept, echo };
    },
  };
}

// The line being typed: the field's text, the bytes put below the keyboard,
// the lines to recall, and whether the game still takes any.
function createLine(field, sink) {
  const line = {
    history: createHistory(),
    below: NOTHING,  // bytes put into the line below the keyboard
    closed: false,
    // What is below the keyboard, then `typed`, handed over; with Enter, a
    // line break ends it.
    hand(typed, enter) {
      const text = asciiForms(typed);
      const end = enter ? '\n' : '';
      const item = { bytes: line.below.bytes + bytesOf(text) + end, echo: line.below.echo + echoOf(text) + end };
      if (line.below.bytes.length > 0) {
        item.raw = true; // bytes no keyboard types: their echo is not their text's
      }
      sink.line(item);
      line.below = NOTHING;
    },
    enter(text) {
      if (!line.closed) {
        line.history.add(text);
        line.hand(text, true);
      }
    },
    // The field's text, taken out of it.
    take() {
      const text = field.value;
      field.value = '';
      return text;
    },
  };
  return line;
}

// Up and Down in the field bring back the lines entered before.
function takeLineKeys(field, line) {
  field.addEventListener('keydown', (event) => {
    if (line.closed) {
      return;
    }
    if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.altKey) {
      event.preventDefault();
      field.value = event.key === 'ArrowUp' ? line.history.up(field.value) : line.history.down(field.value);
      field.setSelectionRange(field.value.length, field.value.length);
    }
  });
}

// A printable key or Enter meant for the game reaches it from anywhere
// but another text field: with nothing focused (after a tap on a key, on
// a touch screen with a keyboard), after a click on a button or on the
// log. The typing goes to the field, and Enter hands its line over rather
// than press the button clicked again. A control the keyboard itself is
// on (Tab brought it there) keeps Enter and Space for its own.
function takeStrayKeys(field, line) {
  document.addEventListener('keydown', (event) => {
    const at = document.activeElement;
    const enterKey = event.key === 'Enter';
    if (line.closed || at === field || event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey ||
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
      line.enter(line.take());
    }
  });
}

// A paste of several lines is several lines typed: each complete one is
// handed over, the last stays in the field. A paste of one line is the
// browser's own.
function takePastes(field, line, sink) {
  field.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (line.closed || !/[\r\n]/.test(text)) {
      return;
    }
    event.preventDefault();
    const start = field.selectionStart ?? field.value.length;
    const end = field.selectionEnd ?? start;
    const cut = pasted(field.value.slice(0, start), text, field.value.slice(end), line.below.bytes.length > 0);
    for (const item of cut.lines) {
      if (item.blank === undefined) {
        line.enter(item.line);
      } else {
        sink.line({ bytes: item.blank, echo: echoOfBytes(item.blank) });
      }
    }
    field.value = cut.rest;
  });
}

// The on-screen keys: each types its letter and Enter. They never take
// the focus from the text field, and on a touch screen they do not bring
// up the phone's keyboard. Undo is one of them, typing nothing: it takes
// the last line back, after the game's end too.
function takeOnScreenKeys({ field, buttons, undo }, line, sink) {
  let pointer = 'mouse';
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
      line.enter(line.take() + button.dataset.key);
      // A key chosen with the keyboard or a mouse gives the typing back to
      // the field; a tap leaves the phone's keyboard closed.
      if (event.detail === 0 || pointer === 'mouse') {
        field.focus();
      }
      pointer = 'mouse';
    });
  }
}
