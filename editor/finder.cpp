// TKwTextFinder and TKwEditorFinder (finder.h).
#include "editor/finder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/base/case_map.h"
#include "platform/base/message_pump.h"
#include "text/char_classes.h"
#include "text/regexpr_input.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

// The unit each UTF-16 unit is compared as when case does not matter: its
// simple upper-case form (a surrogate keeps itself). Built once.
const std::array<char16_t, 0x10000>& FoldTable() {
  static const std::array<char16_t, 0x10000> table = [] {
    std::array<char16_t, 0x10000> t{};
    // The counter is 32 bits wide because a char16_t can never reach 0x10000, and the loop would
    // not end.
    for (uint32_t c = 0; c < 0x10000; ++c) t[c] = UpperCaseOf(static_cast<char16_t>(c));
    return t;
  }();
  return table;
}

// The regular expression's case partner of a unit, by the same mapping.
char16_t InvertUnitCase(char16_t c) {
  // Upper case is tried first: "a" gives "A", while "A" is its own upper form and so gives "a". A
  // unit without case comes back unchanged.
  const char16_t up = UpperCaseOf(c);
  return up != c ? up : LowerCaseOf(c);
}

// The same for a code point beyond the BMP.
char32_t InvertPointCase(char32_t c) {
  const char32_t up = UpperCaseOf(c);
  return up != c ? up : LowerCaseOf(c);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The folded low unit of the pair (AHigh, ALow): the unit table keeps
// surrogates as they are, so a letter beyond the BMP folds by its code point.
// Case partners there share their high unit (the mapping never leaves a
// 1024-code block), so only the low unit needs folding.
char16_t FoldLowOfPair(char16_t AHigh, char16_t ALow) {
  // For the pair D801 DC28 this is 0x10000 + 0x400 + 0x28 = 0x10428. Its upper form 0x10400 keeps
  // the high unit D801, so the folded low unit is DC00.
  const char32_t cp = 0x10000 + ((char32_t(AHigh) - 0xD800) << 10) + (char32_t(ALow) - 0xDC00);
  const char32_t up = UpperCaseOf(cp);
  // An upper form with another high unit cannot be expressed by the low unit alone, so the low
  // unit then stays as it is. An upper form below 0x10000 wraps round in the unsigned subtraction
  // and ends here too.
  if (((up - 0x10000) >> 10) != ((cp - 0x10000) >> 10)) return ALow;
  return static_cast<char16_t>(0xDC00 + ((up - 0x10000) & 0x3FF));
}

// The replacement template as the substitution reads it: "\t" becomes a tab;
// a doubled backslash is kept as it stands (the substitution makes it one).
std::u16string UnescapeTemplate(std::u16string_view t) {
  std::u16string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    // Both backslashes are consumed together, so in a doubled backslash followed by "t" the second
    // one does not start a tab. Other escapes, and a lone backslash at the end, pass through
    // unchanged.
    if (t[i] == u'\\' && i + 1 < t.size() && t[i + 1] == u'\\') {
      out += u"\\\\";
      ++i;
    } else if (t[i] == u'\\' && i + 1 < t.size() && t[i + 1] == u't') {
      out += u'\t';
      ++i;
    } else {
      out += t[i];
    }
  }
  return out;
}

}  // namespace

// ---- TKwTextFinder ----

TKwTextFinder::TKwTextFinder() {
  FRegex.SetCaseInverter(InvertUnitCase);
  FRegex.SetPointCaseInverter(InvertPointCase);
}

TKwTextFinder::~TKwTextFinder() = default;

void TKwTextFinder::SetStrFind(std::u16string_view AValue) {
  // Setting the same text again keeps the current match, so a following "find next" still goes on
  // from it.
  if (AValue == FStrFind) return;
  FStrFind.assign(AValue);
  MatchPos = -1;
  MatchLen = 0;
}

void TKwTextFinder::SetStrText(std::u16string AValue) {
  // The subject view points into FStrText, and this assignment may release the storage it pointed
  // to, so SetSubject has to follow at once.
  FStrText = std::move(AValue);
  SetSubject(FStrText);
}

void TKwTextFinder::SetSubject(const TKwFlatTextView& AText) {
  FSubjectView = AText;
  // The next PrepareRegex then hands the expression the new view; without this it would go on
  // reading the previous subject's storage.
  FRegexHasText = false;
}

bool TKwTextFinder::Terminating() const { return Pump && Pump->Terminated(); }

int TKwTextFinder::CodePointLen(int APos) const {
  const size_t i = static_cast<size_t>(APos - 1);
  // The range test on APos comes before any use of i, which wraps to a huge value when APos is 0.
  // A high surrogate as the last unit counts as one unit.
  if (APos >= 1 && i + 1 < FSubjectView.size() && IsHighSurrogate(FSubjectView[i]) &&
      IsLowSurrogate(FSubjectView[i + 1]))
    return 2;
  return 1;
}

// ---- Plain search ----

