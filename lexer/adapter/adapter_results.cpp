// The lexer adapter's results: fold ranges, coloured ranges and line
// separators from a parse, and the caret-dependent highlighting.
#include <algorithm>
#include <unordered_map>

#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/adapter/fold_handover.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_format.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The caret position of AOffset, its line searched from line AFrom on (the
// ranges come by start and end near it: a step search from there instead of
// a search over every line for each). AStarts are the buffer's line starts,
// read once as one array.
TPoint CaretFrom(const TKwStringBuffer& ABuffer, const std::vector<int32_t>& AStarts, int32_t AOffset, int32_t AFrom) {
  const int32_t lines = ABuffer.Count() - 1;
  const int32_t* starts = AStarts.data();
  if (AFrom < 0 || AFrom >= lines || AOffset >= ABuffer.Length() || starts[AFrom] > AOffset)
    return ABuffer.OffsetToCaret(AOffset);
  int32_t lo = AFrom, step = 1;  // starts[lo] <= AOffset
  while (lo + step < lines && starts[lo + step] <= AOffset) {
    lo += step;
    step *= 2;
  }
  const int32_t hi = std::min(lo + step, lines);  // starts[hi] > AOffset, or hi the line count
  lo = static_cast<int32_t>(std::upper_bound(starts + lo + 1, starts + hi, AOffset) - starts) - 1;
  return TPoint{AOffset - starts[lo], lo};
}

}  // namespace

bool TKwAdapterVandor::IsSoundRange(const TvdTextRange* ARange, bool AAllowOpen) const {
  if (!FParser || !ARange || !ARange->Rule) return false;
  const int count = FParser->GetTokenCount();
  if (ARange->StartIdx < 0 || ARange->StartIdx >= count) return false;
  if (ARange->EndIdx == -1) return AAllowOpen;
  return ARange->StartIdx <= ARange->EndIdx && ARange->EndIdx < count;
}

bool TKwAdapterVandor::IsCurrentRange(const TvdTextRange* ARange) {
  if (!FParser || !ARange) return false;
  if (!FKnownRangesValid) {
    FKnownRanges.clear();
    for (int i = 0; i < FParser->RangeCount(); ++i) FKnownRanges.insert(FParser->Ranges(i));
    FKnownRangesValid = true;
  }
  return FKnownRanges.count(ARange) != 0;
}

void TKwAdapterVandor::DropResults() {
  FColoredRanges.clear();
  FColorIndexDirty = {true, true};
  FKnownRangesValid = false;
  FDynamicSettled = {false, false};
  FFoldBatch.Clear();
  // The marks move with their lines, so every line is cleared; a text that
  // never had any is left alone.
  if (FSeparatorsShown && !FEditors.empty()) FEditors.front()->GetStrings().ClearSeparators();
  FSeparatorsShown = false;
}

void TKwAdapterVandor::HandOverFoldRanges() {
  FFoldRangesStale = true;
  for (TKwSynEdit* e : FEditors) {
    if (FoldRangesHandOver)
      FoldRangesHandOver(*e, FFoldBatch);
    else
      HandFoldRangesTo(*e, FFoldBatch);
  }
}

void TKwAdapterVandor::ClearResults() {
  DropResults();
  HandOverFoldRanges();
}

bool TKwAdapterVandor::TakeOverMoved(const std::vector<TRangeResult>& AOld, size_t& AFrom,
                                     const TKwFoldRangeBatch& AOldBatch,
                                     const std::vector<TKwRangeColored>& AOldColored, const TvdTextRange& ARange,
                                     TTextShift AShift, TRangeResult& AResult) {
  const int32_t was = AResult.StartPos - AShift.Chars;
  while (AFrom < AOld.size() && AOld[AFrom].StartPos < was) ++AFrom;
  for (size_t k = AFrom; k < AOld.size() && AOld[k].StartPos == was; ++k) {
    const TRangeResult& old = AOld[k];
    if (old.Rule != AResult.Rule || old.EndPos != AResult.EndPos - AShift.Chars) continue;
    if (old.Fold >= 0) {
      const TKwSynRange& f = AOldBatch.Items()[static_cast<size_t>(old.Fold)];
      // A hint may name tokens outside the range (its parents'), which need
      // not have moved with it: it is made anew.
      const std::string hint =
          AResult.Rule->CollapseFmt().empty() ? std::string() : Utf16ToUtf8(FParser->GetCollapsedText(&ARange));
      if (FFoldBatch.Add(f.X, f.Y + AShift.Lines, f.Y2 + AShift.Lines, f.WithStaple, hint))
        AResult.Fold = FFoldBatch.Count() - 1;
    }
    if (old.Colored >= 0) {
      TKwRangeColored c = AOldColored[static_cast<size_t>(old.Colored)];
      c.Pos += AShift.Chars;
      c.PosEnd += AShift.Chars;
      c.Token1 = ARange.StartIdx;
      c.Token2 = ARange.EndIdx;
      AResult.Colored = static_cast<int32_t>(FColoredRanges.size());
      FColoredRanges.push_back(c);
    }
    return true;
  }
  return false;
}

