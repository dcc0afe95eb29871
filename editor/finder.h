// Search and replace. TKwTextFinder searches one UTF-16 subject for a plain
// text or a regular expression; TKwEditorFinder searches an editor's text
// (its lines joined by LF in a flat buffer), selects matches with the
// editor's carets and replaces them through the text buffer.
//
// Offsets into the subject (MatchPos, the start positions) are 1-based
// UTF-16 units. The compiled expression, the subject the expression reads
// and the case-folded search text are kept between calls and rebuilt only
// when what they depend on changes, so a search of a big text pays for one
// scan, not for a copy or a compile per call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_change_hub.h"
#include "text/buffer_sync.h"
#include "text/regexpr.h"
#include "text/regexpr_scan.h"
#include "text/string_buffer.h"
#include "text/text_types.h"

namespace palimpa {

class TKwSynEdit;
class TMessagePump;

class TKwTextFinder {
 public:
  using TKwFinderProgress = std::function<void(TKwTextFinder& ASender, int ACurPos, int AMaxPos, bool& AContinue)>;
  using TKwFinderNotify = std::function<void(TKwTextFinder& ASender)>;

  TKwTextFinder();
  virtual ~TKwTextFinder();
  TKwTextFinder(const TKwTextFinder&) = delete;
  TKwTextFinder& operator=(const TKwTextFinder&) = delete;

  // 1-based offset of the current match; -1 when there is none, 0 after a
  // failed plain search.
  int MatchPos = -1;
  int MatchLen = 0;
  // The replacement computed for the current regular-expression match.
  std::u16string StrReplacement;
  TKwFinderProgress OnProgress;
  TKwFinderNotify OnBadRegex;
  bool OptBack = false;
  bool OptWords = false;
  bool OptCase = false;
  bool OptRegex = false;
  bool OptWrapped = false;
  // Long counts stop when the application terminates (null: never).
  TMessagePump* Pump = nullptr;

  const std::u16string& StrFind() const { return FStrFind; }
  // A different text resets the current match.
  void SetStrFind(std::u16string_view AValue);
  const std::u16string& StrReplace() const { return FStrReplace; }
  void SetStrReplace(std::u16string_view AValue) { FStrReplace.assign(AValue); }
  // The subject: the text given to SetStrText, or (editor finder) the
  // buffer's text read in place (a copy of it here).
  std::u16string StrText() const { return FSubjectView.Copy(0, FSubjectView.Length()); }
  int SubjectLength() const { return FSubjectView.Length(); }
  void SetStrText(std::u16string AValue);

  bool FindMatch(bool ANext, int ASkipLen, int AStartPos);
  bool IsMatchAtPos(int APos) const;
  // The first matching position from AFromPos (backward: down from it), 0
  // when none.
  int FindMatchPlain(int AFromPos) const;
  bool FindMatchRegex(int AFromPos, int& AMatchPos, int& AMatchLen);
  int CountMatchesPlain(int AFromPos, bool AWithEvent);
  int CountMatchesRegex(int AFromPos, bool AWithEvent);

 protected:
  virtual void DoOnFound() {}
  // FindMatch without DoOnFound, for a caller that decides first whether
  // the match counts.
  bool FindMatchSilently(bool ANext, int ASkipLen, int AStartPos);
  // Searches AText from now on (not copied: it must stay until the next
  // subject is set). A text split by a gap is read in place, across it.
  void SetSubject(const TKwFlatTextView& AText);
  // The expression over the subject, set up for the options now; false
  // (after OnBadRegex) when it does not compile.
  bool PrepareRegex();
  // Runs the prepared expression from a 1-based position; a run error
  // raises OnBadRegex and counts as no match.
  bool ExecRegexAt(int AFromPos);
  // The replacement for the expression's current match (the unescaped
  // template substituted with that match's groups).
  std::u16string SubstituteCurrent();
  // The expression's current match, 1-based.
  int RegexMatchPos() const { return FRegex.GetMatchPos(0); }
  int RegexMatchLen() const { return FRegex.GetMatchLen(0); }
  // Units of the code point at a 1-based position (1 past the end).
  int CodePointLen(int APos) const;
  bool Terminating() const;
  // The expression's next match after its current one (a run error raises
  // OnBadRegex and counts as none).
  bool ExecRegexNext();
  // Whether a found plain occurrence at 0-based i stands alone as a word.
  bool IsWholeWordAt(int32_t i) const;
  // The plain search text prepared for the options now: a unit scan when
  // every place accepts at most two units, else a folded compare.
  void PreparePlain() const;
  // 0-based starts of plain matches: the first from AFrom on, the last at
  // or before ALastStart; -1 when none.
  int32_t FindPlainForward(int32_t AFrom) const;
  int32_t FindPlainBackward(int32_t ALastStart) const;

 private:
  // The plain search over the subject read as In (regexpr_input.h).
  template <class In>
  bool PlainAt(const In& AIn, int32_t i) const;
  template <class In>
  bool IsWholeWordIn(const In& AIn, int32_t i) const;
  template <class In>
  int32_t FindPlainForwardIn(const In& AIn, int32_t AFrom) const;
  template <class In>
  int32_t FindPlainBackwardIn(const In& AIn, int32_t ALastStart) const;

