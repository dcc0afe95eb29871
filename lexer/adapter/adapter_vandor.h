// TKwAdapterVandor: the lexer adapter that connects the lexer engine to the
// editors of one document (up to two views of one text buffer). It keeps a
// flat copy of the text and one analyzer that parses it; turns tokens into
// the coloured parts of painted rows; turns closed block ranges into fold
// ranges and coloured ranges, sub-lexer ranges into backgrounds and
// line-break marks into line separators; polls the analyzer while it parses
// in the background and refreshes the editors when results arrive; and
// answers the application's questions on tokens, ranges and the code tree.
//
// Everything runs on the program thread and nothing here sleeps or pumps
// messages: waiting for a parse means parsing (bounded by the text), and
// stopping never waits for work suspended lower on the stack.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/adapter_hilite.h"
#include "editor/fold_ranges.h"
#include "editor/multicast.h"
#include "lexer/adapter/code_tree.h"
#include "lexer/adapter/colored_ranges.h"
#include "lexer/adapter/fold_range_batch.h"
#include "platform/base/timer.h"
#include "text/buffer_sync.h"
#include "text/string_buffer.h"
#include "text/text_types.h"

namespace palimpa {

class TKwSynEdit;
class TKwStrings;
class TKwLineChangeHub;
class TvdSyntAnalyzer;
class TvdClientSyntAnalyzer;
class TvdSyntaxFormat;
class TvdTextRange;
struct TKwLinePart;

class TKwAdapterVandor : public TKwAdapterHilite {
 public:
  using TNotifyEvent = std::function<void(TKwAdapterVandor& ASender)>;
  // How the fold ranges of a parse reach an editor: the editor's fold
  // ranges are replaced by the batch and what was folded folds again. The
  // adapter does this through the editor's folding; the seam lets a caller
  // see every hand-over.
  using TFoldRangesHandOver = std::function<void(TKwSynEdit& AEditor, const TKwFoldRangeBatch& ARanges)>;

  // The polling interval while a parse runs in the background, and after
  // how many polls the editors show the partial results.
  static constexpr int cPollInterval = 200;
  static constexpr int cPartialRepaintTicks = 2;

  // Timers (the adapter's poll and the analyzer's parse timer) come from
  // ATimers, else from the platform's default factory.
  explicit TKwAdapterVandor(const TTimerFactory& ATimers = {});
  ~TKwAdapterVandor() override;

  // ---- Editors ----
  // Null detaches every editor. An editor already attached is ignored.
  // The first editor's text is the one parsed; the adapter follows that
  // editor's buffer, also when it switches to another one.
  void AttachEditor(TKwSynEdit* AEditor) override;
  int EditorCount() const { return static_cast<int>(FEditors.size()); }
  TKwSynEdit* Editors(int AIndex) const { return FEditors[static_cast<size_t>(AIndex)]; }

  // ---- Lexer and parsing ----
  // Replaces the parser and parses the text anew (nil: no colours). The
  // result, also kept in DynamicHiliteSupportedInCurrentSyntax: whether the
  // lexer has a block rule whose colours follow the caret.
  bool AssignLexer(TvdSyntAnalyzer* ALexer);
  TvdSyntAnalyzer* GetLexer() const;
  // The lexer in charge at a caret position (the main lexer or a
  // sub-lexer); nil without a parser.
  TvdSyntAnalyzer* GetLexerAtPos(TPoint APos);
  // The whole text copied anew, then parsed as after an edit.
  void ReloadTextAndParse();
  // Parses up to the line below AEditor's view (AFull: everything, anew),
  // re-arms the background parse; true when the parse is complete.
  bool StartParsing(TKwSynEdit& AEditor, bool AFull);
  // Parses again from ALine to the end of the text. With AWait the rest of
  // the work (the block analysis a lexer defers) runs now as well, so the
  // results are complete when it returns; without it that rest runs in the
  // background and the poll reports it.
  void ParseUpToLine(int ALine, bool AWait);
  // Stops the poll and the parse; never waits.
  void Stop();
  bool EnabledLineSeparators() const { return FEnabledLineSeparators; }
  void SetEnabledLineSeparators(bool AValue);
  // The text buffer's event: cuts the parse back to the start of ALine
  // (-1: everything). The buffer still holds the text before the edit.
  void LineLengthChanged(TKwStrings& ASender, int ALine, int ALenDelta);

  // ---- Slots of the editor ----
  void EditorTextChanged(TKwSynEdit& AEditor) override;
  void CalcLineColors(TKwSynEdit& AEditor, TKwLineParts& AParts, int ALineIndex, int ACharIndex, int ALineLen,
                      TColor& AColorAfterEol) override;
  void CalcPosColor(TKwSynEdit& AEditor, int AX, int AY, TColor& AColor) override;
  void EditorCaretsMoved(TKwSynEdit& AEditor) override;

