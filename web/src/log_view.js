// The log view: the only module that touches the console (#console), what
// the screen reader is told (#spoken), and the page's scroll. The log is a
// column of blocks, one for each time it is drawn, each holding whole lines
// but the last, whose line may not have ended yet: the browser lays out a
// new screen on its own, not again with all the scrollback above it. After
// each draw the new screen's first line is in view, and its prompt too
// where the window holds the whole screen; the screen reader is told the
// screen once, a line at a time, and the log stays its one copy.
//
// Where the room the log is seen in is shorter than a screen (a small
// phone, large text, the keys over the log's end, a phone's keyboard up),
// the screen shows fewer of the blank lines it is padded with, as a
// terminal of fewer rows would: its first line at the top and its prompt on
// the room's last row, none where its text alone is taller. The lines left
// out stay in the log, hidden: its text is still the program's.
//
//   createLogView(log, spoken, controls)  controls: what stands over the
//                 log's end at the window's foot (the line and the keys),
//                 measured, never changed
//   write(text)   text for the log, drawn with the next draw()
//   draw()        now; drawSoon(): at the next frame at most, its screens
//                 whole (up to the last prompt written)
//   prepend(text) whole lines that came before everything in the log (a
//                 game played back: what it showed before its screen),
//                 drawn now, the view left on the screen the reader is at
//   speak(lines)  lines for the screen reader to say once
//   text()        everything the log shows and will show
//   restart()     the program starts again (a game, made whole): what it
//                 writes takes the place of what the log shows, which is
//                 left as it is where the program writes it again (the title
//                 the page is written with); nothing pending, nothing to say
import { lastPrompts, paddingOf, promptsIn } from './screen.js';
import { breaksIn, overflowing, pendingTail, trimOf } from './scrollback.js';
import { FRAME } from './speech.js';

// How long the live region stays empty before it is given the new text,
// so that the same screen twice is said twice; and how long the text stays
// there once said (screen readers take it as it arrives), so that a reader
// browsing the page meets the screen once, in the log.
const SPEAK_AFTER_MS = 60;
const SPOKEN_FOR_MS = 2000;

export function createLogView(log, spoken, controls) {
  const view = {
    log,
    controls,
    last: null,     // the last text node of the last block: where the log goes on
    length: 0,      // characters in the log
    breaks: 0,      // line breaks in the log
    pending: '',    // text not yet in the log
    shown: null,    // after a restart, what the log showed before it
    left: null,     // where the last draw left the screen's first line (or the scroll)
    padded: null,   // the last screen's padding, as fitted: { block, from, end, blank, shown, span }
  };
  const voice = createVoice(spoken);
  let drawScheduled = false;
  watchRoom(view);

  return {
    write(text) {
      view.pending += text;
      const tail = pendingTail(view.pending);
      if (tail !== view.pending) {
        view.pending = tail;
        clear(view);
      }
    },
    draw: () => draw(view),
    drawSoon() {
      if (!drawScheduled) {
        drawScheduled = true;
        requestAnimationFrame(() => {
          drawScheduled = false;
          draw(view, false);
        });
      }
    },
    prepend: (text) => prepend(view, text),
    speak: voice.speak,
    text: () => (view.shown === null ? log.textContent : '') + view.pending,
    restart() {
      view.shown = log.textContent;
      view.pending = '';
      voice.hush();
    },
  };
}