void TKwTextFinder::PreparePlain() const {
  // The prepared state depends on the search text and OptCase only. OptWords is not part of the
  // key because whole words are tested after a match is found.
  if (FPlainReady && FPlainCase == OptCase && FPlainKey == FStrFind) return;
  FPlainReady = true;
  FPlainCase = OptCase;
  FPlainKey = FStrFind;
  const auto& fold = FoldTable();
  FFoldedFind = FStrFind;
  if (OptCase) {
    FPlainScan.Build(FStrFind, FStrFind);
    FPlainScanExact = true;
    // The pair places and the filter fields may still be those of an earlier search text here.
    // Nothing reads them while OptCase is set and the scan is exact.
    return;
  }
  for (char16_t& c : FFoldedFind) c = fold[c];
  // Places that are the low unit of a pair compare by the pair's code point.
  FFindPairLows.clear();
  // Pairs are looked up in the original search text. Their folded low units replace what the unit
  // table gave, which was the unit itself.
  for (size_t j = 1; j < FFoldedFind.size(); ++j) {
    if (!IsHighSurrogate(FStrFind[j - 1]) || !IsLowSurrogate(FStrFind[j])) continue;
    FFoldedFind[j] = FoldLowOfPair(FStrFind[j - 1], FStrFind[j]);
    FFindPairLows.push_back(static_cast<int32_t>(j));
    ++j;
  }
  // Every unit that folds to a place's unit; the unit scan takes two per
  // place, so more (as the three forms of "s") need the folded compare.
  std::u16string units(FFoldedFind.size(), 0), alts(FFoldedFind.size(), 0);
  std::vector<int> counts(FFoldedFind.size(), 0);
  // The flags keep the inner loop for the few units that fold to something in the search text, as
  // the outer loop walks all 65536 units.
  std::vector<bool> wanted(0x10000, false);
  for (char16_t c : FFoldedFind) wanted[c] = true;
  for (uint32_t c = 0; c < 0x10000; ++c) {
    const char16_t f = fold[c];
    if (!wanted[f]) continue;
    for (size_t j = 0; j < FFoldedFind.size(); ++j) {
      if (FFoldedFind[j] != f) continue;
      if (counts[j] == 0)
        units[j] = static_cast<char16_t>(c);
      else if (counts[j] == 1)
        alts[j] = static_cast<char16_t>(c);
      // Counting goes on past two so that a place with three or more forms is recognised below.
      // Each count is at least 1, since a folded unit has the unit it came from.
      ++counts[j];
    }
  }
  FPlainScanExact = true;
  FFilterPlace = -1;
  int filterFrequency = 1 << 30;
  for (size_t j = 0; j < counts.size(); ++j) {
    // A place with a single form, such as a digit, gets the same unit as both alternatives.
    if (counts[j] == 1) alts[j] = units[j];
    // Surrogates rule out the exact scan because a low unit can only be folded together with its
    // high unit. They are not used as the filter place either.
    if (counts[j] > 2 || IsHighSurrogate(FFoldedFind[j]) || IsLowSurrogate(FFoldedFind[j])) {
      FPlainScanExact = false;
    } else if (const int f = regex_detail::UnitFrequency(units[j]); f < filterFrequency) {
      // The place with the lowest UnitFrequency value wins, and the earliest one on a tie. For
      // "as1" the "s" has three forms, so the filter is either the "a" place or the "1" place.
      filterFrequency = f;
      FFilterPlace = static_cast<int32_t>(j);
      FFilterA = units[j];
      FFilterB = alts[j];
    }
  }
  if (FPlainScanExact)
    FPlainScan.Build(units, alts);
  else
    FPlainScan.Clear();
}

template <class In>
bool TKwTextFinder::PlainAt(const In& AIn, int32_t i) const {
  // There is no bounds check here: callers must ensure that i is not negative and that i + m does
  // not pass the subject's end.
  const int32_t m = static_cast<int32_t>(FStrFind.size());
  if (OptCase) {
    // Without a contiguous run of m units, as when the range spans the gap, the units are compared
    // one by one below.
    if (const char16_t* run = AIn.RunAt(i, m)) return std::memcmp(run, FStrFind.data(), m * sizeof(char16_t)) == 0;
    for (int32_t j = 0; j < m; ++j)
      if (AIn[i + j] != FStrFind[static_cast<size_t>(j)]) return false;
    return true;
  }
  const auto& fold = FoldTable();
  if (FFindPairLows.empty()) {
    for (int32_t j = 0; j < m; ++j)
      if (fold[AIn[i + j]] != FFoldedFind[static_cast<size_t>(j)]) return false;
    return true;
  }
  // The low unit of a pair folds with the unit before it (a high unit that
  // already equals the search text's one: the units go in order).
  size_t k = 0;
  for (int32_t j = 0; j < m; ++j) {
    const char16_t want = FFoldedFind[static_cast<size_t>(j)];
    // FFindPairLows is in ascending order, so one index k moving along with j is enough. Its
    // places start at 1, so reading the unit at j - 1 stays inside the candidate.
    if (k < FFindPairLows.size() && FFindPairLows[k] == j) {
      ++k;
      const char16_t low = AIn[i + j];
      // The surrogate test must come first, since FoldLowOfPair's arithmetic only holds for a real
      // pair.
      if (!IsLowSurrogate(low) || FoldLowOfPair(AIn[i + j - 1], low) != want) return false;
    } else if (fold[AIn[i + j]] != want) {
      return false;
    }
  }
  return true;
}

template <class In>
bool TKwTextFinder::IsWholeWordIn(const In& AIn, int32_t i) const {
  const int32_t end = i + static_cast<int32_t>(FStrFind.size());
  // Only the two neighbours of the occurrence matter, and either edge of the subject counts as a
  // boundary. "cat" in "concat" starts at 3 and is refused because of the "n" at 2.
  if (i > 0 && IsWordChar(AIn[i - 1])) return false;
  return end >= SubjectLength() || !IsWordChar(AIn[end]);
}

bool TKwTextFinder::IsWholeWordAt(int32_t i) const {
  return FSubjectView.Contiguous() ? IsWholeWordIn(regex_detail::TRunInput(FSubjectView), i)
                                   : IsWholeWordIn(regex_detail::TGapInput(FSubjectView), i);
}

bool TKwTextFinder::IsMatchAtPos(int APos) const {
  // The last 1-based start that fits: 10 units and a search text of 3 give 8. A search text longer
  // than the subject gives less than 1, so every position is refused.
  const int last = SubjectLength() - static_cast<int>(FStrFind.size()) + 1;
  if (FStrFind.empty() || APos < 1 || APos > last) return false;
  PreparePlain();
  const bool at = FSubjectView.Contiguous() ? PlainAt(regex_detail::TRunInput(FSubjectView), APos - 1)
                                            : PlainAt(regex_detail::TGapInput(FSubjectView), APos - 1);
  return at && (!OptWords || IsWholeWordAt(APos - 1));
}

