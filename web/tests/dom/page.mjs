// A page for the modules that touch it, in Node: a real DOM (jsdom) made
// from a small fixture of the page's own elements, its window and document
// the globals the modules use, and the events a player's keys and taps
// send. A new page for each test: listeners do not carry over.
import { JSDOM } from 'jsdom';

const GLOBALS = ['window', 'document', 'Node', 'NodeFilter'];

// `body`: the fixture's markup; `coarse`: a touch screen (the page's
// matchMedia('(pointer: coarse)')).
export function page(body, { coarse = false } = {}) {
  const { window } = new JSDOM(`<!doctype html><html><body>${body}</body></html>`, { pretendToBeVisual: true });
  window.matchMedia = (query) => ({ matches: coarse && query === '(pointer: coarse)', media: query });
  for (const name of GLOBALS) {
    globalThis[name] = name === 'window' ? window : window[name];
  }
  const { document } = window;
  const element = (id) => document.getElementById(id);
  return {
    window,
    document,
    element,
    // A key pressed where the focus is (or at `target`): whether the page
    // took it for its own (preventDefault).
    key(key, modifiers = {}, target = document.activeElement ?? document.body) {
      const event = new window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...modifiers });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    },
    // A tap (touch), a click (mouse) or a key's press of a button as the
    // browser sends it: pointerdown, then click (detail 0 from the
    // keyboard, which sends no pointerdown).
    press(button, how) {
      let kept = false;
      if (how !== 'keyboard') {
        const down = new window.MouseEvent('pointerdown', { bubbles: true, cancelable: true });
        Object.defineProperty(down, 'pointerType', { value: how === 'tap' ? 'touch' : 'mouse' });
        button.dispatchEvent(down);
        kept = down.defaultPrevented;
        if (!kept && how === 'click') {
          button.focus(); // a mouse press focuses the button it lands on
        }
      }
      button.dispatchEvent(new window.MouseEvent('click', { bubbles: true, detail: how === 'keyboard' ? 0 : 1 }));
      return kept;
    },
    // Text pasted into `field`, where its caret is.
    paste(field, text) {
      const event = new window.Event('paste', { bubbles: true, cancelable: true });
      event.clipboardData = { getData: (type) => (type === 'text/plain' ? text : '') };
      field.dispatchEvent(event);
      return event.defaultPrevented;
    },
  };
}
