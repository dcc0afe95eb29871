// Edits between (column, line) positions of the text buffer: inserting text
// with line breaks, deleting left, right and ranges, splitting lines and
// column blocks. Columns count UTF-16 units; a column beyond a line's end is
// virtual, and inserting there pads the line with spaces. A column inside a
// surrogate pair never splits it: text goes in before the pair, and ranges
// (what is read, deleted or overwritten) widen to the whole pair.
#include <algorithm>
#include <stdexcept>

#include "text/char_boundary.h"
#include "text/line_store.h"
#include "text/undo_group.h"
#include "text/utf8_splice.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

bool IsEol(char16_t c) { return c == u'\r' || c == u'\n'; }

bool HasEol(std::u16string_view s) { return std::any_of(s.begin(), s.end(), IsEol); }

int32_t Len(const std::u16string& s) { return static_cast<int32_t>(s.size()); }

}  // namespace

std::u16string TKwStrings::GetTextBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          std::u16string_view lineBreak) const {
  if (y2 < y1) return {};
  if (!IsIndexValid(y1) || !IsIndexValid(y2)) throw std::out_of_range("line index out of range");
  x1 = std::max(x1, 0);
  x2 = std::max(x2, 0);
  if (y1 == y2) {
    std::u16string line = GetLine(y1);
    if (x2 <= x1 || x1 >= Len(line)) return {};
    x1 = SnapToCharBoundary(line, x1, false);
    x2 = SnapToCharBoundary(line, x2, true);
    return line.substr(static_cast<size_t>(x1), static_cast<size_t>(x2 - x1));
  }
  // Every line break between the two positions is part of the text, also
  // when the range ends at a virtual column of an empty line. The lines
  // between are converted straight into the result, whose room (never fewer
  // units than bytes) is reserved first: a big range is made in one pass.
  size_t room = 0;
  for (int32_t y = y1; y <= y2; ++y) room += GetLineUtf8(y).size() + lineBreak.size();
  std::u16string out;
  out.reserve(room);
  Utf16Filler fill(out);
  auto units = [&](std::u16string_view AText) {
    for (char16_t c : AText) fill.Append(c);
  };
  const std::u16string first = GetLine(y1);
  x1 = SnapToCharBoundary(first, x1, false);
  if (x1 < Len(first)) units(std::u16string_view(first).substr(static_cast<size_t>(x1)));
  for (int32_t y = y1 + 1; y < y2; ++y) {
    units(lineBreak);
    fill.Append(GetLineUtf8(y));
  }
  units(lineBreak);
  const std::u16string last = GetLine(y2);
  units(std::u16string_view(last).substr(0,
                                         static_cast<size_t>(std::min(SnapToCharBoundary(last, x2, true), Len(last)))));
  fill.Finish();
  return out;
}

void TKwStrings::InsertText(int32_t x, int32_t y, std::u16string_view text, bool overwrite, TPoint& shift,
                            TPoint& posAfter) {
  posAfter = {x, y};
  shift = {0, 0};
  if (!IsIndexValid(y) || x < 0 || text.empty()) return;
  if (!HasEol(text) && !HasLoneSurrogate(text)) {
    // Text within the line: spliced into the stored bytes when they allow it.
    std::string spliced;
    if (SpliceUtf8AtColumn(GetLineUtf8(y), static_cast<size_t>(x), Utf16ToUtf8(text), text.size(), overwrite,
                           spliced)) {
      SetLineText(y, std::move(spliced));
      posAfter = {x + static_cast<int32_t>(text.size()), y};
      shift.X = overwrite ? 0 : static_cast<int32_t>(text.size());
      return;
    }
  }
  std::u16string line = GetLine(y);
  x = SnapToCharBoundary(line, x, false);
  std::u16string head, tail;
  if (x >= Len(line)) {
    head = line;
    head.append(static_cast<size_t>(x - Len(line)), u' ');
  } else {
    head = line.substr(0, static_cast<size_t>(x));
    tail = line.substr(static_cast<size_t>(x));
  }
  std::u16string_view piece = text;
  if (OneLine && HasEol(piece)) {
    // A one-line buffer keeps one line: the text is cut at its first break,
    // and only what is left of it is inserted (or overwrites).
    piece = piece.substr(0, piece.find(u'\n'));
    piece = piece.substr(0, piece.find(u'\r'));
    if (piece.empty()) return;
  }
  if (overwrite) {
    const int32_t n = static_cast<int32_t>(std::min(piece.size(), tail.size()));
    tail.erase(0, static_cast<size_t>(SnapToCharBoundary(tail, n, true)));
  }
  if (!HasEol(piece)) {
    SetLine(y, head + std::u16string(piece) + tail);
    posAfter = {x + static_cast<int32_t>(piece.size()), y};
    shift.X = overwrite ? 0 : static_cast<int32_t>(piece.size());
    return;
  }

  TKwUndoGroup group(*this);
  // The lines to insert, made in UTF-8 straight from the pieces (a big text
  // is never copied as UTF-16): the head with the text's first line, joined
  // as UTF-16 so that halves of a pair meet again, then the rest from the
  // first line break on (which cannot be half of anything).
  const size_t firstBreak = piece.find_first_of(u"\r\n");
  std::string utf8;
  AppendUtf16ToUtf8(head + std::u16string(piece.substr(0, firstBreak)), utf8);
  AppendUtf16ToUtf8(piece.substr(firstBreak), utf8);
  TKwStrings lines;
  lines.SetLinesFromUtf8(std::move(utf8));
  lines.DeleteFakeLine();
  const int32_t n = std::max(lines.Count(), 1);
  const bool finalEol = IsEol(piece.back());
  const int32_t lastLength = lines.GetLineLength(lines.Count() - 1);
  // An empty tail is handled like any other: the inserted text lands before
  // it and the tail line keeps line y's end.
  if (GetLine(y) != tail) SetLine(y, tail);
  InsertLinesFrom(y, std::move(lines), finalEol);
  if (finalEol)
    posAfter = {0, y + n};
  else
    posAfter = {lastLength, y + n - 1};
  shift.Y = posAfter.Y - y;
}

