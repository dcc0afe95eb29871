// The interpreter's output cut into console lines.
#include "plugins/engine/py_output.h"

namespace palimpa {

void TPythonInputOutput::Emit() {
  std::string line;
  line.swap(Line_);
  Chars_ = 0;
  if (OnSendUniData) OnSendUniData(line);
}

void TPythonInputOutput::Write(std::string_view utf8) {
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    // The plain run up to the next control byte is copied in one go, cut only
    // where the line reaches its length limit.
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) >= 0x20) ++p;
    while (run < p) {
      const char* q = run;
      while (q < p) {
        const bool starts_char = (static_cast<unsigned char>(*q) & 0xC0) != 0x80;
        if (starts_char) {
          if (Chars_ == MaxLineLength) break;
          ++Chars_;
        }
        ++q;
      }
      Line_.append(run, q);
      run = q;
      if (run < p) Emit();  // full: the next character starts a new piece
    }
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
