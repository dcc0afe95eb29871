/**
 * A doc comment over lines.
 */
#pragma once
#include_next <limits.h>
#
#define BEGIN_NS namespace palimpa {
#define END_NS }
#define SWAP(a, b) do { \
    auto t = a; a = b; b = t; \
  } while (0)
#define STR(x) \
  #x
#if defined(A)
#elif defined(B)
/// A documented value.
int b = 1;  //!< and its note
#else
/*! Another form. */
int b = 2;
#endif
BEGIN_NS
struct S { int v; };
END_NS
