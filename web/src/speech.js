// What the screen reader is told of a screen: its lines, less the blank
// lines and the rows of frame characters, which are drawn, not read. In
// brief speech (a switch kept across visits, off at first), a square's
// offers, one line per key, are said as one line that names the keys. The
// only module that touches the switch (#brief).
//
//   spokenLines(screen, offers)  the lines said; offers: null, or a
//                                square's [letter, line] pairs, in order
//   createSpeech(elements, storage, square, offers)
//     linesOf(screen)            the lines said of a screen, as switched

export const BRIEF = 'verdane.brief';
// A row of frame characters.
export const FRAME = /^[\s*=_~#+|-]*$/;

export function spokenLines(screen, offers = null) {
  const lines = screen.split('\n').filter((line) => !FRAME.test(line));
  if (offers === null) {
    return lines;
  }
  const letters = [];
  const said = [];
  for (const line of lines) {
    const offer = offers.find(([, shows]) => shows === line);
    if (offer === undefined) {
      said.push(line);
    } else {
      if (letters.length === 0) {
        said.push(null); // where the keys are named
      }
      letters.push(offer[0]);
    }
  }
  return said.map((line) => line ?? `Keys: ${letters.join(', ')}`);
}

// `storage`: a getter of localStorage; `square`: the line every square
// shows.
export function createSpeech({ brief }, storage, square, offers) {
  let on = false;
  try {
    on = storage().getItem(BRIEF) === '1';
  } catch {
    // no storage: brief speech for this visit only
  }
  const show = () => brief.setAttribute('aria-pressed', String(on));
  show();
  brief.addEventListener('click', () => {
    on = !on;
    show();
    try {
      if (on) {
        storage().setItem(BRIEF, '1');
      } else {
        storage().removeItem(BRIEF);
      }
    } catch {
      // kept for this visit only
    }
  });
  return {
    linesOf: (screen) => spokenLines(screen, on && screen.includes(square) ? offers : null),
  };
}
