// Batched line inserts, deletes and splits at scattered lines: the line records are
// rebuilt in one pass, then the changes are recorded and announced one by
// one, as the single operations run from the last line to the first would.
#include <algorithm>
#include <stdexcept>

#include "text/line_store.h"
#include "text/undo_group.h"

namespace palimpa {

void TKwStrings::PlaceLines(const std::vector<size_t>& at, std::vector<TKwStringItem>& items) {
  // Merged from the back: each old line at or below the first place moves
  // once, by the number of new lines before it.
  const size_t oldSize = Lines_.size();
  Lines_.resize(oldSize + items.size());
  size_t to = Lines_.size(), from = oldSize;
  for (size_t i = items.size(); i-- > 0;) {
    while (to - 1 > at[i]) Lines_[--to] = std::move(Lines_[--from]);
    Lines_[--to] = std::move(items[i]);
  }
}

void TKwStrings::RemoveLineRanges(const std::vector<TKwLineRange>& ranges, size_t count) {
  size_t to = static_cast<size_t>(ranges[0].From);
  for (size_t k = 0; k < count; ++k) {
    const size_t keepFrom = static_cast<size_t>(ranges[k].From + ranges[k].Count);
    const size_t keepTo = k + 1 < count ? static_cast<size_t>(ranges[k + 1].From) : Lines_.size();
    for (size_t j = keepFrom; j < keepTo; ++j) Lines_[to++] = std::move(Lines_[j]);
  }
  Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(to), Lines_.end());
}

void TKwStrings::InsertLinesAt(const std::vector<int32_t>& indexes, const std::vector<std::u16string>& texts,
                               TKwLineEnds lineEnd) {
  if (texts.size() != indexes.size()) throw std::invalid_argument("InsertLinesAt: one text per index");
  if (ReadOnly || indexes.empty()) return;
  size_t n = indexes.size();
  if (OneLine || !std::is_sorted(indexes.begin(), indexes.end()) || indexes.front() < 0 || indexes.back() > Count()) {
    // The single operations themselves: the one-line guard, and the error
    // of a bad index raised at the same point.
    while (n-- > 0) InsertLineWithEnd(indexes[n], texts[n], lineEnd);
    return;
  }
  // Lines appended at the end follow the fake-line rules of a single add.
  const int32_t appendAt = Count();
  while (n > 0 && indexes[n - 1] == appendAt) {
    --n;
    InsertLineWithEnd(indexes[n], texts[n], lineEnd);
  }
  if (n == 0) return;

  // Every index now names an existing line, so each new line gets an end.
  // The records are made (and the room taken) before any line moves: a
  // failure leaves the text as it was.
  const TKwLineEnds end = lineEnd == cEndNone ? DefaultLineEnd : lineEnd;
  std::vector<TKwStringItem> added;
  added.reserve(n);
  for (size_t i = 0; i < n; ++i) added.push_back(TKwStringItem::FromUtf16(texts[i], end));
  // New line i lands at indexes[i] + i: the i lines inserted before it (by
  // the later single operations) push it down.
  std::vector<size_t> at(n);
  for (size_t i = 0; i < n; ++i) at[i] = static_cast<size_t>(indexes[i]) + i;
  PlaceLines(at, added);

  for (size_t k = n; k-- > 0;) {
    const int32_t length = OnLineLengthChange ? Lines_[static_cast<size_t>(indexes[k]) + k].Utf16Length() : 0;
    RecordInsertedLine(indexes[k], length);
  }
}

