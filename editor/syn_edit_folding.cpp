// The editor's folding operations: each hands on to the folding collaborator
// and then updates the view (rows, carets, picture).
#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/folding.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"

namespace palimpa {

namespace {

// The nine levels of the "Fold level" item.
constexpr int kFoldMenuLevels = 9;

}  // namespace

void TKwSynEdit::DoUnfoldLine(int ALine) { FFolding->DoUnfoldLine(ALine); }

void TKwSynEdit::DoFoldAllRanges(bool AFold) {
  if (AFold)
    FFolding->FoldAll();
  else
    FFolding->UnfoldAll();
}

// ALevel counts from 0: the menu item captioned "1" calls this with 0. The carets are fixed after
// the folding, because FixCaretsInFolds reads the hidden flags and fold marks of the lines, and
// before Update, so that the refreshed view has them at their new places.
void TKwSynEdit::FoldToLevel(int ALevel) {
  FFolding->FoldToLevel(ALevel);
  FixCaretsInFolds();
  Update(true, true);
}

void TKwSynEdit::DoRangeFold(int ARange) { FFolding->DoRangeFold(ARange); }

void TKwSynEdit::DoRangeUnfold(int ARange) { FFolding->DoRangeUnfold(ARange); }

void TKwSynEdit::ToggleFoldAtLine(int ALine) {
  // When the folding reports that nothing was toggled, carets and view are left alone.
  if (!FFolding->ToggleFoldAtLine(ALine)) return;
  FixCaretsInFolds();
  Update(true, true);
}

std::string TKwSynEdit::GetFoldMarkText(int ALine) const { return FFolding->GetFoldMarkText(ALine); }

void TKwSynEdit::RestoreFoldedRanges() {
  FFolding->RestoreFoldedRanges();
  FixCaretsInFolds();
  // The folding named the lines whose rows change: those are re-split, not
  // every row of the text, and only rows that look different are repainted.
  UpdateRecolored();
}

bool TKwSynEdit::IsHiddenBlockBeforeRow(int ARow) const {
  if (ARow <= 0 || !WrapInfo.HasRow(ARow)) return false;
  const int l1 = WrapInfo.LineOfRow(ARow - 1), l2 = WrapInfo.LineOfRow(ARow);
  return l2 - l1 >= 2 && GetStrings().GetLineFoldFrom(l1, EditorIndex) == 0;
}

std::vector<TKwFoldMenuEntry> TKwSynEdit::FoldMenuEntries(int ALine) const { return FFolding->FoldMenuEntries(ALine); }

// Returns -1 when the band is missing or invisible, the point is outside it, or no valid line is
// found there. Right and bottom edges are exclusive.
int TKwSynEdit::FoldBandLineAt(TPixelPoint AClientPos) const {
  const TKwGutterItem* band = Gutter.Items(GutterBandFolding);
  if (!band || !band->Visible || AClientPos.X < band->Left || AClientPos.X >= band->Right) return -1;
  if (AClientPos.Y < RectMain.Top || AClientPos.Y >= RectMain.Bottom) return -1;
  TKwPosDetails details;
  // The band's own X is replaced by the left edge of the text area, so only Y decides the line.
  const TPoint p = ClientPosToCaretPos({RectMain.Left, AClientPos.Y}, details, cGapClickLineEndAbove);
  return GetStrings().IsIndexValid(p.Y) ? p.Y : -1;
}

void TKwSynEdit::ShowGutterFoldMenu(TPixelPoint AClientPos, TPixelPoint AScreenPos) {
  if (!FServices.PopupMenu) return;
  // An assigned menu is shown as it is and replaces the built-in one entirely.
  if (PopupGutterFold) {
    FServices.PopupMenu(*PopupGutterFold, AScreenPos);
    return;
  }
  // The built-in menu is created once and refilled at each call, since its entries depend on the
  // clicked line.
  if (!PopupGutterFoldDefault) PopupGutterFoldDefault = std::make_unique<TPopupMenu>();
  TPopupMenu& menu = *PopupGutterFoldDefault;
  menu.Items.clear();
  TKwPosDetails details;
  const TPoint pos = ClientPosToCaretPos(AClientPos, details, cGapClickLineEndAbove);
  for (const TKwFoldMenuEntry& e : FoldMenuEntries(pos.Y)) {
    auto add = [&](std::u16string ACaption, std::function<void()> AAction) {
      TMenuItem item;
      item.Caption = std::move(ACaption);
      item.Enabled = e.Enabled;
      if (AAction) item.OnClick = [AAction](TPopupMenu&, const TMenuItem&) { AAction(); };
      menu.Items.push_back(std::move(item));
    };
    switch (e.Kind) {
      case TKwFoldMenuEntry::cFoldAll:
        // Goes through DoCommand, so the command events fire and ApplyCommandOutcome fixes carets
        // and view.
        add(e.Caption, [this] { DoCommand(cCmdFoldingFoldAll, u""); });
        break;
      case TKwFoldMenuEntry::cUnfoldAll:
        add(e.Caption, [this] { DoCommand(cCmdFoldingUnfoldAll, u""); });
        break;
      case TKwFoldMenuEntry::cFoldLevel: {
        add(e.Caption, nullptr);
        // This reference points into the last item of menu.Items; adding to menu.Items while it is
        // in use could leave it dangling.
        std::vector<TMenuItem>& levels = menu.Items.back().SubItems;
        for (int n = 1; n <= kFoldMenuLevels; ++n) {
          TMenuItem level;
          // Builds a single digit, so it works only up to level 9.
          level.Caption = std::u16string(1, static_cast<char16_t>(u'0' + n));
          level.Enabled = e.Enabled;
          level.OnClick = [this, n](TPopupMenu&, const TMenuItem&) { FoldToLevel(n - 1); };
          levels.push_back(std::move(level));
        }
        break;
      }
      case TKwFoldMenuEntry::cSeparator:
        add(u"-", nullptr);
        break;
      case TKwFoldMenuEntry::cRange: {
        // Copied because the click handler may run after the entry list of this loop is gone.
        const int range = e.Range;
        const bool folded = e.ImageIndex == 0;
        menu.Items.push_back({});
        menu.Items.back().Caption = e.Caption;
        menu.Items.back().Checked = folded;
        menu.Items.back().OnClick = [this, range, folded](TPopupMenu&, const TMenuItem&) {
          if (folded)
            DoRangeUnfold(range);
          else
            DoRangeFold(range);
          // DoRangeFold and DoRangeUnfold only hand on to the folding, so the handler does the
          // caret and view work itself.
          FixCaretsInFolds();
          Update(true, true);
        };
        break;
      }
    }
  }
  FServices.PopupMenu(menu, AScreenPos);
}

}  // namespace palimpa
