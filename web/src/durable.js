// The kept games where a crash cannot undo them: a copy in IndexedDB, each
// write committed with strict durability (on disk before it counts), where
// local storage reaches the disk only seconds later, or never when the
// browser is killed. Writes follow one another, one transaction at a time;
// while one commits, the newest value of each name waits, and only that is
// written next, so that a burst of lines costs a few commits, not one each.
//
//   createDurable(open)  open: () => indexedDB (or a getter that throws)
//   load()               every name and value kept, as a promise of a Map
//   put(name, value)     kept; remove(name): not kept
const DATABASE = 'verdane';
const STORE = 'games';

export function createDurable(open) {
  let database = null;
  const waiting = new Map(); // name -> value, or null to remove
  let writing = null;

  function connect() {
    if (database === null) {
      database = new Promise((resolve) => {
        let request;
        try {
          request = open().open(DATABASE, 1);
        } catch {
          resolve(null); // no IndexedDB here: local storage alone
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore(STORE);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      });
    }
    return database;
  }

  async function flush() {
    const db = await connect();
    while (waiting.size > 0) {
      const batch = [...waiting];
      waiting.clear();
      if (db === null) {
        continue;
      }
      await new Promise((resolve) => {
        let transaction;
        try {
          transaction = db.transaction(STORE, 'readwrite', { durability: 'strict' });
        } catch {
          resolve();
          return;
        }
        const store = transaction.objectStore(STORE);
        for (const [name, value] of batch) {
          if (value === null) {
            store.delete(name);
          } else {
            store.put(value, name);
          }
        }
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => resolve();
        transaction.onabort = () => resolve();
      });
    }
    writing = null;
  }
  function write(name, value) {
    waiting.set(name, value);
    writing ??= flush();
  }

  return {
    async load() {
      const db = await connect();
      if (db === null) {
        return new Map();
      }
      return new Promise((resolve) => {
        const kept = new Map();
        try {
          const request = db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
          request.onsuccess = () => {
            const cursor = request.result;
            if (cursor) {
              kept.set(String(cursor.key), String(cursor.value));
              cursor.continue();
            } else {
              resolve(kept);
            }
          };
          request.onerror = () => resolve(kept);
        } catch {
          resolve(kept);
        }
      });
    },
    put: (name, value) => write(name, value),
    remove: (name) => write(name, null),
  };
}
