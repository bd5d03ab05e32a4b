#!/usr/bin/env bash
# Runs clang-tidy over the given files, one after the other, and prints only
# its findings (not the "N warnings generated." of every file). Fails on any
# finding: the checks of .clang-tidy treat warnings as errors. The build runs
# one of these for each file, as many at once as it is told to.
#   run_clang_tidy.sh CLANG_TIDY BUILD_DIR FILE...
set -u
tidy=$1
build=$2
shift 2
for file in "$@"; do
  "$tidy" -p "$build" --quiet "$file" 2>&1 || echo "clang-tidy: findings in $file"
done |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' |
  tee /dev/stderr | grep -q . && exit 1
exit 0
