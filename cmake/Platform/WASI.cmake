# The WebAssembly System Interface as a CMake platform: programs end in
# .wasm, and there are no shared libraries. (Found through the toolchain
# file, which puts this folder's parent on CMAKE_MODULE_PATH.)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(UNIX 1)
