// Entry point: parses the command line, picks the backend and runs the loop.
#include <cstdio>

int main(int, char**) {
  std::puts("lumeko: the runner is not built yet");
  return 0;
}
