#include "editor/folding.h"

#include <algorithm>
#include <climits>

#include "editor/edit_model.h"
#include "editor/line_change_hub.h"
#include "text/utf_convert.h"

namespace palimpa {

std::u16string MsgFoldAll = u"Fold all";
std::u16string MsgUnfoldAll = u"Unfold all";
std::u16string MsgFoldLevel = u"Fold level";
std::u16string MsgFoldLine = u"Line";

namespace {

// Characters of a line a truncated-text hint and a menu caption show.
constexpr size_t kShownChars = 50;

// At most AMax units of ALine from AFrom, not splitting a surrogate pair.
std::u16string_view Head(std::u16string_view ALine, size_t AFrom, size_t AMax) {
  if (AFrom >= ALine.size()) return {};
  size_t n = std::min(AMax, ALine.size() - AFrom);
  if (AFrom + n < ALine.size() && n > 0 && ALine[AFrom + n - 1] >= 0xD800 && ALine[AFrom + n - 1] <= 0xDBFF) --n;
  return ALine.substr(AFrom, n);
}

}  // namespace

TKwFolding::TKwFolding(TKwEditModel& AModel, const TKwEditorOptions& AOptions) : FModel(AModel), FOptions(AOptions) {}

int32_t TKwFolding::MarkOf(const TKwSynRange& R) const {
  const TKwStrings& s = FModel.GetStrings();
  switch (FOptions.OptFoldStyle) {
    case cFoldHereWithDots:
    case cFoldHereWithTruncatedText:
      return R.X;
    case cFoldFromEndOfLine:
      return R.HintLength > 0 ? R.X : s.GetLineLength(R.Y) + 1;
    case cFoldFromEndOfLineAlways:
      return s.GetLineLength(R.Y) + 1;
    case cFoldFromNextLine:
      break;
  }
  return 0;
}

void TKwFolding::PrepareHint(int ARange) {
  const TKwSynRange& r = FoldRanges.Items(ARange);
  if (FOptions.OptFoldStyle == cFoldFromEndOfLineAlways) {
    if (FoldRanges.Hint(ARange) != "...") FoldRanges.SetHint(ARange, "...");
  } else if (FOptions.OptFoldStyle == cFoldHereWithTruncatedText && r.HintLength == 0) {
    const TKwStrings& s = FModel.GetStrings();
    if (!s.IsIndexValid(r.Y)) return;
    const std::u16string line = s.GetLine(r.Y);
    FoldRanges.SetHint(ARange, Utf16ToUtf8(Head(line, static_cast<size_t>(r.X - 1), kShownChars)) + "...");
  }
}

void TKwFolding::ApplyLines(int32_t AFrom, int32_t ATo) {
  TKwStrings& s = FModel.GetStrings();
  const int view = FModel.EditorIndex;
  AFrom = std::max(AFrom, 0);
  ATo = std::min(ATo, s.Count() - 1);
  if (AFrom > ATo) return;
  // The folded ranges reaching these lines, in line order.
  std::vector<int> folded;
  FoldRanges.ForEachSpanning(ATo, AFrom, [&](int i) {
    if (FoldRanges.Items(i).Folded) folded.push_back(i);
  });
  size_t k = 0;
  int32_t coverEnd = INT32_MIN;  // the furthest last line of folded ranges starting above
  // Only the lines whose marks changed need their rows built again (a parse
  // that restores nothing re-splits nothing).
  int32_t changedFrom = INT32_MAX, changedTo = INT32_MIN;
  for (int32_t line = AFrom; line <= ATo; ++line) {
    for (; k < folded.size() && FoldRanges.Items(folded[k]).Y < line; ++k)
      coverEnd = std::max(coverEnd, FoldRanges.Items(folded[k]).Y2);
    const bool hidden = coverEnd >= line;
    const int32_t mark =
        k < folded.size() && FoldRanges.Items(folded[k]).Y == line ? MarkOf(FoldRanges.Items(folded[k])) : 0;
    bool changed = false;
    if (s.GetLineHidden(line, view) != hidden) {
      s.SetLineHidden(line, view, hidden);
      changed = true;
    }
    if (s.GetLineFoldFrom(line, view) != mark) {
      s.SetLineFoldFrom(line, view, mark);
      changed = true;
    }
    if (changed) {
      changedFrom = std::min(changedFrom, line);
      changedTo = line;
    }
    if (hidden || mark != 0) FMayHaveMarks = true;
  }
  if (AFrom == 0 && ATo == s.Count() - 1 && folded.empty()) FMayHaveMarks = false;
  if (OnLinesRefolded && changedFrom <= changedTo) OnLinesRefolded(changedFrom, changedTo);
}

void TKwFolding::Connect() {
  FMayHaveMarks = true;
  FLineChanges.Reset();
  FShiftCount = 0;
  FShiftVoid = false;
  FLineChanges =
      TKwLineChangeHub::Attach(FModel.GetStrings())->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) {
        NoteLineChange(ALine, AKind);
      });
}

