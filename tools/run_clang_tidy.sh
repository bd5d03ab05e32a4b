#!/usr/bin/env bash
# Runs clang-tidy over the given files, several at once, and prints only its
# findings (not the "N warnings generated." of every file). Fails on any
# finding: the checks of .clang-tidy treat warnings as errors.
#   run_clang_tidy.sh CLANG_TIDY BUILD_DIR FILE...
set -u
tidy=$1
build=$2
shift 2
printf '%s\0' "$@" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '"$0" -p "$1" --quiet "$2" 2>&1 || echo "clang-tidy: findings in $2"' \
    "$tidy" "$build" |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' |
  tee /dev/stderr | grep -q . && exit 1
exit 0
