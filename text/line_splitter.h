// Splitting UTF-8 text into lines at CR, LF and CR LF, memchr-fast.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/text_types.h"

namespace palimpa {

// Calls sink(start, length, lineEnd) for every line of text, in order; start
// and length are byte offsets into text and exclude the line end. A final
// line end makes no line of its own; an empty text gives no line.
template <class Sink>
void SplitUtf8Lines(std::string_view text, Sink&& sink) {
  const char* const base = text.data();
  const size_t n = text.size();
  // Next CR and LF at or after pos, searched again only when passed.
  auto find = [&](size_t from, char c) -> size_t {
    const void* p = from < n ? std::memchr(base + from, c, n - from) : nullptr;
    return p ? size_t(static_cast<const char*>(p) - base) : n;
  };
  size_t nextCr = find(0, '\r');
  size_t nextLf = find(0, '\n');
  size_t pos = 0;
  while (pos < n) {
    if (nextCr < pos) nextCr = find(pos, '\r');
    if (nextLf < pos) nextLf = find(pos, '\n');
    size_t end = nextCr < nextLf ? nextCr : nextLf;
    TKwLineEnds lineEnd;
    size_t next;
    if (end == n) {
      lineEnd = cEndNone;
      next = n;
    } else if (base[end] == '\n') {
      lineEnd = cEndUnix;
      next = end + 1;
    } else if (end + 1 < n && base[end + 1] == '\n') {
      lineEnd = cEndWin;
      next = end + 2;
    } else {
      lineEnd = cEndMac;
      next = end + 1;
    }
    sink(pos, end - pos, lineEnd);
    pos = next;
  }
}

}  // namespace palimpa