// The live region: a screen said once, a line a block, then emptied.
function createVoice(spoken) {
  let spokenTimer = 0;
  let unsaidTimer = 0;
  const hush = () => {
    clearTimeout(spokenTimer);
    clearTimeout(unsaidTimer);
    spoken.replaceChildren();
  };
  return {
    speak(lines) {
      hush();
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
    hush,
  };
}

function clear(view) {
  view.shown = null;
  view.left = null;
  view.padded = null;
  view.log.replaceChildren();
  view.last = null;
  view.length = 0;
  view.breaks = 0;
}

// What is pending goes into the log: all of it, or (`whole` false) its
// screens whole, up to the last prompt written; then the oldest blocks go
// past the log's bounds, the new block is fitted, and the view follows.
function draw(view, whole = true) {
  const restarted = view.shown !== null;
  if (restarted) {
    keepOrClear(view);
  }
  const upTo = whole ? view.pending.length : (promptsIn(view.pending).at(-1)?.end ?? 0);
  if (upTo === 0) {
    if (restarted && view.last !== null) {
      follow(view); // the screen the page was written with, placed as a new one
    }
    return; // nothing new: the view stays where it is
  }
  let text = view.pending.slice(0, upTo);
  view.pending = view.pending.slice(upTo);
  view.length += text.length;
  view.breaks += breaksIn(text);
  if (view.last !== null && !view.last.data.endsWith('\n')) {
    // The line the last block ends in goes on in it.
    const end = text.indexOf('\n') + 1 || text.length;
    view.last.appendData(text.slice(0, end));
    text = text.slice(end);
  }
  let block = null;
  if (text.length > 0) {
    block = document.createElement('div');
    view.last = document.createTextNode(text);
    block.append(view.last);
    view.log.append(block);
  }
  trim(view);
  if (block !== null) {
    fit(view, block);
  }
  follow(view);
}

function prepend(view, text) {
  const { log } = view;
  if (text.length === 0 || view.last === null) {
    return;
  }
  const stays = unmoved(view);
  const block = document.createElement('div');
  block.append(document.createTextNode(text));
  log.insertBefore(block, log.firstChild);
  view.length += text.length;
  view.breaks += breaksIn(text);
  fit(view, block, true);
  trim(view);
  if (stays) {
    follow(view);
  }
}

// The log as it stands goes on, where the program has written it again.
function keepOrClear(view) {
  const { log, shown } = view;
  const block = log.firstChild;
  const kept = block !== null && block === log.lastChild && block.lastChild?.nodeType === Node.TEXT_NODE;
  if (shown.length > 0 && view.pending.startsWith(shown) && kept) {
    view.length = shown.length;
    view.breaks = breaksIn(shown);
    view.pending = view.pending.slice(shown.length);
    if (block.childNodes.length === 1) {
      fit(view, block);
    }
    view.last = block.lastChild;
  } else if (log.firstChild) {
    clear(view);
  }
  view.shown = null;
}

function trim(view) {
  const { log } = view;
  if (!overflowing(view.length, view.breaks)) {
    return;
  }
  const { drop, cut } = trimOf([...log.children].map((block) => block.textContent));
  for (let i = 0; i < drop; ++i) {
    log.firstChild.remove();
  }
  if (cut > 0) {
    cutStart(log.lastChild, cut, view.last);
  }
  view.length = log.textContent.length;
  view.breaks = breaksIn(log.textContent);
}

// The first `count` characters of the last block go (its hidden blank
// lines among them); its last text node, `last`, stays.
function cutStart(block, count, last) {
  while (count > 0 && block.firstChild !== last) {
    const node = block.firstChild;
    const size = node.textContent.length;
    if (size > count) {
      (node.nodeType === Node.TEXT_NODE ? node : node.firstChild).deleteData(0, count);
      return;
    }
    node.remove();
    count -= size;
  }
  last.deleteData(0, Math.min(count, last.length));
}

// A place in a block's text, as a node and an offset in it: a start in
// the node it begins, an end in the one it ends.
function placeIn(block, offset, end) {
  const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
  let node = walker.nextNode();
  for (let next = node; next; next = walker.nextNode()) {
    node = next;
    if (offset < node.length || (end && offset === node.length)) {
      return [node, offset];
    }
    offset -= node.length;
  }
  return [node, node.length];
}
function boxOf(block, from, to) {
  const range = document.createRange();
  range.setStart(...placeIn(block, from, false));
  range.setEnd(...placeIn(block, to, true));
  return range.getBoundingClientRect();
}

// The room a screen is seen in: the console's own box where it scrolls
// by itself (a wide window), or else what is seen of the page above the
// line and the keys; and the height of a row.
function room({ log, controls }) {
  const style = getComputedStyle(log);
  const row = parseFloat(style.lineHeight) || 1.2 * parseFloat(style.fontSize);
  if (style.overflowY !== 'visible') {
    return { height: log.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom), row };
  }
  const seen = window.visualViewport?.height ?? window.innerHeight;
  return { height: seen - controls.getBoundingClientRect().height, row };
}
// Of `blank` lines of padding, how many a screen shows whose text
// (without them) is `content` high.
const shownOf = (blank, content, { height, row }) =>
  Math.max(0, Math.min(blank, Math.floor((height - content) / row + 0.01)));

