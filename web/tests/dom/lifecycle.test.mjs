// A new build in a real DOM: the notice and Update now, what its click
// does, and the page kept before it loads again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { NEW_BUILD, UPDATE, createLifecycle } from '../../src/lifecycle.js';

const FIXTURE = '<p id="status"></p><p id="update"></p><button id="again" hidden>Play again</button>';

// The page, its service worker's registration (`waiting`: a new build's
// worker, waiting) and what happened to it.
function updatePage({ waiting, controlled = true }) {
  const p = page(FIXTURE);
  const happened = [];
  const worker = { postMessage: (message) => happened.push(message) };
  const registration = new p.window.EventTarget();
  registration.waiting = waiting ? worker : null;
  registration.update = () => {
    happened.push('looked for a new build');
    return Promise.resolve();
  };
  const serviceWorker = new p.window.EventTarget();
  serviceWorker.controller = controlled ? {} : null;
  Object.defineProperty(globalThis, 'navigator', { value: { serviceWorker }, configurable: true });
  Object.defineProperty(globalThis, 'location', { value: { reload: () => happened.push('reloaded') },
                                                  configurable: true });
  const lifecycle = createLifecycle({ status: p.element('status'), update: p.element('update'),
                                      again: p.element('again'), root: p.document.documentElement });
  lifecycle.watchUpdates(Promise.resolve(registration), () => happened.push('kept the game'));
  return { ...p, happened, registration, serviceWorker };
}
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('a waiting build is offered once; Update now hands over to it, and the game is kept before the reload', async () => {
  const p = updatePage({ waiting: true });
  await settle();
  const update = p.element('update');
  assert.equal(update.textContent, `${NEW_BUILD} ${UPDATE}`);
  const button = update.querySelector('button');
  // Another build found while this one waits: offered once still.
  const installing = new p.window.EventTarget();
  p.registration.installing = installing;
  p.registration.dispatchEvent(new p.window.Event('updatefound'));
  installing.dispatchEvent(new p.window.Event('statechange'));
  assert.equal(update.querySelectorAll('button').length, 1, 'offered twice');
  p.serviceWorker.dispatchEvent(new p.window.Event('controllerchange'));
  assert.deepEqual(p.happened, [], 'a new worker taking over by itself reloaded the page');
  p.press(button, 'click');
  assert.ok(button.disabled, 'Update now can be pressed again');
  installing.dispatchEvent(new p.window.Event('statechange'));
  assert.ok(update.querySelector('button').disabled, 'Update now offered again once pressed');
  p.serviceWorker.dispatchEvent(new p.window.Event('controllerchange'));
  assert.deepEqual(p.happened, ['skip-waiting', 'kept the game', 'reloaded']);
});

test('nothing is offered with no build waiting, or a page no worker controls; a page shown again looks', async () => {
  for (const options of [{ waiting: false }, { waiting: true, controlled: false }]) {
    const p = updatePage(options);
    await settle();
    assert.equal(p.element('update').textContent, '', JSON.stringify(options));
    for (const state of ['hidden', 'visible']) {
      Object.defineProperty(p.document, 'visibilityState', { value: state, configurable: true });
      p.document.dispatchEvent(new p.window.Event('visibilitychange'));
    }
    assert.deepEqual(p.happened, ['looked for a new build'], `${JSON.stringify(options)}: hidden, then shown`);
  }
});