template <class In>
int32_t TKwTextFinder::FindPlainForwardIn(const In& AIn, int32_t AFrom) const {
  const int32_t n = SubjectLength();
  const int32_t m = static_cast<int32_t>(FStrFind.size());
  // This is negative when the search text is longer than the subject, and the loop then does not
  // run at all.
  const int32_t last = n - m;  // the last 0-based start
  const auto& fold = FoldTable();
  // The scans below move i forward themselves. The increment applies only after a rejected
  // candidate, so one that overlaps it is still tried.
  for (int32_t i = std::max(AFrom, 0); i <= last; ++i) {
    if (FPlainScanExact) {
      i = AIn.FindLiteral(FPlainScan, i, n);
      if (i > last) return -1;
    } else if (FFilterPlace >= 0) {
      // The scan looks for the filter unit and steps back to the start it implies. With filter
      // place 2 and i = 5 it scans from 7; a hit at 9 makes 7 the candidate, which PlainAt then
      // checks in full.
      const int32_t at = AIn.FindEitherUnit(i + FFilterPlace, n, FFilterA, FFilterB);
      i = at - FFilterPlace;
      // A scan result of n gives n - FFilterPlace, which lies past last because FFilterPlace is
      // less than the search text's length.
      if (i > last) return -1;
      if (!PlainAt(AIn, i)) continue;
    } else {
      // No place can serve as a filter, so candidates are found by their first folded unit. That
      // place is never the low unit of a pair, so the unit table is enough for it.
      const char16_t first = FFoldedFind[0];
      while (i <= last && fold[AIn[i]] != first) ++i;
      if (i > last) return -1;
      if (!PlainAt(AIn, i)) continue;
    }
    if (!OptWords || IsWholeWordIn(AIn, i)) return i;
  }
  return -1;
}

template <class In>
int32_t TKwTextFinder::FindPlainBackwardIn(const In& AIn, int32_t ALastStart) const {
  const int32_t m = static_cast<int32_t>(FStrFind.size());
  for (int32_t i = std::min(ALastStart, SubjectLength() - m); i >= 0; --i) {
    if (FPlainScanExact) {
      // The range ends at i + m, so the match found starts at i or before it. Without the exact
      // scan each start is compared in turn, with no filter.
      i = AIn.FindLastLiteral(FPlainScan, 0, i + m);
      if (i < 0) return -1;
    } else if (!PlainAt(AIn, i)) {
      continue;
    }
    if (!OptWords || IsWholeWordIn(AIn, i)) return i;
  }
  return -1;
}

int32_t TKwTextFinder::FindPlainForward(int32_t AFrom) const {
  return FSubjectView.Contiguous() ? FindPlainForwardIn(regex_detail::TRunInput(FSubjectView), AFrom)
                                   : FindPlainForwardIn(regex_detail::TGapInput(FSubjectView), AFrom);
}

int32_t TKwTextFinder::FindPlainBackward(int32_t ALastStart) const {
  return FSubjectView.Contiguous() ? FindPlainBackwardIn(regex_detail::TRunInput(FSubjectView), ALastStart)
                                   : FindPlainBackwardIn(regex_detail::TGapInput(FSubjectView), ALastStart);
}

int TKwTextFinder::FindMatchPlain(int AFromPos) const {
  const int last = SubjectLength() - static_cast<int>(FStrFind.size()) + 1;
  if (FStrFind.empty() || last < 1) return 0;
  PreparePlain();
  // Going back, a start beyond the last fitting one is lowered to it. Going forward, such a start
  // simply finds nothing. Positions change here from 1-based to 0-based, and back again in the
  // return.
  const int32_t found = OptBack ? FindPlainBackward(std::min(AFromPos, last) - 1) : FindPlainForward(AFromPos - 1);
  return found < 0 ? 0 : found + 1;
}

// ---- Regular expressions ----

bool TKwTextFinder::PrepareRegex() {
  // The modifiers are set before the test for a known bad expression because they are part of its
  // key: the same text may be tried again once OptCase has changed.
  FRegex.SetModifier(1, !OptCase);
  FRegex.SetModifier(3, false);
  FRegex.SetModifier(5, true);
  // An expression known not to compile is not compiled again on every call.
  const bool knownBad = FRegexBad && FRegexBadExpr == FStrFind && FRegexBadMods == FRegex.GetModifiers();
  if (!knownBad) {
    FRegexBad = false;
    try {
      FRegex.SetExpression(FStrFind);
      if (!FRegex.IsCompiled()) FRegex.Compile();
    } catch (const EKwRegExpr&) {
      FRegexBad = true;
      FRegexBadExpr = FStrFind;
      FRegexBadMods = FRegex.GetModifiers();
    }
  }
  // The event is raised on every call with a bad expression, also when compiling it was skipped.
  if (FRegexBad) {
    if (OnBadRegex) OnBadRegex(*this);
    return false;
  }
  if (!FRegexHasText) {
    // The view is handed over only once per subject, and only after the expression has compiled.
    FRegex.SetInputView(FSubjectView);
    FRegexHasText = true;
  }
  return true;
}

bool TKwTextFinder::ExecRegexAt(int AFromPos) {
  try {
    // A start below 1 is raised to 1, which also covers "find next" with MatchPos still at -1.
    return FRegex.ExecPos(std::max(AFromPos, 1));
  } catch (const EKwRegExpr&) {
    if (OnBadRegex) OnBadRegex(*this);
    return false;
  }
}

bool TKwTextFinder::ExecRegexNext() {
  try {
    return FRegex.ExecNext();
  } catch (const EKwRegExpr&) {
    if (OnBadRegex) OnBadRegex(*this);
    return false;
  }
}

