#!/usr/bin/env bash
# Compiles one broken table of tests/world_checks/ with its slip in one
# region, and checks that the build fails through the game's own checker,
# naming the rule and the place to edit as the file's first line gives them
# ("// Slip: ..."), in the slip's region:
#   COLUMN, ROW, RULE                    an entry (or a region: -1, -1)
#   'AREA', COLUMN, ROW, RULE            the list of regions, at that area
#   COLUMN, ROW, DIRECTION, TO, RULE     an exit, where TO is COLUMN, ROW in
#                                        the same region, 'AREA', COLUMN,
#                                        ROW, or nowhere
#   CODE, SLOT, COLUMN, ROW, RULE        a phrase row, and the first square
#                                        that shows it
# A broken table of keys, or a catalogue of phrases out of order, gives its
# slip whole ("// Slip: KeyCheck<...>", "// Slip: PhraseOrderCheck<...>").
# Only the compiler's own report counts, not the source lines it echoes:
# exactly one error, the failed check, and the slip as the compiler
# instantiated it. "// Slip: none" must compile.
#   world_check.sh COMPILER SOURCE_DIR TESTS_DIR FILE REGION_INDEX REGION_NAME
# or, for every region the program REGION_NAMES lists, one after the other:
#   world_check.sh COMPILER SOURCE_DIR TESTS_DIR FILE REGION_NAMES
set -u
if [[ $# -eq 5 ]]; then
  mapfile -t names < <("$5")
  [[ ${#names[@]} -gt 0 ]] || { echo "FAIL: $5 lists no region"; exit 1; }
  for index in "${!names[@]}"; do
    "$0" "$1" "$2" "$3" "$4" "$index" "${names[$index]}" || exit 1
  done
  exit 0
fi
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
area=$(printf "\\$(printf '%03o' $((48 + region)))")
IFS=',' read -ra fields <<<"${expected//, /,}"
rule=${fields[-1]}
if [[ $expected == KeyCheck\<* ]]; then
  slip=$expected
  message="the table of keys breaks a rule: the KeyCheck named above gives the rule, the screen and the letter"
elif [[ $expected == PhraseOrderCheck\<* ]]; then
  slip=$expected
  message="the phrase rows are out of order: one row per code, in the order of PhraseCode; the PhraseOrderCheck named above gives the first code whose row is missing or out of place"
elif [[ ${fields[0]} =~ ^[A-Z][A-Z_0-9]*$ ]]; then
  slip="PhraseCheck<verdane::Rule::$rule, verdane::PhraseCode::${fields[0]}, verdane::Slot::${fields[1]}, '$area', ${fields[2]}, ${fields[3]}>"
  message="a phrase row breaks a rule: the PhraseCheck named above gives the rule, the row's code and the slot whose text is at fault, and the area code, column and row of the first square that shows it"
elif [[ ${fields[2]} =~ ^(NORTH|EAST|SOUTH|WEST)$ ]]; then
  to=("${fields[@]:3:${#fields[@]}-4}")
  case ${#to[@]}:${to[0]} in
    1:nowhere) to="' ', -1, -1" ;;
    2:*) to="'$area', ${to[0]}, ${to[1]}" ;;
    *) to="${to[0]}, ${to[1]}, ${to[2]}" ;;
  esac
  slip="ExitCheck<verdane::Rule::$rule, '$area', ${fields[0]}, ${fields[1]}, verdane::Direction::${fields[2]}, $to>"
  message="an exit of the world breaks a rule: the ExitCheck named above gives the rule, the exit's area code, column and row, its direction, and the area code, column and row it leads to"
elif [[ $expected == \'* ]]; then
  # A slip of the list of regions names its area code itself.
  slip="WorldCheck<verdane::Rule::$rule, ${fields[0]}, ${fields[1]}, ${fields[2]}>"
  message="a table of the world breaks a rule: the WorldCheck named above gives the rule, the region's area code, and the entry's column and row"
else
  slip="WorldCheck<verdane::Rule::$rule, '$area', ${fields[0]}, ${fields[1]}>"
  message="a table of the world breaks a rule: the WorldCheck named above gives the rule, the region's area code, and the entry's column and row"
fi
[[ $errors == *"$message"* ]] || fail "the checker's message does not say what it names"
# g++ says "In instantiation of 'struct ...'", clang "note: in instantiation
# of template class '...'".
echo "$report" | grep -iE '(^[^ ]+: In instantiation of |: note: in instantiation of )' | grep -qF "$slip" ||
  fail "the compiler does not name $slip (the region $name)"
echo "fails with $slip (the region $name)"
