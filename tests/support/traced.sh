# Sourced by the tests that run the program under strace.
#   traced STRACE_ARGUMENTS...  strace, with the leak checker of a sanitizer
#                               build off: it cannot run under ptrace
traced() {
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace "$@"
}