void TKwStrings::DeleteLeft(int32_t x, int32_t y, int32_t count, TPoint& shift, TPoint& posAfter) {
  posAfter = {x, y};
  shift = {0, 0};
  if (!IsIndexValid(y)) return;
  TKwUndoGroup group(*this);
  if (x == 0 && y > 0 && y == Count() - 1 && IsLastLineFake()) {
    DeleteLine(y, false);
    SetLineEnd(y - 1, cEndNone);
    shift.Y = -1;
    posAfter = {GetLineLength(y - 1), y - 1};
  } else if (x > 0) {
    if (count < 1) return;
    const int32_t n = std::min(x, count);
    std::u16string line = GetLine(y);
    if (Len(line) >= x) {
      const int32_t from = SnapToCharBoundary(line, x - n, false), to = SnapToCharBoundary(line, x, true);
      line.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
      SetLine(y, line);
      shift.X = from - to;
      posAfter.X = from;
    } else {
      shift.X = -n;
      posAfter.X = std::max(x - count, 0);
    }
  } else if (x == 0 && y > 0) {
    std::u16string prev = GetLine(y - 1);
    const int32_t oldLength = Len(prev);
    // The break removed is the one after line y-1, so the joined line ends
    // as line y did (a last line without end stays without one).
    // Line ends change only after the lines below went, so that undo gives
    // the ends back before the lines return (no fake-line clean-up between).
    TKwLineEnds end = GetLineEnd(y);
    SetLine(y - 1, prev + GetLine(y));
    DeleteLine(y, false);
    if (GetLineEnd(y - 1) != end) SetLineEnd(y - 1, end);
    AddFakeLineIfNeeded();
    shift.Y = -1;
    posAfter = {oldLength, y - 1};
  }
}

void TKwStrings::DeleteRight(int32_t x, int32_t y, int32_t count, TPoint& shift, TPoint& posAfter, bool joinLines) {
  posAfter = {x, y};
  shift = {0, 0};
  if (!IsIndexValid(y)) return;
  if (y == Count() - 1 && IsLastLineFake()) return;
  std::u16string line = GetLine(y);
  if (x < Len(line)) {
    if (x < 0 || count < 1) return;
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t(x) + count, Len(line)));
    const int32_t from = SnapToCharBoundary(line, x, false), to = SnapToCharBoundary(line, end, true);
    line.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    SetLine(y, line);
    shift.X = -count - (x - from) - (to - end);
    posAfter.X = from;
    return;
  }
  if (!joinLines) return;
  TKwUndoGroup group(*this);
  if (!line.empty()) {
    if (x > Len(line)) line.append(static_cast<size_t>(x - Len(line)), u' ');
    if (IsIndexValid(y + 1)) {
      // The joined line ends as line y+1 did.
      TKwLineEnds end = GetLineEnd(y + 1);
      std::u16string joined = line + GetLine(y + 1);
      if (joined != GetLine(y)) SetLine(y, joined);
      DeleteLine(y + 1, false);
      if (y == Count() - 1) end = cEndNone;
      if (GetLineEnd(y) != end) SetLineEnd(y, end);
    } else {
      SetLineEnd(y, cEndNone);
    }
    shift.Y = -1;
  } else {
    shift.Y = -1;
    if (y > 0 && y == Count() - 1) posAfter = {0, y - 1};
    DeleteLine(y, true);
  }
}