// The screens of a block just drawn (one text node, whole screens), each
// with its first line of text a heading, for a screen reader to list and
// jump between; the last, the one the program waits on, with as many of
// its blank lines as the room has rows for (the ones before it, typed
// ahead or played back, scroll by as they came: measuring each would
// hold up a reload's long tail). The cuts go from the block's end back (a
// cut splits the text node). The last screen's padding is kept at hand,
// to be fitted again when the room changes. A block of `older` screens,
// above the others, has only its headings.
function fit(view, block, older = false) {
  const text = block.firstChild;
  const data = text.data;
  const prompts = promptsIn(data);
  const cuts = []; // { at, end, kind, lastOne }, from the end back
  prompts.forEach((prompt, i) => {
    const padding = paddingOf(data, prompt.at);
    let from = i === 0 ? 0 : data.indexOf('\n', prompts[i - 1].end) + 1;
    if (from === 0 && i > 0) {
      return;
    }
    const heading = headingOf(data, from, prompt.at);
    if (heading !== null) {
      cuts.push({ ...heading, kind: 'heading' });
    }
    if (padding === null || i < prompts.length - 1 || older) {
      return;
    }
    while (from < padding.start && data[from] === '\n') {
      from += 1;
    }
    const blank = padding.end - padding.start;
    const space = room(view);
    const content = boxOf(block, from, prompt.end).height - blank * space.row;
    const shown = shownOf(blank, content, space);
    cuts.push({ at: padding.start + shown, end: padding.end, kind: 'padding', lastOne: true, from, blank, shown,
                promptEnd: prompt.end });
  });
  if (prompts.length > 0 && !older) {
    view.padded = null; // else the screen waited on is still the one before
  }
  for (const cut of cuts.sort((a, b) => b.at - a.at)) {
    const part = text.splitText(cut.at);
    part.splitText(cut.end - cut.at);
    const span = document.createElement('span');
    if (cut.kind === 'heading') {
      span.setAttribute('role', 'heading');
      span.setAttribute('aria-level', '2');
    } else {
      span.hidden = true;
    }
    part.replaceWith(span);
    span.append(part);
    if (cut.lastOne) {
      view.padded = { block, from: cut.from, end: cut.promptEnd, blank: cut.blank, shown: cut.shown, span };
    }
  }
  if (!older) {
    view.last = block.lastChild;
  }
}

// A screen's first line of text, past blank lines and rows of frame,
// between `from` and its prompt at `promptAt`: { at, end }, or null.
function headingOf(data, from, promptAt) {
  let at = from;
  for (let end = data.indexOf('\n', at); end >= 0 && end < promptAt && FRAME.test(data.slice(at, end));
    end = data.indexOf('\n', at)) {
    at = end + 1;
  }
  const end = data.indexOf('\n', at);
  return end > at && end < promptAt ? { at, end } : null;
}

// The room changed: the last screen shows as many blank lines as it has
// rows for now.
function refit(view) {
  const { padded } = view;
  if (padded === null || !padded.span.isConnected) {
    return;
  }
  const space = room(view);
  const content = boxOf(padded.block, padded.from, padded.end).height - padded.shown * space.row;
  const wanted = shownOf(padded.blank, content, space);
  const before = padded.span.previousSibling;
  const hidden = padded.span.firstChild;
  if (wanted < padded.shown) {
    before.deleteData(before.length - (padded.shown - wanted), padded.shown - wanted);
    hidden.insertData(0, '\n'.repeat(padded.shown - wanted));
  } else if (wanted > padded.shown) {
    hidden.deleteData(0, wanted - padded.shown);
    before.appendData('\n'.repeat(wanted - padded.shown));
  }
  padded.shown = wanted;
}

