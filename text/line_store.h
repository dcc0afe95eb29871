// The text buffer of one document: its lines with ends, states and marks,
// the document-wide load/save settings, the undo and redo lists, the gaps
// and the change notifications.
//
// Invariants:
//  - Count() >= 1 between operations: an empty buffer holds one fake line
//    (empty, cEndNone); when the last line with content ends with a line
//    end, the fake line follows it;
//  - no line but the last has cEndNone after the public editing operations.
// Lengths and columns count UTF-16 units everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/gaps.h"
#include "text/line_item.h"
#include "text/text_types.h"
#include "text/undo_list.h"

namespace palimpa {

// Hint texts; entry 0 is "?" and means no hint.
class TKwHintList {
 public:
  // Room for indexes 1..249 (a line keeps its hint index in one byte).
  static constexpr int32_t cMaxEntries = 250;
  TKwHintList() { Clear(); }
  // 0 (nothing stored) when the list is full, else the new entry's index.
  int32_t Add(std::u16string text);
  // "" for 0 and invalid indexes.
  std::u16string Get(int32_t index) const;
  void Clear() { Items_.assign(1, u"?"); }
  int32_t Count() const { return static_cast<int32_t>(Items_.size()); }

 private:
  std::vector<std::u16string> Items_;
};

// Lines From .. From+Count-1.
struct TKwLineRange {
  int32_t From = 0;
  int32_t Count = 0;
};

// One line break of a batch: at column X of line Y, the new line starting
// with Indent.
struct TKwLineSplit {
  int32_t X = 0;
  int32_t Y = 0;
  std::u16string Indent;
};

class TKwStrings {
 public:
  TKwStrings();
  ~TKwStrings();
  TKwStrings(const TKwStrings&) = delete;
  TKwStrings& operator=(const TKwStrings&) = delete;

  // ---- Fields (initial values as the document starts) ----
  std::vector<int32_t> ChangedLines;  // lines changed since the editor last re-wrapped
  bool ChangedLinesOverflow = false;  // ChangedLines can no longer describe the changes
  TKwLineEnds DefaultLineEnd = cEndWin;
  TKwTextEncoding Encoding = cTextEncUtf8;
  bool DetectEncoding = true;
  bool DetectFallbackUtf8 = true;
  std::string AnsiCodePage;  // code-page name; empty = the system ANSI code page
  int32_t Utf8TestSizeKb = 16;
  bool Modified = false;
  bool CaretsDirty = false;
  int64_t ChangeCount = 0;
  bool BomForUtf8 = true;
  bool BomForUtf16 = true;
  bool ReadOnly = false;
  bool KeepUndoAfterSave = true;
  int32_t UndoGroupLevel = 0;
  bool OneLine = false;
  int32_t LoadPercent = 0;
  int32_t ProgressMinBytes = 204800;
  int32_t ProgressStepPercent = 5;
  TKwPointArray LastEditCarets;

  // ---- Events (raised only when set) ----
  std::function<void(TKwPointArray& carets)> OnCaretsGet;
  std::function<void(const TKwPointArray& carets)> OnCaretsSet;
  std::function<void(TKwStrings& sender)> OnLoadProgress;
  // A line's length changes by delta UTF-16 units; (-1, 0) = all cleared.
  std::function<void(TKwStrings& sender, int32_t lineIndex, int32_t delta)> OnLineLengthChange;
  // Raised after the gaps followed the change.
  std::function<void(TKwStrings& sender, int32_t lineIndex, TKwLineChangeKind kind)> OnLineChange;

  // ---- Owned parts ----
  TKwSynGaps& Gaps() { return Gaps_; }
  const TKwSynGaps& Gaps() const { return Gaps_; }
  TKwHintList& Hints() { return Hints_; }
  TKwUndoList& UndoList() { return Undo_; }
  const TKwUndoList& UndoList() const { return Undo_; }
  TKwUndoList& RedoList() { return Redo_; }
  const TKwUndoList& RedoList() const { return Redo_; }

