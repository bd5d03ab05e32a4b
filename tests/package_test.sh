#!/usr/bin/env bash
# Installs the built program as a user or a distribution would, and plays
# the installed copy.
#   package_test.sh CASE BUILD_DIR TESTS_DIR VERSION
#   CASE: install (cmake --install into a DESTDIR), deb (cpack -G DEB, then
#   dpkg-deb -x), lintian (the package has no lintian error or warning), man
#   (the manual page is clean roff), program (the program's file: its size,
#   its libraries, nothing of the C++ runtime)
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

# The Debian package, built into the work folder.
build_deb() {
  skip_without cpack dpkg-deb dpkg dpkg-shlibdeps file
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1) ||
    fail "cpack failed: $(cat "$work/log")"
  deb=$work/out/verdane_${version}_$(dpkg --print-architecture).deb
  [[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work/out")"
}

case $case_name in
  install)
    DESTDIR=$work/stage cmake --install "$build" --prefix /opt/verdane >"$work/log" ||
      fail "cmake --install failed: $(cat "$work/log")"
    [[ -x $work/stage/opt/verdane/games/verdane ]] || fail "no program in games/"
    [[ -f $work/stage/opt/verdane/share/man/man6/verdane.6.gz ]] || fail "no manual page in man6/"
    plays "$work/stage/opt/verdane/games/verdane"
    zcat "$work/stage/opt/verdane/share/man/man6/verdane.6.gz" | grep -qF /opt/verdane/share/doc/verdane/copyright ||
      fail "the manual page does not name the copyright file where it is installed"
    [[ ! -e $work/stage/opt/verdane/share/lintian ]] || fail "lintian overrides installed outside a package"
    # The uninstall target takes it all away again, the folders the install
    # created included, and leaves what was there before.
    mkdir -p "$work/stage/opt/verdane/share/keep"
    DESTDIR=$work/stage cmake --build "$build" --target uninstall >"$work/log" 2>&1 ||
      fail "uninstall failed: $(cat "$work/log")"
    left=$(cd "$work/stage" && find . | sort | tr '\n' ' ')
    [[ $left == ". ./opt ./opt/verdane ./opt/verdane/share ./opt/verdane/share/keep " ]] ||
      fail "after uninstalling, left: $left"
    ;;
  deb)
    build_deb
    [[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section is not games"
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package version is not $version"
    dpkg-deb -f "$deb" Description | grep -q "Key 1" || fail "no real description"
    dpkg-deb -f "$deb" Depends | grep -q "^libc6 (>= " || fail "no dependency on the C library"
    dpkg-deb -x "$deb" "$work/root"
    doc=$work/root/usr/share/doc/verdane
    [[ -f $work/root/usr/share/man/man6/verdane.6.gz ]] || fail "no compressed manual page"
    zcat "$work/root/usr/share/man/man6/verdane.6.gz" | grep -qF /usr/share/doc/verdane/copyright ||
      fail "the package's manual page does not name /usr/share/doc/verdane/copyright"
    [[ -f $work/root/usr/share/lintian/overrides/verdane ]] || fail "no lintian overrides in the package"
    [[ -f $doc/copyright ]] || fail "no copyright file"
    grep -q "^License: Expat" "$doc/copyright" || fail "the copyright file does not give the license"
    grep -qF "Copyright (c) 2026 The Verdane team" "$doc/copyright" || fail "no copyright line"
    zcat "$doc/changelog.gz" | head -n 1 | grep -qF "verdane ($version) " ||
      fail "the changelog does not begin with $version"
    file "$work/root/usr/games/verdane" | grep -q ", stripped" || fail "the program is not stripped"
    plays "$work/root/usr/games/verdane"
    [[ $("$work/root/usr/games/verdane" --version) == "verdane $version" ]] ||
      fail "--version does not say $version"
    ;;
  lintian)
    skip_without lintian
    build_deb
    # Every tag is shown, informational and overridden ones too; an error or
    # a warning fails.
    lintian --display-info --pedantic --show-overrides --fail-on error,warning "$deb" 2>&1 |
      grep -v "^running with root privileges" | tee "$work/lintian"
    status=${PIPESTATUS[0]}
    [[ $status -eq 0 ]] || fail "lintian exited $status"
    ! grep -q "^[EW]: " "$work/lintian" || fail "lintian reports errors or warnings"
    echo "lintian: no error and no warning"
    ;;
  program)
    # The program as a distribution ships it: stripped, at most 100,000
    # bytes, linked to the C library alone and to nothing of the C++
    # runtime, and no buffer of zeros stored in its file (.data holds only
    # what has a value; the buffers are in .bss).
    skip_without readelf nm strip
    program=$build/verdane
    strip -o "$work/verdane" "$program"
    size=$(wc -c <"$work/verdane")
    ((size <= 100000)) || fail "the stripped program is $size bytes, over 100,000"
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    [[ $needed == "libc.so.6 " ]] || fail "the program needs: $needed"
    data=$(readelf -S -W "$program" | sed -n 's/.* \.data  *PROGBITS  *[0-9a-f]*  *[0-9a-f]*  *\([0-9a-f]*\) .*/\1/p')
    data=$((16#${data:-0}))
    ((data <= 4096)) || fail ".data holds $data bytes"
    runtime=$(nm "$program" | grep -E '_Unwind_|__cxa_|__gxx_personality|demangle|eh_alloc' |
      grep -v '@GLIBC' | head -n 5)
    [[ -z $runtime ]] || fail "the C++ runtime is linked in: $runtime"
    echo "stripped: $size bytes; .data: $data bytes; needs: $needed"
    ;;
  man)
    skip_without groff
    page=$build/verdane.6
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff reports: $warnings"
    if command -v man >/dev/null 2>&1; then
      shown=$(MANWIDTH=80 man -l "$build/verdane.6.gz" 2>/dev/null)
      for section in OPTIONS "END OF INPUT" "EXIT STATUS" COPYRIGHT; do
        grep -q "^$section" <<<"$shown" || fail "man -l does not show $section"
      done
    fi
    ;;
  *) fail "no such case" ;;
esac
exit 0
