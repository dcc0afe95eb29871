// The interpreter's output cut into console lines.
#include "plugins/engine/py_output.h"

#include <cstdint>
#include <cstring>

namespace palimpa {

void TPythonInputOutput::Emit() {
  // A copy of its exact size goes out; Line_ keeps its buffer for the next
  // line. The receiver may print again (the console lets events run).
  const std::string line(Line_);
  Line_.clear();
  Chars_ = 0;
  if (OnSendUniData) OnSendUniData(line);
}

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The first byte below 32 (a control character) at or after p, or end.
// Eight bytes at a time: a byte below 32 sets its high bit in
// (x - 0x20 per byte) & ~x, and no byte of 32 or more does on its own.
const char* FindControl(const char* p, const char* end) {
  constexpr uint64_t cOnes = 0x0101010101010101ull, cHighs = 0x8080808080808080ull;
  while (end - p >= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if (((x - cOnes * 0x20) & ~x & cHighs) != 0) break;
    p += 8;
  }
  while (p < end && static_cast<unsigned char>(*p) >= 0x20) ++p;
  return p;
}

size_t CountCharacters(const char* from, const char* to) {
  size_t n = 0;
  for (; from < to; ++from) n += StartsCharacter(*from);
  return n;
}

}  // namespace

void TPythonInputOutput::AppendRun(const char* from, const char* to) {
  while (from < to) {
    // Fewer bytes than room left: the whole run fits, whatever it holds.
    if (static_cast<size_t>(to - from) <= MaxLineLength - Chars_) {
      Chars_ += CountCharacters(from, to);
      Line_.append(from, to);
      return;
    }
    const char* q = from;
    for (; q < to; ++q)
      if (StartsCharacter(*q)) {
        if (Chars_ == MaxLineLength) break;
        ++Chars_;
      }
    Line_.append(from, q);
    from = q;
    if (from < to) Emit();  // full: the next character starts a new piece
  }
}

void TPythonInputOutput::Write(std::string_view utf8) {
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    const char* run = p;
    p = FindControl(p, end);
    AppendRun(run, p);
    if (p == end) break;
    const char c = *p++;
    if (c == '\n') {
      Emit();
    } else if (c == '\t') {
      if (Chars_ == MaxLineLength) Emit();
      Line_.push_back(c);
      ++Chars_;
    }
  }
}

void TPythonInputOutput::Flush() {
  if (!Line_.empty()) Emit();
}

}  // namespace palimpa
