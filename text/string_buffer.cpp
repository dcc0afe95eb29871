// The flat text buffer: set-up paths and offset/position conversion.
#include "text/string_buffer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace palimpa {
namespace {

constexpr size_t kMaxTextLength = std::numeric_limits<int32_t>::max();

void CheckLength(size_t length) {
  if (length > kMaxTextLength) throw std::length_error("StringBuffer text too long");
}

}  // namespace

void TKwStringBuffer::SetCount(int32_t n) {
  if (n < 0) throw std::runtime_error("StringBuffer Count<0");
  if (static_cast<size_t>(n) == FLineStarts.size()) return;
  const int32_t last = FLineStarts.empty() ? 0 : FLineStarts.back();
  FLineStarts.resize(static_cast<size_t>(n), last);
}

void TKwStringBuffer::SetupFromLineLengths(std::u16string text,
                                           std::span<const int32_t> lineLengths) {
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

void TKwStringBuffer::SetupFromLines(int32_t lineCount, const AppendLineFn& appendLine,
                                     size_t unitsHint) {
  lineCount = std::max(lineCount, 0);
  FText.clear();  // keeps the allocation of the last fill
  if (unitsHint > FText.capacity()) FText.reserve(unitsHint);
  FLineStarts.clear();
  FLineStarts.reserve(static_cast<size_t>(lineCount) + 1);
  FLineStarts.push_back(0);
  for (int32_t i = 0; i < lineCount; ++i) {
    const size_t before = FText.size();
    appendLine(i, FText);
    if (FText.size() < before) {
      Clear();
      throw std::logic_error("StringBuffer line source removed text");
    }
    FText.push_back(u'\n');
    CheckLength(FText.size());
    FLineStarts.push_back(static_cast<int32_t>(FText.size()));
  }
}

void TKwStringBuffer::SetupFromLines(std::span<const std::u16string_view> lines) {
  size_t total = 0;
  for (std::u16string_view line : lines) total += line.size() + kLineEndLength;
  CheckLength(total);
  SetupFromLines(
      static_cast<int32_t>(lines.size()),
      [&lines](int32_t i, std::u16string& out) { out.append(lines[static_cast<size_t>(i)]); },
      total);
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
  return FLineStarts[static_cast<size_t>(position.Y)] +
         std::min(position.X, GetLineLength(position.Y));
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
