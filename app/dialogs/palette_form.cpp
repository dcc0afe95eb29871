// The command palette's window: controls, keys, drawing of the rows.
#include "app/dialogs/palette_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "app/dialogs/dialog_look.h"
#include "app/settings/key_files.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/settings/translation_file.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The commands that choose a lexer take no hotkeys.
constexpr int kFirstLexerCommand = 6000, kLastLexerCommand = 6399;

}  // namespace

TfmCommands::TfmCommands(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint), edit(APlatform.Services()), list(APlatform.Services()) {
  setWindowTitle(QStringLiteral("Commands"));
  setObjectName(QStringLiteral("fmCommands"));

  DialogStyleList(*this, list);
  DialogStyleEdit(edit);
  edit.OptTabSpaces = true;  // no tab characters in a filter
  edit.OnChange = [this](TKwSynEdit&) { editChange(); };
  list.OnClick = [this](TKwListbox*) { listClick(); };
  list.OnDrawItem = [this](TKwListbox* S, TCanvas& C, int I, const TRect& R) { listDrawItem(S, C, I, R); };

  FEditHost = APlatform.CreateHost(edit, this);
  FListHost = APlatform.CreateHost(list, this);
  // Key preview: the form sees the keys before the filter line does.
  DialogLayOutFilterOverList(*this, *TQtPlatform::HostWidget(*FEditHost), *TQtPlatform::HostWidget(*FListHost), edit,
                             cMargin);
}

// The hosts go while the controls they were created for still exist, in the reverse order of their
// creation.
TfmCommands::~TfmCommands() {
  FListHost.reset();
  FEditHost.reset();
}

// Row numbers of the list are indexes into FFilter.Items(), so the row count has to follow each
// Apply. Selection and scroll position go back to the top, which makes Enter after typing take the
// first match.
void TfmCommands::FillList() {
  FFilter.Apply(edit.Text(), AppUiOps.ui_listbox_fuzzy);
  list.SetItemCount(FFilter.Count());
  list.SetItemIndex(0);
  list.SetItemTop(0);
  list.Invalidate();
}

void TfmCommands::Localize(const TIniFile&) { LocalizeEditorPopup(edit); }

void TfmCommands::FormShow() {
  if (const QScreen* screen = this->screen()) {
    const int maxLeft = screen->geometry().width() - width();
    move(std::max(0, std::min(x(), maxLeft)), y());
  }
  // The filter works on texts copied from the key map, so they are refreshed at each showing,
  // before FillList filters them.
  if (Keymap) FFilter.SetKeymap(*Keymap);
  FillList();
}

void TfmCommands::showEvent(QShowEvent* E) {
  QDialog::showEvent(E);
  FormShow();
  if (FEditHost) FEditHost->SetFocus();
}

void TfmCommands::editChange() { FillList(); }

void TfmCommands::ChooseSelected() {
  const int row = list.ItemIndex();
  // With no matching row, Enter or a click leaves the window open and ResultCommand as it was.
  if (row < 0 || row >= FFilter.Count()) return;
  ResultCommand = FFilter.Items()[size_t(row)]->Command;
  accept();
}

void TfmCommands::listClick() { ChooseSelected(); }

void TfmCommands::AssignHotkeys() {
  const int row = list.ItemIndex();
  if (row < 0 || row >= FFilter.Count()) return;
  // Clears the message of an earlier attempt, so a refusal shown for one command does not linger
  // over the next.
  if (OnMsg) OnMsg("");
  const int command = FFilter.Items()[size_t(row)]->Command;
  if (command >= kFirstLexerCommand && command <= kLastLexerCommand) {
    if (OnMsg) OnMsg(txtErrCannotSetHotkey);
    return;
  }
  if (!OnDialogHotkeys || !OnDialogHotkeys(command, CurrentLexer)) return;
  // Other commands holding the same keys are offered for clearing first, so
  // the refilled rows show the keys as they end up; new keys may make other
  // rows pass the filter.
  if (Keymap) {
    ResolveDuplicateHotkeys(*Keymap, command, CurrentLexer);
    FFilter.SetKeymap(*Keymap);
  }
  FillList();
  // FillList has moved the selection to row 0; this puts it back at the old row number. If the
  // list became shorter than that, the first row stays selected. The row may hold another command
  // when the new keys changed what passes the filter.
  if (row < list.ItemCount()) list.SetItemIndex(row);
  list.Invalidate();
}

