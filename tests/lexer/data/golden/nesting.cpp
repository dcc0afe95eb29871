/*
 * Lexer input that nests class, conditional and branch blocks in a namespace for the golden dump
 * comparison.
 */
namespace outer {
class Shape {
 public:
  virtual ~Shape() = default;
  virtual double Area() const = 0;
};

#if defined(WITH_CIRCLE)
struct Circle : Shape {
  double r = 1;
  double Area() const override { return 3.14159 * r * r; }
};
#endif

template <typename T>
T Max(T a, T b) {
  // Equal arguments fall through to a.
  if (a < b) {
    return b;
  } else {
    return a;
  }
}
}  // namespace outer
