// The word-wrap table: one row per painted row of the document, in order. The
// rows live in blocks that each store line numbers relative to a block base,
// so inserting or deleting a line shifts the rows after it by touching one
// block and the bases of the later blocks instead of every row.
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
  // True when the line is hidden in the owner's view (it then has no rows).
  std::function<bool(int ALine)> OnCheckLineCollapsed;

  TKwSynWrapInfo();

  int Count() const { return FCount; }
  // The caller keeps N in range.
  TKwSynWrapItem Items(int N) const;
  // Line index of row N without building the whole item.
  int LineOfRow(int N) const;

  void Clear();
  void Add(const TKwSynWrapItem& AItem);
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
  // rows of that line in ARows (in line order; a line may have none), in one
  // pass over the table. A listed line without rows gets its new rows where
  // its rows would be.
  void ReplaceLines(const std::vector<int>& ALines, const std::vector<TKwSynWrapItem>& ARows);

  // Adds ADelta to the line index of every row whose line is at least ALine.
  void ShiftLines(int ALine, int ADelta);
  // The index of the first row whose line is at least ALine (Count when none).
  int FirstRowFromLine(int ALine) const;

 private:
  // Rows store their line relative to the block base.
  struct TRow {
    int32_t LineDelta;
    int32_t CharIndex;
    int32_t Length;
    uint16_t Indent;
    TKwSynWrapFinal Final;
  };
  struct TBlock {
    int32_t LineBase = 0;
    std::vector<TRow> Rows;
  };
  // Blocks are split above this many rows and merged when they run empty.
  static constexpr size_t kBlockRows = 1024;
  // A lookup reads rows one after another once its range is this short, and
  // this far on from the row of the last lookup.
  static constexpr size_t kScanRows = 8;
  static constexpr size_t kScanAheadRows = 256;

  // Block and offset of row N; N == Count gives the end of the last block.
  void Locate(int N, size_t& ABlock, size_t& AOffset) const;
  void RebuildStarts(size_t AFromBlock);
  TRow ToRow(const TKwSynWrapItem& AItem, int32_t ABase) const;
  TKwSynWrapItem ToItem(const TBlock& B, const TRow& R) const;
  void InsertRows(int N, const std::vector<TKwSynWrapItem>& AItems);
  void EraseRows(int AFrom, int ACount);
  void SplitIfBig(size_t ABlock);
  // The row after the last of line ALine, whose rows start at AFrom (the
  // line's FirstRowFromLine); AFrom when the line has no rows.
  int EndOfLineRows(int AFrom, int ALine) const;

  std::vector<TBlock> FBlocks;
  // FStarts[b] = index of the first row of block b; one entry per block.
  std::vector<int32_t> FStarts;
  int FCount = 0;
  // The block of the last lookup: callers mostly go through the table in
  // order (caret columns, painting), so the next lookup is checked there
  // first. Only a hint, verified before use.
  mutable size_t FHintBlock = 0;
  mutable size_t FHintOffset = 0;  // row in FHintBlock of the last line lookup
};

}  // namespace palimpa
