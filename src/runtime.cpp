// The little of the C++ runtime that the program itself calls, for the
// program alone (the tests use the real runtime).
//
// The game is built without exceptions and never allocates while it plays;
// only the in-memory streams of the tests grow a string. Yet one reference
// to the library's allocator or to its length check would pull in the whole
// machinery behind them: the exception pool allocated before main, the
// unwinder, the demangler of the terminate handler. Given here in forms
// that end the program instead of throwing, they keep the program to the C
// library.
#include <cstddef>
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    std::abort();
  }
  return block;
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
  std::free(block);
}

// What the standard library's containers call where they would throw. The
// names are the library's own, reserved to it, because these replace them.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp)
namespace std {

[[noreturn]] void __throw_length_error(const char* /*what*/) {
  std::abort();
}

[[noreturn]] void __throw_bad_alloc() {
  std::abort();
}

}  // namespace std
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp)