std::u16string TKwTextFinder::SubstituteCurrent() {
  if (FStrReplace.empty()) return {};
  try {
    return FRegex.Substitute(UnescapeTemplate(FStrReplace));
  } catch (const EKwRegExpr&) {
    if (OnBadRegex) OnBadRegex(*this);
    return {};
  }
}

bool TKwTextFinder::FindMatchRegex(int AFromPos, int& AMatchPos, int& AMatchLen) {
  // On failure the output arguments and StrReplacement keep their earlier values.
  if (!PrepareRegex() || !ExecRegexAt(AFromPos)) return false;
  AMatchPos = RegexMatchPos();
  AMatchLen = RegexMatchLen();
  // The groups are those of this match in the whole text, so look-around,
  // word boundaries and line anchors see the text around it.
  StrReplacement = SubstituteCurrent();
  return true;
}

bool TKwTextFinder::FindMatch(bool ANext, int ASkipLen, int AStartPos) {
  if (!FindMatchSilently(ANext, ASkipLen, AStartPos)) return false;
  DoOnFound();
  return true;
}

bool TKwTextFinder::FindMatchSilently(bool ANext, int ASkipLen, int AStartPos) {
  if (FSubjectView.empty() || FStrFind.empty()) return false;
  if (OptRegex) {
    // An empty match found again where the last one stood would hold the
    // search in place: the search then goes one character on.
    const int emptyAt = MatchPos >= 1 && MatchLen == 0 ? MatchPos : -1;
    int pos = 0, len = 0;
    bool found = FindMatchRegex(ANext ? MatchPos + ASkipLen : AStartPos, pos, len);
    // With an empty match at 2 and a skip of 0, the search finds position 2 again and is repeated
    // from 3, or from 4 when a surrogate pair stands at 2. One repeat is enough, as it starts past
    // the old position.
    if (found && len == 0 && pos == emptyAt) found = FindMatchRegex(pos + CodePointLen(pos), pos, len);
    // A failed expression search leaves the earlier match in MatchPos, while a failed plain search
    // sets it to 0.
    if (!found) return false;
    MatchPos = pos;
    MatchLen = len;
    return true;
  }
  int start = AStartPos;
  if (ANext) {
    if (MatchPos < 1) MatchPos = 1;
    // Going back from a match at 10 with a skip of 3 gives 7, so an occurrence of three units
    // there ends just before the old one.
    start = OptBack ? MatchPos - ASkipLen : MatchPos + ASkipLen;
  }
  MatchPos = FindMatchPlain(start);
  if (MatchPos <= 0) return false;
  MatchLen = static_cast<int>(FStrFind.size());
  return true;
}

// Counting differs from replacing: "aa" in "aaaa" counts 3 here, while CollectMatches steps by the
// match length and takes 2. The count goes forward whatever OptBack says.
int TKwTextFinder::CountMatchesPlain(int AFromPos, bool AWithEvent) {
  const int last = SubjectLength() - static_cast<int>(FStrFind.size()) + 1;
  if (FSubjectView.empty() || FStrFind.empty() || last < AFromPos) return 0;
  PreparePlain();
  int count = 0;
  // Every position is a start, so overlapping occurrences all count.
  for (int32_t i = FindPlainForward(AFromPos - 1); i >= 0; i = FindPlainForward(i + 1)) {
    ++count;
    if (AWithEvent) {
      // The current match is changed only when the caller wants events; a silent count leaves it
      // alone.
      MatchPos = i + 1;
      MatchLen = static_cast<int>(FStrFind.size());
      DoOnFound();
    }
    bool goOn = true;
    if (OnProgress) OnProgress(*this, i + 1, last, goOn);
    // A stopped count returns the matches found so far.
    if (!goOn || Terminating()) break;
  }
  return count;
}

int TKwTextFinder::CountMatchesRegex(int AFromPos, bool AWithEvent) {
  if (FSubjectView.empty() || FStrFind.empty() || !PrepareRegex() || !ExecRegexAt(AFromPos)) return 0;
  int count = 0;
  do {
    ++count;
    if (AWithEvent) {
      MatchPos = RegexMatchPos();
      MatchLen = RegexMatchLen();
      DoOnFound();
    }
    // In a do-while loop, continue goes to the condition, so the first match leads straight to
    // ExecRegexNext. The progress event and the stop test begin with the second match.
    if (count == 1) continue;
    bool goOn = true;
    if (OnProgress) OnProgress(*this, RegexMatchPos(), SubjectLength(), goOn);
    if (!goOn || Terminating()) break;
  } while (ExecRegexNext());
  return count;
}

// ---- TKwEditorFinder ----

TKwEditorFinder::TKwEditorFinder() = default;

TKwEditorFinder::~TKwEditorFinder() = default;

void TKwEditorFinder::DoOnFound() {
  // The 1-based match becomes two 0-based offsets with the end exclusive: position 5 and length 3
  // give 4 and 7.
  if (OnFound) OnFound(*this, OffsetToPos(MatchPos - 1), OffsetToPos(MatchPos + MatchLen - 1));
}

bool TKwEditorFinder::WatchingEditorText() const {
  const std::shared_ptr<TKwStrings>& strings = Editor->GetStringsShared();
  // The weak pointer yields null once the old strings are gone, so a new object at the same
  // address is not mistaken for them. Editor must be set before this is called.
  return FBufferOf.lock() == strings && FBufferHub && FBufferHub->IsInstalledOn(*strings);
}

void TKwEditorFinder::UpdateBuffer() {
  if (!Editor) return;
  const std::shared_ptr<TKwStrings>& strings = Editor->GetStringsShared();
  if (!WatchingEditorText()) {
    FBufferHub = TKwLineChangeHub::Attach(*strings);
    // The callback keeps a plain pointer to this object, which stays right because the base class
    // cannot be copied.
    FBufferWatch =
        FBufferHub->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) { FBufferSync.NoteChange(ALine, AKind); });
    FBufferOf = strings;
    // Changes made before the subscription were not heard, so nothing in the buffer can be relied
    // on and it is filled whole.
    FBufferSync.MarkFull();
  }
  FBufferSync.Apply(*strings, Buffer);
  // The view is taken again after each update, as filling the buffer may move its text or its gap.
  UseBufferText();
}

