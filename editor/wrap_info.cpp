// Wrap table storage, lookups, editing, and the building of pending rows on
// demand.
#include "editor/wrap_info.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace palimpa {

// An empty table counts as complete. Lazy building starts only once the owner calls SetPendingFrom
// with a real line.
TKwSynWrapInfo::TKwSynWrapInfo() { Clear(); }

// ---- Pending rows ----

void TKwSynWrapInfo::NeedLine(int32_t ALine) const {
  // A builder that does not move the mark is not asked again.
  while (FPendingFrom != INT32_MAX && ALine >= FPendingFrom && OnBuildRows) {
    const int32_t before = FPendingFrom;
    // The builder may append to this table although the lookup is const, so references into
    // FBlocks must be taken after this call, not before it.
    OnBuildRows(ALine);
    if (FPendingFrom == before) break;
  }
}

void TKwSynWrapInfo::NeedRow(int N) const {
  // Every line brings a row unless it is hidden: as many more lines as rows
  // are missing, again while hidden lines leave some missing.
  while (N >= FCount && FPendingFrom != INT32_MAX && OnBuildRows) {
    const int32_t before = FPendingFrom;
    const int64_t through = int64_t(FPendingFrom) + (int64_t(N) - FCount);
    // INT32_MAX would mean every line to the builder, so the request is capped one below it.
    OnBuildRows(static_cast<int32_t>(std::min<int64_t>(through, INT32_MAX - 1)));
    if (FPendingFrom == before) break;
  }
}

// An exact count needs every line built, which can be slow on a big document; BuiltCount gives the
// present number without that cost.
int TKwSynWrapInfo::Count() const {
  if (FPendingFrom != INT32_MAX && OnBuildRows) OnBuildRows(INT32_MAX);
  return FCount;
}

bool TKwSynWrapInfo::HasRow(int N) const {
  if (N < 0) return false;
  NeedRow(N);
  return N < FCount;
}

// ---- Finding rows and lines ----

size_t TKwSynWrapInfo::BlockOf(const std::vector<int32_t>& AStarts, int32_t TBlock::*AExtent, int32_t AValue) const {
  // One hint serves row and line lookups alike, since both yield a block index. An edit can leave
  // it pointing anywhere, hence the test of its range and extent. A block without rows has extent
  // 0 and so never matches a row.
  const size_t h = FHintBlock;
  if (h < FBlocks.size() && AStarts[h] <= AValue && AValue - AStarts[h] < FBlocks[h].*AExtent) return h;
  // Blocks without rows share their first row with the next block: the
  // last block starting at or before a row is the one holding it.
  auto it = std::upper_bound(AStarts.begin(), AStarts.end(), AValue);
  // A value past the end yields the last block and an empty table yields 0, so callers check the
  // range before using the result.
  const size_t b = it == AStarts.begin() ? 0 : static_cast<size_t>(it - AStarts.begin()) - 1;
  FHintBlock = b;
  return b;
}

size_t TKwSynWrapInfo::BlockOfRow(int N) const { return BlockOf(FRowStarts, &TBlock::RowCount, N); }

size_t TKwSynWrapInfo::BlockOfLine(int32_t ALine) const { return BlockOf(FLineStarts, &TBlock::Lines, ALine); }

// Entries without rows share their Row with the entry after them. Taking the last of equal keys
// picks the one that holds rows: with a hidden run at Row 5 and a wrapped line at Row 5, offset 5
// finds the wrapped line.
const TKwSynWrapInfo::TEntry* TKwSynWrapInfo::EntryAtOrBefore(const TBlock& B, int32_t AValue, int32_t TEntry::*AKey) {
  auto it = std::upper_bound(B.Entries.begin(), B.Entries.end(), AValue,
                             [AKey](int32_t V, const TEntry& X) { return V < X.*AKey; });
  return it == B.Entries.begin() ? nullptr : &*(it - 1);
}

