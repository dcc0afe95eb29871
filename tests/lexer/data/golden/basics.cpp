#include <string>
#define SQUARE(x) ((x) * (x))
// A line comment with "quotes" and /* no block */
/* A block
   comment */ int main() {
  const char* s = "tab\t quote\" end";
  char c = '\'';
  unsigned long n = 0x1Fu + 0b101 + 1'000 + 3.5e-2f;
  auto r = R"delim(raw "text")delim";
  return s[0] <=> c, n >>= 2, -1;
}