void TKwStrings::DeleteRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPoint& shift, TPoint& posAfter) {
  posAfter = {x1, y1};
  shift = {0, 0};
  if (!IsIndexValid(y1) || !IsIndexValid(y2) || y2 < y1 || (x1 == x2 && y1 == y2)) return;
  x1 = std::max(x1, 0);
  x2 = std::max(x2, 0);
  if (y1 == y2) {
    if (x2 < x1) return;
    std::u16string line = GetLine(y1);
    if (x1 < Len(line)) {
      x1 = SnapToCharBoundary(line, x1, false);
      x2 = SnapToCharBoundary(line, x2, true);
      posAfter.X = x1;
      line.erase(static_cast<size_t>(x1), static_cast<size_t>(x2 - x1));
      SetLine(y1, line);
    }
    shift.X = x1 - x2;
    return;
  }
  if (x1 == 0 && x2 == 0) {
    // Whole lines: they go, and line y2 stays as it is, with its marks,
    // state and gaps (no untouched line takes over another's text).
    DeleteLines(y1, y2 - y1, false);
    shift.Y = y1 - y2;
    return;
  }
  // Exactly the range goes: line y1 keeps its head, takes line y2's tail
  // and line y2's end, and the lines in between go at once.
  TKwUndoGroup group(*this);
  std::u16string first = GetLine(y1);
  std::u16string last = GetLine(y2);
  x1 = SnapToCharBoundary(first, x1, false);
  x2 = SnapToCharBoundary(last, x2, true);
  posAfter.X = x1;
  std::u16string tail = x2 < Len(last) ? last.substr(static_cast<size_t>(x2)) : std::u16string();
  std::u16string s = first.substr(0, static_cast<size_t>(std::min(x1, Len(first))));
  if (!tail.empty() && x1 > Len(first)) s.append(static_cast<size_t>(x1 - Len(first)), u' ');
  s += tail;
  // The end changes after the lines went, so that undo restores it first.
  const TKwLineEnds end = GetLineEnd(y2);
  if (s != first) SetLine(y1, s);
  DeleteLines(y1 + 1, y2 - y1, false);
  if (GetLineEnd(y1) != end) SetLineEnd(y1, end);
  AddFakeLineIfNeeded();
  shift.Y = y1 - y2;
}

void TKwStrings::InsertColumnBlock(int32_t x, int32_t y, const TKwStrings& block, bool overwrite) {
  if (!IsIndexValid(y)) return;
  TKwUndoGroup group(*this);
  TPoint shift, posAfter;
  // The lines below exist only as far as the buffer took the added ones (a
  // read-only or one-line buffer refuses them): the block stops there.
  std::string spliced;
  for (int32_t i = 0; i < block.Count() && IsIndexValid(y + i); ++i) {
    // A well-formed block line goes into the line as its bytes; anything
    // else takes the UTF-16 path.
    const std::string_view piece = block.GetLineUtf8(i);
    const size_t units = WellFormedUtf8Units(piece);
    if (units == 0) {
      // Nothing to insert (no padding either).
    } else if (units != std::string_view::npos && x >= 0 && piece.find_first_of("\r\n") == std::string_view::npos &&
               SpliceUtf8AtColumn(GetLineUtf8(y + i), static_cast<size_t>(x), piece, units, overwrite, spliced)) {
      SetLineText(y + i, std::move(spliced));
    } else {
      InsertText(x, y + i, block.GetLine(i), overwrite, shift, posAfter);
    }
    if (OneLine) continue;  // its only line keeps its end
    if (GetLineEnd(y + i) != DefaultLineEnd) SetLineEnd(y + i, DefaultLineEnd);
    if (!IsIndexValid(y + i + 1)) AddLineRaw(u"", cEndNone);
  }
}

void TKwStrings::SplitLine(int32_t x, int32_t y, bool keepCaret, std::u16string_view indent, TPoint& shift,
                           TPoint& posAfter) {
  posAfter = {x, y};
  shift = {0, 0};
  // A one-line buffer cannot take the second line: the split would only cut
  // the line's tail off.
  if (!IsIndexValid(y) || OneLine) return;
  {
    TKwUndoGroup group(*this);
    if (x > 0) {
      std::u16string line = GetLine(y);
      x = SnapToCharBoundary(line, x, false);
      std::u16string tail;
      if (x < Len(line)) {
        tail = line.substr(static_cast<size_t>(x));
        SetLine(y, line.substr(0, static_cast<size_t>(x)));
      }
      const TKwLineEnds oldEnd = GetLineEnd(y);
      if (oldEnd != DefaultLineEnd) SetLineEnd(y, DefaultLineEnd);
      InsertLineRaw(y + 1, std::u16string(indent) + tail, oldEnd);
    } else {
      InsertLineRaw(y, u"", DefaultLineEnd);
    }
  }
  if (!keepCaret) {
    posAfter = {static_cast<int32_t>(indent.size()), y + 1};
    shift = {0, 1};
  }
}

void TKwStrings::DeleteWholeLine(int32_t x, int32_t y, TPoint& shift, TPoint& posAfter) {
  posAfter = {x, y};
  shift = {0, 0};
  if (!IsIndexValid(y)) return;
  TKwUndoGroup group(*this);
  shift.Y = -1;
  DeleteLine(y, true);
  if (y >= Count()) AddLineWithEnd(u"", cEndNone);
}

}  // namespace palimpa
