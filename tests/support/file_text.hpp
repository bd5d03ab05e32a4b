// A file's whole content, byte for byte, as the tests read expected texts
// and the prose they check; empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace verdane {

inline std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  return whole.str();
}

}  // namespace verdane