  // ---- Line access (an invalid index throws std::out_of_range) ----
  int32_t Count() const { return static_cast<int32_t>(Lines_.size()); }
  bool IsIndexValid(int32_t index) const { return index >= 0 && index < Count(); }
  const TKwStringItem& Item(int32_t index) const { return At(index); }
  std::u16string GetLine(int32_t index) const;
  std::string_view GetLineUtf8(int32_t index) const { return At(index).Text(); }
  // UTF-16 units (the unit of positions and length events).
  int32_t GetLineLength(int32_t index) const;
  TKwLineEnds GetLineEnd(int32_t index) const { return At(index).LineEnd(); }
  TKwLineEditState GetLineState(int32_t index) const { return At(index).State(); }
  uint8_t GetLineSeparator(int32_t index) const { return At(index).Separator(); }
  uint8_t GetLineBookmark(int32_t index) const { return At(index).Bookmark(); }
  std::u16string GetLineHint(int32_t index) const;
  bool GetLineHidden(int32_t index, int view) const { return At(index).Hidden(view); }
  int32_t GetLineFoldFrom(int32_t index, int view) const { return At(index).FoldFrom(view); }
  bool IsPosFolded(int32_t x, int32_t y, int view) const;
  // Lines joined by LF; the last gets none when it has cEndNone.
  std::u16string GetTextString() const;

  // ---- Line changes ----
  void SetLine(int32_t index, std::u16string_view text);
  void SetLineUtf8(int32_t index, std::string_view utf8);
  void SetLineEnd(int32_t index, TKwLineEnds lineEnd);
  void SetAllLineEnds(TKwLineEnds lineEnd);
  void AddLineRaw(std::u16string_view text, TKwLineEnds lineEnd);
  // index may be Count (then it appends).
  void InsertLineRaw(int32_t index, std::u16string_view text, TKwLineEnds lineEnd);
  void AddLineWithEnd(std::u16string_view text, TKwLineEnds lineEnd);
  void AddLine(std::u16string_view text) { AddLineWithEnd(text, DefaultLineEnd); }
  // Throws std::runtime_error "Incorrect Insert index: N" unless 0 <= index <= Count.
  void InsertLineWithEnd(int32_t index, std::u16string_view text, TKwLineEnds lineEnd);
  void InsertLine(int32_t index, std::u16string_view text) { InsertLineWithEnd(index, text, DefaultLineEnd); }
  void DeleteLine(int32_t index, bool forceFakeLine);
  // Deletes count lines from index at once (one container move, one undo
  // item); notifies line by line from the last to the first.
  void DeleteLines(int32_t index, int32_t count, bool forceFakeLine);
  // Inserts source's lines (less its last one when !withFinalEol, which is
  // then joined in front of the line it lands on) before line index.
  void InsertLinesFrom(int32_t index, const TKwStrings& source, bool withFinalEol);
  // The same for a source that goes away after: when its bytes are many
  // (at least cAdoptArenaMinBytes) the lines come over with them, without a
  // copy of either, and source keeps only the line joined in front.
  void InsertLinesFrom(int32_t index, TKwStrings&& source, bool withFinalEol);
  static constexpr size_t cAdoptArenaMinBytes = size_t{1} << 20;
  // Batched forms of the line operations for lines scattered over the text
  // (one line per caret): one pass over the line records instead of one
  // shift per line. Each gives exactly what the single operations give when
  // run from the last entry to the first: the same lines, undo items,
  // ChangedLines and events in the same order (the events are raised once
  // all the lines are in place).
  // Equal to InsertLineWithEnd(indexes[i], texts[i], lineEnd) for i from the
  // last to the first; indexes ascending (equal ones allowed), texts of the
  // same size (else std::invalid_argument).
  void InsertLinesAt(const std::vector<int32_t>& indexes, const std::vector<std::u16string>& texts,
                     TKwLineEnds lineEnd);
  // Equal to DeleteLines(r.From, r.Count, forceFakeLine) for each range from
  // the last to the first; ranges ascending and disjoint.
  void DeleteLinesAt(const std::vector<TKwLineRange>& ranges, bool forceFakeLine);
  // Equal to SplitLine(X, Y, false, Indent, ...) for each split in the order
  // given, which is from the last line up (Y strictly descending). Here the
  // changes are recorded and announced before the new lines move in.
  void SplitLinesAt(const std::vector<TKwLineSplit>& splits);
  void Clear();
  void SetLineBookmark(int32_t index, uint8_t kind);
  void SetLineHint(int32_t index, std::u16string_view text);
  void SetLineSeparator(int32_t index, uint8_t value);
  void ClearSeparators();
  void SetLineHidden(int32_t index, int view, bool flag);
  // Any column a line can have: a fold far right in a long line is kept where
  // it is; negative columns count as 0.
  void SetLineFoldFrom(int32_t index, int view, int32_t column);
  void SetLineState(int32_t index, TKwLineEditState state);
  void ClearHints();
  void SetAllLineStates(bool saved);
  // mode 0 leading, 1 trailing, 2 both (characters of code 32 and below).
  bool TrimLines(int mode);
  bool EnsureLastLineEnd();