// Row N must already be built. ARow is written only for a stored row; for an implicit one AWhole
// stays true and the caller makes the row from the line's length.
void TKwSynWrapInfo::RowAt(int N, int32_t& ALine, TRow& ARow, bool& AWhole) const {
  const size_t b = BlockOfRow(N);
  const TBlock& blk = FBlocks[b];
  const int32_t offset = N - FRowStarts[b];
  // The row is one of the rows of the last entry whose rows start at or
  // before it, or a whole-line row of a line after that entry.
  const TEntry* x = EntryAtOrBefore(blk, offset, &TEntry::Row);
  AWhole = true;
  if (!x) {
    ALine = FLineStarts[b] + offset;
  } else if (offset < x->Row + x->Count) {
    // No line offset is added: an entry with rows stands for a single line, and a run without rows
    // can't pass the test above because its Count is 0.
    ALine = FLineStarts[b] + x->Line;
    ARow = blk.Rows[static_cast<size_t>(x->First + (offset - x->Row))];
    AWhole = false;
  } else {
    ALine = FLineStarts[b] + x->Line + x->Lines + (offset - (x->Row + x->Count));
  }
}

void TKwSynWrapInfo::LineInBlock(const TBlock& B, int32_t ALine, int32_t& ARow, int32_t& ACount) const {
  const TEntry* x = EntryAtOrBefore(B, ALine, &TEntry::Line);
  ACount = 1;
  if (!x) {
    ARow = ALine;
  } else if (ALine < x->Line + x->Lines) {
    ARow = x->Row;
    ACount = x->Count;
  } else {
    ARow = x->Row + x->Count + (ALine - (x->Line + x->Lines));
  }
}

TKwSynWrapItem TKwSynWrapInfo::MakeItem(int32_t ALine, const TRow& ARow, bool AWhole) const {
  // The length is asked for at each call and never kept, so an implicit row follows a change in
  // its line's length without any write to the table.
  if (AWhole) return {ALine, 1, OnLineLength ? OnLineLength(ALine) : 0, 0, cWrapItemFinal};
  return {ALine, ARow.CharIndex, ARow.Length, ARow.Indent, ARow.Final};
}

TKwSynWrapItem TKwSynWrapInfo::ItemAt(int N) const {
  int32_t line;
  TRow row{};
  bool whole;
  RowAt(N, line, row, whole);
  return MakeItem(line, row, whole);
}

int TKwSynWrapInfo::LineOfRowBuilt(int N) const {
  int32_t line;
  TRow row{};
  bool whole;
  RowAt(N, line, row, whole);
  return line;
}

TKwSynWrapItem TKwSynWrapInfo::Items(int N) const {
  // Building comes before the range check, so a row that is merely pending is found instead of
  // rejected.
  NeedRow(N);
  if (N < 0 || N >= FCount) throw std::out_of_range("wrap row out of range");
  return ItemAt(N);
}

int TKwSynWrapInfo::LineOfRow(int N) const {
  NeedRow(N);
  if (N < 0 || N >= FCount) throw std::out_of_range("wrap row out of range");
  return LineOfRowBuilt(N);
}

// A covered line without rows gives the index of the next row, because LineInBlock reports where
// its rows would be. Lines past the covered ones give FCount.
int TKwSynWrapInfo::FirstRowFromLineBuilt(int32_t ALine) const {
  if (ALine <= 0) return 0;
  if (ALine >= FLines) return FCount;
  const size_t b = BlockOfLine(ALine);
  int32_t row, count;
  LineInBlock(FBlocks[b], ALine - FLineStarts[b], row, count);
  return FRowStarts[b] + row;
}