void TKwStrings::DeleteLinesAt(const std::vector<TKwLineRange>& ranges, bool forceFakeLine) {
  if (ReadOnly || ranges.empty()) return;
  size_t n = ranges.size();
  bool ordered = ranges.front().From >= 0;
  for (size_t i = 0; ordered && i < n; ++i) {
    const TKwLineRange& r = ranges[i];
    const int64_t next = i + 1 < n ? ranges[i + 1].From : Count();
    ordered = r.Count > 0 && int64_t{r.From} + r.Count <= next;
  }
  if (!ordered) {
    while (n-- > 0) DeleteLines(ranges[n].From, ranges[n].Count, forceFakeLine);
    return;
  }
  // Ranges that take the last line (and the first one run while the text
  // still needs its fake line) go singly: the fake line they may add must
  // come at their point of the sequence. After them the last line stays as
  // it is, so the fake-line step of the others does nothing.
  while (n > 0) {
    const TKwLineRange& r = ranges[n - 1];
    if (r.From + r.Count < Count() && !(forceFakeLine && NeedsFakeLine())) break;
    DeleteLines(r.From, r.Count, forceFakeLine);
    --n;
  }
  if (n == 0) return;

  // Recorded from the last range up while every line still stands where the
  // single operations would find it.
  for (size_t k = n; k-- > 0;) RecordDeletedLines(ranges[k].From, ranges[k].Count);
  RemoveLineRanges(ranges, n);
}

void TKwStrings::SplitLinesAt(const std::vector<TKwLineSplit>& splits) {
  bool batched = !ReadOnly && !OneLine && !splits.empty();
  for (size_t k = 0; batched && k < splits.size(); ++k)
    batched = IsIndexValid(splits[k].Y) && (k == 0 || splits[k].Y < splits[k - 1].Y);
  if (!batched) {
    TPoint shift, posAfter;
    for (const TKwLineSplit& split : splits) SplitLine(split.X, split.Y, false, split.Indent, shift, posAfter);
    return;
  }
  // Each split touches only its own line and the new one after (or before)
  // it, and every later split lies above: while the new lines wait outside
  // the text, each line stands at the index the single operations would
  // find it at, so the changes are made and recorded by the usual calls.
  // The new lines are made (and the room taken) first; they go in at the
  // end in one pass, or as far as recorded when a listener throws.
  const size_t n = splits.size();
  std::vector<TKwStringItem> added;  // in text order: added[i] belongs to splits[n - 1 - i]
  added.reserve(n);
  std::vector<std::u16string> heads(n);
  std::vector<size_t> at(n);
  for (size_t i = 0; i < n; ++i) {
    const TKwLineSplit& split = splits[n - 1 - i];
    if (split.X > 0) {
      const std::u16string line = GetLine(split.Y);
      const size_t x = static_cast<size_t>(split.X);
      std::u16string text = split.Indent;
      if (x < line.size()) {
        text.append(line, x);
        heads[i] = line.substr(0, x);
      }
      added.push_back(TKwStringItem::FromUtf16(text, GetLineEnd(split.Y)));
    } else {
      added.push_back(TKwStringItem::FromUtf16(u"", DefaultLineEnd));
    }
    // New line i lands below the i new lines of the splits above it.
    at[i] = static_cast<size_t>(split.X > 0 ? split.Y + 1 : split.Y) + i;
  }
  Lines_.reserve(Lines_.size() + n);

  size_t recorded = 0;  // new lines announced, from the last one up
  auto placeRecorded = [&] {
    std::vector<size_t> placeAt(at.end() - static_cast<std::ptrdiff_t>(recorded), at.end());
    std::vector<TKwStringItem> items(std::make_move_iterator(added.end() - static_cast<std::ptrdiff_t>(recorded)),
                                     std::make_move_iterator(added.end()));
    // Without the splits above, each lands i places higher.
    const size_t skipped = n - recorded;
    for (size_t& place : placeAt) place -= skipped;
    PlaceLines(placeAt, items);
  };
  try {
    for (size_t k = 0; k < n; ++k) {
      const TKwLineSplit& split = splits[k];
      const size_t i = n - 1 - k;
      TKwUndoGroup group(*this);
      if (split.X > 0) {
        if (!heads[i].empty()) SetLine(split.Y, heads[i]);
        if (GetLineEnd(split.Y) != DefaultLineEnd) SetLineEnd(split.Y, DefaultLineEnd);
      }
      ++recorded;
      const int32_t length = OnLineLengthChange ? added[i].Utf16Length() : 0;
      RecordInsertedLine(split.X > 0 ? split.Y + 1 : split.Y, length);
    }
  } catch (...) {
    placeRecorded();
    throw;
  }
  placeRecorded();
}

}  // namespace palimpa
