#!/usr/bin/env bash
# Compiles one broken table of tests/world_checks/ with its slip in one
# region, and checks that the build fails through the game's own checker,
# naming the rule, that region's area code, and the entry's column and row
# as the file's first line gives them ("// Slip: COLUMN, ROW, RULE"); a
# broken table of keys gives its slip whole ("// Slip: KeyCheck<...>"). Only
# the compiler's own report counts, not the source lines it echoes: exactly
# one error, the failed check, and the slip as the compiler instantiated it.
# "// Slip: none" must compile.
#   world_check.sh COMPILER SOURCE_DIR TESTS_DIR FILE REGION_INDEX REGION_NAME
set -u
compiler=$1 source_dir=$2 tests_dir=$3 file=$4 region=$5 name=$6
expected=$(sed -n '1s|^// Slip: ||p' "$file")
[[ -n $expected ]] || { echo "FAIL: $file does not begin with '// Slip: '"; exit 1; }

report=$(LC_ALL=C "$compiler" -std=c++20 -fsyntax-only -DSLIP_REGION="$region" \
  -I"$source_dir/src" -I"$tests_dir/world_checks" "$file" 2>&1)
status=$?
fail() {
  echo "FAIL: $*"
  echo "--- the compiler said:"
  echo "$report" | head -n 40
  exit 1
}

# A table of keys names its slip whole ("// Slip: KeyCheck<...>"), and is
# checked by its own message.
message="a table of the world breaks a rule: the WorldCheck named above gives the rule, the region's area code, and the entry's column and row"
if [[ $expected == KeyCheck\<* ]]; then
  message="the table of keys breaks a rule: the KeyCheck named above gives the rule, the screen and the letter"
fi
if [[ $expected == none ]]; then
  [[ $status -eq 0 ]] || fail "a sound table does not compile"
  echo "compiles, as a sound table must"
  exit 0
fi
[[ $status -ne 0 ]] || fail "a table with a slip compiles"
# The compiler's own lines name a file and a line; echoed source lines are
# indented with their line numbers.
# (clang adds that the check's own assertion is then no constant, a mere
# consequence of the failed one.)
errors=$(echo "$report" | grep -E '^[^ ]+:[0-9]+:[0-9]+: error: ' |
  grep -v 'error: static_assert expression is not an integral constant expression')
[[ $(echo "$errors" | wc -l) -eq 1 ]] || fail "more than one error, or none"
[[ $errors == *": error: static assertion failed: "* || $errors == *": error: static_assert failed "* ]] ||
  fail "not the checker's failed assertion"
[[ $errors == *"$message"* ]] || fail "the checker's message does not say what it names"
if [[ $expected == KeyCheck\<* ]]; then
  slip=$expected
elif [[ $expected == \'* ]]; then
  # A slip of the list of regions names its area code itself.
  area=${expected:1:1} rest=${expected#*, }
  slip="WorldCheck<verdane::Rule::${rest##*, }, '$area', ${rest%, *}>"
else
  area=$(printf "\\$(printf '%03o' $((48 + region)))")
  slip="WorldCheck<verdane::Rule::${expected##*, }, '$area', ${expected%, *}>"
fi
# g++ says "In instantiation of 'struct ...'", clang "note: in instantiation
# of template class '...'".
echo "$report" | grep -iE '(^[^ ]+: In instantiation of |: note: in instantiation of )' | grep -qF "$slip" ||
  fail "the compiler does not name $slip (the region $name)"
echo "fails with $slip (the region $name)"