int TKwSynWrapInfo::FirstRowFromLine(int ALine) const {
  NeedLine(ALine);
  int r = FirstRowFromLineBuilt(ALine);
  // The lines from ALine up to the pending ones may all be hidden: the row
  // wanted is then among rows still to build.
  if (r >= FCount && !IsComplete()) {
    // Asking for the row just past the present count makes NeedRow continue through hidden lines
    // until one more row appears or nothing is pending.
    NeedRow(FCount);
    r = FirstRowFromLineBuilt(ALine);
  }
  return r;
}

bool TKwSynWrapInfo::IsItemInitial(int N) const {
  // Row 0 and rows that do not exist count as initial. Once HasRow has built row N, row N - 1 is
  // built too, so the next line can use the lookups that build nothing.
  if (N <= 0 || !HasRow(N)) return true;
  return LineOfRowBuilt(N) != LineOfRowBuilt(N - 1);
}

void TKwSynWrapInfo::FindIndexesOfLineNumber(int ALine, int& AFrom, int& ATo) const {
  AFrom = ATo = -1;
  if (ALine < 0) return;
  // The owner's answer comes before NeedLine, so asking about a hidden line does not set off any
  // building.
  if (OnCheckLineCollapsed && OnCheckLineCollapsed(ALine)) return;
  NeedLine(ALine);
  if (ALine >= FLines) return;
  const size_t b = BlockOfLine(ALine);
  int32_t row, count;
  LineInBlock(FBlocks[b], ALine - FLineStarts[b], row, count);
  if (count == 0) return;
  AFrom = FRowStarts[b] + row;
  ATo = AFrom + count - 1;
}

int TKwSynWrapInfo::FindIndexOfCaretPos(int AX, int AY) const {
  int from, to;
  FindIndexesOfLineNumber(AY, from, to);
  if (from < 0) return -1;
  for (int r = from; r < to; ++r) {
    const TKwSynWrapItem it = ItemAt(r);
    if (AX < it.NCharIndex + it.NLength) return r;
  }
  // The last row takes every column not claimed by an earlier row, including the line's end and
  // anything beyond it.
  return to;
}

// ---- Appending ----

void TKwSynWrapInfo::Clear() {
  FBlocks.clear();
  FRowStarts.clear();
  FLineStarts.clear();
  FCount = 0;
  FLines = 0;
  FPendingFrom = INT32_MAX;
  FHintBlock = 0;
}

void TKwSynWrapInfo::SetCapacity(int N) {
  // N is taken as a number of lines and raised to at least 1024; 10000 reserves 10000 / 1024 + 1 =
  // 10 blocks. Only the three block vectors are reserved, not the entries or rows inside a block.
  const size_t blocks = static_cast<size_t>(std::max(N, 1024)) / kBlockLines + 1;
  FBlocks.reserve(blocks);
  FRowStarts.reserve(blocks);
  FLineStarts.reserve(blocks);
}

bool TKwSynWrapInfo::IsWholeLineRow(const TKwSynWrapItem& AItem) const {
  // The cheap field tests come first, so the length callback is asked only for a row that could be
  // implicit. Without that callback no row qualifies and Add stores each one.
  return AItem.NCharIndex == 1 && AItem.NIndent == 0 && AItem.NFinal == cWrapItemFinal && AItem.NLength >= 0 &&
         AItem.NLength <= cWholeLineMaxLength && OnLineLength && OnLineLength(AItem.NLineIndex) == AItem.NLength;
}

TKwSynWrapInfo::TBlock& TKwSynWrapInfo::TailForLine() {
  // The limits are tested only before a line is added, so the last line's rows may take a block
  // past kBlockRows. A new block starts at FCount and FLines, so both must be up to date when this
  // is called.
  if (FBlocks.empty() || FBlocks.back().Lines >= kBlockLines || FBlocks.back().Rows.size() >= size_t{kBlockRows}) {
    FBlocks.emplace_back();
    FRowStarts.push_back(FCount);
    FLineStarts.push_back(FLines);
  }
  return FBlocks.back();
}