  std::u16string FStrFind;
  std::u16string FStrReplace;
  std::u16string FStrText;
  TKwFlatTextView FSubjectView;
  TKwRegExpr FRegex;
  // Whether FRegex reads the subject now (in place: the subject must not
  // change while it does, and SetSubject tells it of every new one).
  bool FRegexHasText = false;
  bool FRegexBad = false;
  std::u16string FRegexBadExpr;
  int FRegexBadMods = -1;

  mutable bool FPlainReady = false;
  mutable bool FPlainCase = false;
  mutable std::u16string FPlainKey;
  mutable std::u16string FFoldedFind;  // the search text case-folded (without OptCase)
  // The places of FFoldedFind that are the low unit of a surrogate pair.
  mutable std::vector<int32_t> FFindPairLows;
  mutable regex_detail::TKwRegLiteralScan FPlainScan;
  mutable bool FPlainScanExact = false;
  // Without the exact scan: a place of the search text that accepts one or
  // two units (FFilterA, FFilterB), found by a unit scan before the rest is
  // compared; -1 when every place accepts more.
  mutable int32_t FFilterPlace = -1;
  mutable char16_t FFilterA = 0, FFilterB = 0;
};

// One caret selection in text order with its text (lines joined by LF).
struct TKwEditorFragment {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::u16string Text;
};

class TKwEditorFinder : public TKwTextFinder {
 public:
  using TKwFinderFound = std::function<void(TKwEditorFinder& ASender, TPoint APos1, TPoint APos2)>;
  using TKwFinderConfirmReplace = std::function<void(TKwEditorFinder& ASender, TPoint APos1, TPoint APos2,
                                                     bool AForMany, bool& AConfirm, bool& AContinue)>;

  TKwEditorFinder();
  ~TKwEditorFinder() override;

  TKwStringBuffer Buffer;
  TKwSynEdit* Editor = nullptr;
  int SkipLen = 0;
  TKwFinderFound OnFound;
  TKwFinderConfirmReplace OnConfirmReplace;
  // Rebuilt from the selections by each search with OptInSelection.
  std::unique_ptr<std::vector<TKwEditorFragment>> Fragments;
  // The last replacement ended at the very end of the text.
  bool MatchAtTextEnd = false;
  bool OptFromCaret = false;
  bool OptConfirmReplace = false;
  // Matches count only inside the selections the search started from.
  bool OptInSelection = false;
  // The last replace call changed nothing because the editor is read-only
  // (its false result then does not mean "not found").
  bool ReadOnlyRefused = false;

  void UpdateBuffer();
  bool DoFindOrReplace(bool ANext, bool AReplace, bool AForMany, bool& AChanged);
  bool DoReplaceSelectedMatch();
  int DoReplaceAll();
  int GetMatchCount(bool AWithEvent);

 protected:
  void DoOnFound() override;

 private:
  // One replacement of the subject: 0-based offset, length, new text.
  struct TReplacement {
    int32_t Offset = 0;
    int32_t Length = 0;
    std::u16string Text;
  };

  void CheckCanSearch() const;
  // UpdateBuffer unless the buffer holds the editor's text as it is now.
  void EnsureBufferCurrent();
  // Whether the buffer hears of every change of the editor's text now.
  bool WatchingEditorText() const;
  // The buffer's text as the subject, read in place, gap and all.
  void UseBufferText();
  int SearchStart() const;
  // The start of a search from the first caret.
  int CaretStart() const;
  bool DoFind(bool ANext, bool AReplace, bool AForMany, bool& AChanged, int AStartPos);
  // Continues past matches outside the fragments (with OptInSelection).
  bool FindInFragments(bool ANext, int AStartPos);
  bool InsideFragments(int APos, int ALen) const;
  void RebuildFragments();
  void ResetMatch();
  TPoint OffsetToPos(int AOffset) const { return Buffer.OffsetToCaret(AOffset); }
  int PosToOffset(TPoint APos) const { return Buffer.CaretToOffset(APos); }
  // The replacement text for the current match.
  std::u16string CurrentReplacement() const { return OptRegex ? StrReplacement : StrReplace(); }
  // The step past a replaced match: the new text, and one character more
  // after an empty match, so that it is not found again.
  int SkipAfterReplace(int AMatchLen, int AReplacedLen) const;
  void DoReplaceTextInEditor(TPoint P1, TPoint P2);
  // Applies replacements (ascending, not overlapping) to the editor's text
  // in one undo group, and returns the end of the last one's new text.
  TPoint ApplyReplacements(const std::vector<TReplacement>& AItems);
  // Every match of one replace-all pass: [AFrom, ATo) in 0-based offsets
  // (an empty match at ATo too when AEndIncluded), forward or (plain)
  // backward; false when an answer or the progress event stopped it.
  bool CollectMatches(int32_t AFrom, int32_t ATo, std::vector<TReplacement>& AOut, int32_t& AStopAt, bool AEndIncluded);
  bool AskConfirm(int32_t AOffset, int32_t ALength, bool& AConfirm);

  // What Buffer was last filled from, and which of its lines changed since
  // (told by the buffer's line-change hub): a search after an edit brings
  // over the edited lines only.
  std::weak_ptr<TKwStrings> FBufferOf;
  std::shared_ptr<TKwLineChangeHub> FBufferHub;
  TKwSubscription FBufferWatch;
  TKwBufferSync FBufferSync;
};

}  // namespace palimpa
