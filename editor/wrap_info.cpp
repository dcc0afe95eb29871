// Wrap table storage and lookups.
#include "editor/wrap_info.h"

#include <algorithm>

namespace palimpa {

TKwSynWrapInfo::TKwSynWrapInfo() { Clear(); }

TKwSynWrapInfo::TRow TKwSynWrapInfo::ToRow(const TKwSynWrapItem& AItem, int32_t ABase) const {
  return TRow{AItem.NLineIndex - ABase, AItem.NCharIndex, AItem.NLength, AItem.NIndent, AItem.NFinal};
}

TKwSynWrapItem TKwSynWrapInfo::ToItem(const TBlock& B, const TRow& R) const {
  return TKwSynWrapItem{B.LineBase + R.LineDelta, R.CharIndex, R.Length, R.Indent, R.Final};
}

void TKwSynWrapInfo::Locate(int N, size_t& ABlock, size_t& AOffset) const {
  const size_t h = FHintBlock;
  if (h < FBlocks.size() && FStarts[h] <= N && (h + 1 == FBlocks.size() || N < FStarts[h + 1])) {
    ABlock = h;
    AOffset = static_cast<size_t>(N - FStarts[h]);
    return;
  }
  auto it = std::upper_bound(FStarts.begin(), FStarts.end(), N);
  ABlock = it == FStarts.begin() ? 0 : static_cast<size_t>(it - FStarts.begin()) - 1;
  AOffset = static_cast<size_t>(N - FStarts[ABlock]);
}

void TKwSynWrapInfo::RebuildStarts(size_t AFromBlock) {
  FStarts.resize(FBlocks.size());
  if (FBlocks.empty()) return;
  if (AFromBlock == 0) FStarts[0] = 0, AFromBlock = 1;
  for (size_t b = AFromBlock; b < FBlocks.size(); ++b)
    FStarts[b] = FStarts[b - 1] + static_cast<int32_t>(FBlocks[b - 1].Rows.size());
}

TKwSynWrapItem TKwSynWrapInfo::Items(int N) const {
  size_t b, o;
  Locate(N, b, o);
  return ToItem(FBlocks[b], FBlocks[b].Rows[o]);
}

int TKwSynWrapInfo::LineOfRow(int N) const {
  size_t b, o;
  Locate(N, b, o);
  return FBlocks[b].LineBase + FBlocks[b].Rows[o].LineDelta;
}

void TKwSynWrapInfo::Clear() {
  FBlocks.assign(1, TBlock{});
  FStarts.assign(1, 0);
  FCount = 0;
}

void TKwSynWrapInfo::SetCapacity(int N) {
  const size_t rows = static_cast<size_t>(std::max(N, 1024));
  FBlocks.reserve(rows / kBlockRows + 1);
  FStarts.reserve(rows / kBlockRows + 1);
}

void TKwSynWrapInfo::Add(const TKwSynWrapItem& AItem) {
  if (FBlocks.back().Rows.size() >= kBlockRows) {
    FStarts.push_back(FCount);
    FBlocks.emplace_back();
  }
  TBlock& b = FBlocks.back();
  if (b.Rows.empty()) {
    b.LineBase = AItem.NLineIndex;
    b.Rows.reserve(kBlockRows);
  }
  b.Rows.push_back(ToRow(AItem, b.LineBase));
  ++FCount;
}

void TKwSynWrapInfo::SplitIfBig(size_t ABlock) {
  if (FBlocks[ABlock].Rows.size() <= 2 * kBlockRows) return;
  std::vector<TBlock> pieces;
  const TBlock& src = FBlocks[ABlock];
  for (size_t i = 0; i < src.Rows.size(); i += kBlockRows) {
    TBlock p;
    p.LineBase = src.LineBase;
    p.Rows.assign(src.Rows.begin() + i, src.Rows.begin() + std::min(src.Rows.size(), i + kBlockRows));
    pieces.push_back(std::move(p));
  }
  FBlocks.erase(FBlocks.begin() + ABlock);
  FBlocks.insert(FBlocks.begin() + ABlock, std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
}

void TKwSynWrapInfo::InsertRows(int N, const std::vector<TKwSynWrapItem>& AItems) {
  if (AItems.empty()) return;
  N = std::clamp(N, 0, FCount);
  size_t b, o;
  Locate(N, b, o);
  // At a block boundary, append to the block before it rather than prepend.
  if (o == 0 && b > 0) o = FBlocks[--b].Rows.size();
  TBlock& blk = FBlocks[b];
  if (blk.Rows.empty()) blk.LineBase = AItems.front().NLineIndex;
  std::vector<TRow> rows;
  rows.reserve(AItems.size());
  for (const auto& it : AItems) rows.push_back(ToRow(it, blk.LineBase));
  blk.Rows.insert(blk.Rows.begin() + o, rows.begin(), rows.end());
  FCount += static_cast<int>(AItems.size());
  SplitIfBig(b);
  RebuildStarts(b);
}

void TKwSynWrapInfo::EraseRows(int AFrom, int ACount) {
  if (AFrom < 0 || ACount <= 0 || AFrom >= FCount) return;
  ACount = std::min(ACount, FCount - AFrom);
  size_t b, o;
  Locate(AFrom, b, o);
  const size_t firstBlock = b;
  while (ACount > 0) {
    TBlock& blk = FBlocks[b];
    const size_t n = std::min(static_cast<size_t>(ACount), blk.Rows.size() - o);
    blk.Rows.erase(blk.Rows.begin() + o, blk.Rows.begin() + o + n);
    ACount -= static_cast<int>(n);
    FCount -= static_cast<int>(n);
    if (blk.Rows.empty() && FBlocks.size() > 1)
      FBlocks.erase(FBlocks.begin() + b);
    else
      ++b;
    o = 0;
  }
  RebuildStarts(firstBlock == 0 ? 0 : firstBlock - 1);
}

void TKwSynWrapInfo::Insert(int N, const TKwSynWrapItem& AItem) { InsertRows(N, {AItem}); }

void TKwSynWrapInfo::Delete(int N) { EraseRows(N, 1); }

bool TKwSynWrapInfo::IsItemInitial(int N) const {
  if (N <= 0 || N >= FCount) return true;
  return LineOfRow(N) != LineOfRow(N - 1);
}

int TKwSynWrapInfo::FirstRowFromLine(int ALine) const {
  // Blocks hold non-decreasing lines: find the first block whose last row
  // reaches ALine, then the row inside it.
  auto lastLine = [](const TBlock& B) { return B.LineBase + B.Rows.back().LineDelta; };
  size_t lo = 0, hi = FBlocks.size();
  if (FCount == 0) return 0;
  const size_t h = FHintBlock;
  if (h < FBlocks.size() && !FBlocks[h].Rows.empty() && lastLine(FBlocks[h]) >= ALine &&
      (h == 0 || FBlocks[h - 1].Rows.empty() || lastLine(FBlocks[h - 1]) < ALine))
    lo = hi = h;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (lastLine(FBlocks[mid]) < ALine)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == FBlocks.size()) return FCount;
  FHintBlock = lo;
  const TBlock& blk = FBlocks[lo];
  auto lineAt = [&](size_t I) { return blk.LineBase + blk.Rows[I].LineDelta; };
  // The answer lies in [first, last]. A lookup a little after the last one
  // reads on from there: rows read in order are fetched ahead by the memory,
  // which beats jumping about the block. Otherwise rows hold their lines at a
  // fairly even pace, so the row is guessed from the lines at both ends
  // (every other step halves instead, which bounds the steps).
  size_t first = 0, last = blk.Rows.size();
  const size_t hint = FHintOffset;
  if (hint < blk.Rows.size() && lineAt(hint) < ALine) {
    first = hint + 1;
    const size_t scanEnd = std::min(last, first + kScanAheadRows);
    while (first < scanEnd && lineAt(first) < ALine) ++first;
    if (first < scanEnd) last = first;
  }
  for (bool guess = true; last - first > kScanRows; guess = !guess) {
    const int lf = lineAt(first), ll = lineAt(last - 1);
    if (lf >= ALine) {
      last = first;
      break;
    }
    if (ll < ALine) {
      first = last;
      break;
    }
    size_t mid = first + (last - first) / 2;
    if (guess) mid = first + static_cast<size_t>(int64_t(ALine - lf) * int64_t(last - 1 - first) / int64_t(ll - lf));
    mid = std::clamp(mid, first + 1, last - 1);
    if (lineAt(mid) < ALine)
      first = mid + 1;
    else
      last = mid;
  }
  while (first < last && lineAt(first) < ALine) ++first;
  FHintOffset = first;
  return FStarts[lo] + static_cast<int>(FHintOffset);
}

int TKwSynWrapInfo::EndOfLineRows(int AFrom, int ALine) const {
  if (AFrom >= FCount) return AFrom;
  size_t b, o;
  Locate(AFrom, b, o);
  const TBlock& blk = FBlocks[b];
  if (blk.LineBase + blk.Rows[o].LineDelta != ALine) return AFrom;
  // The line's other rows follow its first: read on while they are in the
  // same block.
  size_t k = o + 1;
  while (k < blk.Rows.size() && blk.LineBase + blk.Rows[k].LineDelta == ALine) ++k;
  return k < blk.Rows.size() ? FStarts[b] + static_cast<int>(k) : FirstRowFromLine(ALine + 1);
}

void TKwSynWrapInfo::FindIndexesOfLineNumber(int ALine, int& AFrom, int& ATo) const {
  AFrom = ATo = -1;
  if (OnCheckLineCollapsed && OnCheckLineCollapsed(ALine)) return;
  const int from = FirstRowFromLine(ALine);
  const int end = EndOfLineRows(from, ALine);
  if (end == from) return;
  AFrom = from;
  ATo = end - 1;
}

int TKwSynWrapInfo::FindIndexOfCaretPos(int AX, int AY) const {
  int from, to;
  FindIndexesOfLineNumber(AY, from, to);
  if (from < 0) return -1;
  for (int r = from; r < to; ++r) {
    const TKwSynWrapItem it = Items(r);
    if (AX < it.NCharIndex + it.NLength) return r;
  }
  return to;
}

void TKwSynWrapInfo::ReplaceItems(int AFrom, int ATo, const std::vector<TKwSynWrapItem>& AItems) {
  const int oldCount = ATo - AFrom + 1;
  const int same = std::min<int>(oldCount, static_cast<int>(AItems.size()));
  for (int i = 0; i < same; ++i) {
    size_t b, o;
    Locate(AFrom + i, b, o);
    FBlocks[b].Rows[o] = ToRow(AItems[i], FBlocks[b].LineBase);
  }
  if (oldCount > same) EraseRows(AFrom + same, oldCount - same);
  if (static_cast<int>(AItems.size()) > same)
    InsertRows(AFrom + same, std::vector<TKwSynWrapItem>(AItems.begin() + same, AItems.end()));
}

void TKwSynWrapInfo::ReplaceLines(const std::vector<int>& ALines, const std::vector<TKwSynWrapItem>& ARows) {
  if (ALines.empty()) return;
  // Old rows [From, To) of each listed line and its new rows [First, Last)
  // in ARows; sorted by From, never overlapping.
  struct TSpan {
    int From, To;
    size_t First, Last;
  };
  std::vector<TSpan> spans;
  spans.reserve(ALines.size());
  size_t r = 0;
  for (int line : ALines) {
    const int from = FirstRowFromLine(line);
    TSpan sp{from, EndOfLineRows(from, line), r, r};
    while (r < ARows.size() && ARows[r].NLineIndex == line) ++r;
    sp.Last = r;
    spans.push_back(sp);
  }
  // Each block is rewritten at most once, copying its kept rows in runs;
  // blocks without a listed line stay as they are. A span's new rows go
  // into the block holding its From (the last block for From == Count).
  size_t j = 0;
  int skipTo = 0;  // old rows before this index belong to a replaced line
  std::vector<TRow> fresh;
  std::vector<size_t> rebuilt;  // blocks whose row count may have changed
  size_t b0, o0;
  Locate(std::min(spans.front().From, FCount), b0, o0);
  for (size_t b = b0; b < FBlocks.size(); ++b) {
    TBlock& blk = FBlocks[b];
    const int start = FStarts[b], end = start + static_cast<int>(blk.Rows.size());
    const bool last = b + 1 == FBlocks.size();
    auto startsHere = [&](const TSpan& ASp) { return ASp.From < end || last; };
    if (skipTo <= start && j == spans.size()) break;
    if (skipTo <= start && !startsHere(spans[j])) continue;
    // Lines keeping their number of rows inside this block are written over
    // in place (typing mostly does not change it).
    size_t jEnd = j;
    bool inPlace = skipTo <= start;
    for (; jEnd < spans.size() && startsHere(spans[jEnd]); ++jEnd)
      inPlace = inPlace && spans[jEnd].To <= end &&
                spans[jEnd].Last - spans[jEnd].First == size_t(spans[jEnd].To - spans[jEnd].From);
    if (inPlace) {
      for (; j < jEnd; ++j)
        for (size_t k = spans[j].First; k < spans[j].Last; ++k)
          blk.Rows[static_cast<size_t>(spans[j].From - start) + (k - spans[j].First)] = ToRow(ARows[k], blk.LineBase);
      continue;
    }
    fresh.clear();
    fresh.reserve(blk.Rows.size() + 16);
    int pos = std::max(start, std::min(skipTo, end));  // next old row to keep
    for (; j < spans.size() && startsHere(spans[j]); ++j) {
      const TSpan& sp = spans[j];
      if (sp.From > pos)
        fresh.insert(fresh.end(), blk.Rows.begin() + (pos - start), blk.Rows.begin() + (sp.From - start));
      for (size_t k = sp.First; k < sp.Last; ++k) fresh.push_back(ToRow(ARows[k], blk.LineBase));
      skipTo = std::max(skipTo, sp.To);
      pos = std::max(pos, std::min(sp.To, end));
    }
    if (pos < end) fresh.insert(fresh.end(), blk.Rows.begin() + (pos - start), blk.Rows.end());
    FCount += static_cast<int>(fresh.size()) - static_cast<int>(blk.Rows.size());
    blk.Rows.swap(fresh);
    rebuilt.push_back(b);
  }
  if (rebuilt.empty()) return;
  // From the back, so that the indexes of the blocks still to fix hold.
  for (size_t i = rebuilt.size(); i-- > 0;) {
    const size_t b = rebuilt[i];
    if (FBlocks[b].Rows.empty() && FBlocks.size() > 1)
      FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(b));
    else
      SplitIfBig(b);
  }
  RebuildStarts(rebuilt.front() == 0 ? 0 : rebuilt.front() - 1);
}

void TKwSynWrapInfo::ShiftLines(int ALine, int ADelta) {
  if (ADelta == 0 || FCount == 0) return;
  for (auto& blk : FBlocks) {
    if (blk.Rows.empty()) continue;
    const int first = blk.LineBase + blk.Rows.front().LineDelta;
    const int last = blk.LineBase + blk.Rows.back().LineDelta;
    if (last < ALine) continue;
    if (first >= ALine) {
      blk.LineBase += ADelta;
      continue;
    }
    for (auto& r : blk.Rows)
      if (blk.LineBase + r.LineDelta >= ALine) r.LineDelta += ADelta;
  }
}

}  // namespace palimpa