void TKwSynWrapInfo::CoverUpTo(int32_t ALine) {
  while (FLines < ALine) {
    TBlock& b = TailForLine();  // with room for a line
    // Each pass fills what the tail block has left. Going from 1000 covered lines to 3000 in a
    // tail with few stored rows adds 24, then 1024, then 952.
    const int32_t n = std::min(ALine - FLines, kBlockLines - b.Lines);
    // A run that touches the previous one extends it, so a long stretch of hidden lines costs one
    // entry per block.
    if (!b.Entries.empty() && b.Entries.back().Count == 0 && b.Entries.back().Line + b.Entries.back().Lines == b.Lines)
      b.Entries.back().Lines += n;
    else
      b.Entries.push_back({b.Lines, n, b.RowCount, static_cast<int32_t>(b.Rows.size()), 0});
    b.Lines += n;
    FLines += n;
  }
}

void TKwSynWrapInfo::AppendWholeLine() {
  TBlock& b = TailForLine();
  ++b.Lines;
  ++b.RowCount;
  ++FLines;
  ++FCount;
}

// Unlike Add, this also refuses the last covered line, since a second row for it could not be
// implicit.
void TKwSynWrapInfo::AddWholeLine(int32_t ALine) {
  if (ALine < FLines) throw std::invalid_argument("wrap rows must be added in line order");
  CoverUpTo(ALine);
  AppendWholeLine();
}

void TKwSynWrapInfo::AppendRowToLastLine(const TKwSynWrapItem& AItem) {
  TBlock& b = FBlocks.back();  // blocks cover the lines without holes: the last one holds the last line
  const int32_t d = b.Lines - 1;
  // Entries are in line order, so only the last one can reach the block's end. If it does not, the
  // block's last line has an implicit row.
  if (!b.Entries.empty() && b.Entries.back().Line + b.Entries.back().Lines == b.Lines) {
    TEntry& last = b.Entries.back();
    if (last.Count == 0) {
      // The end of a run of lines without rows: its last line takes the row.
      if (last.Lines == 1) {
        last.First = static_cast<int32_t>(b.Rows.size());
      } else {
        --last.Lines;
        b.Entries.push_back({d, 1, b.RowCount, static_cast<int32_t>(b.Rows.size()), 0});
      }
    }
    ++b.Entries.back().Count;
    b.Rows.push_back(ToRow(AItem));
  } else {
    // The line had its whole-line row: it is stored now, with the new one.
    const TKwSynWrapItem whole = MakeItem(FLineStarts.back() + d, {}, true);
    // The implicit row was already counted in RowCount, so the entry starts one row earlier and
    // holds two rows, while the counters below grow by just one.
    b.Entries.push_back({d, 1, b.RowCount - 1, static_cast<int32_t>(b.Rows.size()), 2});
    b.Rows.push_back(ToRow(whole));
    b.Rows.push_back(ToRow(AItem));
  }
  ++b.RowCount;
  ++FCount;
}

void TKwSynWrapInfo::Add(const TKwSynWrapItem& AItem) {
  const int32_t line = AItem.NLineIndex;
  // Another row for the last line must be caught before the order check below, which would reject
  // it. The FLines test keeps a line of -1 from matching an empty table, where there is no last
  // block to append to.
  if (FLines > 0 && line == FLines - 1) {
    AppendRowToLastLine(AItem);
    return;
  }
  if (line < FLines) throw std::invalid_argument("wrap rows must be added in line order");
  CoverUpTo(line);
  if (IsWholeLineRow(AItem)) {
    AppendWholeLine();
    return;
  }
  // The tail is fetched after CoverUpTo, which may have added blocks and moved the earlier ones in
  // memory.
  TBlock& b = TailForLine();
  b.Entries.push_back({b.Lines, 1, b.RowCount, static_cast<int32_t>(b.Rows.size()), 1});
  b.Rows.push_back(ToRow(AItem));
  ++b.Lines;
  ++b.RowCount;
  ++FLines;
  ++FCount;
}