void TKwEditorFinder::UseBufferText() {
  // Read where it is, across the gap the last edit left.
  const TKwFlatTextView text = Buffer.View();
  // The buffer ends every line with LF; the subject has none after the last.
  const int32_t length = std::max(text.Length() - 1, 0);
  // When the gap lies at or after the subject's end, the whole subject is in the head and is given
  // as one run, which lets the searches use the contiguous input. With 10 units plus the last LF,
  // a split at 10 already qualifies.
  if (text.Split() >= length)
    SetSubject(TKwFlatTextView(text.Head(), text.Head(), 0, length));
  else
    SetSubject(TKwFlatTextView(text.Head(), text.Tail(), text.Split(), length));
}

void TKwEditorFinder::EnsureBufferCurrent() {
  if (FBufferSync.Dirty() || !WatchingEditorText()) UpdateBuffer();
}

void TKwEditorFinder::CheckCanSearch() const {
  // This test comes first because the caret test below reads through Editor.
  if (!Editor) throw std::runtime_error("Finder.Editor not set");
  if (StrFind().empty()) throw std::runtime_error("Finder.StrFind is empty");
  if (Editor->Carets.Count() == 0) throw std::runtime_error("Finder.Editor.Carets is empty");
}

void TKwEditorFinder::ResetMatch() {
  MatchPos = -1;
  MatchLen = 0;
  // SkipLen belongs to the match: left over, it would shift the next search by the length of a
  // match that no longer counts.
  SkipLen = 0;
}

int TKwEditorFinder::CaretStart() const {
  const TKwCaretItem& c = *Editor->Carets.Items(0);
  int start = PosToOffset({c.PosX, c.PosY}) + 1;
  // Going back, the first candidate is the occurrence that ends at the caret. With the caret at
  // offset 10 and a search text of 3, the start is 11 - 3 = 8, which covers offsets 7 to 9.
  if (OptBack) start -= static_cast<int>(StrFind().size());
  return std::max(start, 1);
}

int TKwEditorFinder::SearchStart() const {
  if (OptFromCaret) return CaretStart();
  // The backward start is only an upper limit; FindMatchPlain lowers it to the last position where
  // the search text fits.
  return OptBack && !OptRegex ? SubjectLength() : 1;
}

void TKwEditorFinder::RebuildFragments() {
  Fragments = std::make_unique<std::vector<TKwEditorFragment>>();
  const TKwStrings& strings = Editor->GetStrings();
  for (int i = 0; i < Editor->Carets.Count(); ++i) {
    const TKwCaretItem& c = *Editor->Carets.Items(i);
    TKwEditorFragment f;
    bool selected = false;
    c.GetRange(f.X1, f.Y1, f.X2, f.Y2, selected);
    // Carets without a selection add nothing, so the list can exist and be empty. Callers test for
    // both null and empty.
    if (!selected) continue;
    f.Text = strings.GetTextBetween(f.X1, f.Y1, f.X2, f.Y2, u"\n");
    Fragments->push_back(std::move(f));
  }
}

bool TKwEditorFinder::InsideFragments(int APos, int ALen) const {
  if (!Fragments) return false;
  // A match must lie inside one single selection. One that ends exactly at the selection's end
  // still counts.
  const int from = APos - 1, to = APos - 1 + ALen;
  return std::any_of(Fragments->begin(), Fragments->end(), [&](const TKwEditorFragment& f) {
    return PosToOffset({f.X1, f.Y1}) <= from && to <= PosToOffset({f.X2, f.Y2});
  });
}

bool TKwEditorFinder::FindInFragments(bool ANext, int AStartPos) {
  // Matches outside the selections are stepped over unseen: only the one
  // that counts is reported.
  bool found = FindMatchSilently(ANext, SkipLen, AStartPos);
  while (found && !InsideFragments(MatchPos, MatchLen)) {
    // An empty match outside gives a step of 0; the rule for repeated empty matches in
    // FindMatchSilently then moves the search on.
    SkipLen = MatchLen;
    found = FindMatchSilently(true, SkipLen, AStartPos);
  }
  if (found) DoOnFound();
  return found;
}

int TKwEditorFinder::SkipAfterReplace(int AMatchLen, int AReplacedLen) const {
  // The new text must already be in the buffer, since the character after it is read there. An
  // empty match at 5 replaced by two units looks at position 7, and one unit there gives a skip of
  // 3.
  return AReplacedLen + (AMatchLen == 0 ? CodePointLen(MatchPos + AReplacedLen) : 0);
}

