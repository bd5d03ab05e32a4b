// The text size the reader chooses in the page, on top of the browser's own:
// the only module that touches the Larger and Smaller text buttons and the
// page's root data-text attribute (which the page's first script sets from
// the kept choice before the page is drawn). Kept in local storage.
//
//   createTextSize(elements, storage)
export const TEXT_SIZE = 'verdane.text';
// The steps the style sheet knows, from smaller to larger.
const STEPS = [-1, 0, 1, 2, 3, 4, 5];

export function createTextSize({ smaller, larger, root }, storage) {
  let step = STEPS.includes(Number(root.dataset.text)) ? Number(root.dataset.text) : 0;
  function show() {
    if (step === 0) {
      delete root.dataset.text;
    } else {
      root.dataset.text = String(step);
    }
    smaller.disabled = step === STEPS[0];
    larger.disabled = step === STEPS[STEPS.length - 1];
    try {
      if (step === 0) {
        storage().removeItem(TEXT_SIZE);
      } else {
        storage().setItem(TEXT_SIZE, String(step));
      }
    } catch {
      // no storage: the choice lasts as long as the page
    }
  }
  smaller.addEventListener('click', () => {
    step = Math.max(STEPS[0], step - 1);
    show();
  });
  larger.addEventListener('click', () => {
    step = Math.min(STEPS[STEPS.length - 1], step + 1);
    show();
  });
  show();
}