// ---- Editing ----

void TKwSynWrapInfo::Decode(const TBlock& B, TDecoded& D) const {
  D.Lines.reserve(D.Lines.size() + static_cast<size_t>(B.Lines));
  size_t k = 0;
  for (int32_t d = 0; d < B.Lines;) {
    if (k < B.Entries.size() && B.Entries[k].Line == d) {
      const TEntry& x = B.Entries[k++];
      if (x.Count == 0) {
        D.Lines.insert(D.Lines.end(), static_cast<size_t>(x.Lines), TLineRows{0, 0});
      } else {
        D.Lines.push_back({x.Count, static_cast<int32_t>(D.Rows.size())});
        D.Rows.insert(D.Rows.end(), B.Rows.begin() + x.First, B.Rows.begin() + x.First + x.Count);
      }
      d += x.Lines;
    } else {
      // The gap up to the next entry, or to the block's end, is made of implicit lines. They are
      // marked -1 to keep them apart from 0, a line without rows.
      const int32_t next = k < B.Entries.size() ? B.Entries[k].Line : B.Lines;
      D.Lines.insert(D.Lines.end(), static_cast<size_t>(next - d), TLineRows{-1, 0});
      d = next;
    }
  }
}

TKwSynWrapInfo::TBlock TKwSynWrapInfo::Encode(const TDecoded& D, size_t AFrom, size_t ATo) {
  TBlock b;
  for (size_t i = AFrom; i < ATo; ++i) {
    const TLineRows& l = D.Lines[i];
    const int32_t d = static_cast<int32_t>(i - AFrom);
    if (l.Count < 0) {
      ++b.RowCount;
    } else if (l.Count == 0) {
      if (!b.Entries.empty() && b.Entries.back().Count == 0 && b.Entries.back().Line + b.Entries.back().Lines == d)
        ++b.Entries.back().Lines;
      else
        b.Entries.push_back({d, 1, b.RowCount, static_cast<int32_t>(b.Rows.size()), 0});
    } else {
      b.Entries.push_back({d, 1, b.RowCount, static_cast<int32_t>(b.Rows.size()), l.Count});
      b.Rows.insert(b.Rows.end(), D.Rows.begin() + l.First, D.Rows.begin() + l.First + l.Count);
      b.RowCount += l.Count;
    }
  }
  b.Lines = static_cast<int32_t>(ATo - AFrom);
  return b;
}

size_t TKwSynWrapInfo::PutDecoded(size_t AFirst, size_t ALast, const TDecoded& D) {
  std::vector<TBlock> pieces;
  const size_t n = D.Lines.size();
  // Below twice the limits the lines stay one block, so a block near its limit is not split again
  // and again by small edits.
  if (n <= 2 * size_t{kBlockLines} && D.Rows.size() <= 2 * size_t{kBlockRows}) {
    if (n > 0) pieces.push_back(Encode(D, 0, n));
  } else {
    size_t start = 0, rows = 0;
    for (size_t i = 0; i < n; ++i) {
      rows += static_cast<size_t>(std::max(0, D.Lines[i].Count));
      // A cut is made only after a whole line, so each line's rows stay together in one block. The
      // piece may exceed kBlockRows by the rows of that last line.
      if (i + 1 - start >= size_t{kBlockLines} || rows >= size_t{kBlockRows}) {
        pieces.push_back(Encode(D, start, i + 1));
        start = i + 1;
        rows = 0;
      }
    }
    if (start < n) pieces.push_back(Encode(D, start, n));
  }
  // FRowStarts and FLineStarts are not touched here, so they no longer match the blocks until the
  // caller runs RebuildStarts.
  FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(AFirst),
                FBlocks.begin() + static_cast<std::ptrdiff_t>(ALast));
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(AFirst), std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
  return pieces.size();
}

