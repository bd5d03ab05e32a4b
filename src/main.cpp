#include "frontend/title_menu.hpp"

int main() {
  return verdane::play_verdane();
}