bool TKwEditorFinder::DoFindOrReplace(bool ANext, bool AReplace, bool AForMany, bool& AChanged) {
  AChanged = false;
  MatchAtTextEnd = false;
  ReadOnlyRefused = false;
  CheckCanSearch();
  // Refusing comes before the buffer, the options or the caret are touched.
  if (AReplace && Editor->ReadOnly()) {
    ReadOnlyRefused = true;
    return false;
  }
  EnsureBufferCurrent();
  if (OptRegex) OptBack = false;
  TKwCaretItem& caret = *Editor->Carets.Items(0);
  if (caret.IsSelection()) {
    int x1, y1, x2, y2;
    bool selected = false;
    caret.GetRange(x1, y1, x2, y2, selected);
    // The caret is put at the selection's end, or at its start when going back, so that CaretStart
    // measures from the edge the search leaves by.
    if (OptBack) std::swap(x1, x2), std::swap(y1, y2);
    caret.PosX = x2, caret.PosY = y2, caret.EndX = x1, caret.EndY = y1;
  }
  int start = 0;
  bool inSelection = false;
  if (OptInSelection) {
    // The selections are searched from their start; once a match of them is
    // selected, on from it.
    const bool onMatch =
        Fragments && !Fragments->empty() && MatchPos >= 1 && caret.IsSelection() &&
        std::min(PosToOffset({caret.EndX, caret.EndY}), PosToOffset({caret.PosX, caret.PosY})) == MatchPos - 1 &&
        std::abs(PosToOffset({caret.PosX, caret.PosY}) - PosToOffset({caret.EndX, caret.EndY})) == MatchLen;
    // The stored fragments are kept here because the selection is now just the last match;
    // rebuilding them would shrink the searched range to that match.
    if (onMatch) {
      start = CaretStart();
      inSelection = true;
    } else {
      RebuildFragments();
      if (!Fragments->empty()) {
        const TKwEditorFragment& first = Fragments->front();
        const TKwEditorFragment& last = Fragments->back();
        // Going back, this is the last start whose occurrence still fits the last selection: an
        // end at offset 20 and a search text of 3 give 18.
        start = OptBack ? std::max(PosToOffset({last.X2, last.Y2}) + 1 - static_cast<int>(StrFind().size()), 1)
                        : PosToOffset({first.X1, first.Y1}) + 1;
        ResetMatch();
        // The search must use the computed start, not a step from MatchPos, which was just reset.
        ANext = false;
        inSelection = true;
      }
    }
  }
  // A search in selections that finds nothing selected arrives here too and covers the whole text.
  if (!inSelection) {
    // A search from the text's edge starts afresh; one from the caret goes
    // on from the match the caret stands at.
    if (!ANext && !OptFromCaret) ResetMatch();
    start = SearchStart();
  }
  const bool found = DoFind(ANext, AReplace, AForMany, AChanged, start);
  if (found || !OptWrapped) return found;
  const int textLen = SubjectLength();
  // The first pass began at the edge of the text, so there is no other part left to search.
  if (OptBack ? start >= textLen : start <= 1) return false;
  ResetMatch();
  bool changed = false;
  // The wrapped pass is run without replacing: it only selects what it finds.
  if (!DoFind(false, false, AForMany, changed, OptBack ? textLen : 1)) return false;
  // Only a match on the far side of the start is new. Going forward from 50, a match at 12 is
  // accepted and one at 60 is dropped.
  if (OptBack ? MatchPos > start : MatchPos < start) return true;
  MatchPos = -1;
  MatchLen = 0;
  return false;
}

bool TKwEditorFinder::DoFind(bool ANext, bool AReplace, bool AForMany, bool& AChanged, int AStartPos) {
  AChanged = false;
  const bool found = OptInSelection && Fragments && !Fragments->empty() ? FindInFragments(ANext, AStartPos)
                                                                        : FindMatch(ANext, SkipLen, AStartPos);
  SkipLen = MatchLen;
  if (!found) return false;
  const TPoint p1 = OffsetToPos(MatchPos - 1), p2 = OffsetToPos(MatchPos + MatchLen - 1);
  Editor->DoCaretSingleAtPos(p1.X, p1.Y, true);
  if (AReplace) {
    bool confirm = true, goOn = true;
    // The handler has two answers: goOn false ends the call with nothing replaced, while confirm
    // false leaves this match alone and still returns true with AChanged false.
    if (OptConfirmReplace && OnConfirmReplace) OnConfirmReplace(*this, p1, p2, AForMany, confirm, goOn);
    if (!goOn) return false;
    if (confirm) {
      const int matchLen = MatchLen;
      const int replacedLen = static_cast<int>(CurrentReplacement().size());
      DoReplaceTextInEditor(p1, p2);
      SkipLen = SkipAfterReplace(matchLen, replacedLen);
      AChanged = true;
    }
    Editor->DoCaretSingleAtPos(p1.X, p1.Y, true);
    return true;
  }
  // The first pair is the edge a further search goes on from: the match's start going back, its
  // end going forward.
  if (OptBack)
    Editor->DoCaretSingle(p1.X, p1.Y, p2.X, p2.Y);
  else
    Editor->DoCaretSingle(p2.X, p2.Y, p1.X, p1.Y);
  return true;
}

void TKwEditorFinder::DoReplaceTextInEditor(TPoint P1, TPoint P2) {
  const TKwStrings& strings = Editor->GetStrings();
  const int lastLine = strings.Count() - 1;
  // This is worked out before the edit, since P2 is a position in the old text.
  MatchAtTextEnd = P2.Y == lastLine && P2.X >= strings.GetLineLength(lastLine);
  const int from = PosToOffset(P1), to = PosToOffset(P2);
  const TPoint end = ApplyReplacements({{from, to - from, CurrentReplacement()}});
  if (!OptBack) Editor->DoCaretSingleAtPos(end.X, end.Y, true);
}