// AFromBlock is the first block that changed; the starts before it must still be right, as each
// later one is summed from its predecessor. The hint is dropped because block indexes may have
// shifted.
void TKwSynWrapInfo::RebuildStarts(size_t AFromBlock) {
  FRowStarts.resize(FBlocks.size());
  FLineStarts.resize(FBlocks.size());
  FHintBlock = 0;
  if (FBlocks.empty()) {
    FCount = 0;
    FLines = 0;
    return;
  }
  if (AFromBlock == 0) {
    FRowStarts[0] = 0;
    FLineStarts[0] = 0;
    AFromBlock = 1;
  }
  for (size_t b = AFromBlock; b < FBlocks.size(); ++b) {
    FRowStarts[b] = FRowStarts[b - 1] + FBlocks[b - 1].RowCount;
    FLineStarts[b] = FLineStarts[b - 1] + FBlocks[b - 1].Lines;
  }
  FCount = FRowStarts.back() + FBlocks.back().RowCount;
  FLines = FLineStarts.back() + FBlocks.back().Lines;
}

void TKwSynWrapInfo::AppendDecoded(TDecoded& AOut, const TDecoded& AIn, size_t AFrom, size_t ATo) {
  for (size_t i = AFrom; i < ATo; ++i) {
    // The entry is copied so that First can be moved to the rows' new place in AOut. Counts of 0
    // and -1 own no rows and need no move.
    TLineRows l = AIn.Lines[i];
    if (l.Count > 0) {
      const auto first = AIn.Rows.begin() + l.First;
      l.First = static_cast<int32_t>(AOut.Rows.size());
      AOut.Rows.insert(AOut.Rows.end(), first, first + l.Count);
    }
    AOut.Lines.push_back(l);
  }
}

void TKwSynWrapInfo::SpliceLines(int32_t ALine, int32_t ACut, const TDecoded& ANew) {
  if (ACut == 0 && ANew.Lines.empty()) return;
  // Only the blocks where the cut begins and ends are decoded; those wholly
  // inside it just go. New lines after every covered one join the last block.
  size_t b0 = 0, b1 = 0;
  TDecoded out, first;
  if (!FBlocks.empty()) {
    // With ALine equal to FLines the new lines go after the last covered one, so the last block is
    // the one reopened.
    b0 = ALine < FLines ? BlockOfLine(ALine) : FBlocks.size() - 1;
    b1 = (ACut > 0 ? BlockOfLine(ALine + ACut - 1) : b0) + 1;
    Decode(FBlocks[b0], first);
  }
  const size_t at = b0 < b1 ? static_cast<size_t>(ALine - FLineStarts[b0]) : 0;
  AppendDecoded(out, first, 0, at);
  AppendDecoded(out, ANew, 0, ANew.Lines.size());
  // When the cut lies in one block, its tail comes from the block already decoded. Otherwise the
  // tail is taken from the cut's last block.
  if (b1 == b0 + 1) {
    AppendDecoded(out, first, at + static_cast<size_t>(ACut), first.Lines.size());
  } else if (b1 > b0) {
    TDecoded last;
    Decode(FBlocks[b1 - 1], last);
    AppendDecoded(out, last, static_cast<size_t>(ALine + ACut - FLineStarts[b1 - 1]), last.Lines.size());
  }
  PutDecoded(b0, b1, out);
  RebuildStarts(b0);
}

void TKwSynWrapInfo::InsertLines(int ALine, int ACount) {
  if (ACount <= 0 || ALine < 0) return;
  // The mark moves even when no block covers ALine, since lines hidden before it may not be
  // covered yet. The cap stops a large shift from reaching INT32_MAX, which would read as a
  // complete table.
  if (FPendingFrom != INT32_MAX && ALine < FPendingFrom)
    FPendingFrom = static_cast<int32_t>(std::min<int64_t>(int64_t(FPendingFrom) + ACount, INT32_MAX - 1));
  if (ALine >= FLines) return;
  TDecoded none;
  none.Lines.assign(static_cast<size_t>(ACount), TLineRows{0, 0});
  SpliceLines(ALine, 0, none);
}

