// Which lines of the page's modules each Node test ran, for
// tools/mutants.py: from the coverage Node writes with NODE_V8_COVERAGE,
// one folder a test.
//
//   node tools/node_reach.mjs TOP NAME=COVERAGE_DIR...
//
// prints, as JSON, { NAME: { FILE: [LINE...] } } with FILE as the tree names
// it (web/src/game.js) and LINE counted from 1. A line ran when a
// character of it that is not blank lies where the innermost range around
// it ran at least once. A function V8 never compiled has no range of its
// own and counts as its surroundings: a line may be counted that never ran,
// never the other way.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [top, ...runs] = process.argv.slice(2);
const modules = pathToFileURL(path.join(path.resolve(top), 'web', 'src')).href + '/';

function linesRun(text, ranges) {
  // Painted outermost first: the ranges of a script nest, and an inner one
  // starts at or after the range around it (and ends sooner, when both
  // start together).
  const count = new Int32Array(text.length);
  for (const { startOffset, endOffset, count: times } of ranges.sort((a, b) =>
    a.startOffset - b.startOffset || b.endOffset - a.endOffset)) {
    count.fill(times, startOffset, Math.min(endOffset, text.length));
  }
  const lines = new Set();
  let line = 1;
  for (let at = 0; at < text.length; ++at) {
    if (text[at] === '\n') {
      ++line;
    } else if (count[at] > 0 && !/\s/.test(text[at])) {
      lines.add(line);
    }
  }
  return lines;
}

const reach = {};
for (const argument of runs) {
  const [name, folder] = argument.split(/=(.*)/s);
  const files = {};
  for (const entry of fs.readdirSync(folder).filter((file) => file.endsWith('.json'))) {
    for (const { url, functions } of JSON.parse(fs.readFileSync(path.join(folder, entry), 'utf8')).result) {
      if (!url.startsWith(modules)) {
        continue;
      }
      const file = path.relative(path.resolve(top), fileURLToPath(url));
      const lines = linesRun(fs.readFileSync(fileURLToPath(url), 'utf8'), functions.flatMap((f) => f.ranges));
      files[file] = new Set([...(files[file] ?? []), ...lines]);
    }
  }
  reach[name] = Object.fromEntries(Object.entries(files).map(([file, set]) => [file, [...set].sort((a, b) => a - b)]));
}
console.log(JSON.stringify(reach));
