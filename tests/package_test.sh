#!/usr/bin/env bash
# Installs the built program as a user or a distribution would, and plays
# the installed copy.
#   package_test.sh CASE BUILD_DIR TESTS_DIR VERSION
#   CASE: install (cmake --install into a DESTDIR), deb (cpack -G DEB, then
#   dpkg-deb -x), man (the manual page is clean roff)
set -u
case_name=$1
build=$2
tests_dir=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL ($case_name): $*"
  exit 1
}
skip_without() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 0; }
  done
}
# Plays a short transcript on an installed copy of the program.
plays() {
  local transcript=$tests_dir/transcripts/info_outside
  "$1" <"$transcript.keys" >"$work/screens" || fail "exit status $? from $1"
  cmp -s "$transcript.screens" "$work/screens" || fail "$1 does not print the expected screens"
}

case $case_name in
  install)
    DESTDIR=$work/stage cmake --install "$build" --prefix /opt/verdane >"$work/log" ||
      fail "cmake --install failed: $(cat "$work/log")"
    [[ -x $work/stage/opt/verdane/bin/verdane ]] || fail "no program in bin/"
    [[ -f $work/stage/opt/verdane/share/man/man6/verdane.6 ]] || fail "no manual page in man6/"
    plays "$work/stage/opt/verdane/bin/verdane"
    ;;
  deb)
    # CPack needs file and dpkg-shlibdeps to work out the package's dependencies.
    skip_without cpack dpkg-deb dpkg dpkg-shlibdeps file
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1) ||
      fail "cpack failed: $(cat "$work/log")"
    deb=$work/out/verdane_${version}_$(dpkg --print-architecture).deb
    [[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work/out")"
    [[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section is not games"
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package version is not $version"
    dpkg-deb -f "$deb" Description | grep -q "Key 1" || fail "no real description"
    dpkg-deb -x "$deb" "$work/root"
    [[ -f $work/root/usr/share/man/man6/verdane.6 ]] || fail "no manual page in the package"
    plays "$work/root/usr/bin/verdane"
    # The title screen shows the package's version.
    grep -q "^Verdane Demo v$version\$" "$work/screens" || fail "the title does not show v$version"
    ;;
  man)
    skip_without groff
    page=$build/verdane.6
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff reports: $warnings"
    if command -v man >/dev/null 2>&1; then
      MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "END OF INPUT" || fail "man -l does not show it"
    fi
    ;;
  *) fail "no such case" ;;
esac
exit 0
