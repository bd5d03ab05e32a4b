// Text composed while the program is compiled, in a buffer of a fixed size:
// a square's screen, a line of keys, the title, the usage.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace verdane {

template <std::size_t capacity>
struct FixedText {
  std::array<char, capacity> chars{};
  std::size_t size = 0;

  constexpr void add(std::string_view text) {
    for (const char ch : text) {
      chars[size++] = ch;
    }
  }
  [[nodiscard]] constexpr std::string_view view() const { return {chars.data(), size}; }
};

}  // namespace verdane
