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
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (lastLine(FBlocks[mid]) < ALine)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == FBlocks.size()) return FCount;
  const TBlock& blk = FBlocks[lo];
  auto it = std::partition_point(blk.Rows.begin(), blk.Rows.end(),
                                 [&](const TRow& R) { return blk.LineBase + R.LineDelta < ALine; });
  return FStarts[lo] + static_cast<int>(it - blk.Rows.begin());
}

void TKwSynWrapInfo::FindIndexesOfLineNumber(int ALine, int& AFrom, int& ATo) const {
  AFrom = ATo = -1;
  if (OnCheckLineCollapsed && OnCheckLineCollapsed(ALine)) return;
  const int from = FirstRowFromLine(ALine);
  if (from >= FCount || LineOfRow(from) != ALine) return;
  AFrom = from;
  ATo = FirstRowFromLine(ALine + 1) - 1;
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
