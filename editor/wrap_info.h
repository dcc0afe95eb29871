// The word-wrap table: one row per painted row of the document, in order.
// It is kept per block of lines, and a line shown as one row that holds the
// whole line (most lines, every line with wrapping off) stores nothing: its
// row is made from the line's length when asked for. A big document's table
// is built lazily: the rows of lines from PendingFrom() on are added by the
// builder when a lookup first reaches them (or by the builder's own time
// slices), so every answer is the one a complete table gives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace palimpa {

enum TKwSynWrapFinal : uint8_t {
  cWrapItemFinal = 0,      // the last row of its line
  cWrapItemCollapsed = 1,  // the line is cut at its fold mark
  cWrapItemMiddle = 2,     // the line continues on the next row
};

struct TKwSynWrapItem {
  int32_t NLineIndex = 0;
  int32_t NCharIndex = 1;  // 1-based index of the row's first character
  int32_t NLength = 0;
  uint16_t NIndent = 0;  // cells drawn before the text of a continued row
  TKwSynWrapFinal NFinal = cWrapItemFinal;
  friend bool operator==(const TKwSynWrapItem&, const TKwSynWrapItem&) = default;
};

class TKwSynWrapInfo {
 public:
  // Rows of whole lines are kept implicitly only up to this length: longer
  // ones would be measured again at every lookup.
  static constexpr int32_t cWholeLineMaxLength = 4096;

  // True when the line is hidden in the owner's view (it then has no rows).
  std::function<bool(int ALine)> OnCheckLineCollapsed;
  // The length in UTF-16 units of a line, for the rows that hold a line
  // whole. Without it every row is stored.
  std::function<int32_t(int32_t ALine)> OnLineLength;
  // Adds the rows of the lines from PendingFrom() on, at least through
  // AThroughLine (INT32_MAX: all of them), and moves PendingFrom() on.
  std::function<void(int32_t AThroughLine)> OnBuildRows;

  TKwSynWrapInfo();

  // The number of rows (the rows still to build are built first).
  int Count() const;
  // The rows in the table now, without building any.
  int BuiltCount() const { return FCount; }
  // Whether row N exists, building rows up to it when needed.
  bool HasRow(int N) const;
  // N must be a row (else std::out_of_range).
  TKwSynWrapItem Items(int N) const;
  // Line index of row N.
  int LineOfRow(int N) const;

  void Clear();
  // Appends; AItem's line is the last line with rows or a later one (lines
  // skipped have no rows), else std::invalid_argument.
  void Add(const TKwSynWrapItem& AItem);
  // Appends the one row (ALine, 1, its length, 0, final) of a line of at
  // most cWholeLineMaxLength units, without asking its length.
  void AddWholeLine(int32_t ALine);
  void Insert(int N, const TKwSynWrapItem& AItem);
  void Delete(int N);
  void SetCapacity(int N);

  bool IsItemInitial(int N) const;
  // First and last row of a line, or (-1, -1) for a line without rows.
  void FindIndexesOfLineNumber(int ALine, int& AFrom, int& ATo) const;
  // The row holding column AX (0-based) of line AY, or -1.
  int FindIndexOfCaretPos(int AX, int AY) const;
  // Puts AItems in place of rows AFrom..ATo (the counts may differ).
  void ReplaceItems(int AFrom, int ATo, const std::vector<TKwSynWrapItem>& AItems);
  // Replaces the rows of every line in ALines (sorted, no repeats) with the
  // rows of that line in ARows (in line order; a line may have none). A
  // listed line without rows gets its new rows where its rows would be.
  void ReplaceLines(const std::vector<int>& ALines, const std::vector<TKwSynWrapItem>& ARows);
  // ACount lines without rows come in before line ALine: every later line
  // (and the pending ones) moves down by ACount.
  void InsertLines(int ALine, int ACount);
  // Lines ALine..ALine+ACount-1 go with their rows; later lines move up.
  void DeleteLines(int ALine, int ACount);
  // The index of the first row whose line is at least ALine (Count when none).
  int FirstRowFromLine(int ALine) const;

  // ---- Lazy building ----
  // The first line whose rows are still to be built; INT32_MAX when the
  // table is whole (after Clear, or when no builder is attached).
  int32_t PendingFrom() const { return FPendingFrom; }
  void SetPendingFrom(int32_t ALine) { FPendingFrom = ALine; }
  // The rows of the lines from ALine on leave the table: they are pending
  // again, to be built as the first time.
  void RebuildFrom(int32_t ALine);
  bool IsComplete() const { return FPendingFrom == INT32_MAX; }

