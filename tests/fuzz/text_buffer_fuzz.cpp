// Loads arbitrary bytes into a text buffer, applies edits decoded from the
// rest of the input (single steps of undo and redo among them), undoes
// everything and checks that every byte came back (invalid UTF-8 included)
// and that the fake-line rules held after every step.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "text/line_store.h"

using namespace palimpa;

namespace {

std::string Bytes(const TKwStrings& s) {
  static const char* ends[] = {"", "\r\n", "\n", "\r"};
  std::string out;
  for (int32_t i = 0; i < s.Count(); ++i) {
    out += s.GetLineUtf8(i);
    out += ends[s.GetLineEnd(i)];
  }
  return out;
}

bool LastLineRules(const TKwStrings& s) {
  if (s.Count() < 1 || s.GetLineEnd(s.Count() - 1) != cEndNone) return false;
  for (int32_t i = 0; i + 1 < s.Count(); ++i)
    if (s.GetLineEnd(i) == cEndNone) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t textSize = std::min<size_t>(size - 1, data[0] * 4u);
  std::string file(reinterpret_cast<const char*>(data + 1), textSize);
  const uint8_t* ops = data + 1 + textSize;
  size_t opCount = (size - 1 - textSize) / 4;

  TKwStrings s;
  s.StartLoading();
  s.AppendLinesFromUtf8(std::string(file));
  s.FinishLoading();
  Check(Bytes(s) == file);
  const std::string loaded = Bytes(s);  // a final fake line adds nothing

  static const std::u16string pieces[] = {u"", u"a", u"\n", u"x\r\ny", u"\U0001F600", u"\xDCFF", u"\xD800", u"  "};
  for (size_t i = 0; i < opCount && i < 64; ++i) {
    const uint8_t* op = ops + i * 4;
    int32_t y = s.Count() ? op[1] % s.Count() : 0;
    int32_t x = op[2] % 12;
    int32_t z = op[3];
    TPoint shift, pos;
    s.SetUndoSoftMark();
    switch (op[0] % 11) {
      case 0:
        s.InsertText(x, y, pieces[z % 8] + pieces[(z / 8) % 8], z & 64, shift, pos);
        break;
      case 1:
        s.DeleteLeft(x, y, 1 + z % 3, shift, pos);
        break;
      case 2:
        s.DeleteRight(x, y, 1 + z % 3, shift, pos, z & 1);
        break;
      case 3: {
        int32_t y2 = y + (s.Count() > y ? z % (s.Count() - y) : 0);
        s.DeleteRange(x, y, z % 12, y2, shift, pos);
        break;
      }
      case 4:
        s.SplitLine(x, y, z & 1, pieces[z % 8], shift, pos);
        break;
      case 5:
        s.DeleteWholeLine(x, y, shift, pos);
        break;
      case 6:
        s.SetLine(y, pieces[z % 8]);
        break;
      case 7:
        s.AddLine(pieces[z % 8]);
        break;
      case 8:
        s.DeleteLines(y, 1 + z % 5, true);
        break;
      case 9: {
        TKwStrings block;
        block.SetLinesFromUtf16(pieces[z % 8] + u"\n" + pieces[(z / 8) % 8]);
        if (z & 64) block.DeleteFakeLine();
        s.InsertColumnBlock(x, y, block, z & 128);
        break;
      }
      case 10:
        // One step back and maybe forward again: every stop keeps the rules.
        s.Undo(z & 1);
        if (z & 2) {
          Check(LastLineRules(s));
          s.SetUndoSoftMark();
          s.Redo(z & 1);
        }
        break;
    }
    Check(LastLineRules(s));
  }
  for (int guard = 0; guard < 10000 && s.GetUndoCount() > 1; ++guard) s.Undo(true);
  // (Modified may stay set: an insert cancelled by a delete leaves no item.)
  Check(Bytes(s) == loaded);
  return 0;
}
