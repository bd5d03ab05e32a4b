// The README's two pictures of the page, made from the built page: the
// start square in Chromium, on a desktop window and on a phone.
//
//   node tools/readme_pictures.mjs [SITE [DOCS]]
//
// SITE is the built page (build/web/site), DOCS where the pictures go
// (docs). It needs the browser tests' packages (the web-test preset fetches
// them) and Chromium.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openPage, serveSite, typeKeys } from '../web/tests/browser_support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build/web/site'));
const docs = path.resolve(process.argv[3] ?? path.join(root, 'docs'));
// Each picture: its file, and the window it is taken in.
const pictures = [
  { file: 'browser-desktop.png', viewport: { width: 1000, height: 900 } },
  { file: 'browser-phone.png', viewport: { width: 375, height: 667, isMobile: true, hasTouch: true } },
];

const server = await serveSite(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser('chromium');
if (browser === null) {
  process.exit(1);
}
try {
  for (const { file, viewport } of pictures) {
    const { page, errors } = await openPage(browser, origin, viewport);
    // A new game, through the story to the start square.
    await typeKeys(page, Buffer.from('n\nc\n'));
    // The field's caret blinks: left out, so that a picture is the same
    // each time it is made. On a phone the keys are tapped, and the field
    // is left without the focus (which would bring up the phone's keyboard).
    await page.evaluate((phone) => {
      document.getElementById('line').style.caretColor = 'transparent';
      if (phone) {
        document.activeElement.blur();
      }
    }, viewport.hasTouch === true);
    await page.screenshot({ path: path.join(docs, file) });
    if (errors.length > 0) {
      throw new Error(`the page failed: ${errors.join('; ')}`);
    }
    console.log(`${path.join(docs, file)}: the start square, ${viewport.width} by ${viewport.height}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