void TKwAdapterVandor::ApplyParseResults() {
  if (!FParser) {
    FRangeResults.clear();
    FBase = {};
    ClearResults();
    return;
  }
  // A parse still under way (cut back at an edit, parsed up to the view)
  // lacks the ranges after it: the results it gives are shown, but the
  // next results are worked out from the last ones of a whole parse, which
  // hold those ranges.
  const bool complete = FParser->Finished() || !(FParser->Timer().Enabled() || FParser->Busy());
  std::vector<TKwRangeColored> oldColored;
  TKwFoldRangeBatch oldBatch;
  std::vector<TRangeResult> oldResults;
  if (FBase.Kept) {
    oldColored.swap(FBase.Colored);
    std::swap(oldBatch, FBase.Batch);
    oldResults.swap(FBase.Results);
    FBase.Kept = false;
    FRangeResults.clear();  // those of the parse under way
  } else {
    oldColored.swap(FColoredRanges);
    std::swap(oldBatch, FFoldBatch);
    oldResults.swap(FRangeResults);
  }
  const int32_t validBefore = FResultsValidBefore;
  // The lines that end the text as they did at the last results, and how
  // far the text before them moved.
  const int32_t lines = std::max(FBuffer.Count() - 1, 0);
  const int32_t tail = std::min({FResultsTail, FResultsLines, lines});
  const TTextShift shift{FBuffer.Length() - FResultsLength, lines - FResultsLines};
  const int32_t tailStart = tail <= 0 ? INT32_MAX : tail == lines ? 0 : FBuffer.LineStart(lines - tail);
  if (complete) {
    FResultsValidBefore = INT32_MAX;
    FResultsTail = INT32_MAX;
    FResultsLength = FBuffer.Length();
    FResultsLines = lines;
  }
  DropResults();

  // Block ranges: fold ranges, and coloured ranges for the rules that
  // highlight them. A range whose tokens do not make sense (an end before
  // its start, an index past the tokens) is left out; the others still come.
  if (FEditors.empty() || FEditors.front()->OptFoldEnabled()) {
    const TvdTokenList& tokens = FParser->Tokens();
    // Tokens below this index lie wholly before the change.
    const int keptTokens = validBefore == INT32_MAX ? tokens.Count() : std::max(TokenIndexAt(validBefore), 0);
    FRangeResults.reserve(oldResults.size());
    // A parse mostly finds what the last one found.
    FFoldBatch.Reserve(oldBatch.Items().size(), oldBatch.Hints().size());
    FColoredRanges.reserve(oldColored.size());
    size_t old = 0, oldMoved = 0;
    int32_t lastLine = 0;  // the first line of the range before
    const std::vector<int32_t>& starts = FBuffer.LineStarts();
    for (int i = 0; i < FParser->RangeCount(); ++i) {
      const TvdTextRange* range = FParser->Ranges(i);
      TvdTagBlockCondition* rule = range->Rule;
      if (!rule || rule->BlockType() != btRangeStart || !range->IsClosed()) continue;
      if (!IsSoundRange(range, false)) continue;
      const int32_t start = range->StartPos;
      // The range keeps its end offset: no read into the token list.
      const int32_t end = range->EndPos >= 0 ? range->EndPos : tokens[range->EndIdx].EndPos;
      TRangeResult result{start, range->EndIdx, end, rule, -1, -1};
      if ((range->EndIdx < keptTokens && TakeOverMoved(oldResults, old, oldBatch, oldColored, *range, {}, result)) ||
          (start >= tailStart && TakeOverMoved(oldResults, oldMoved, oldBatch, oldColored, *range, shift, result))) {
        FRangeResults.push_back(result);
        continue;
      }
      const TPoint p1 = CaretFrom(FBuffer, starts, start, lastLine);
      const TPoint p2 = CaretFrom(FBuffer, starts, end, p1.Y);
      if (p1.Y < 0 || p2.Y < 0 || p2.Y < p1.Y) continue;
      lastLine = p1.Y;
      if (!rule->NotCollapsed()) {
        const std::string hint =
            rule->CollapseFmt().empty() ? std::string() : Utf16ToUtf8(FParser->GetCollapsedText(range));
        if (FFoldBatch.Add(p1.X + 1, p1.Y, p2.Y, rule->DrawStaple(), hint)) result.Fold = FFoldBatch.Count() - 1;
      }
      const TvdSyntaxFormat* style = rule->Style();
      if (rule->DynHighlight() != dhNone && style && style->BgColor() != clNone) {
        TKwRangeColored c;
        c.Pos = start;
        // A highlighted block reaches its last line's end.
        c.PosEnd = rule->Highlight() ? FBuffer.CaretToOffset(TPoint{FBuffer.GetLineLength(p2.Y), p2.Y}) + 1 : end;
        c.Token1 = range->StartIdx;
        c.Token2 = range->EndIdx;
        c.Color = style->BgColor();
        c.Rule = rule;
        result.Colored = static_cast<int32_t>(FColoredRanges.size());
        FColoredRanges.push_back(c);
      }
      FRangeResults.push_back(result);
    }
  }
  // The editors take fold ranges only from a parse that has come to its
  // end: a parse cut back at an edit lacks the ranges around and after it,
  // and handing those few over would unfold what the user folded there
  // (the lines keep their fold marks until the whole ranges come back).
  if (complete) {
    HandOverFoldRanges();
  } else {
    FFoldRangesStale = true;
    FBase.Results.swap(oldResults);
    std::swap(FBase.Batch, oldBatch);
    FBase.Colored.swap(oldColored);
    FBase.Kept = true;
  }

  // Sub-lexer backgrounds.
  for (int i = 0; i < FParser->SubLexerRangeCount(); ++i) {
    const TvdSubLexerRange& r = FParser->SubLexerRanges(i);
    if (r.StartPos < 0 || r.EndPos < 0 || !r.Rule) continue;
    const TvdSyntaxFormat* style = r.Rule->Style();
    if (!style || style->BgColor() == clNone) continue;
    TKwRangeColored c;
    c.Pos = r.StartPos;
    c.PosEnd = r.EndPos;
    c.Color = style->BgColor();
    FColoredRanges.push_back(c);
  }

  // Line separators: a mark above each line a line-break rule named.
  if (FEnabledLineSeparators && !FEditors.empty()) {
    TKwStrings& doc = FEditors.front()->GetStrings();
    if (FParser->LineBreakCount() > 0) {
      if (const TvdTagBlockCondition* rule = FParser->LineBreaks(0).Rule)
        if (const TvdSyntaxFormat* style = rule->Style())
          for (TKwSynEdit* e : FEditors) e->Colors.BlockSepLine = style->BgColor();
      for (int i = 0; i < FParser->LineBreakCount(); ++i) {
        const int line = FParser->LineBreaks(i).Line;
        if (!doc.IsIndexValid(line)) continue;
        doc.SetLineSeparator(line, 1);
        FSeparatorsShown = true;
      }
    }
  }

  for (TKwSynEdit* e : FEditors) UpdateDynamicHighlight(*e);
}

