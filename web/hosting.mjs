// Writes what a host needs beside the site: the response headers the page
// is to be served with (its content security policy as a header, with
// frame-ancestors, which a <meta> policy cannot carry), as a plain list of
// "Name: value" lines for any server, and as an nginx configuration made
// from a template. The policy is the built page's own, its script hash
// included.
//   node web/hosting.mjs SITE/index.html TEMPLATE.conf OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

const [pageFile, templateFile, outDir] = process.argv.slice(2);
const page = fs.readFileSync(pageFile, 'utf8');
const policy = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)?.[1];
if (!policy || policy.includes('@')) {
  throw new Error(`${pageFile} has no finished content security policy`);
}

// What the page uses of the browser: none of these.
const unused = ['accelerometer', 'autoplay', 'camera', 'display-capture', 'encrypted-media', 'fullscreen',
  'geolocation', 'gyroscope', 'magnetometer', 'microphone', 'midi', 'payment', 'picture-in-picture',
  'publickey-credentials-get', 'screen-wake-lock', 'usb', 'xr-spatial-tracking'];

const headers = [
  // Every file keeps its name from build to build: each is asked for again
  // (a 304 when unchanged), so a new index.html or service-worker.js is
  // taken at once. Playing offline is the service worker's.
  ['Cache-Control', 'no-cache'],
  ['Content-Security-Policy', `${policy}; frame-ancestors 'none'`],
  ['X-Content-Type-Options', 'nosniff'],
  ['Referrer-Policy', 'no-referrer'],
  ['Permissions-Policy', unused.map((feature) => `${feature}=()`).join(', ')],
];

fs.mkdirSync(outDir, { recursive: true });
fs.writeFileSync(path.join(outDir, 'headers.txt'), headers.map(([name, value]) => `${name}: ${value}\n`).join(''));
const template = fs.readFileSync(templateFile, 'utf8');
if (template.split('@HEADERS@').length !== 2) {
  throw new Error(`${templateFile} must hold @HEADERS@ once`);
}
const lines = headers.map(([name, value]) => `add_header ${name} "${value}" always;`).join('\n');
fs.writeFileSync(path.join(outDir, 'nginx.conf'), template.replace('@HEADERS@', lines));
