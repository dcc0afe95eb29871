// Feeds arbitrary UTF-16 text (and a few parameters from the first bytes)
// through the cell, wrap, tab, case and flat-buffer procedures, and traps on
// any broken invariant: offsets that fall, wrap rows that do not advance,
// case changes that change the length, positions that do not round-trip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "text/string_buffer.h"
#include "text/string_proc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  if (size < 3) return 0;
  const int width = static_cast<int>(data[0] % 40) - 4;
  const int tabSize = static_cast<int>(data[1] % 10);
  const bool flag = (data[2] & 1) != 0;
  data += 3;
  size -= 3;
  std::u16string s(size / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  ShowUnprintable = flag;
  const std::vector<int64_t> offsets = CalcCharCellOffsets(s, tabSize, width);
  for (size_t i = 1; i < offsets.size(); ++i) Check(offsets[i] >= offsets[i - 1]);

  std::u16string_view rest = s;
  while (!rest.empty()) {
    const int pos = FindWrapPos(rest, width, tabSize, u"-", flag);
    Check(pos >= 1 && static_cast<size_t>(pos) <= rest.size());
    rest.remove_prefix(static_cast<size_t>(pos));
  }

  bool afterEnd = false;
  const int index = CharIndexFromPixel(s, width * 7, width, tabSize, flag, afterEnd);
  Check(index >= 1 && (flag || static_cast<size_t>(index) <= s.size() + 1));

  const std::u16string line = s.substr(0, 200);  // column walks are quadratic by design
  for (int i = 0; i <= static_cast<int>(line.size()); i += 7)
    Check(ColumnToCharIndex(line, CharIndexToColumn(line, i, tabSize), tabSize) == i);

  Check(ToTitleCase(s).size() == s.size());
  Check(InvertCase(s).size() == s.size());
  Check(ToSentenceCase(s).size() == s.size());

  TKwStringBuffer buffer;
  buffer.SetupFromText(s);
  const int32_t total = buffer.Count() == 0 ? 0 : buffer.LineStarts().back();
  Check(static_cast<size_t>(total) <= buffer.Text().size());
  for (int32_t o = 0; o <= total; o += 1 + total / 64) {
    const TPoint p = buffer.OffsetToCaret(o);
    Check(buffer.Count() == 0 || buffer.CaretToOffset(p) == o);
    Check(buffer.DistanceToLineStart(o) == (buffer.Count() == 0 ? 0 : p.X));
  }
  ShowUnprintable = false;
  return 0;
}
