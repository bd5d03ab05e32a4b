/* The floor under the game's start-up: a C program that makes the system
   calls the game makes when it is fed "q" (it asks its output for a
   terminal's height, writes a screen, reads the line, writes the line
   break that ends it and closes its output) and nothing else, built as any
   program of the distribution is. */
#include <sys/ioctl.h>
#include <unistd.h>

static char screen[512];
static char line[4096];

int main(void) {
  for (unsigned i = 0; i < sizeof screen; ++i) {
    screen[i] = (i % 81 == 80) ? '\n' : ' ';
  }
  struct winsize size;
  (void)ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  if (write(STDOUT_FILENO, screen, sizeof screen) < 0 ||
      read(STDIN_FILENO, line, sizeof line) < 0 || write(STDOUT_FILENO, "\n", 1) < 0 ||
      close(STDOUT_FILENO) != 0) {
    return 1;
  }
  return 0;
}