 private:
  // A stored row: its line is that of the entry holding it.
  struct TRow {
    int32_t CharIndex;
    int32_t Length;
    uint16_t Indent;
    TKwSynWrapFinal Final;
  };
  // Lines of a block that are not one whole-line row each: a line with its
  // stored rows (Lines 1, Count > 0), or a run of lines without rows (Count 0).
  // Every line between two entries has one whole-line row.
  struct TEntry {
    int32_t Line;   // first line, from the block's first line
    int32_t Lines;  // lines it stands for
    int32_t Row;    // rows of the block before its rows
    int32_t First;  // index of its first row in the block's Rows
    int32_t Count;  // its rows
  };
  struct TBlock {
    int32_t Lines = 0;            // lines covered
    int32_t RowCount = 0;         // rows of those lines
    std::vector<TEntry> Entries;  // by line, disjoint
    std::vector<TRow> Rows;       // the entries' rows, in order
  };
  // A block's lines one by one, for editing: Count -1 is the whole-line row.
  struct TLineRows {
    int32_t Count;
    int32_t First;  // into the rows of the decoded block
  };
  struct TDecoded {
    std::vector<TLineRows> Lines;
    std::vector<TRow> Rows;
  };
  // Blocks aim at this many lines and stored rows; edits split a block
  // once it holds twice as many (a single line's rows are never split).
  static constexpr int32_t kBlockLines = 1024;
  static constexpr int32_t kBlockRows = 4096;

  void NeedLine(int32_t ALine) const;
  void NeedRow(int N) const;
  // The block holding row (line) AValue by the blocks' first rows (lines).
  size_t BlockOf(const std::vector<int32_t>& AStarts, int32_t TBlock::*AExtent, int32_t AValue) const;
  size_t BlockOfRow(int N) const;
  size_t BlockOfLine(int32_t ALine) const;
  // The last entry of B whose key (its first row or line) is at most AValue.
  static const TEntry* EntryAtOrBefore(const TBlock& B, int32_t AValue, int32_t TEntry::*AKey);
  // Row N: its line and the row; AWhole when it is the line's implicit
  // whole-line row.
  void RowAt(int N, int32_t& ALine, TRow& ARow, bool& AWhole) const;
  // Line ALine (from the block's first line) of block B: the offset of its
  // first row (of the next row when it has none) and its number of rows.
  void LineInBlock(const TBlock& B, int32_t ALine, int32_t& ARow, int32_t& ACount) const;
  TKwSynWrapItem MakeItem(int32_t ALine, const TRow& ARow, bool AWhole) const;
  // Row N of the rows built (no building).
  TKwSynWrapItem ItemAt(int N) const;
  int FirstRowFromLineBuilt(int32_t ALine) const;
  int LineOfRowBuilt(int N) const;
  bool IsWholeLineRow(const TKwSynWrapItem& AItem) const;
  static TRow ToRow(const TKwSynWrapItem& AItem) {
    return {AItem.NCharIndex, AItem.NLength, AItem.NIndent, AItem.NFinal};
  }

  // Appending (the builder's path): the last block, with room for a line.
  TBlock& TailForLine();
  // Lines up to ALine (excluded) are covered, those added without rows.
  void CoverUpTo(int32_t ALine);
  void AppendWholeLine();
  void AppendRowToLastLine(const TKwSynWrapItem& AItem);

  // Editing: whole blocks decoded, changed and encoded again.
  void Decode(const TBlock& B, TDecoded& D) const;
  // Lines [AFrom, ATo) of AIn added at the end of AOut.
  static void AppendDecoded(TDecoded& AOut, const TDecoded& AIn, size_t AFrom, size_t ATo);
  // Lines [AFrom, ATo) of D as a block.
  static TBlock Encode(const TDecoded& D, size_t AFrom, size_t ATo);
  // Puts D in place of blocks [AFirst, ALast), split when big; returns the
  // number of blocks it became.
  size_t PutDecoded(size_t AFirst, size_t ALast, const TDecoded& D);
  // Lines [ALine, ALine + ACut) of the covered ones give way to the lines of
  // ANew (ALine <= covered lines).
  void SpliceLines(int32_t ALine, int32_t ACut, const TDecoded& ANew);
  void RebuildStarts(size_t AFromBlock);

  std::vector<TBlock> FBlocks;
  // Per block: its first row and its first line (blocks cover the lines
  // from 0 without holes).
  std::vector<int32_t> FRowStarts, FLineStarts;
  int FCount = 0;      // rows
  int32_t FLines = 0;  // lines covered by the blocks; later lines have no rows
  int32_t FPendingFrom = INT32_MAX;
  // The block of the last row lookup: painting and caret columns go through
  // the table in order, so the next lookup is checked there first. Only a
  // hint, verified before use.
  mutable size_t FHintBlock = 0;
};

}  // namespace palimpa
