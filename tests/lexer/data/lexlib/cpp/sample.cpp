// Golden sample for the C++ lexer.
#include <vector>
#include "local.h"
#  define TWICE(x) ((x) * 2)
#define LONG_MACRO(a, b) \
    ((a) + (b))
#define NAME(x) #x \
  " and more"
#	error can't build / here // why

/* A block comment
   over three lines */
/* one line */

#if defined(FEATURE)
#ifdef NESTED
int nested = 0;
#else
int nested = 1;
#endif
#endif

namespace demo {

template <typename T>
struct Box {
  T value{};
  auto operator<=>(const Box&) const = default;
};

int Count(const char* text, char c) {
  int n = 0;
  for (; *text; ++text)
    if (*text == c) ++n;
  return n;
}

}  // namespace demo

class Widget final {
};
struct Square : public Shape {
  int Sides() const override { return 4; }
};
int Square::Twice(int v) {
  return v * 2;
}

int main() {
  const char* s = "tab\t \"quoted\" \\ end";
  auto w = L"wide", u8s = u8"utf8", raw = R"x(raw "text" )" still)x";
  char c = 'a', q = '\'', nl = '\n';
  unsigned long long big = 0xFFFF'FFFFull + 0b1010 + 1'000'000 + 017;
  double d = 1.5e-3 + .25 + 3.f + 0x1.8p3;
  int Radius = demo::Count(s, c) >> 1;
  bool ok = Radius <= 3 && big != 0 || !d;
  return ok ? 0 : 1;
}
const char* broken = "no end
int after = 1;