void TKwSynWrapInfo::DeleteLines(int ALine, int ACount) {
  if (ACount <= 0 || ALine < 0) return;
  if (FPendingFrom != INT32_MAX && ALine < FPendingFrom)
    FPendingFrom = int64_t(FPendingFrom) - ACount >= ALine ? FPendingFrom - ACount : ALine;
  if (ALine >= FLines) return;
  SpliceLines(ALine, std::min(ACount, FLines - ALine), {});
}

void TKwSynWrapInfo::RebuildFrom(int32_t ALine) {
  ALine = std::max(ALine, 0);
  if (ALine < FLines) SpliceLines(ALine, FLines - ALine, {});
  // The mark only moves down here, so lines already pending before ALine stay pending.
  FPendingFrom = std::min(FPendingFrom, ALine);
}

void TKwSynWrapInfo::ReplaceLines(const std::vector<int>& ALines, const std::vector<TKwSynWrapItem>& ARows) {
  // The new rows of each line; a line keeping its kind of rows (the common
  // case of typing) is written over where it is.
  struct TChange {
    int32_t Line;
    size_t First, Last;  // its rows in ARows
    size_t Block;
  };
  std::vector<TChange> changes;
  size_t r = 0;
  for (int line : ALines) {
    const size_t first = r;
    while (r < ARows.size() && ARows[r].NLineIndex == line) ++r;
    const size_t k = r - first;
    // Rows of a skipped negative line have been consumed by now, so r is in step for the next
    // line.
    if (line < 0) continue;
    if (line >= FLines) {
      // Block 0 is a placeholder, replaced once the line is covered. A line past the covered ones
      // that gets no rows needs no change at all.
      if (k > 0) changes.push_back({line, first, r, 0});
      continue;
    }
    const size_t b = BlockOfLine(line);
    TBlock& blk = FBlocks[b];
    const int32_t d = line - FLineStarts[b];
    auto it = std::upper_bound(blk.Entries.begin(), blk.Entries.end(), d,
                               [](int32_t V, const TEntry& X) { return V < X.Line; });
    const bool inEntry = it != blk.Entries.begin() && d < (it - 1)->Line + (it - 1)->Lines;
    const bool whole = k == 1 && IsWholeLineRow(ARows[first]);
    // The implicit row stays as it is; its new length comes from OnLineLength at the next lookup.
    if (!inEntry && whole) continue;
    if (inEntry && !whole) {
      TEntry& x = *(it - 1);
      if (x.Count == 0 && k == 0) continue;
      // With the same number of rows no offset in the block or in the starts changes, so
      // overwriting is enough and RebuildStarts can be skipped.
      if (x.Count > 0 && size_t(x.Count) == k) {
        for (size_t q = 0; q < k; ++q) blk.Rows[static_cast<size_t>(x.First) + q] = ToRow(ARows[first + q]);
        continue;
      }
    }
    changes.push_back({line, first, r, b});
  }
  if (changes.empty()) return;
  // Lines past the covered ones are covered first (without rows), so that
  // every change lies in a block; their blocks are looked up again.
  if (changes.back().Line >= FLines) {
    CoverUpTo(changes.back().Line + 1);
    for (TChange& c : changes) c.Block = BlockOfLine(c.Line);
  }
  // Each block is decoded and encoded once, from the last one back, so that
  // the blocks still to do keep their places.
  size_t j = changes.size();
  size_t firstBlock = changes.front().Block;
  while (j > 0) {
    const size_t b = changes[j - 1].Block;
    size_t i = j;
    while (i > 0 && changes[i - 1].Block == b) --i;
    TDecoded d;
    Decode(FBlocks[b], d);
    for (size_t c = i; c < j; ++c) {
      const TChange& ch = changes[c];
      // FLineStarts still holds the starts from before this loop. They fit the blocks not yet
      // done, because splitting a block shifts only the ones after it.
      TLineRows& l = d.Lines[static_cast<size_t>(ch.Line - FLineStarts[b])];
      const size_t k = ch.Last - ch.First;
      if (k == 1 && IsWholeLineRow(ARows[ch.First])) {
        l = {-1, 0};
      } else {
        l = {static_cast<int32_t>(k), static_cast<int32_t>(d.Rows.size())};
        for (size_t q = ch.First; q < ch.Last; ++q) d.Rows.push_back(ToRow(ARows[q]));
      }
    }
    PutDecoded(b, b + 1, d);
    firstBlock = b;
    j = i;
  }
  RebuildStarts(firstBlock);
}

