/**
 * Counts words in a buffer.
 */
#include <stdio.h>
#include "words.h"
#
#define IS_SPACE(c) ((c) == ' ' || (c) == '\t')
#define BLOCK(x) { x; \
  }

/* State of
   the scanner. */
typedef struct {
  _Bool inside;  /// doc for a member
  unsigned long count;
} scanner_t;

// Words are runs of anything but blanks.
static inline size_t count_words(const char *text) {
  scanner_t s = {false, 0UL};
  for (const char *p = text; *p != '\0'; ++p) {
    if (IS_SPACE(*p)) {
      s.inside = false;
    } else if (!s.inside) {
      s.inside = true;
      s.count += 1;
    }
  }
  return (size_t)s.count;
}

#if defined(WITH_MAIN)
int main(void) {
  double ratio = 0x1.8p3 + 1.5e-3f - .25;
  int mask = 0b1010 | 0xFF'FF >> 2;
  printf(u8"%zu words\n", count_words(L"wide" ? "a b c" : ""));
  return ratio > 1 && mask != 0 ? 0 : -1;
}
#elif defined(WITH_TEST)
#else
#error no entry point: can't link
#endif