TPoint TKwEditorFinder::ApplyReplacements(const std::vector<TReplacement>& AItems) {
  TKwStrings& strings = Editor->GetStrings();
  // Only the editor's strings change during the loop below. Buffer keeps the old text until the
  // loop is done, so this view and OffsetToPos stay valid for every item.
  const TKwFlatTextView text = Buffer.View();
  // The lines each edit replaced (first, old count, new count), last first.
  struct TLinesEdit {
    int32_t First, OldCount, NewCount;
  };
  std::vector<TLinesEdit> edits;
  {
    TKwUndoGroup group(strings);
    // From the last replacement to the first, so that the positions ahead
    // stay those of the buffer. Replacements sharing lines are one edit:
    // within one line it is a change of that line (its marks stay), across
    // lines a delete and an insert.
    size_t k = AItems.size();
    while (k > 0) {
      size_t first = k - 1;
      const TPoint endPos = OffsetToPos(AItems[k - 1].Offset + AItems[k - 1].Length);
      int y1 = OffsetToPos(AItems[first].Offset).Y;
      while (first > 0 && OffsetToPos(AItems[first - 1].Offset + AItems[first - 1].Length).Y >= y1) {
        --first;
        y1 = OffsetToPos(AItems[first].Offset).Y;
      }
      const int y2 = endPos.Y;
      const int32_t lineFrom = Buffer.LineStart(y1);
      const int32_t lineTo = Buffer.LineStart(y2) + Buffer.GetLineLength(y2);
      std::u16string lines;
      int32_t at = lineFrom;
      // The lines are rebuilt from the unchanged pieces between items: "a-b-c" with both "-"
      // replaced by "+" is put together as "a", "+", "b", "+" and the rest "c".
      for (size_t i = first; i < k; ++i) {
        lines += text.Copy(at, AItems[i].Offset - at);
        lines += AItems[i].Text;
        at = AItems[i].Offset + AItems[i].Length;
      }
      lines += text.Copy(at, lineTo - at);
      TPoint shift, after;
      // New text with a line break cannot go through SetLine, which sets a single line, even when
      // the match itself lies within one line.
      if (y1 == y2 && lines.find_first_of(u"\r\n") == std::u16string::npos) {
        strings.SetLine(y1, lines);
        edits.push_back({y1, 1, 1});
      } else {
        strings.DeleteRange(0, y1, Buffer.GetLineLength(y2), y2, shift, after);
        strings.InsertText(0, y1, lines, false, shift, after);
        edits.push_back({y1, y2 - y1 + 1, after.Y - y1 + 1});
      }
      k = first;
    }
  }
  int32_t end = 0, delta = 0;
  for (const TReplacement& r : AItems) {
    // Offsets refer to the old text, so the growth so far is added. Single units at 2 and 6, each
    // replaced by three, give ends of 2 + 1 + 2 = 5 and then 6 + 1 + 4 = 11.
    delta += static_cast<int32_t>(r.Text.size()) - r.Length;
    end = r.Offset + r.Length + delta;
  }
  // The buffer follows the edited lines only (each edit costs its lines and
  // the distance from the one before), unless the line counts disagree.
  try {
    for (const TLinesEdit& e : edits)
      Buffer.ReplaceLines(e.First, e.OldCount, e.NewCount,
                          [&](int32_t i, std::u16string& out) { out += strings.GetLine(e.First + i); });
  } catch (const std::runtime_error&) {
    // The empty list sends the code below to the full refill.
    edits.clear();
  }
  if (!edits.empty() && Buffer.Count() == strings.Count() + 1) {
    UseBufferText();
    FBufferSync.MarkSynced(strings.Count());
  } else {
    // The buffer may hold some of the edits: it is filled again whole.
    FBufferSync.MarkFull();
    UpdateBuffer();
  }
  // The end is an offset in the new text, so it can be converted only after the buffer has been
  // brought up to date.
  const TPoint endPos = OffsetToPos(end);
  Editor->DoCaretSingleAtPos(endPos.X, endPos.Y, true);
  Editor->ApplyCommandOutcome(cOutcomeText | cOutcomeCarets);
  return endPos;
}

// Replaces only when the first caret's selection is a match. Otherwise it searches and selects
// one, and returns false with the text unchanged, so a second call can then replace it.
bool TKwEditorFinder::DoReplaceSelectedMatch() {
  MatchAtTextEnd = false;
  ReadOnlyRefused = false;
  CheckCanSearch();
  EnsureBufferCurrent();
  TKwCaretItem& caret = *Editor->Carets.Items(0);
  bool isMatch = false;
  TPoint p1, p2;
  if (caret.IsSelection()) {
    bool selected = false;
    caret.GetRange(p1.X, p1.Y, p2.X, p2.Y, selected);
    const int from = PosToOffset(p1), to = PosToOffset(p2);
    if (OptRegex) {
      // The expression must match the whole selection, in its place in the
      // text; the replacement then takes that match's groups.
      int pos = 0, len = 0;
      isMatch = FindMatchRegex(from + 1, pos, len) && pos == from + 1 && len == to - from;
      if (isMatch) {
        MatchPos = pos;
        MatchLen = len;
      }
    } else {
      // Either the selection is the remembered match, or its text equals the search text exactly,
      // whatever OptCase says.
      isMatch = (from + 1 == MatchPos && to - from == MatchLen) || Editor->GetTextSelected() == StrFind();
    }
  }
  if (!isMatch) {
    bool changed = false;
    DoFindOrReplace(false, false, false, changed);
    return false;
  }
  // The read-only test comes after the search above, so a read-only editor can still be searched
  // through this call.
  if (Editor->ReadOnly()) {
    ReadOnlyRefused = true;
    return false;
  }
  caret.EndX = caret.EndY = -1;
  const int matchLen = MatchLen;
  const int replacedLen = static_cast<int>(CurrentReplacement().size());
  DoReplaceTextInEditor(p1, p2);
  // MatchPos is set before SkipAfterReplace, which uses it to find the character after the new
  // text.
  MatchPos = PosToOffset(p1) + 1;
  SkipLen = SkipAfterReplace(matchLen, replacedLen);
  return true;
}

bool TKwEditorFinder::AskConfirm(int32_t AOffset, int32_t ALength, bool& AConfirm) {
  AConfirm = true;
  bool goOn = true;
  // Without the option or a handler, every match is confirmed and the pass goes on.
  if (!OptConfirmReplace || !OnConfirmReplace) return true;
  const TPoint p1 = OffsetToPos(AOffset), p2 = OffsetToPos(AOffset + ALength);
  Editor->DoCaretSingleAtPos(p1.X, p1.Y, true);
  OnConfirmReplace(*this, p1, p2, true, AConfirm, goOn);
  return goOn;
}