  // ---- Queries (positions are caret positions: column, line) ----
  // (-1,-1), (-1,-1) and empty texts for an invalid index; the text in
  // UTF-8 and the style's display name.
  void GetTokenProps(int AIndex, TPoint& APntStart, TPoint& APntEnd, std::string& ATokenString,
                     std::string& ATokenStyle);
  void GetTokenPropsAtPos(TPoint APos, TPoint& APntStart, TPoint& APntEnd, std::string& ATokenString,
                          std::string& ATokenStyle);
  // Fills ATree with the ranges whose rules show in the tree (group nodes
  // from their group paths), then raises its OnChanged.
  void FillCodeTree(TKwCodeTree& ATree);
  // Picks the node of the innermost tree range at the caret as ATree's
  // Selected and returns it; -1 (and Selected unchanged) when none.
  int SelectTreeNodeAtCaret(TKwCodeTree& ATree, TPoint APos);
  // (0,0) unless ARange is a range of the current parse.
  void GetRangeStart(const TvdTextRange* ARange, TPoint& APnt);
  // The start of its first token and the end of its last one; (-1,-1) for
  // both unless ARange is a sound range of the current parse, and for the
  // end of a range still open.
  void GetRangeBounds(const TvdTextRange* ARange, TPoint& APnt1, TPoint& APnt2);
  int GetSublexerRangeCount() const;
  bool GetSublexerRange(int AIndex, TPoint& APntStart, TPoint& APntEnd, std::string& ALexerName);

  // ---- Results as they were handed to the editors ----
  const std::vector<TKwRangeColored>& ColoredRanges() const { return FColoredRanges; }
  // The fold ranges of the last results, in the editors' form (with their
  // nesting), and the batch they were handed over as.
  const TKwSynRanges& FoldRanges() const {
    if (FFoldRangesStale) FFoldBatch.AssignTo(FFoldRanges);
    FFoldRangesStale = false;
    return FFoldRanges;
  }
  const TKwFoldRangeBatch& FoldBatch() const { return FFoldBatch; }
  TvdClientSyntAnalyzer* Parser() const { return FParser.get(); }
  const TKwStringBuffer& Buffer() const { return FBuffer; }
  TTimer& Timer() const { return *FTimer; }
  bool BusyTreeFill() const { return FBusyTreeFill; }
  bool BusyTimer() const { return FBusyTimer; }
  bool EditorsRefreshed() const { return FEditorsRefreshed; }
  int TickCount() const { return FTickCount; }
  // How often the whole text was copied into the buffer (loads, another
  // lexer, another buffer; never an ordinary edit).
  int FullTextReloads() const { return FSync.FullCopies(); }

  // ---- The steps, as the editor and the poll run them ----
  void ApplyParseResults();
  void UpdateDynamicHighlight(TKwSynEdit& AEditor);
  void TimerTick();
  void UpdateEditors(bool ARepaint, bool AClearCache);
  // The parts of one row: ALineIndex, from column AColOffset, ARowLen
  // characters.
  void BuildLineParts(TKwLineParts& AParts, int ALineIndex, int AColOffset, int ARowLen, TColor AFontColor,
                      TColor ABgColor, TColor& AColorAfterEol, int AEdIndex);
  // The background at an offset for the view AEdIndex, ADefault when none.
  TColor ColorAtOffset(int AOffset, TColor ADefault, int AEdIndex);
  // The style of an active bound-highlighted block whose first or last
  // token is ATokenIdx; nil when none.
  TvdSyntaxFormat* BoundStyle(int ATokenIdx, int AEdIndex);
  // The last token whose start is not after AOffset (0 before the first
  // token, -1 without tokens).
  int TokenIndexAt(int AOffset) const;

  // ---- Events (Sender: the adapter) ----
  TNotifyEvent OnLexerChange, OnParseBegin, OnParseDone;
  // Replaces the hand-over to the editors' folding when set.
  TFoldRangesHandOver FoldRangesHandOver;

 private:
  class TParseTimer;

