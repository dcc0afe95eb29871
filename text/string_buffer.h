// TKwStringBuffer: a document's text as one flat UTF-16 string, every line
// followed by one LF, with the offset at which each line starts, for the
// lexer and the finder that work on offsets while the editor works on
// (column, line) positions. Offsets and lengths count UTF-16 units.
//
// The text and the line starts are each kept with a gap at the last edit
// (TGapArray), so replacing lines costs the lines replaced plus the distance
// from the previous edit, not a move of everything after them. Readers that
// must not pay for closing the gap read through View(); Text() and
// LineStarts() close it (a move of what lies after it) and are meant for
// whole-text work: a full parse or search is linear anyway.
//
// Keeping a parse current while the document is edited:
//   1. buffer.ReplaceLines(first, oldCount, newCount, lineSource) for each
//      change of the document's lines (the edited lines only);
//   2. analyzer.InvalidateFromPos(offset of the change) cuts the results back
//      to a token boundary before it and puts the buffer's gap there, so the
//      re-parse reads one contiguous run through View() from there on;
//   3. parse on (ParseUpToPos or the idle parse), as after any change.
// No step makes the whole text contiguous; only Text() and LineStarts() do.
// The other order (cut back first, replace the lines after) gives the same
// results at the cost of one more move: the parse finds the gap after its
// restart point and moves it back there first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/flat_text_view.h"
#include "text/gap_array.h"
#include "text/text_types.h"

namespace palimpa {

class TKwStrings;

class TKwStringBuffer {
 public:
  // Appends the text of line `index` (without its line end) to `out`.
  using AppendLineFn = std::function<void(int32_t index, std::u16string& out)>;

  TKwStringBuffer() = default;
  TKwStringBuffer(const TKwStringBuffer&) = default;
  TKwStringBuffer(TKwStringBuffer&&) noexcept = default;
  TKwStringBuffer& operator=(const TKwStringBuffer&) = default;
  TKwStringBuffer& operator=(TKwStringBuffer&&) noexcept = default;
  virtual ~TKwStringBuffer() = default;

  // Entry k: the offset of line k; one entry more holds the total length.
  // Closes the gap of the line starts: linear after an edit, then free
  // until the next one. LineStart(k) reads one entry without that.
  const std::vector<int32_t>& LineStarts() const;
  int32_t LineStart(int32_t k) const;
  // The line count plus one; 0 when empty.
  int32_t Count() const { return static_cast<int32_t>(FStarts.Size()); }
  // Throws std::runtime_error "StringBuffer Count<0" for n < 0. New entries
  // repeat the last one (empty lines at the end), so starts never fall.
  void SetCount(int32_t n);
  int32_t LineEndLength() const { return kLineEndLength; }
  // The whole text as one string: closes the gap (moves what lies after it;
  // free again until the next edit). Invalidates views.
  const std::u16string& Text() const { return FText.Close(); }
  // The text read in place, gap and all (see TKwFlatTextView); valid until
  // the buffer changes.
  TKwFlatTextView View() const;
  int32_t Length() const { return static_cast<int32_t>(FText.Size()); }
  // Moves the text's gap to offset (clipped to the text), at the cost of the
  // distance it moves, so that View() reads everything from there on through
  // its one contiguous tail. Changes no content; invalidates views.
  void PlaceGap(int32_t offset);

  // Stores text and builds the line starts from the line lengths (in UTF-16
  // units). A text shorter than the lines say (the last line without its LF)
  // is padded with LF, so no line start lies beyond the text. Negative
  // lengths count as 0.
  void SetupFromLineLengths(std::u16string text, std::span<const int32_t> lineLengths);
  // Splits text at CR LF, LF and CR (a final break ends the last line rather
  // than starting an empty one) and stores the lines each followed by LF.
  // A text that is empty or only blanks (codes 32 and below) clears the buffer.
  void SetupFromText(std::u16string_view text);
  // Builds the buffer in one pass from lineCount lines that append their own
  // text (appendLine must only append). Reuses the buffer's memory, so a
  // refill costs a copy and no page faults. unitsHint: the expected total
  // length with one LF per line, for a single allocation (0: unknown).
  // A source that removes text throws std::runtime_error "StringBuffer line
  // source removed text" and leaves the buffer empty. Every set-up throws
  // "StringBuffer text too long" past 2^31 - 1 units (offsets are 32-bit).
  void SetupFromLines(int32_t lineCount, const AppendLineFn& appendLine, size_t unitsHint = 0);
  void SetupFromLines(std::span<const std::u16string_view> lines);
  // The same as SetupFromLines with every line of `lines` in UTF-16, built
  // from the stored UTF-8 without a string per line: a counting pass gives
  // the line starts, then the text is converted straight into place.
  void SetupFromStrings(const TKwStrings& lines);
  // Replaces the oldCount lines from line first on by newCount lines, which
  // appendLine gives as indexes 0..newCount-1. Costs the new lines plus the
  // distance from the previous edit: nothing after the lines moves, and the
  // text's gap is left at the start of line first. An empty buffer counts as
  // holding no lines. A range outside the lines throws std::runtime_error
  // "StringBuffer line range out of bounds"; on any throw the buffer is as
  // it was.
  void ReplaceLines(int32_t first, int32_t oldCount, int32_t newCount, const AppendLineFn& appendLine);
  void Clear();

  // -1 for a negative column or a line outside 0..Count-1; the column is
  // clipped to the line, and line Count-1 gives the total length.
  int32_t CaretToOffset(TPoint position) const;
  // The position of an offset: an offset on a line's LF is that line's end,
  // the total length is (0, line count), an offset beyond it lies in the last
  // line past its end; (0, -1) for an empty buffer.
  TPoint OffsetToCaret(int32_t offset) const;
  // The length of line index without its LF; 0 outside 0..Count-2.
  int32_t GetLineLength(int32_t index) const;
  // The characters before the offset back to the previous LF (the column);
  // 0 when offset <= 0 or beyond the text.
  int32_t DistanceToLineStart(int32_t offset) const;
  // The characters after the offset (the one at it not examined) before the
  // next LF or the end of the text.
  int32_t DistanceToLineEnd(int32_t offset) const;

 private:
  static constexpr int32_t kLineEndLength = 1;  // every line end is one LF

  // Before a fill of `units` text units: the text's container, its block
  // (and what it holds) kept when it suits, else an empty fresh one.
  std::u16string& ReserveText(size_t units);
  // The line starts' container emptied, with room for `count` of them.
  std::vector<int32_t>& ReserveStarts(size_t count);
  // Entry k of the line starts in the units of the text now (see FStarts).
  int32_t StartAt(size_t k) const;
  // The first entry among [0, end) that is greater than offset, or end.
  size_t UpperBound(int32_t offset, size_t end) const;
  // Turns an entry into the other side's form (see FStarts); the form is
  // its own inverse.
  struct FlipStart {
    int32_t Length;
    int32_t operator()(int32_t v) const { return Length - v; }
  };

  // The line starts (logical invariant): empty, or entry 0 = 0, never
  // falling (after a set-up strictly rising, each line adding at least its
  // LF), and the last entry <= Length(). Entries before the gap hold their
  // offset; entries after it hold Length() - offset, their distance from
  // the text's end, which an edit at the gap leaves as it is: so an edit
  // changes no entry after it. Moving the gap converts the entries it passes.
  mutable TGapArray<std::vector<int32_t>> FStarts;
  // The text; its gap is at the last edit or where PlaceGap put it.
  mutable TGapArray<std::u16string> FText;
};

}  // namespace palimpa
