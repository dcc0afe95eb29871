// The flat text buffer: set-up paths and offset/position conversion.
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

void TKwStringBuffer::SetCount(int32_t n) {
  if (n < 0) throw std::runtime_error("StringBuffer Count<0");
  if (static_cast<size_t>(n) == FLineStarts.size()) return;
  const int32_t last = FLineStarts.empty() ? 0 : FLineStarts.back();
  FLineStarts.resize(static_cast<size_t>(n), last);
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
  FLineStarts = std::move(starts);
  FText = std::move(text);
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
  FLineStarts = std::move(starts);
  FText = std::move(flat);
}

void TKwStringBuffer::ReserveText(size_t units) {
  // A fresh block costs its page faults (about 200 ms for 100 M units in
  // 4 KB pages, a tenth of that in huge pages), so it is kept across
  // refills unless it is far too small or far too big.
  constexpr size_t kOversizeUnits = size_t{1} << 20;
  if (units > FText.capacity() || (units != 0 && FText.capacity() > 4 * units + kOversizeUnits)) {
    FText = std::u16string();  // free the old block before taking the new one
    FText.reserve(WithSlack(units));
    AdviseHugePages(FText.data(), FText.capacity() * sizeof(char16_t));
  }
}

void TKwStringBuffer::ReserveStarts(size_t count) {
  FLineStarts.clear();
  if (count > FLineStarts.capacity()) {
    FLineStarts = std::vector<int32_t>();
    FLineStarts.reserve(WithSlack(count));
  }
}

void TKwStringBuffer::SetupFromLines(int32_t lineCount, const AppendLineFn& appendLine, size_t unitsHint) {
  lineCount = std::max(lineCount, 0);
  ReserveText(unitsHint);
  FText.clear();
  ReserveStarts(static_cast<size_t>(lineCount) + 1);
  FLineStarts.push_back(0);
  for (int32_t i = 0; i < lineCount; ++i) {
    const size_t before = FText.size();
    appendLine(i, FText);
    if (FText.size() < before) {
      Clear();
      throw std::runtime_error("StringBuffer line source removed text");
    }
    FText.push_back(u'\n');
    CheckLength(FText.size());
    FLineStarts.push_back(static_cast<int32_t>(FText.size()));
  }
}

void TKwStringBuffer::SetupFromStrings(const TKwStrings& lines) {
  const int32_t lineCount = lines.Count();
  // Room for the bytes (never fewer units); the lines are converted straight
  // into the text in one pass, which gives their starts on the way. A kept
  // block is overwritten, not cleared first, so a refill writes it once.
  size_t bytes = 0;
  for (int32_t i = 0; i < lineCount; ++i) bytes += lines.GetLineUtf8(i).size() + kLineEndLength;
  ReserveText(std::min(bytes, kMaxTextLength));
  ReserveStarts(static_cast<size_t>(lineCount) + 1);
  FLineStarts.push_back(0);
  Utf16Filler fill(FText);
  for (int32_t i = 0; i < lineCount; ++i) {
    fill.Append(lines.GetLineUtf8(i));
    fill.Append(u'\n');
    if (fill.Size() > kMaxTextLength) {
      Clear();
      throw std::runtime_error("StringBuffer text too long");
    }
    FLineStarts.push_back(static_cast<int32_t>(fill.Size()));
  }
  fill.Finish();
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
  if (FLineStarts.empty()) FLineStarts.push_back(0);
  const size_t firstIndex = static_cast<size_t>(first);
  const int32_t begin = FLineStarts[firstIndex];
  const int32_t end = FLineStarts[firstIndex + static_cast<size_t>(oldCount)];
  const int64_t delta = static_cast<int64_t>(added.size()) - (end - begin);
  CheckLength(static_cast<size_t>(static_cast<int64_t>(FText.size()) + delta));

  // Reserve first, so nothing can fail between changing the text and its starts.
  const size_t startsNeeded = FLineStarts.size() + static_cast<size_t>(newCount);
  if (startsNeeded > FLineStarts.capacity()) FLineStarts.reserve(WithSlack(startsNeeded));
  const size_t newSize = static_cast<size_t>(static_cast<int64_t>(FText.size()) + delta);
  if (newSize > FText.capacity()) {
    // Grow by a slack of our own: the string would double its block.
    std::u16string grown;
    grown.reserve(WithSlack(newSize));
    grown.append(FText, 0, static_cast<size_t>(begin));
    grown.append(added);
    grown.append(FText, static_cast<size_t>(end));
    FText = std::move(grown);
  } else {
    FText.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), added);
  }
  // Entries first+1 .. first+oldCount end the old lines; the new lines' ends
  // take their place and every later entry moves by delta.
  const auto from = FLineStarts.begin() + static_cast<std::ptrdiff_t>(firstIndex + 1);
  const auto kept = FLineStarts.erase(from, from + oldCount);
  const auto inserted = FLineStarts.insert(kept, ends.begin(), ends.end());
  for (auto it = inserted; it != inserted + newCount; ++it) *it += begin;
  for (auto it = inserted + newCount; it != FLineStarts.end(); ++it) *it = static_cast<int32_t>(*it + delta);
}

void TKwStringBuffer::Clear() {
  FText.clear();
  FLineStarts.clear();
}

int32_t TKwStringBuffer::GetLineLength(int32_t index) const {
  if (index < 0 || index >= Count() - 1) return 0;
  const size_t i = static_cast<size_t>(index);
  return std::max(FLineStarts[i + 1] - FLineStarts[i] - kLineEndLength, 0);
}

int32_t TKwStringBuffer::CaretToOffset(TPoint position) const {
  if (position.Y < 0 || position.X < 0 || position.Y >= Count()) return -1;
  return FLineStarts[static_cast<size_t>(position.Y)] + std::min(position.X, GetLineLength(position.Y));
}

TPoint TKwStringBuffer::OffsetToCaret(int32_t offset) const {
  if (offset <= 0) return {0, 0};
  if (FLineStarts.empty()) return {0, -1};
  const int32_t last = Count() - 1;
  if (offset == FLineStarts.back()) return {0, last};
  // The last line start at or before the offset, among the real lines (the
  // entry for the total only matches exactly, above).
  const auto linesEnd = FLineStarts.begin() + std::max(last, 1);
  const auto after = std::upper_bound(FLineStarts.begin(), linesEnd, offset);
  const int32_t line = static_cast<int32_t>(after - FLineStarts.begin()) - 1;
  return {offset - FLineStarts[static_cast<size_t>(line)], line};
}

int32_t TKwStringBuffer::DistanceToLineStart(int32_t offset) const {
  if (offset <= 0 || static_cast<size_t>(offset) > FText.size()) return 0;
  const size_t lf = std::u16string_view(FText).substr(0, static_cast<size_t>(offset)).rfind(u'\n');
  return lf == std::u16string_view::npos ? offset : offset - static_cast<int32_t>(lf) - 1;
}

int32_t TKwStringBuffer::DistanceToLineEnd(int32_t offset) const {
  if (offset < 0 || static_cast<size_t>(offset) >= FText.size()) return 0;
  const size_t from = static_cast<size_t>(offset) + 1;
  const size_t lf = FText.find(u'\n', from);
  return static_cast<int32_t>((lf == std::u16string::npos ? FText.size() : lf) - from);
}

}  // namespace palimpa
