// The flat text buffer: set-up paths, line replacement at the gaps, and
// offset/position conversion.
#include "text/string_buffer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/base/memory_advice.h"
#include "text/line_store.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

constexpr size_t kMaxTextLength = std::numeric_limits<int32_t>::max();

// Room for growing edits after a fill: 1/64 more (1.5 MB on 100 M units).
size_t WithSlack(size_t units) { return units + units / 64; }

void CheckLength(size_t length) {
  if (length > kMaxTextLength) throw std::runtime_error("StringBuffer text too long");
}

}  // namespace

const std::vector<int32_t>& TKwStringBuffer::LineStarts() const { return FStarts.Close(FlipStart{Length()}); }

int32_t TKwStringBuffer::StartAt(size_t k) const {
  // Written to select rather than branch: after an edit in the middle,
  // random lookups fall on either side of the gap.
  const bool before = k < FStarts.GapStart();
  const int32_t v = (before ? FStarts.Head() : FStarts.Tail())[k];
  return before ? v : Length() - v;
}

int32_t TKwStringBuffer::LineStart(int32_t k) const {
  return k < 0 || k >= Count() ? 0 : StartAt(static_cast<size_t>(k));
}

size_t TKwStringBuffer::UpperBound(int32_t offset, size_t end) const {
  const size_t gap = std::min(FStarts.GapStart(), end);
  const int32_t* head = FStarts.Head();
  if (gap == end || StartAt(gap) > offset)
    return static_cast<size_t>(std::upper_bound(head, head + gap, offset) - head);
  // After the gap the entries fall (distances from the end): the first one
  // greater than offset is the first distance below Length() - offset.
  const int32_t* tail = FStarts.Tail();
  const int32_t key = Length() - offset;
  return static_cast<size_t>(std::partition_point(tail + gap, tail + end, [key](int32_t v) { return v >= key; }) -
                             tail);
}

TKwFlatTextView TKwStringBuffer::View() const {
  // A gap at the end splits nothing: the text lies in one run before it.
  if (FText.GapLength() == 0 || FText.GapStart() >= FText.Size())
    return TKwFlatTextView(FText.Head(), FText.Head(), 0, Length());
  return TKwFlatTextView(FText.Head(), FText.Tail(), static_cast<int32_t>(FText.GapStart()), Length());
}

void TKwStringBuffer::PlaceGap(int32_t offset) { FText.MoveGap(static_cast<size_t>(std::max(offset, 0))); }

void TKwStringBuffer::SetCount(int32_t n) {
  if (n < 0) throw std::runtime_error("StringBuffer Count<0");
  if (static_cast<size_t>(n) == FStarts.Size()) return;
  std::vector<int32_t>& starts = FStarts.Close(FlipStart{Length()});
  const int32_t last = starts.empty() ? 0 : starts.back();
  starts.resize(static_cast<size_t>(n), last);
  FStarts.Filled();
}

void TKwStringBuffer::SetupFromLineLengths(std::u16string text, std::span<const int32_t> lineLengths) {
  std::vector<int32_t> starts;
  starts.reserve(lineLengths.size() + 1);
  int64_t offset = 0;
  starts.push_back(0);
  for (int32_t length : lineLengths) {
    offset += std::max(length, 0) + kLineEndLength;
    CheckLength(static_cast<size_t>(offset));
    starts.push_back(static_cast<int32_t>(offset));
  }
  if (text.size() < static_cast<size_t>(offset)) text.resize(static_cast<size_t>(offset), u'\n');
  FStarts.Assign(std::move(starts));
  FText.Assign(std::move(text));
}

void TKwStringBuffer::SetupFromText(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 32; })) {
    Clear();
    return;
  }
  std::u16string flat;
  flat.reserve(text.size() + 1);
  std::vector<int32_t> starts{0};
  for (size_t i = 0; i < text.size();) {
    const size_t end = std::min(text.find_first_of(u"\r\n", i), text.size());
    flat.append(text, i, end - i);
    flat.push_back(u'\n');
    CheckLength(flat.size());
    starts.push_back(static_cast<int32_t>(flat.size()));
    i = end;
    if (i < text.size()) i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
  }
  FStarts.Assign(std::move(starts));
  FText.Assign(std::move(flat));
}

