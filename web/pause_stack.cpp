// Room for the page to keep a paused game's call stack while the game waits
// for the player (binaryen's asyncify transformation saves it here and
// restores it when the next line of input arrives). Nothing of the game is
// here: the game reaches the page only through its standard streams.
#include <cstddef>

namespace {

alignas(16) char paused_stack[16384];

}  // namespace

extern "C" {

[[clang::export_name("verdane_paused_stack")]] char* verdane_paused_stack() {
  return paused_stack;
}

[[clang::export_name("verdane_paused_stack_size")]] std::size_t verdane_paused_stack_size() {
  return sizeof paused_stack;
}

}  // extern "C"
