// A new build in a real DOM: the notice and Update now, what its click
// does, and the page kept before it loads again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { page } from './page.mjs';
import { ENDED, LOADING, NEW_BUILD, UPDATE, createLifecycle, failureOf, registerWorker } from '../../src/lifecycle.js';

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
    for (const [state, looked] of [['hidden', []], ['visible', ['looked for a new build']]]) {
      Object.defineProperty(p.document, 'visibilityState', { value: state, configurable: true });
      p.document.dispatchEvent(new p.window.Event('visibilitychange'));
      assert.deepEqual(p.happened, looked, `${JSON.stringify(options)}: ${state}`);
    }
  }
});

test('what the page says of the game as a whole: loading, the end, Play again, a game on its way', () => {
  const p = page(FIXTURE);
  const root = p.document.documentElement;
  const status = p.element('status');
  const again = p.element('again');
  const lifecycle = createLifecycle({ status, update: p.element('update'), again, root });
  // The same sentence twice is one change, so that it is said once.
  const changes = [];
  new p.window.MutationObserver((records) => changes.push(...records)).observe(status, { childList: true, characterData: true, subtree: true });
  lifecycle.say('Once.');
  lifecycle.say('Once.');
  lifecycle.restoring(true);
  assert.ok(root.classList.contains('restoring'));
  lifecycle.restoring(false);
  assert.ok(!root.classList.contains('restoring'));
  lifecycle.ended();
  assert.deepEqual([status.textContent, again.hidden], [ENDED, false]);
  let started = 0;
  lifecycle.onAgain(() => { started += 1; });
  p.press(again, 'click');
  lifecycle.anew();
  assert.deepEqual([status.textContent, again.hidden, started], [LOADING, true, 1]);
  return new Promise((resolve) => setTimeout(resolve, 0)).then(() => {
    assert.equal(changes.filter((change) => change.type === 'childList').length, 3, 'Once. said twice, or a sentence lost');
  });
});

test('why the game cannot start, in words', () => {
  assert.equal(failureOf(new Error('out of memory')), 'The game could not run in this browser: out of memory');
  assert.equal(failureOf('a string'), 'The game could not run in this browser: a string');
  assert.equal(failureOf(null), 'The game could not run in this browser: null');
});

test('the service worker is registered once the page has loaded, where there are workers and the page is served', async () => {
  // Workers or none, the page's protocol, whether the register is refused:
  // what the registration comes to.
  for (const [workers, protocol, refused, comes] of [
    [true, 'https:', false, 'registered service-worker.js'],
    [true, 'http:', false, 'registered service-worker.js'],
    [true, 'http:', true, null],
    [true, 'file:', false, null],
    [false, 'https:', false, null],
  ]) {
    const p = page(FIXTURE);
    const serviceWorker = { register: (file) => (refused ? Promise.reject(new Error('no')) : Promise.resolve(`registered ${file}`)) };
    Object.defineProperty(globalThis, 'navigator', { value: workers ? { serviceWorker } : {}, configurable: true });
    Object.defineProperty(globalThis, 'location', { value: { protocol }, configurable: true });
    const registered = registerWorker();
    p.window.dispatchEvent(new p.window.Event('load'));
    assert.equal(await registered, comes, `${workers ? 'workers' : 'no workers'}, ${protocol}, refused ${refused}`);
  }
});

test('a build found while the page is open is offered once its worker waits', async () => {
  const p = updatePage({ waiting: false });
  await settle();
  const installing = new p.window.EventTarget();
  p.registration.installing = installing;
  p.registration.dispatchEvent(new p.window.Event('updatefound'));
  installing.dispatchEvent(new p.window.Event('statechange'));
  assert.equal(p.element('update').textContent, '', 'offered while it installs');
  p.registration.waiting = { postMessage: (message) => p.happened.push(message) };
  installing.dispatchEvent(new p.window.Event('statechange'));
  assert.equal(p.element('update').textContent, `${NEW_BUILD} ${UPDATE}`);
});