bool TfmCommands::FormKeyDown(uint16_t AKey, TShiftState AShift) {
  switch (AKey) {
    case VK_ESCAPE:
      reject();
      return true;
    case VK_RETURN:
      ChooseSelected();
      return true;
    case VK_F9:
      // F9 with Shift, Ctrl or Alt is left for others to handle.
      if ((AShift & (ssShift | ssCtrl | ssAlt)) != 0) return false;
      AssignHotkeys();
      return true;
    case VK_DOWN:
    case VK_UP:
    case VK_HOME:
    case VK_END:
    case VK_NEXT:
    case VK_PRIOR: {
      // Whole rows that fit the list's height: 300 pixels with rows of 20 make a page of 15. The
      // lower bound of 1 prevents a division by zero.
      const int page = list.ClientHeight() / std::max(1, list.ItemHeight());
      const int row = ListRowAfterKey(AKey, list.ItemIndex(), list.ItemCount(), page, true);
      if (row >= 0) {
        list.SetItemIndex(row);
        list.Invalidate();
      }
      // Taken even when the list is empty and nothing moved, so Home, End and the arrows do not
      // reach the filter line's caret.
      return true;
    }
    default:
      return false;
  }
}

bool TfmCommands::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    TShiftState shift = 0;
    const uint16_t key = DialogKeyOf(*static_cast<QKeyEvent*>(AEvent), shift);
    // Returning true ends the event here, so the filter line does not act on a key the form has
    // used. A key code of 0 goes on to the base class.
    if (key != 0 && FormKeyDown(key, shift)) return true;
  }
  return QDialog::eventFilter(AObject, AEvent);
}

void TfmCommands::listDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect) {
  if (AIndex < 0 || AIndex >= FFilter.Count()) return;
  const TKwKeymapItem& item = *FFilter.Items()[size_t(AIndex)];
  const std::u16string name = Utf8ToUtf16(item.Name);
  // Draws the row's background and name first; the returned background colour is used again below,
  // where matched letters and hotkeys are painted over the name.
  const TColor bg = DialogDrawRow(*ASender, C, ARect, AIndex == ASender->ItemIndex(), name, 0);
  const int textX = ARect.Left + 4, textY = ARect.Top;

  if (AppUiOps.ui_listbox_fuzzy) {
    const std::u16string filter = PaletteFilterText(edit.Text());
    // A filter that starts with @ is compared with the hotkeys, so there are no letters of the
    // name to mark.
    if (!filter.empty() && filter[0] != u'@') {
      TFont hilite = ASender->Font;
      hilite.Color = DialogThemeColor("ListFontHilite", clRed);
      C.SetFont(hilite);
      for (int pos : FuzzyMatchPositions(name, filter)) {
        // The match positions count from 1, string indexes from 0: position 1 is index 0. The
        // letter's x is then the row's text start plus the width of the text before it.
        const size_t at = size_t(pos - 1);
        if (at >= name.size()) continue;
        const int x = textX + C.TextExtent(std::u16string_view(name).substr(0, at)).cx;
        const std::u16string_view ch = std::u16string_view(name).substr(at, 1);
        const TRect cell{x, textY, x + C.TextExtent(ch).cx, ARect.Bottom};
        C.FillRect(cell, bg);
        C.TextRect(cell, x, textY, ch, false);
      }
    }
  }

  const std::u16string hotkeys = Utf8ToUtf16(PaletteHotkeyText(item));
  if (!hotkeys.empty()) {
    TFont keysFont = ASender->Font;
    keysFont.Color = DialogThemeColor("ListFontHotkey", clGray);
    C.SetFont(keysFont);
    const int x = ASender->ClientWidth() - C.TextExtent(hotkeys).cx - 4;
    // Blanks the strip behind the hotkeys, so a long name does not show through them. With a
    // client width of 400 and a text 60 wide, the text starts at 336 and the strip at 334.
    C.FillRect(TRect{x - 2, ARect.Top, ARect.Right, ARect.Bottom}, bg);
    C.TextOut(x, textY, hotkeys);
  }
}

}  // namespace palimpa
