// What the tests of several modules share.
import { webcrypto } from 'node:crypto';

// The page's crypto.getRandomValues, which Node 18 keeps out of its globals.
globalThis.crypto ??= webcrypto;

// A web storage (sessionStorage, localStorage) that holds values of `room`
// characters at most, refusing a longer one as browsers refuse a value over
// their quota.
export function storage(room = Infinity) {
  const items = new Map();
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem(key, value) {
      if (value.length > room) {
        throw new DOMException('full', 'QuotaExceededError');
      }
      items.set(key, value);
    },
    removeItem: (key) => items.delete(key),
    get length() {
      return items.size;
    },
    key: (at) => [...items.keys()][at] ?? null,
  };
}
