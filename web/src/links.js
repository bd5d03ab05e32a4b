// A game as a link: the page's address with the game's lines in its
// fragment, which a browser never sends to the host. The lines are
// compressed (deflate, whose check finds a link cut short or changed) and
// written in base64url. Opening a link plays its lines as Load game plays
// a file's: as typed input, taken by the same rules.
//
//   linkOf(bytes, address)   a promise of the link to the game whose file
//                            holds `bytes` (saved_game.fileOf)
//   linkedGame(fragment)     null where the fragment holds no game; else a
//                            promise of { record } or { refused: sentence }
import { RECORD_LIMIT } from './record.js';
import { gameOf } from './saved_game.js';
import { bytesOfString, stringOfBytes } from './text.js';

export const LINK_FIELD = '#game=';
export const DAMAGED = 'That link is damaged (cut short, or changed on its way), so it holds no game: ' +
  'the game starts from the title.';
export const TOO_LONG = 'That link holds more than any game this page keeps, so it was not opened: ' +
  'the game starts from the title.';
// No game kept makes a longer link: deflate grows what it cannot shrink by
// a little, and base64 writes 4 characters for 3 bytes.
const LONGEST = 2 * RECORD_LIMIT;

export const COPIED = 'A link to this game is copied: opened in a browser, it goes on from this screen.';
export const NOT_COPIED = 'This browser did not let the page copy the link: Save game keeps the game as a file instead.';
export const NOTHING_YET = 'This game has no line yet to make a link of.';

const piped = (bytes, stream) => new Blob([bytes]).stream().pipeThrough(stream);

export async function linkOf(bytes, address) {
  const packed = new Uint8Array(await new Response(piped(bytes, new CompressionStream('deflate'))).arrayBuffer());
  const base64 = btoa(stringOfBytes(packed));
  return address.replace(/#.*$/, '') + LINK_FIELD +
    base64.replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// The bytes a stream gives, or null once they are more than `limit`.
async function readUpTo(stream, limit) {
  const reader = stream.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      break;
    }
    size += value.length;
    if (size > limit) {
      await reader.cancel().catch(() => {});
      return null;
    }
    parts.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

export function linkedGame(fragment) {
  if (!fragment.startsWith(LINK_FIELD)) {
    return null;
  }
  const text = fragment.slice(LINK_FIELD.length);
  return (async () => {
    if (text.length > LONGEST) {
      return { refused: TOO_LONG };
    }
    if (!/^[A-Za-z0-9_-]+$/.test(text) || text.length % 4 === 1) {
      return { refused: DAMAGED };
    }
    let bytes;
    try {
      const packed = bytesOfString(atob(text.replaceAll('-', '+').replaceAll('_', '/')));
      bytes = await readUpTo(piped(packed, new DecompressionStream('deflate')), RECORD_LIMIT);
    } catch {
      return { refused: DAMAGED };
    }
    if (bytes === null) {
      return { refused: TOO_LONG };
    }
    const taken = gameOf(bytes);
    return taken.refused ? { refused: DAMAGED } : { record: taken.record };
  })();
}
