// What a game played back after a reload wrote and echoed, in their order:
// only the last bytes, copied into one buffer as they come (nothing is kept
// for each write), turned into text once, when the game is back.
//
//   output(bytes), echo(text)   as they come
//   mark()   what came before is not to be shown (it was played back in
//            bulk, its echoes not in their places)
//   take()   {text, screen, exact}: the kept tail as text (from a line's
//            start), of it the output since the last echo, and whether it
//            holds nothing from before the mark; then empty again
export const REPLAY_KEEP = 16 * 1024;

const encoder = new TextEncoder();

export function createReplayTail() {
  const tail = new Uint8Array(2 * REPLAY_KEEP);
  let size = 0;
  let cut = false;
  let echoEnd = 0; // where the output after the last echo starts
  let total = 0;   // bytes kept so far, the dropped ones too
  let marked = 0;  // of them, those before the mark

  function output(bytes) {
    total += bytes.length;
    if (bytes.length >= REPLAY_KEEP) {
      tail.set(bytes.subarray(bytes.length - REPLAY_KEEP));
      size = REPLAY_KEEP;
      cut = true;
      echoEnd = 0;
      return;
    }
    if (size + bytes.length > tail.length) {
      const dropped = size - REPLAY_KEEP;
      tail.copyWithin(0, dropped, size);
      size = REPLAY_KEEP;
      cut = true;
      echoEnd = Math.max(0, echoEnd - dropped);
    }
    tail.set(bytes, size);
    size += bytes.length;
  }

  return {
    output,
    echo(text) {
      // The usual echo, a short ASCII line, goes in byte by byte.
      let ascii = text.length <= 64 && size + text.length <= tail.length;
      for (let i = 0; ascii && i < text.length; ++i) {
        const code = text.charCodeAt(i);
        ascii = code < 0x80;
        tail[size + i] = code;
      }
      if (ascii) {
        size += text.length;
        total += text.length;
      } else {
        output(encoder.encode(text));
      }
      echoEnd = size;
    },
    mark() {
      marked = total;
    },
    take() {
      const decode = (from, to) => new TextDecoder().decode(tail.subarray(from, to));
      const screen = decode(echoEnd, size);
      let text = decode(0, echoEnd) + screen;
      if (cut) {
        // The kept bytes start inside a line, perhaps inside a character.
        text = text.slice(text.indexOf('\n') + 1);
      }
      const exact = total - size >= marked;
      size = 0;
      cut = false;
      echoEnd = 0;
      total = 0;
      marked = 0;
      return { text, screen, exact };
    },
  };
}
