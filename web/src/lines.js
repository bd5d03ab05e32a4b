// The lines handed to the program and not yet read, oldest first: each
// {bytes, echo} (a byte string, and the text a terminal echoes for it), or
// END, the end of input. One queue for each run of the program.

// No text a player can type is equal to it.
export const END = Object.freeze({ end: true });

export function createLines() {
  let items = [];
  let first = 0;
  return {
    hand(item) {
      items.push(item);
    },
    // The next line to be read, or undefined.
    next: () => items[first],
    // The next line is used up.
    take() {
      items[first] = null;
      first += 1;
      if (first === items.length || first > 4096) {
        items = items.slice(first);
        first = 0;
      }
    },
    get size() {
      return items.length - first;
    },
  };
}