void TKwAdapterVandor::EditorCaretsMoved(TKwSynEdit& AEditor) { UpdateDynamicHighlight(AEditor); }

void TKwAdapterVandor::UpdateDynamicHighlight(TKwSynEdit& AEditor) {
  // No lexer, no ranges to flag (and no copy of the text to read).
  if (!FParser) return;
  const size_t ed = static_cast<size_t>(EdIndexOf(AEditor));
  const bool byCaret = IsDynamicHiliteActive(AEditor.GetStrings().Count());
  // Without caret tests the flags depend on the ranges alone: nothing to do
  // again until they change.
  if (!byCaret && FDynamicSettled[ed]) return;
  SyncText();
  std::vector<int32_t> carets;
  if (byCaret) {
    carets.reserve(static_cast<size_t>(AEditor.Carets.Count()));
    for (int i = 0; i < AEditor.Carets.Count(); ++i) {
      const TKwCaretItem* c = AEditor.Carets.Items(i);
      const int32_t offset = FBuffer.CaretToOffset(TPoint{c->PosX, c->PosY});
      if (offset >= 0) carets.push_back(offset);
    }
    std::sort(carets.begin(), carets.end());
  }
  const auto caretAt = [&](int32_t AOffset) { return std::binary_search(carets.begin(), carets.end(), AOffset); };
  const auto caretIn = [&](int32_t AFrom, int32_t ATo) {
    const auto it = std::lower_bound(carets.begin(), carets.end(), AFrom);
    return it != carets.end() && *it < ATo;
  };
  const auto caretOutside = [&](int32_t AFrom, int32_t ATo) {
    return !carets.empty() && (carets.front() < AFrom || carets.back() >= ATo);
  };

  for (TKwRangeColored& r : FColoredRanges) {
    if (!r.Rule) {
      r.Active[ed] = true;
      continue;
    }
    if (r.Rule->DynHighlight() == dhNone) continue;
    switch (r.Rule->HighlightPos()) {
      case cpAny:
        r.Active[ed] = true;
        break;
      case cpBound:
        r.Active[ed] = caretAt(r.Pos) || caretAt(r.PosEnd);
        break;
      case cpRange:
        r.Active[ed] = caretIn(r.Pos, r.PosEnd);
        break;
      case cpOutOfRange:
        r.Active[ed] = caretOutside(r.Pos, r.PosEnd);
        break;
      default:
        r.Active[ed] = false;
    }
  }

  // Of nested blocks of one rule that highlights only its innermost bound,
  // a block stays highlighted only when no later active block of the rule
  // lies inside it. The parse lists blocks by start, so "later and inside"
  // is "ending no later": one pass from the end with the smallest end seen
  // per rule. Out of that order, every pair is compared.
  const auto selectsMin = [&](const TKwRangeColored& R) {
    return R.Active[ed] && R.Rule && R.Rule->DynSelectMin() && R.Rule->DynHighlight() == dhBound;
  };
  std::vector<size_t> picked;
  for (size_t i = 0; i < FColoredRanges.size(); ++i)
    if (selectsMin(FColoredRanges[i])) picked.push_back(i);
  bool ordered = true;
  for (size_t k = 1; k < picked.size() && ordered; ++k)
    ordered = FColoredRanges[picked[k - 1]].Pos <= FColoredRanges[picked[k]].Pos;
  if (ordered) {
    std::unordered_map<const TvdTagBlockCondition*, int32_t> minEnd;
    for (size_t k = picked.size(); k-- > 0;) {
      TKwRangeColored& r = FColoredRanges[picked[k]];
      const auto it = minEnd.find(r.Rule);
      const bool holdsLater = it != minEnd.end() && it->second <= r.PosEnd;
      if (it == minEnd.end() || r.PosEnd < it->second) minEnd[r.Rule] = r.PosEnd;
      if (holdsLater) r.Active[ed] = false;
    }
  } else {
    for (size_t k = picked.size(); k-- > 0;) {
      const TKwRangeColored& inner = FColoredRanges[picked[k]];
      if (!inner.Active[ed]) continue;
      for (size_t j = 0; j < k; ++j) {
        TKwRangeColored& outer = FColoredRanges[picked[j]];
        if (outer.Rule == inner.Rule && outer.Active[ed] && outer.Pos <= inner.Pos && outer.PosEnd >= inner.PosEnd)
          outer.Active[ed] = false;
      }
    }
  }
  FColorIndexDirty[ed] = true;
  FDynamicSettled[ed] = !byCaret;
}

}  // namespace palimpa