bool TKwEditorFinder::CollectMatches(int32_t AFrom, int32_t ATo, std::vector<TReplacement>& AOut, int32_t& AStopAt,
                                     bool AEndIncluded) {
  const int32_t m = static_cast<int32_t>(StrFind().size());
  // Takes one found match; false when the search is to stop.
  auto take = [&](int32_t AOffset, int32_t ALength, std::u16string AText) {
    // A match outside the selections is passed over without a question or a progress event; true
    // means go on.
    if (OptInSelection && !InsideFragments(AOffset + 1, ALength)) return true;
    bool confirm = true;
    if (!AskConfirm(AOffset, ALength, confirm)) {
      // Only a stop from the confirm handler records a place. A stop from the progress event or
      // the pump leaves AStopAt unchanged and keeps the match just taken.
      AStopAt = AOffset;
      return false;
    }
    if (confirm) AOut.push_back({AOffset, ALength, std::move(AText)});
    bool goOn = true;
    if (OnProgress) OnProgress(*this, AOffset + 1, SubjectLength(), goOn);
    return goOn && !Terminating();
  };
  if (OptRegex) {
    if (!ExecRegexAt(AFrom + 1)) return true;
    for (;;) {
      const int32_t pos = RegexMatchPos() - 1, len = RegexMatchLen();
      // An empty match at ATo belongs to the pass that starts there, or to
      // the first pass at the text's end.
      if (pos + len > ATo || (pos == ATo && !AEndIncluded)) return true;
      if (!take(pos, len, SubstituteCurrent())) return false;
      if (!ExecRegexNext()) return true;
    }
  }
  if (OptBack) {
    // The first start is the last one that fits before ATo, and each next match must end at or
    // before the current one. "aa" in "aaaaa" is taken at 3 and 1 going back, but at 0 and 2 going
    // forward.
    for (int32_t i = FindPlainBackward(ATo - m); i >= AFrom; i = FindPlainBackward(i - m))
      if (!take(i, m, StrReplace())) return false;
    return true;
  }
  for (int32_t i = FindPlainForward(AFrom); i >= 0 && i + m <= ATo; i = FindPlainForward(i + m))
    if (!take(i, m, StrReplace())) return false;
  return true;
}

int TKwEditorFinder::DoReplaceAll() {
  MatchAtTextEnd = false;
  ReadOnlyRefused = false;
  CheckCanSearch();
  if (Editor->ReadOnly()) {
    ReadOnlyRefused = true;
    return 0;
  }
  EnsureBufferCurrent();
  if (OptRegex) OptBack = false;
  if (OptRegex && !PrepareRegex()) return 0;
  // CollectMatches calls the plain searches directly, and they do not prepare the search text
  // themselves.
  if (!OptRegex) PreparePlain();
  if (OptInSelection) RebuildFragments();
  const int32_t n = SubjectLength();
  const int32_t m = static_cast<int32_t>(StrFind().size());
  // One pass over the text: from the start to the end, then, with wrap, the
  // part before the start. Every match is taken from this one text, so a
  // replacement is never searched again.
  const int32_t start = OptInSelection ? 0 : SearchStart() - 1;
  std::vector<TReplacement> items, wrapped;
  int32_t stopAt = -1;
  bool goOn = true;
  if (OptBack) {
    // The split is the end of the first occurrence a backward search may take. With the caret at
    // 40 and a search text of 3, start is 37 and split is 40, so the wrapped pass covers the part
    // from 40 on.
    const int32_t split = std::min(n, start + m);
    goOn = CollectMatches(0, split, items, stopAt, true);
    if (goOn && OptWrapped && split < n) goOn = CollectMatches(split, n, wrapped, stopAt, true);
    // Backward passes collect in descending order, but ApplyReplacements needs ascending items.
    // The wrapped part lies after the split and so goes last; in the forward case it lies before
    // the start and goes first.
    std::reverse(items.begin(), items.end());
    std::reverse(wrapped.begin(), wrapped.end());
    items.insert(items.end(), std::make_move_iterator(wrapped.begin()), std::make_move_iterator(wrapped.end()));
  } else {
    goOn = CollectMatches(start, n, items, stopAt, true);
    if (goOn && OptWrapped && start > 0) goOn = CollectMatches(0, start, wrapped, stopAt, false);
    items.insert(items.begin(), std::make_move_iterator(wrapped.begin()), std::make_move_iterator(wrapped.end()));
  }
  // The old match's offsets would no longer fit the text after the replacements.
  ResetMatch();
  if (items.empty()) {
    if (stopAt >= 0) {
      const TPoint p = OffsetToPos(stopAt);
      Editor->DoCaretSingleAtPos(p.X, p.Y, true);
    }
    return 0;
  }
  const TKwStrings& strings = Editor->GetStrings();
  const TPoint lastEnd = OffsetToPos(items.back().Offset + items.back().Length);
  MatchAtTextEnd = lastEnd.Y == strings.Count() - 1 && lastEnd.X >= strings.GetLineLength(lastEnd.Y);
  int32_t stopShift = 0;
  // Replacements before the stop move its place: two of them growing from 3 to 5 units move a stop
  // at 50 to 54.
  for (const TReplacement& r : items)
    if (stopAt >= 0 && r.Offset < stopAt) stopShift += static_cast<int32_t>(r.Text.size()) - r.Length;
  ApplyReplacements(items);
  // ApplyReplacements leaves the caret after the last new text, so it is moved back to the match
  // where the user stopped.
  if (stopAt >= 0) {
    const TPoint p = OffsetToPos(stopAt + stopShift);
    Editor->DoCaretSingleAtPos(p.X, p.Y, true);
  }
  return static_cast<int>(items.size());
}

// Counts over the whole text, whatever the caret and selection options say. A missing editor or an
// empty search text gives 0 here, where the search calls throw.
int TKwEditorFinder::GetMatchCount(bool AWithEvent) {
  if (!Editor) return 0;
  EnsureBufferCurrent();
  return OptRegex ? CountMatchesRegex(1, AWithEvent) : CountMatchesPlain(1, AWithEvent);
}

}  // namespace palimpa