  // The buffer the adapter reads: the first editor's, hooked for its line
  // changes; a switch of buffers gives a whole copy.
  void FollowTextSource();
  void Hook(const std::shared_ptr<TKwStrings>& AStrings);
  void Unhook();
  // Brings the buffer to the document's text (the changed lines only) and
  // cuts the parse back where it no longer matches.
  void SyncText();
  void NoteLineChange(int32_t ALine, TKwLineChangeKind AKind);
  // Cuts the parse back to AOffset (-1: the whole text is new) and notes
  // that results before it still hold.
  void CutParse(int32_t AOffset);
  void CreateParser(TvdSyntAnalyzer* ALexer);
  // Drops the coloured ranges, fold ranges and line separators; the first
  // hands the empty fold ranges to the editors as well.
  void ClearResults();
  void DropResults();
  void HandOverFoldRanges();
  // The parse's token range checks.
  bool IsSoundRange(const TvdTextRange* ARange, bool AAllowOpen) const;
  bool IsCurrentRange(const TvdTextRange* ARange);
  void DoParseBegin();
  void DoParseDone();
  // After each background slice: a parse that completed is reported now,
  // not at the next poll.
  void AfterParseSlice();
  // Runs the deferred rest of a parse now; stops when a slice makes no
  // progress.
  void FinishParseNow();
  const TKwColoredRangeIndex& IndexFor(int AEdIndex);
  static int EdIndexOf(const TKwSynEdit& AEditor);

  TTimerFactory FTimers;
  std::vector<TKwSynEdit*> FEditors;
  std::unique_ptr<TvdClientSyntAnalyzer> FParser;
  TKwStringBuffer FBuffer;
  TKwBufferSync FSync;
  std::vector<TKwRangeColored> FColoredRanges;
  std::array<TKwColoredRangeIndex, 2> FColorIndex;
  std::array<bool, 2> FColorIndexDirty{true, true};
  TKwFoldRangeBatch FFoldBatch;
  // What each block range of the last results gave, in the parse's order:
  // a range that ends before the text changed gives the same again, so the
  // next results copy it instead of working it out anew.
  struct TRangeResult {
    int32_t StartPos = 0;
    int32_t EndIdx = 0;
    int32_t EndPos = 0;  // the end offset of its last token
    const TvdTagBlockCondition* Rule = nullptr;
    int32_t Fold = -1;     // its item in FFoldBatch, -1: none
    int32_t Colored = -1;  // its entry in FColoredRanges, -1: none
  };
  std::vector<TRangeResult> FRangeResults;
  // The results of the last whole parse, kept while a parse is under way:
  // those of a parse cut short lack the ranges after the cut.
  struct TResultsBase {
    bool Kept = false;
    std::vector<TRangeResult> Results;
    TKwFoldRangeBatch Batch;
    std::vector<TKwRangeColored> Colored;
  } FBase;
  // A range that lies wholly before the text changed, or wholly in the
  // lines that end the text unchanged since the last results, gives what it
  // gave then, moved by the lines and characters the text gained or lost
  // before it (AShift): found in AOld by its old start and end (from AFrom
  // on, which moves along), it is copied moved into the new results; false
  // when the last results lack it.
  struct TTextShift {
    int32_t Chars = 0, Lines = 0;
  };
  bool TakeOverMoved(const std::vector<TRangeResult>& AOld, size_t& AFrom, const TKwFoldRangeBatch& AOldBatch,
                     const std::vector<TKwRangeColored>& AOldColored, const TvdTextRange& ARange, TTextShift AShift,
                     TRangeResult& AResult);
  // The text before this offset is what the last results (or the kept
  // ones) were worked out from (INT32_MAX: all of it).
  int32_t FResultsValidBefore = 0;
  // The last this many lines are the text they were at the last results
  // (INT32_MAX: every line), and the text's length and line count then.
  int32_t FResultsTail = 0;
  int32_t FResultsLength = 0;
  int32_t FResultsLines = 0;
  // The batch in the editors' form, made when first asked for after the
  // results changed (the editors take the batch itself).
  mutable TKwSynRanges FFoldRanges;
  mutable bool FFoldRangesStale = false;
  std::unique_ptr<TTimer> FTimer;
  bool FEnabledLineSeparators = false;
  bool FSeparatorsShown = false;
  bool FBusyTreeFill = false;
  bool FBusyTimer = false;
  bool FEditorsRefreshed = false;
  int FTickCount = 0;
  // Where the parse was cut back since the buffer was last brought up to
  // date (INT32_MAX: nowhere).
  int32_t FCutOffset = INT32_MAX;
  // The document the adapter reads and follows.
  std::weak_ptr<TKwStrings> FSource;
  TKwStrings* FSourceRaw = nullptr;
  std::shared_ptr<TKwLineChangeHub> FHub;
  TKwSubscription FHubSubscription;
  // The ranges of the current parse, for checking a range handed back
  // (filled on first use after the results change).
  std::unordered_set<const TvdTextRange*> FKnownRanges;
  bool FKnownRangesValid = false;
  // Whether the last caret update could not depend on the carets (dynamic
  // highlighting off for the document's size): it need not run again until
  // the results change.
  std::array<bool, 2> FDynamicSettled{false, false};
  // Cleared by the destructor, so that code after an event handler sees
  // that the handler destroyed the adapter.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace palimpa