  // ---- Trailing line ----
  bool IsLastLineFake() const;
  bool IsLastFakeLineUnneeded() const;
  void RemoveUnneededFakeLines();
  void DeleteFakeLine();
  void DeleteFakeLineAndLastEnd();
  void AddFakeLineIfNeeded();

  // ---- State ----
  void SetModified(bool value);
  void RememberCarets();
  void RestoreCarets();

  // ---- Undo and redo ----
  int32_t GetUndoCount() const { return Undo_.Count(); }
  int32_t GetRedoCount() const { return Redo_.Count(); }
  int32_t GetUndoLimit() const { return Undo_.MaxCount; }
  void SetUndoLimit(int32_t value) { Undo_.MaxCount = value; }
  void SetUndoSoftMark() { Undo_.SoftMark = true; }
  void BeginUndoGroup();
  void EndUndoGroup();
  void Undo(bool grouped);
  void Redo(bool grouped);
  void ClearUndo(bool locked);

  // ---- Text range edits (X columns in UTF-16 units, Y lines) ----
  std::u16string GetTextBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::u16string_view lineBreak) const;
  void InsertText(int32_t x, int32_t y, std::u16string_view text, bool overwrite, TPoint& shift, TPoint& posAfter);
  void DeleteLeft(int32_t x, int32_t y, int32_t count, TPoint& shift, TPoint& posAfter);
  void DeleteRight(int32_t x, int32_t y, int32_t count, TPoint& shift, TPoint& posAfter, bool joinLines);
  void DeleteRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPoint& shift, TPoint& posAfter);
  void InsertColumnBlock(int32_t x, int32_t y, const TKwStrings& block, bool overwrite);
  void SplitLine(int32_t x, int32_t y, bool keepCaret, std::u16string_view indent, TPoint& shift, TPoint& posAfter);
  void DeleteWholeLine(int32_t x, int32_t y, TPoint& shift, TPoint& posAfter);

  // ---- Bulk loading path (no undo records, no events) ----
  // A load runs StartLoading, then AppendLinesFromUtf8 with the whole UTF-8
  // text (or AdoptArena + AppendLoadedLine per line for a splitter of its
  // own, or several arenas for a text converted in pieces), then
  // FinishLoading. The bytes are not copied: lines borrow them from the
  // arena until they are edited or the buffer is cleared.
  // Reserves room for count more lines.
  void ReserveLines(size_t count);
  // Keeps utf8 as a load arena of this buffer (until Clear) and returns its
  // bytes, stable for lines made by AppendLoadedLine.
  const char* AdoptArena(std::string&& utf8);
  // Appends a line whose bytes lie in an adopted arena, State cEditStateAdded.
  void AppendLoadedLine(const char* data, uint32_t size, TKwLineEnds lineEnd);
  // Adopts utf8 and appends its lines split at CR, LF and CR LF; a final
  // line end makes no line of its own. progress (optional) gets the bytes
  // done so far about every percent. Returns the number of lines appended.
  // A line of 4 GB or more throws std::length_error.
  int32_t AppendLinesFromUtf8(std::string&& utf8, const std::function<void(size_t done, size_t total)>& progress = {});
  // Bytes of loaded or pasted text kept for the lines that borrow them.
  size_t BorrowedBytes() const;
  // Fills the lines from UTF-16 text split at CR, LF and CR LF (Clear first,
  // no undo records); used for temporary buffers.
  void SetLinesFromUtf16(std::u16string_view text);
  // The same from UTF-8, whose bytes the lines then borrow.
  void SetLinesFromUtf8(std::string&& utf8);
  // The first and last steps of a load: both undo lists cleared and locked,
  // lines cleared; then DefaultLineEnd from line 0, the fake line, states
  // reset, undo unlocked, SetModified(false), LoadPercent 0.
  void StartLoading();
  void FinishLoading();
  // Takes over the text of a buffer that has just finished loading, as if
  // this one had loaded it: cleared (its listeners hear so), then the lines
  // and their bytes moved in without a copy, with the encoding, mark flags
  // and default line end found; source is left empty for its destruction.
  // Lets an editor load aside and keep its own (shared) buffer object.
  void AdoptLoadedText(TKwStrings& source);

  // ---- Loading and saving (defined with the file code) ----
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(std::istream& stream);
  void SaveToFile(const std::string& fileName);
  void SaveToStream(std::ostream& stream, TKwTextEncoding encoding, bool withBom);
  void SetTextString(std::u16string_view text);
  static void DetectStreamEncoding(std::istream& stream, TKwTextEncoding& encoding, int32_t& bomLength, bool& withBom,
                                   int32_t testSizeKb, bool fallbackUtf8);

 private:
  // Records one change (Modified, ChangeCount, ChangedLines, carets, undo).
  void RecordChange(TKwEditAction action, int32_t lineIndex, std::string_view oldText, TKwLineEnds oldEnd);
  // The start of recording: flags, target list, ChangedLines, caret
  // snapshot; nullptr when nothing is to be recorded.
  TKwUndoList* BeginRecord(TKwEditAction action, int32_t lineIndex, int32_t changes);
  TKwCaretSnapshot TakeCaretSnapshot();
  void UpdateChangedLines(int32_t lineIndex, TKwEditAction action);
  void Notify(int32_t lineIndex, TKwLineChangeKind kind);
  void LengthChange(int32_t lineIndex, int32_t delta);
  // The one-line guard; true when an add may go ahead.
  bool OneLineGuard();
  void InsertItemRaw(int32_t index, TKwStringItem item);
  // The recording and notifying halves of the line inserts and deletes: for
  // a line already inserted at index (length in UTF-16 units, needed only
  // when OnLineLengthChange is set) / lines still at index (which a delete's
  // undo item may take over, leaving them empty for the caller to remove).
  void RecordInsertedLine(int32_t index, int32_t length);
  void RecordDeletedLines(int32_t index, int32_t count);
  bool NeedsFakeLine() const;
  // One-pass moves of the line records: items[k] lands at at[k] (strictly
  // ascending places in the result); the first count ranges (ascending,
  // disjoint, in the text) go.
  void PlaceLines(const std::vector<size_t>& at, std::vector<TKwStringItem>& items);
  void RemoveLineRanges(const std::vector<TKwLineRange>& ranges, size_t count);
  // Inserts prepared items at index at once, then records and notifies.
  void InsertItems(int32_t index, std::vector<TKwStringItem> items);
  // The recording and notifying of n lines now in place at index.
  void RecordInsertedItems(int32_t index, int32_t n);
  // A line of text joined in front of line target (appended at the end).
  void JoinInFront(int32_t target, std::string_view utf8);
  // Frees the arenas that no line borrows from any more (the lines of the
  // text and of both undo lists).
  void ReleaseUnusedArenas();
  struct UndoResult {
    bool Soft = true, Hard = false, PrevHard = false, UnmodifiedNext = false;
    bool Applied = false;  // a line change was reversed
  };
  UndoResult UndoOne(TKwUndoList& from, TKwUndoList& other, TKwCaretSnapshot& lastSet);
  // Whether an undo call goes on to the next item after this one.
  static bool GoesOn(const UndoResult& r, bool grouped) {
    return (r.Hard && r.PrevHard && !r.Soft) || (grouped && !r.Soft);
  }
  // The marks UndoOne reads for the top item of from.
  static UndoResult TopResult(const TKwUndoList& from);
  // Items on top of from that an undo call reverses one after the other and
  // that each change one line the same way, at indexes that keep one
  // direction: their lines can be moved in one pass.
  struct UndoRun {
    size_t Count = 0;
    bool Deletes = false;    // the items undo inserts
    bool Ascending = false;  // each index above (deletes: not below) the one before
  };
  UndoRun FindUndoRun(const TKwUndoList& from, bool grouped, const TKwCaretSnapshot& lastSet) const;
  // Reverses the run as UndoOne would item by item: the same records and
  // events in the same order, afterItem called after each.
  UndoResult UndoRunOfLines(TKwUndoList& from, const UndoRun& run,
                            const std::function<void(const UndoResult&)>& afterItem);
  void UndoOrRedo(TKwUndoList& from, TKwUndoList& other, bool grouped);
  void SetLineText(int32_t index, std::string utf8);
  // A bad index from a caller is an error it can catch, not a stray read.
  const TKwStringItem& At(int32_t index) const {
    if (!IsIndexValid(index)) throw std::out_of_range("line index out of range");
    return Lines_[static_cast<size_t>(index)];
  }

  std::vector<TKwStringItem> Lines_;
  std::vector<std::unique_ptr<std::string>> Arenas_;  // bytes borrowed by loaded lines
  TKwSynGaps Gaps_;
  TKwHintList Hints_;
  TKwUndoList Undo_;
  TKwUndoList Redo_;
  // One caret snapshot serves every item recorded inside a group or an undo
  // call (only the first of them decides the carets restored at the end).
  TKwCaretSnapshot SharedCarets_;
  bool ShareCarets_ = false;
};

}  // namespace palimpa