std::u16string& TKwStringBuffer::ReserveText(size_t units) {
  // A fresh block costs its page faults (about 200 ms for 100 M units in
  // 4 KB pages, a tenth of that in huge pages), so it is kept across
  // refills unless it is far too small or far too big.
  constexpr size_t kOversizeUnits = size_t{1} << 20;
  std::u16string& text = FText.Storage();
  if (units > text.capacity() || (units != 0 && text.capacity() > 4 * units + kOversizeUnits)) {
    text = std::u16string();  // free the old block before taking the new one
    text.reserve(WithSlack(units));
    AdviseHugePages(text.data(), text.capacity() * sizeof(char16_t));
  }
  return text;
}

std::vector<int32_t>& TKwStringBuffer::ReserveStarts(size_t count) {
  std::vector<int32_t>& starts = FStarts.Storage();
  starts.clear();
  if (count > starts.capacity()) {
    starts = std::vector<int32_t>();
    starts.reserve(WithSlack(count));
  }
  return starts;
}

void TKwStringBuffer::SetupFromLines(int32_t lineCount, const AppendLineFn& appendLine, size_t unitsHint) {
  lineCount = std::max(lineCount, 0);
  std::u16string& text = ReserveText(unitsHint);
  text.clear();
  std::vector<int32_t>& starts = ReserveStarts(static_cast<size_t>(lineCount) + 1);
  starts.push_back(0);
  try {
    for (int32_t i = 0; i < lineCount; ++i) {
      const size_t before = text.size();
      appendLine(i, text);
      if (text.size() < before) throw std::runtime_error("StringBuffer line source removed text");
      text.push_back(u'\n');
      CheckLength(text.size());
      starts.push_back(static_cast<int32_t>(text.size()));
    }
  } catch (...) {
    Clear();  // half a fill matches no document
    throw;
  }
  FText.Filled();
  FStarts.Filled();
}

void TKwStringBuffer::SetupFromStrings(const TKwStrings& lines) {
  const int32_t lineCount = lines.Count();
  // Room for the bytes (never fewer units); the lines are converted straight
  // into the text in one pass, which gives their starts on the way. A kept
  // block is overwritten, not cleared first, so a refill writes it once.
  size_t bytes = 0;
  for (int32_t i = 0; i < lineCount; ++i) bytes += lines.GetLineUtf8(i).size() + kLineEndLength;
  std::u16string& text = ReserveText(std::min(bytes, kMaxTextLength));
  std::vector<int32_t>& starts = ReserveStarts(static_cast<size_t>(lineCount) + 1);
  starts.push_back(0);
  Utf16Filler fill(text);
  for (int32_t i = 0; i < lineCount; ++i) {
    fill.Append(lines.GetLineUtf8(i));
    fill.Append(u'\n');
    if (fill.Size() > kMaxTextLength) {
      Clear();
      throw std::runtime_error("StringBuffer text too long");
    }
    starts.push_back(static_cast<int32_t>(fill.Size()));
  }
  fill.Finish();
  FText.Filled();
  FStarts.Filled();
}

void TKwStringBuffer::SetupFromLines(std::span<const std::u16string_view> lines) {
  size_t total = 0;
  for (std::u16string_view line : lines) total += line.size() + kLineEndLength;
  CheckLength(total);
  SetupFromLines(
      static_cast<int32_t>(lines.size()),
      [&lines](int32_t i, std::u16string& out) { out.append(lines[static_cast<size_t>(i)]); }, total);
}