void TKwFolding::NoteLineChange(int32_t ALine, TKwLineChangeKind AKind) {
  if (FShiftVoid) {
    // The lines of a new text: the ranges wait for their parse, and follow
    // the text again once they were replaced.
    if (FoldRanges.Generation() == FShiftGeneration) return;
    FShiftVoid = false;
    FShiftCount = 0;
  }
  switch (AKind) {
    case cLineChangeAdded:
      FMayHaveMarks = true;
      // Lines of one insert come in order, each after the one before.
      if (FShiftCount > 0 && ALine == FShiftAt + FShiftCount) {
        ++FShiftCount;
        return;
      }
      FlushLineShifts();
      FShiftAt = ALine;
      FShiftCount = 1;
      FShiftGeneration = FoldRanges.Generation();
      return;
    case cLineChangeDeleted:
      // Lines of one delete come from the last one up, or each at the place
      // of the one before.
      if (FShiftCount < 0 && (ALine == FShiftAt || ALine == FShiftAt - 1)) {
        FShiftAt = ALine;
        --FShiftCount;
        return;
      }
      FlushLineShifts();
      FShiftAt = ALine;
      FShiftCount = -1;
      FShiftGeneration = FoldRanges.Generation();
      return;
    case cLineChangeAllCleared:
      // Every line went, with its marks; the lines of the new text that
      // follow are new (they are not heard while the ranges wait).
      FMayHaveMarks = false;
      FShiftCount = 0;
      FShiftVoid = true;
      FShiftGeneration = FoldRanges.Generation();
      return;
    default:
      return;
  }
}

void TKwFolding::FlushLineShifts() {
  if (FShiftCount != 0 && !FShiftVoid && FShiftGeneration == FoldRanges.Generation())
    FoldRanges.ShiftLines(FShiftAt, FShiftCount);
  FShiftCount = 0;
  FShiftVoid = false;
}

void TKwFolding::DoRangeFold(int ARange) {
  FlushLineShifts();
  if (!FoldRanges.IsIndexValid(ARange) || FoldRanges.Items(ARange).IsSimple()) return;
  FoldRanges.SetFolded(ARange, true);
  PrepareHint(ARange);
  ApplyLines(FoldRanges.Items(ARange).Y, FoldRanges.Items(ARange).Y2);
}

void TKwFolding::DoRangeUnfold(int ARange) {
  FlushLineShifts();
  if (!FoldRanges.IsIndexValid(ARange)) return;
  FoldRanges.SetFolded(ARange, false);
  ApplyLines(FoldRanges.Items(ARange).Y, FoldRanges.Items(ARange).Y2);
}

void TKwFolding::DoUnfoldLine(int ALine) {
  FlushLineShifts();
  const std::vector<int> found = FoldRanges.FindRanges(ALine, ALine, -1, true, false, cLineModeContaining);
  if (found.empty()) return;
  int32_t from = INT32_MAX, to = INT32_MIN;
  for (int i : found) {
    FoldRanges.SetFolded(i, false);
    from = std::min(from, FoldRanges.Items(i).Y);
    to = std::max(to, FoldRanges.Items(i).Y2);
  }
  ApplyLines(from, to);
}

bool TKwFolding::ToggleFoldAtLine(int ALine) {
  FlushLineShifts();
  const int first = FoldRanges.FindRangeWithPlusAtLine(ALine);
  if (first < 0) return false;
  // The plus shows while any range of the line is folded (an inner one
  // too): the click opens what is folded there.
  int32_t to = INT32_MIN;
  for (int i = first; FoldRanges.IsIndexValid(i) && FoldRanges.Items(i).Y == ALine; ++i)
    if (FoldRanges.Items(i).Folded) {
      FoldRanges.SetFolded(i, false);
      to = std::max(to, FoldRanges.Items(i).Y2);
    }
  if (to != INT32_MIN)
    ApplyLines(ALine, to);
  else
    DoRangeFold(first);
  return true;
}

std::string TKwFolding::GetFoldMarkText(int ALine) const {
  int range = FoldRanges.FindRangeWithPlusAtLine(ALine);
  // The mark belongs to the first folded range of the line.
  for (int i = range; FoldRanges.IsIndexValid(i) && FoldRanges.Items(i).Y == ALine; ++i)
    if (FoldRanges.Items(i).Folded) {
      range = i;
      break;
    }
  if (range < 0 || FoldRanges.Hint(range).empty()) return "...";
  return std::string(FoldRanges.Hint(range));
}

void TKwFolding::FoldAll() {
  FlushLineShifts();
  for (int i = 0; i < FoldRanges.Count(); ++i) {
    if (FoldRanges.Items(i).IsSimple()) continue;
    FoldRanges.SetFolded(i, true);
    PrepareHint(i);
  }
  if (FoldRanges.Count() > 0) ApplyLines(0, FModel.GetStrings().Count() - 1);
}

void TKwFolding::UnfoldAll() {
  FlushLineShifts();
  if (FoldRanges.Count() == 0) return;
  FoldRanges.SetAllFolded(false);
  ApplyLines(0, FModel.GetStrings().Count() - 1);
}

