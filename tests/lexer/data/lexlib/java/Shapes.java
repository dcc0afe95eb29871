/**
 * Shapes and their areas.
 */
package demo.shapes;

import java.util.List;

@FunctionalInterface
interface Area { double of(Shape s); }

/* A shape with
   a name. */
public sealed abstract class Shape permits Circle {
  // the name shown to users
  private final String name = "shape \"one\"";
  protected static final long MAX = 0x7FFF_FFFFL + 1_000L;

  public abstract double area();

  @Override
  public String toString() {
    char sep = '\t';
    String text = """
        Shape: %s
        """;
    return text.formatted(name) + sep + (area() > 1.5e3 ? "big" : "small");
  }
}

final class Circle extends Shape {
  private double r = .5f;
  public double area() { return Math.PI * r * r; }
  static int count(List<Shape> all) {
    int n = 0;
    for (Shape s : all) if (s instanceof Circle c && c.r != 0) n += 1;
    return n >>> 1;
  }
}