void TKwStringBuffer::ReplaceLines(int32_t first, int32_t oldCount, int32_t newCount, const AppendLineFn& appendLine) {
  const int32_t lines = std::max(Count() - 1, 0);  // an empty buffer holds no lines
  if (first < 0 || first > lines || oldCount < 0 || oldCount > lines - first || newCount < 0)
    throw std::runtime_error("StringBuffer line range out of bounds");

  // The new lines with their LFs, and where each of them ends.
  std::u16string added;
  std::vector<int32_t> ends;
  ends.reserve(static_cast<size_t>(newCount));
  for (int32_t i = 0; i < newCount; ++i) {
    const size_t before = added.size();
    appendLine(i, added);
    if (added.size() < before) throw std::runtime_error("StringBuffer line source removed text");
    added.push_back(u'\n');
    CheckLength(added.size());
    ends.push_back(static_cast<int32_t>(added.size()));
  }
  const size_t firstIndex = static_cast<size_t>(first);
  const size_t oldLines = static_cast<size_t>(oldCount);
  const int32_t begin = FStarts.Size() == 0 ? 0 : StartAt(firstIndex);
  const int32_t end = FStarts.Size() == 0 ? 0 : StartAt(firstIndex + oldLines);
  const size_t removed = static_cast<size_t>(end - begin);
  CheckLength(FText.Size() - removed + added.size());

  // Both gaps go to the edit and get room first: moving them changes no
  // content and growing them is all that can fail, so a throw leaves the
  // buffer as it was. The starts' gap goes after the entry of line first,
  // before the ends of the lines replaced.
  FText.MoveGap(static_cast<size_t>(begin));
  if (added.size() > removed) FText.ReserveGap(added.size() - removed);
  const bool noStarts = FStarts.Size() == 0;
  FStarts.MoveGap(firstIndex + 1, FlipStart{Length()});
  const int32_t moreStarts = newCount + (noStarts ? 1 : 0) - oldCount;
  if (moreStarts > 0) FStarts.ReserveGap(static_cast<size_t>(moreStarts));
  if (noStarts) {
    const int32_t zero = 0;
    FStarts.InsertBeforeGap(&zero, 1);
  }

  // The replaced lines' ends join the starts' gap and the new ends (as
  // offsets) come before it; entries after it count from the text's end, so
  // they need no change. The new lines go in after the text's gap, which
  // stays at the start of line first.
  FStarts.EraseAfterGap(oldLines);
  for (int32_t& e : ends) e += begin;
  FStarts.InsertBeforeGap(ends.data(), ends.size());
  FText.EraseAfterGap(removed);
  FText.InsertAfterGap(added.data(), added.size());
}

void TKwStringBuffer::Clear() {
  FText.Clear();
  FStarts.Clear();
}

int32_t TKwStringBuffer::GetLineLength(int32_t index) const {
  if (index < 0 || index >= Count() - 1) return 0;
  const size_t i = static_cast<size_t>(index);
  return std::max(StartAt(i + 1) - StartAt(i) - kLineEndLength, 0);
}

int32_t TKwStringBuffer::CaretToOffset(TPoint position) const {
  if (position.Y < 0 || position.X < 0 || position.Y >= Count()) return -1;
  const size_t line = static_cast<size_t>(position.Y);
  const int32_t start = StartAt(line);
  if (position.Y == Count() - 1) return start;  // the entry after the last line: no line there
  const int32_t length = std::max(StartAt(line + 1) - start - kLineEndLength, 0);
  return start + std::min(position.X, length);
}

TPoint TKwStringBuffer::OffsetToCaret(int32_t offset) const {
  if (offset <= 0) return {0, 0};
  if (FStarts.Size() == 0) return {0, -1};
  const int32_t last = Count() - 1;
  if (offset == StartAt(static_cast<size_t>(last))) return {0, last};
  // The last line start at or before the offset, among the real lines (the
  // entry for the total only matches exactly, above).
  const size_t after = UpperBound(offset, static_cast<size_t>(std::max(last, 1)));
  const int32_t line = static_cast<int32_t>(after) - 1;
  return {offset - StartAt(static_cast<size_t>(line)), line};
}

int32_t TKwStringBuffer::DistanceToLineStart(int32_t offset) const {
  if (offset <= 0 || offset > Length()) return 0;
  // The part after the split first, then the one before it.
  const TKwFlatTextView view = View();
  const int32_t split = std::min(view.Split(), offset);
  const std::u16string_view tail(view.Tail() + split, static_cast<size_t>(offset - split));
  const size_t inTail = tail.rfind(u'\n');
  if (inTail != std::u16string_view::npos) return offset - (split + static_cast<int32_t>(inTail)) - 1;
  const size_t inHead = std::u16string_view(view.Head(), static_cast<size_t>(split)).rfind(u'\n');
  return inHead == std::u16string_view::npos ? offset : offset - static_cast<int32_t>(inHead) - 1;
}

int32_t TKwStringBuffer::DistanceToLineEnd(int32_t offset) const {
  if (offset < 0 || offset >= Length()) return 0;
  const TKwFlatTextView view = View();
  const int32_t from = offset + 1;
  const int32_t split = std::clamp(view.Split(), from, Length());
  const size_t inHead = std::u16string_view(view.Head() + from, static_cast<size_t>(split - from)).find(u'\n');
  if (inHead != std::u16string_view::npos) return static_cast<int32_t>(inHead);
  const size_t inTail = std::u16string_view(view.Tail() + split, static_cast<size_t>(Length() - split)).find(u'\n');
  return (split - from) + (inTail == std::u16string_view::npos ? Length() - split : static_cast<int32_t>(inTail));
}

}  // namespace palimpa
