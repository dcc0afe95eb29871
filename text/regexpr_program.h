// Layout of compiled TKwRegExpr programs, shared by the compiler and the
// matcher. Operands deviate from 0-terminated lists so that U+0000 is an
// ordinary character:
//   cOpExact       len (32-bit), len characters
//   cOpExactCI     len (32-bit), len characters, then their case-inverted forms
//   class nodes    16-unit bitmap of U+0000..U+00FF, range count (32-bit),
//                  then sorted disjoint ranges (lo, hi); for the CI forms the
//                  set already holds every character whose case-inverted form
//                  is a member
//   braces         min, max (32-bit each), then the atom node
//   loops          min, max, offset back to the body (32-bit each)
//   back-refs      group number (one unit)
#pragma once

#include <cstdint>

#include "text/regexpr.h"

namespace palimpa::regex_detail {

inline constexpr int cNodeSize = 3;
inline constexpr int cClassBitmapUnits = 16;

inline int32_t Read32(const uint16_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 16));
}
inline void Write32(uint16_t* p, int32_t v) {
  p[0] = static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF);
  p[1] = static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16);
}
// Node offset of the next node, 0 when there is none.
inline int32_t NextOf(const uint16_t* prog, int32_t node) {
  int32_t off = Read32(prog + node + 1);
  return off ? node + off : 0;
}

inline bool ClassHas(const uint16_t* operand, char16_t c) {
  if (c < 256) return (operand[c >> 4] >> (c & 15)) & 1;
  int32_t n = Read32(operand + cClassBitmapUnits);
  const uint16_t* r = operand + cClassBitmapUnits + 2;
  int32_t lo = 0, hi = n - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) >> 1;
    if (c < r[2 * mid])
      hi = mid - 1;
    else if (c > r[2 * mid + 1])
      lo = mid + 1;
    else
      return true;
  }
  return false;
}

inline bool IsClassOp(uint16_t op) {
  return op == cOpAnyOf || op == cOpAnyBut || op == cOpAnyOfCI || op == cOpAnyButCI;
}
inline bool IsNegClassOp(uint16_t op) { return op == cOpAnyBut || op == cOpAnyButCI; }

}  // namespace palimpa::regex_detail
