# Builds for WebAssembly with Debian's clang 19 and wasi-libc (packages
# clang-19 lld-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32
# libclang-rt-19-dev-wasm32): the game for the browser page.
set(CMAKE_SYSTEM_NAME WASI)
# CMake has no platform file of its own for WASI: ours is in Platform/.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Composing every cell's screen while compiling takes more steps than
# clang's default allows.
set(CMAKE_CXX_FLAGS_INIT "-fconstexpr-steps=100000000")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
