#!/usr/bin/env bash
# Compiles one include with the include folders a layer's library is built
# with, and checks that it compiles ("compiles") or fails naming the include
# it could not find ("fails"): a layer sees only the layers below it.
#   layer_include.sh COMPILER FLAGS_FILE INCLUDE compiles|fails
set -u
compiler=$1 flags=$2 include=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include "%s"\n' "$include" >"$work/case.cpp"
report=$(LC_ALL=C "$compiler" -std=c++20 -fsyntax-only "@$flags" "$work/case.cpp" 2>&1)
status=$?
case $expected in
  compiles)
    [[ $status -eq 0 ]] || { echo "FAIL: $include does not compile:"; echo "$report" | head -n 20; exit 1; }
    echo "$include compiles" ;;
  fails)
    [[ $status -ne 0 ]] || { echo "FAIL: $include compiles, from a layer below it"; exit 1; }
    # g++: "fatal error: X: No such file or directory"; clang: "fatal error:
    # 'X' file not found".
    grep -qE "fatal error: ('$include' file not found|$include: No such file or directory)" <<<"$report" ||
      { echo "FAIL: the compiler does not name $include:"; echo "$report" | head -n 20; exit 1; }
    echo "$include is refused: $(grep -m1 'fatal error' <<<"$report")" ;;
  *) echo "FAIL: expected 'compiles' or 'fails', not '$expected'"; exit 1 ;;
esac
