// The palimpa program.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("Palimpa");
  return 0;
}