void TKwFolding::FoldToLevel(int ALevel) {
  FlushLineShifts();
  if (FoldRanges.Count() == 0) return;
  FoldRanges.SetAllFolded(false);
  if (ALevel >= 0) {
    // A parent comes before its children in the list, so one pass gives
    // every range its depth.
    std::vector<int32_t> depth(static_cast<size_t>(FoldRanges.Count()), -1);
    for (int i = 0; i < FoldRanges.Count(); ++i) {
      if (FoldRanges.Items(i).IsSimple()) continue;
      const int p = FoldRanges.Parent(i);
      depth[static_cast<size_t>(i)] = p < 0 ? 0 : depth[static_cast<size_t>(p)] + 1;
      if (depth[static_cast<size_t>(i)] == ALevel) {
        FoldRanges.SetFolded(i, true);
        PrepareHint(i);
      }
    }
  }
  ApplyLines(0, FModel.GetStrings().Count() - 1);
}

void TKwFolding::RestoreFoldedRanges() {
  FlushLineShifts();
  // No line carries a mark to fold again by, and nothing to show again: a
  // parse's new ranges of a text without folds cost nothing more.
  if (!FMayHaveMarks && FoldRanges.FoldedCount() == 0) return;
  const TKwStrings& s = FModel.GetStrings();
  const int view = FModel.EditorIndex;
  const TKwFoldStyle style = FOptions.OptFoldStyle;
  const bool endOfLine = style == cFoldFromEndOfLine || style == cFoldFromEndOfLineAlways;
  // Hidden lines before each line, counted when first needed: whether a
  // range's lines after the first are all hidden tells which of several
  // ranges on one line the mark was left by.
  std::vector<int32_t> hiddenBefore;
  auto bodyHidden = [&](const TKwSynRange& R) {
    if (hiddenBefore.empty()) {
      hiddenBefore.resize(static_cast<size_t>(s.Count()) + 1, 0);
      for (int32_t i = 0; i < s.Count(); ++i)
        hiddenBefore[static_cast<size_t>(i) + 1] =
            hiddenBefore[static_cast<size_t>(i)] + (s.GetLineHidden(i, view) ? 1 : 0);
    }
    const int32_t last = std::min(R.Y2, s.Count() - 1);
    if (R.Y + 1 > last) return false;
    return hiddenBefore[static_cast<size_t>(last) + 1] - hiddenBefore[static_cast<size_t>(R.Y) + 1] == last - R.Y;
  };
  const int n = FoldRanges.Count();
  for (int group = 0; group < n;) {
    const int32_t line = FoldRanges.Items(group).Y;
    int end = group;
    while (end < n && FoldRanges.Items(end).Y == line) ++end;
    if (s.IsIndexValid(line)) {
      const int32_t mark = s.GetLineFoldFrom(line, view);
      int chosen = -1, fallback = -1;
      for (int i = group; i < end && chosen < 0; ++i) {
        const TKwSynRange& r = FoldRanges.Items(i);
        if (r.IsSimple()) continue;
        if (style == cFoldFromNextLine) {
          // No mark to go by: a shown first line over hidden lines.
          if (!s.GetLineHidden(line, view) && bodyHidden(r)) chosen = i;
          continue;
        }
        if (mark == 0 || !(mark == r.X || (endOfLine && mark == s.GetLineLength(line) + 1))) continue;
        if (fallback < 0) fallback = i;
        if (end - group == 1 || bodyHidden(r)) chosen = i;
      }
      if (chosen < 0) chosen = fallback;
      if (chosen >= 0) {
        FoldRanges.SetFolded(chosen, true);
        PrepareHint(chosen);
      }
    }
    group = end;
  }
  ApplyLines(0, s.Count() - 1);
}

std::vector<TKwFoldMenuEntry> TKwFolding::FoldMenuEntries(int ALine) const {
  const bool any = FoldRanges.Count() > 0;
  std::vector<TKwFoldMenuEntry> menu = {
      {TKwFoldMenuEntry::cFoldAll, MsgFoldAll, any},
      {TKwFoldMenuEntry::cUnfoldAll, MsgUnfoldAll, any},
      {TKwFoldMenuEntry::cFoldLevel, MsgFoldLevel, any},
  };
  const TKwStrings& s = FModel.GetStrings();
  if (!s.IsIndexValid(ALine)) return menu;
  const std::vector<int> found = FoldRanges.FindRanges(ALine, ALine, -1, false, false, cLineModeContaining);
  if (found.empty()) return menu;
  menu.push_back({TKwFoldMenuEntry::cSeparator, u"-", true});
  for (int i : found) {
    const TKwSynRange& r = FoldRanges.Items(i);
    const std::u16string text = s.IsIndexValid(r.Y) ? s.GetLine(r.Y) : std::u16string();
    std::u16string caption = MsgFoldLine + u" " + Utf8ToUtf16(std::to_string(r.Y + 1)) + u": ";
    caption += Head(text, 0, kShownChars);
    menu.push_back({TKwFoldMenuEntry::cRange, std::move(caption), true, i, r.Folded ? 0 : 1});
  }
  return menu;
}

}  // namespace palimpa
