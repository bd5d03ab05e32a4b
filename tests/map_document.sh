#!/usr/bin/env bash
# docs/world-map.md shows the maps exactly as the world map tool draws them
# from today's tables, in its one fenced block.
#   map_document.sh WORLD_MAP DOCUMENT
set -u
world_map=$1 document=$2
drawn=$(mktemp)
shown=$(mktemp)
trap 'rm -f "$drawn" "$shown"' EXIT
"$world_map" >"$drawn" || { echo "FAIL: world_map failed"; exit 1; }
awk '/^```$/ { inside = !inside; next } inside' "$document" >"$shown"
if ! cmp -s "$drawn" "$shown"; then
  echo "FAIL: $document no longer shows the maps the tables make."
  echo "Put the output of world_map (build/test/world_map) between its \`\`\` fences, in place of the old maps:"
  diff -u --label "$document" --label "world_map now" "$shown" "$drawn" | head -n 60
  exit 1
fi
echo "the document shows the maps of today's tables"
