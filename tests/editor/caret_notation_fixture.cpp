// The caret notation of command tests (see the header).
#include "caret_notation_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Turns a marked-up string into editor text with carets and back again, so that a test can write
// its input and result as plain strings. '|' is a caret without a selection, ']' the caret end of
// a selection and '[' its anchor: "[ab]" has the caret at 2, "]ab[" at 0. '~' is one column past
// the line end. SetCaretText gathers the marks while it builds the text and adds the carets once
// the text is loaded; GetCaretText sorts the caret ends by position and weaves them into the
// lines.
struct TMark {
  char Kind;  // '|', '[' or ']'
  int X, Y;
};

}  // namespace

// A misplaced '~' throws before the editor is touched, an unpaired bracket only after the text was
// replaced and the old carets were cleared.
void SetCaretText(TKwSynEdit& AEdit, std::string_view ANotation) {
  std::string text;
  std::vector<TMark> marks;
  int x = 0, y = 0;
  // Virtual columns pending at the current point of the line.
  int virt = 0;
  std::string line;
  auto flushLine = [&] {
    text += line;
    line.clear();
  };
  for (size_t i = 0; i < ANotation.size(); ++i) {
    const char ch = ANotation[i];
    if (ch == '|' || ch == '[' || ch == ']') {
      // Marks take up no column. For "ab~~|" x is 2 and virt is 2, so the caret lands in column 4.
      marks.push_back({ch, x + virt, y});
    } else if (ch == '~') {
      ++virt;
    } else if (ch == '\n') {
      if (virt) virt = 0;
      flushLine();
      text += '\n';
      x = 0;
      ++y;
    } else {
      if (virt) throw std::invalid_argument("virtual space '~' only at a line end");
      line += ch;
      // Columns count UTF-16 units: a UTF-8 lead byte starts one (two for
      // four-byte characters).
      const auto b = static_cast<unsigned char>(ch);
      if ((b & 0xC0) != 0x80) x += b >= 0xF0 ? 2 : 1;
    }
  }
  flushLine();
  TKwStrings& s = AEdit.GetStrings();
  s.SetLinesFromUtf16(Utf8ToUtf16(text));
  s.DefaultLineEnd = cEndUnix;
  AEdit.Carets.Clear();
  for (size_t i = 0; i < marks.size(); ++i) {
    const TMark& m = marks[i];
    if (m.Kind == '|') {
      AEdit.Carets.Add(m.X, m.Y, -1, -1);
      continue;
    }
    // The partner must be the very next mark, so a selection cannot contain another caret.
    if (i + 1 >= marks.size() || marks[i + 1].Kind == '|' || marks[i + 1].Kind == m.Kind)
      throw std::invalid_argument("unpaired selection bracket");
    const TMark& n = marks[++i];
    const TMark& caret = m.Kind == ']' ? m : n;
    const TMark& anchor = m.Kind == '[' ? m : n;
    AEdit.Carets.Add(caret.X, caret.Y, anchor.X, anchor.Y);
  }
  if (AEdit.Carets.Count() == 0) AEdit.Carets.Add(0, 0, -1, -1);
  AEdit.Carets.Sort();
  AEdit.SelRect = {};
  // Loading the text must not remain as a step that a test's own undo could reach.
  s.ClearUndo(false);
  AEdit.Update(true, true);
  AEdit.UpdateWrapInfo();
}

std::string GetCaretText(const TKwSynEdit& AEdit) {
  const TKwStrings& s = AEdit.GetStrings();
  struct TOut {
    int X, Y;
    char Kind;
    // Breaks ties at one position by list order, so that touching selections come out as "[a][b]"
    // and not "[a[]b]".
    int Order;
  };
  std::vector<TOut> outs;
  for (int i = 0; i < AEdit.Carets.Count(); ++i) {
    const TKwCaretItem& c = *AEdit.Carets.Items(i);
    if (c.IsSelection()) {
      outs.push_back({c.PosX, c.PosY, ']', 2 * i});
      outs.push_back({c.EndX, c.EndY, '[', 2 * i + 1});
    } else {
      outs.push_back({c.PosX, c.PosY, '|', 2 * i});
    }
  }
  std::stable_sort(outs.begin(), outs.end(), [](const TOut& A, const TOut& B) {
    if (A.Y != B.Y) return A.Y < B.Y;
    if (A.X != B.X) return A.X < B.X;
    return A.Order < B.Order;
  });
  std::string r;
  size_t k = 0;
  // Marks on lines beyond the text are written on extra lines.
  const int lastLine = std::max(s.Count() - 1, outs.empty() ? 0 : outs.back().Y);
  for (int y = 0; y <= lastLine; ++y) {
    const std::u16string line = s.IsIndexValid(y) ? s.GetLine(y) : std::u16string();
    int x = 0;
    // Copies the line up to column AX, stopping at its end; it never goes back, so several marks
    // in one column add no text.
    auto emitTo = [&](int AX) {
      const int upto = std::min<int>(AX, static_cast<int>(line.size()));
      if (upto > x) r += Utf16ToUtf8(std::u16string_view(line).substr(x, upto - x));
      x = std::max(x, upto);
    };
    // Starts at the line's length and carries on from mark to mark: carets at 3 and 5 on "ab" give
    // "ab~|~~|".
    int virt = static_cast<int>(line.size());
    for (; k < outs.size() && outs[k].Y == y; ++k) {
      emitTo(outs[k].X);
      while (virt < outs[k].X) {
        r += '~';
        ++virt;
      }
      r += outs[k].Kind;
    }
    emitTo(static_cast<int>(line.size()));
    if (y < lastLine) r += '\n';
  }
  return r;
}

// Drops '~' as well, so "ab~~|" becomes "ab"; text that itself holds one of the four mark
// characters loses it.
std::string StripCarets(std::string_view ANotation) {
  std::string r;
  for (char ch : ANotation)
    if (ch != '|' && ch != '[' && ch != ']' && ch != '~') r += ch;
  return r;
}

}  // namespace palimpa