void TKwSynWrapInfo::ReplaceItems(int AFrom, int ATo, const std::vector<TKwSynWrapItem>& AItems) {
  // Positions are limited to the rows built so far; nothing here asks the builder for more. Insert
  // passes ATo = N - 1, which makes the cut 0.
  AFrom = std::clamp(AFrom, 0, FCount);
  const int cut = std::clamp(ATo - AFrom + 1, 0, FCount - AFrom);
  if (cut == 0 && AItems.empty()) return;
  // The whole lines around the rows replaced are written again.
  int32_t la = INT32_MAX, lb = INT32_MIN;
  if (cut > 0) {
    la = LineOfRowBuilt(AFrom);
    lb = LineOfRowBuilt(AFrom + cut - 1);
  }
  for (const TKwSynWrapItem& it : AItems) {
    la = std::min(la, std::max(0, it.NLineIndex));
    lb = std::max(lb, std::max(0, it.NLineIndex));
  }
  // Rows r0 up to r1, excluded, belong to lines la to lb. Those outside the replaced range are
  // copied below, so that each touched line is handed on with all its rows.
  int r0 = FirstRowFromLineBuilt(la), r1 = FirstRowFromLineBuilt(lb + 1);
  // Rows placed among the rows of other lines take those lines in.
  if (AFrom < r0 && AFrom < FCount) {
    la = LineOfRowBuilt(AFrom);
    r0 = FirstRowFromLineBuilt(la);
  }
  if (AFrom + cut > r1) {
    lb = LineOfRowBuilt(AFrom + cut - 1);
    r1 = FirstRowFromLineBuilt(lb + 1);
  }
  std::vector<TKwSynWrapItem> rows;
  rows.reserve(static_cast<size_t>(std::max(0, r1 - r0 - cut)) + AItems.size());
  for (int i = r0; i < AFrom; ++i) rows.push_back(ItemAt(i));
  for (const TKwSynWrapItem& it : AItems)
    rows.push_back({std::max(0, it.NLineIndex), it.NCharIndex, it.NLength, it.NIndent, it.NFinal});
  for (int i = AFrom + cut; i < r1; ++i) rows.push_back(ItemAt(i));
  // The stable sort gives ReplaceLines the line order it needs while rows of the same line keep
  // their sequence.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TKwSynWrapItem& A, const TKwSynWrapItem& B) { return A.NLineIndex < B.NLineIndex; });
  std::vector<int> lines(static_cast<size_t>(lb - la + 1));
  // Every line from la to lb is listed, so one that lost all its rows is recorded as having none
  // instead of keeping the old ones.
  std::iota(lines.begin(), lines.end(), la);
  ReplaceLines(lines, rows);
}

void TKwSynWrapInfo::Insert(int N, const TKwSynWrapItem& AItem) { ReplaceItems(N, N - 1, {AItem}); }

void TKwSynWrapInfo::Delete(int N) {
  if (N >= 0 && N < FCount) ReplaceItems(N, N, {});
}

}  // namespace palimpa
