// Which lines of the page's modules each section of the browser tests ran,
// for tools/mutants.py: from the coverage the browser tests write with
// VERDANE_COVERAGE, and the source map the web build writes beside the
// site (mapped/verdane.js.map, of the same bundle as site/verdane.js).
//
//   node tools/page_reach.mjs BUILD_DIR PART=COVERAGE_FILE...
//
// prints, as JSON, { mapped: { FILE: [LINE...] }, sections: { "PART: SECTION":
// { complete, lines: { FILE: [LINE...] } } } } with FILE as the tree names
// it (web/src/game.js) and LINE counted from 1. `mapped` are the lines
// with code in the bundle (what the minifier left out has none, and what
// runs it is not known); a section ran a line where code of it in the
// bundle lies in a range that ran. A section written as not complete is
// printed so, its lines unknown.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [buildDir, ...coverages] = process.argv.slice(2);
const bundle = fs.readFileSync(path.join(buildDir, 'site', 'verdane.js'), 'utf8');
const mappedBundle = fs.readFileSync(path.join(buildDir, 'mapped', 'verdane.js'), 'utf8');
if (!mappedBundle.startsWith(bundle) || mappedBundle.slice(bundle.length).trim() !== '') {
  throw new Error(`${buildDir}/mapped/verdane.js is not the bundle of ${buildDir}/site/verdane.js: build the web preset again`);
}
const map = JSON.parse(fs.readFileSync(path.join(buildDir, 'mapped', 'verdane.js.map'), 'utf8'));
const sha = crypto.createHash('sha256').update(bundle).digest('hex');

// The map's segments: the offset in the bundle each begins at, and the
// source and line (from 0) it comes from.
const DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function values(segment) {
  const out = [];
  let value = 0;
  let shift = 0;
  for (const ch of segment) {
    const digit = DIGITS.indexOf(ch);
    value += (digit & 31) << shift;
    if (digit & 32) {
      shift += 5;
    } else {
      out.push(value & 1 ? -(value >>> 1) : value >>> 1);
      value = 0;
      shift = 0;
    }
  }
  return out;
}
const lineStarts = [0];
for (let i = 0; i < bundle.length; ++i) {
  if (bundle[i] === '\n') {
    lineStarts.push(i + 1);
  }
}
const segments = [];
let [source, sourceLine] = [0, 0];
map.mappings.split(';').forEach((line, generatedLine) => {
  let column = 0;
  for (const segment of line.split(',').filter(Boolean)) {
    const [dColumn, dSource, dLine] = values(segment);
    column += dColumn;
    if (dSource !== undefined) {
      source += dSource;
      sourceLine += dLine;
      segments.push({ at: lineStarts[generatedLine] + column, source, line: sourceLine });
    }
  }
});
// The tree's name of each source: the map names them from the bundle's folder.
const names = map.sources.map((name) => path.relative(process.cwd(), path.resolve(buildDir, 'mapped', name)));

const mapped = {};
for (const { source: index, line } of segments) {
  (mapped[names[index]] ??= new Set()).add(line + 1);
}
const lists = (sets) => Object.fromEntries(Object.entries(sets).map(([n, set]) => [n, [...set].sort((a, b) => a - b)]));

const reach = {};
for (const argument of coverages) {
  const [part, file] = argument.split(/=(.*)/s);
  for (const [name, { complete, scripts }] of Object.entries(JSON.parse(fs.readFileSync(file, 'utf8')).sections)) {
    const ranges = scripts[sha] ?? [];
    const lines = {};
    for (const { at, source: index, line } of segments) {
      // Ranges are sorted and apart: the last to start at or before `at`.
      let [low, high] = [0, ranges.length - 1];
      while (low <= high) {
        const middle = (low + high) >> 1;
        if (ranges[middle][0] <= at) {
          low = middle + 1;
        } else {
          high = middle - 1;
        }
      }
      if (high >= 0 && at < ranges[high][1]) {
        (lines[names[index]] ??= new Set()).add(line + 1);
      }
    }
    reach[`${part}: ${name}`] = { complete, lines: lists(lines) };
  }
}
console.log(JSON.stringify({ mapped: lists(mapped), sections: reach }));