// Where the screen the program waits on starts, in the last block with
// text (the program may end with a blank line): after the line of the
// prompt before it, past blank lines.
function firstLine({ last }) {
  if (last === null) {
    return null;
  }
  let block = last.parentNode;
  while (block.previousSibling !== null && /^\n*$/.test(block.textContent)) {
    block = block.previousSibling;
  }
  const data = block.textContent;
  const { previousEnd } = lastPrompts(data);
  let at = previousEnd === 0 ? 0 : data.indexOf('\n', previousEnd) + 1;
  while (data[at] === '\n') {
    at += 1;
  }
  const end = data.indexOf('\n', at);
  if (at >= data.length || end === at) {
    return null;
  }
  return boxOf(block, at, end < 0 ? data.length : end);
}

// The newest line in view, unless that would put the new screen's first
// line out of it: then that line comes first.
function follow(view) {
  const { log } = view;
  log.scrollTop = log.scrollHeight;
  const root = document.scrollingElement;
  if (root) {
    root.scrollTop = root.scrollHeight;
  }
  const first = firstLine(view);
  if (first !== null) {
    const box = log.getBoundingClientRect();
    const inLog = Math.max(0, box.top) - first.top;
    if (log.scrollHeight > log.clientHeight + 1 && inLog > 0) {
      log.scrollTop -= inLog; // the console scrolls by itself (a wide window)
    } else if (root && first.top < 0) {
      root.scrollTop += first.top;
    }
  }
  leave(view);
}
// Where the reader is left: the screen's first line in the window, which
// stays where it is as the page changes around it (the browser keeps what
// is in view in place when something above it grows or goes), and moves
// only as the reader scrolls; else the scroll itself.
function leave(view) {
  view.left = { first: firstLine(view)?.top ?? null, page: document.scrollingElement?.scrollTop ?? 0,
                log: view.log.scrollTop };
}
function unmoved(view) {
  const { left, log } = view;
  if (left === null) {
    return false;
  }
  const first = firstLine(view);
  if (left.first !== null && first !== null) {
    return Math.abs(first.top - left.first) <= 1;
  }
  return Math.abs((document.scrollingElement?.scrollTop ?? 0) - left.page) <= 1 &&
    Math.abs(log.scrollTop - left.log) <= 1;
}

// The room changes: what is seen of the page grows or shrinks (a phone's
// address bar or keyboard, a window resized), or what stands over the
// log's end does (a notice above the line). A reader who has not moved
// since the last screen was drawn sees it fitted and placed again by the
// same rules, its first line in view; one who has scrolled keeps the
// place they scrolled to. While the line is being typed as the window
// grows shorter (a phone's keyboard opening, which the browser may
// scroll to the field itself), the screen's end comes into view, above
// the field.
function watchRoom(view) {
  const roomChanged = (shorter) => {
    const { log } = view;
    const root = document.scrollingElement;
    const typing = shorter && document.activeElement?.tagName === 'INPUT';
    if (view.last === null || (!typing && !unmoved(view))) {
      return;
    }
    refit(view);
    if (typing) {
      log.scrollTop = log.scrollHeight;
      if (root) {
        root.scrollTop = root.scrollHeight;
      }
      leave(view);
    } else {
      follow(view);
    }
  };
  let seenHeight = window.visualViewport?.height ?? 0;
  window.visualViewport?.addEventListener('resize', () => {
    const shorter = window.visualViewport.height < seenHeight - 1;
    seenHeight = window.visualViewport.height;
    roomChanged(shorter);
  });
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(() => roomChanged(false)).observe(view.controls);
  }
}
