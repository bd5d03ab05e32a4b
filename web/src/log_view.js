// The log view: the only module that touches the console (#console), what
// the screen reader is told (#spoken), and the page's scroll. The log is a
// column of blocks, one for each time it is drawn, each holding whole lines
// but the last, whose line may not have ended yet: the browser lays out a
// new screen on its own, not again with all the scrollback above it. After
// each draw the new screen's first line is in view, and its prompt too
// where the window holds the whole screen; the screen reader is told the
// screen once, a line at a time, and the log stays its one copy.
//
//   write(text)   text for the log, drawn with the next draw()
//   draw()        now; drawSoon(): at the next frame at most
//   speak(text)   the screen for the screen reader to say once
//   text()        everything the log shows and will show
//   restart()     the program starts again: what it writes takes the place
//                 of what the log shows, which is left as it is where the
//                 program writes it again (the title the page is written with)
//   reset()       an empty log, nothing pending, nothing to say
import { lastPrompts } from './screen.js';
import { breaksIn, overflowing, pendingTail, trimOf } from './scrollback.js';

// How long the live region stays empty before it is given the new text,
// so that the same screen twice is said twice; and how long the text stays
// there once said (screen readers take it as it arrives), so that a reader
// browsing the page meets the screen once, in the log.
const SPEAK_AFTER_MS = 60;
const SPOKEN_FOR_MS = 2000;
// A row of frame characters, which is drawn, not read.
const FRAME = /^[\s*=_~#+|-]*$/;

export function createLogView(log, spoken) {
  let last = null;     // the text node of the last block
  let length = 0;      // characters in the log
  let breaks = 0;      // line breaks in the log
  let pending = '';    // text not yet in the log
  let shown = null;    // after a restart, what the log showed before it
  let drawScheduled = false;
  let spokenTimer = 0;
  let unsaidTimer = 0;
  let left = null;     // where the last draw left the page's and the console's scroll

  function clear() {
    shown = null;
    left = null;
    log.replaceChildren();
    last = null;
    length = 0;
    breaks = 0;
  }

  function trim() {
    if (!overflowing(length, breaks)) {
      return;
    }
    const { drop, cut } = trimOf([...log.children].map((block) => block.textContent));
    for (let i = 0; i < drop; ++i) {
      log.firstChild.remove();
    }
    if (cut > 0) {
      last.deleteData(0, cut);
    }
    length = log.textContent.length;
    breaks = breaksIn(log.textContent);
  }

  // The log as it stands goes on, where the program has written it again.
  function keepOrClear() {
    const block = log.firstChild;
    const text = block && block === log.lastChild && block.childNodes.length === 1 ? block.firstChild : null;
    if (shown.length > 0 && pending.startsWith(shown) && text !== null && text.nodeType === Node.TEXT_NODE) {
      last = text;
      length = shown.length;
      breaks = breaksIn(shown);
      pending = pending.slice(shown.length);
    } else if (log.firstChild) {
      clear();
    }
    shown = null;
  }

  function draw() {
    if (shown !== null) {
      keepOrClear();
      if (pending.length === 0 && last !== null) {
        follow(); // the screen the page was written with, placed as a new one
        return;
      }
    }
    if (pending.length === 0) {
      return; // nothing new: the view stays where it is
    }
    let text = pending;
    pending = '';
    length += text.length;
    breaks += breaksIn(text);
    if (last !== null && !last.data.endsWith('\n')) {
      // The line the last block ends in goes on in it.
      const end = text.indexOf('\n') + 1 || text.length;
      last.appendData(text.slice(0, end));
      text = text.slice(end);
    }
    if (text.length > 0) {
      const block = document.createElement('div');
      last = document.createTextNode(text);
      block.append(last);
      log.append(block);
    }
    trim();
    follow();
  }

  // Where the screen the program waits on starts, in the last block: after
  // the line of the prompt before it, past blank lines.
  function firstLine() {
    const data = last.data;
    const { previousEnd } = lastPrompts(data);
    let at = previousEnd === 0 ? 0 : data.indexOf('\n', previousEnd) + 1;
    while (data[at] === '\n') {
      at += 1;
    }
    const end = data.indexOf('\n', at);
    if (at >= data.length || end === at) {
      return null;
    }
    const range = document.createRange();
    range.setStart(last, at);
    range.setEnd(last, end < 0 ? data.length : end);
    return range.getBoundingClientRect();
  }

  // The newest line in view, unless that would put the new screen's first
  // line out of it: then that line comes first.
  function follow() {
    log.scrollTop = log.scrollHeight;
    const root = document.scrollingElement;
    if (root) {
      root.scrollTop = root.scrollHeight;
    }
    const first = last === null ? null : firstLine();
    if (first !== null) {
      const box = log.getBoundingClientRect();
      const inLog = Math.max(0, box.top) - first.top;
      if (log.scrollHeight > log.clientHeight + 1 && inLog > 0) {
        log.scrollTop -= inLog; // the console scrolls by itself (a wide window)
      } else if (root && first.top < 0) {
        root.scrollTop += first.top;
      }
    }
    left = { page: root?.scrollTop ?? 0, log: log.scrollTop };
  }
  // What is seen of the page grows or shrinks (a phone's address bar, a
  // window resized): a reader who has not moved since the last screen was
  // drawn sees it placed again by the same rule, its first line in view;
  // one who has scrolled keeps the place they scrolled to. While the line
  // is being typed (a phone's keyboard opening), its prompt stays in view,
  // above the field.
  window.visualViewport?.addEventListener('resize', () => {
    const root = document.scrollingElement;
    const unmoved = left !== null && Math.abs((root?.scrollTop ?? 0) - left.page) <= 1 &&
      Math.abs(log.scrollTop - left.log) <= 1;
    if (last === null || !unmoved) {
      return;
    }
    if (document.activeElement?.tagName === 'INPUT') {
      log.scrollTop = log.scrollHeight;
      if (root) {
        root.scrollTop = root.scrollHeight;
      }
      left = { page: root?.scrollTop ?? 0, log: log.scrollTop };
    } else {
      follow();
    }
  });

  return {
    write(text) {
      pending += text;
      const tail = pendingTail(pending);
      if (tail !== pending) {
        pending = tail;
        clear();
      }
    },
    draw,
    drawSoon() {
      if (!drawScheduled) {
        drawScheduled = true;
        requestAnimationFrame(() => {
          drawScheduled = false;
          draw();
        });
      }
    },
    speak(text) {
      spoken.replaceChildren();
      clearTimeout(spokenTimer);
      clearTimeout(unsaidTimer);
      const lines = text.split('\n').filter((line) => !FRAME.test(line));
      spokenTimer = setTimeout(() => {
        // A line a block: a pause between lines, not one run of words.
        spoken.replaceChildren(...lines.map((line) => {
          const said = document.createElement('div');
          said.textContent = line;
          return said;
        }));
        unsaidTimer = setTimeout(() => spoken.replaceChildren(), SPOKEN_FOR_MS);
      }, SPEAK_AFTER_MS);
    },
    text: () => (shown === null ? log.textContent : '') + pending,
    restart() {
      shown = log.textContent;
      pending = '';
    },
    reset() {
      clear();
      pending = '';
      clearTimeout(spokenTimer);
      clearTimeout(unsaidTimer);
      spoken.replaceChildren();
    },
  };
}
