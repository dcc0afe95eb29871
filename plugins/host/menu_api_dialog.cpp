// The plug-in menu dialog's window: controls, keys, drawing of the rows.
#include "plugins/host/menu_api_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <stdexcept>

#include "app/dialogs/dialog_look.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/widget_queries.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Colours of the current theme; a theme not loaded yet (or without the id)
// leaves the system's fallback.
TColor ThemeColor(const char* AId, TColor AFallback) {
  // GetAppColor reports an unknown id with std::invalid_argument. Catching it here keeps a missing
  // theme colour from ending the dialog's creation or a repaint.
  try {
    return static_cast<TColor>(GetAppColor(AId));
  } catch (const std::invalid_argument&) {
    return AFallback;
  }
}

TFont UiFont() { return TFont{Utf8ToUtf16(AppUiOps.ui_font_name), AppUiOps.ui_font_size}; }

}  // namespace

TfmMenuApi::TfmMenuApi(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint), edit(APlatform.Services()), list(APlatform.Services()) {
  setWindowTitle(QStringLiteral("Menu"));
  setObjectName(QStringLiteral("fmMenuApi"));
  resize(cDesignWidth, cDesignHeight);

  // Creation: fonts, colours, row height and size.
  list.Font = UiFont();
  edit.Font = TFont{Utf8ToUtf16(AppEditorOps.font_name), AppEditorOps.font_size};
  const TColor listBg = ThemeColor("ListBg", clWhite);
  list.Color = listBg;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(Red(listBg), Green(listBg), Blue(listBg)));
  setPalette(pal);
  setAutoFillBackground(true);
  edit.Colors.TextFont = ThemeColor("EdTextFont", clBlack);
  edit.Colors.TextBG = ThemeColor("EdTextBg", clWhite);
  edit.Colors.TextSelFont = ThemeColor("EdSelFont", clWhite);
  edit.Colors.TextSelBG = ThemeColor("EdSelBg", clNavy);
  edit.Colors.BorderLine = ThemeColor("EdBorder", clGray);
  edit.OnChange = [this](TKwSynEdit&) { editChange(); };
  // The list never takes focus, so typing stays in the filter line while FormKeyDown moves the
  // selection.
  list.SetCanGetFocus(false);
  list.SetShowScrollbar(false);
  list.SetItemHeight(ItemHeightForFont());
  list.OnClick = [this](TKwListbox*) { listClick(); };
  list.OnDrawItem = [this](TKwListbox* S, TCanvas& C, int I, const TRect& R) { listDrawItem(S, C, I, R); };
  // Replaces the design size set above, before the hosts are created and laid out.
  resize(AppUiOps.ui_listbox_size_x, AppUiOps.ui_listbox_size_y);

  FEditHost = APlatform.CreateHost(edit, this);
  FListHost = APlatform.CreateHost(list, this);
  // Key preview: the form sees the keys before the filter line does.
  DialogLayOutFilterOverList(*this, *TQtPlatform::HostWidget(*FEditHost), *TQtPlatform::HostWidget(*FListHost), edit,
                             cMargin);
}

TfmMenuApi::~TfmMenuApi() {
  // The hosts were created over edit and list, so they are released while both controls still
  // exist.
  FListHost.reset();
  FEditHost.reset();
}

int TfmMenuApi::ItemHeightForFont() const { return GetItemHeightForFont(AppUiOps.ui_font_name, AppUiOps.ui_font_size); }

void TfmMenuApi::SetMultiline(bool AValue) {
  if (AValue == FMultiline) return;
  FMultiline = AValue;
  // The row height depends on the mode, because a second line for the hint needs a taller row.
  list.SetItemHeight(MenuApiRowHeight(ItemHeightForFont(), AValue));
  list.Invalidate();
}

void TfmMenuApi::FillList() {
  // Refilters first, because the item count below is taken from the result. Selection and scroll
  // position go back to the top, since the old row number may mean another entry or none in the
  // new list.
  Items.Fill(FilterText(), AppUiOps.ui_listbox_fuzzy);
  list.SetItemIndex(0);
  list.SetItemTop(0);
  list.SetItemCount(static_cast<int>(Items.Filtered().size()));
  list.Invalidate();
}

void TfmMenuApi::FormShow() {
  if (const QScreen* screen = this->screen()) {
    const int maxLeft = screen->geometry().width() - width();
    move(std::max(0, std::min(x(), maxLeft)), y());
  }
  // FillList selects row 0, so the initial row has to be applied after it. An InitialIndex outside
  // the list leaves row 0 selected.
  FillList();
  if (InitialIndex >= 0 && InitialIndex < list.ItemCount()) {
    list.SetItemIndex(InitialIndex);
    list.Invalidate();
  }
}

void TfmMenuApi::showEvent(QShowEvent* E) {
  QDialog::showEvent(E);
  FormShow();
  if (FEditHost) FEditHost->SetFocus();
}

void TfmMenuApi::editChange() { FillList(); }

void TfmMenuApi::ChooseSelected() {
  // The selected row counts filtered entries, while Result must index the full list. If the filter
  // leaves entries 3 and 7, row 1 returns 7. With no matching entry the method returns early and
  // the dialog stays open.
  const int row = list.ItemIndex();
  if (row < 0 || row >= list.ItemCount()) return;
  Result = Items.Filtered()[row];
  accept();
}

void TfmMenuApi::listClick() { ChooseSelected(); }

// Navigation keys are translated to the list's own codes and handled after the switch, whereas
// Escape and Enter finish at once. Returning false lets other keys, such as letters or Left and
// Right, go on to the filter line.
bool TfmMenuApi::FormKeyDown(int AQtKey) {
  uint16_t key = 0;
  switch (AQtKey) {
    case Qt::Key_Down:
      key = mkDown;
      break;
    case Qt::Key_Up:
      key = mkUp;
      break;
    case Qt::Key_Home:
      key = mkHome;
      break;
    case Qt::Key_End:
      key = mkEnd;
      break;
    case Qt::Key_PageDown:
      key = mkPageDown;
      break;
    case Qt::Key_PageUp:
      key = mkPageUp;
      break;
    case Qt::Key_Escape:
      reject();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ChooseSelected();
      return true;
    default:
      return false;
  }
  // Whole rows that fit in the list: a client height of 200 with rows of 20 gives a page of 10.
  // The test avoids a division by zero.
  const int page = list.ItemHeight() > 0 ? list.ClientHeight() / list.ItemHeight() : 1;
  const int row = MenuApiRowAfterKey(key, list.ItemIndex(), list.ItemCount(), page);
  // A negative row means there is nothing to move to; the key still counts as taken.
  if (row >= 0) {
    list.SetItemIndex(row);
    list.Invalidate();
  }
  return true;
}

bool TfmMenuApi::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Returning true stops the event here, so the filter line doesn't also act on a key the list has
  // used.
  if (AEvent->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(AEvent)->key())) return true;
  return QDialog::eventFilter(AObject, AEvent);
}

void TfmMenuApi::listDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect) {
  if (AIndex < 0 || AIndex >= static_cast<int>(Items.Filtered().size())) return;
  const bool selected = AIndex == ASender->ItemIndex();
  const TColor bg = selected ? ThemeColor("ListSelBg", RGBToColor(51, 153, 255)) : ASender->Color;
  const TColor fg = selected ? ThemeColor("ListSelFont", clWhite) : ThemeColor("ListFont", clBlack);
  C.FillRect(ARect, bg);

  std::u16string name, hint;
  // Two steps lead from the painted row to its text: Filtered() maps the row to an item index, and
  // ItemLines() holds the line with name and hint.
  TMenuApiItems::SplitLine(Items.ItemLines()[Items.Filtered()[AIndex]], name, hint);
  TFont font = ASender->Font;
  font.Color = fg;
  C.SetFont(font);
  C.SetBrush({bg, bsClear});
  const int textX = ARect.Left + 4, textY = ARect.Top + 1;
  C.TextOut(textX, textY, name);

  // Matches are drawn over the finished name, one character at a time, and just in fuzzy mode with
  // a filter that isn't empty after trimming.
  if (AppUiOps.ui_listbox_fuzzy) {
    const std::u16string filter = TMenuApiItems::TrimFilter(FilterText());
    if (!filter.empty()) {
      TFont hilite = font;
      hilite.Color = ThemeColor("ListFontHilite", clRed);
      C.SetFont(hilite);
      for (int pos : FuzzyMatchPositions(name, filter)) {
        // Match positions count from 1. Position 3 becomes offset 2, and its x is textX plus the
        // width of the first two characters. The cell is filled with the row's background before
        // the character is redrawn, so the first drawing doesn't show through.
        const size_t at = static_cast<size_t>(pos - 1);
        if (at >= name.size()) continue;
        const int x = textX + C.TextExtent(std::u16string_view(name).substr(0, at)).cx;
        const std::u16string_view ch = std::u16string_view(name).substr(at, 1);
        const TRect cell{x, textY, x + C.TextExtent(ch).cx, ARect.Bottom};
        C.FillRect(cell, bg);
        C.TextRect(cell, x, textY, ch, false);
      }
    }
  }

  if (!hint.empty()) {
    TFont hintFont = ASender->Font;
    hintFont.Color = ThemeColor("ListFontHotkey", clGray);
    C.SetFont(hintFont);
    if (FMultiline) {
      // The hint starts half a row below the name: with rows of 40 it is drawn 20 pixels lower.
      C.TextOut(ARect.Left + 10, textY + ASender->ItemHeight() / 2, hint);
    } else {
      const int clientWidth = static_cast<TKwScrolledListbox*>(ASender)->ClientWidthWithoutScroll();
      // Right-aligned with a gap of 4 pixels: a client width of 300, a left edge of 0 and a hint
      // 50 wide give x = 246. The fill from 244 onwards covers the end of a long name, so it must
      // come before the hint is drawn.
      const int x = clientWidth + ARect.Left - 4 - C.TextExtent(hint).cx;
      C.FillRect(TRect{x - 2, textY, clientWidth, ARect.Bottom}, bg);
      C.TextOut(x, textY, hint);
    }
  }
}

int DoDialogMenuApi(TQtPlatform& APlatform, QWidget* AParent, const std::string& AText, bool AMultiline,
                    int AInitialIndex, QPoint ATopLeft) {
  // Text, position, row mode and initial row must be set before exec(), because showing the window
  // runs FormShow, which fills the list and applies InitialIndex. Result keeps its -1 unless
  // ChooseSelected sets it, so a cancelled dialog returns -1.
  TfmMenuApi form(APlatform, AParent);
  form.Items.SetText(AText);
  form.move(ATopLeft);
  form.SetMultiline(AMultiline);
  form.InitialIndex = AInitialIndex;
  form.exec();
  return form.Result;
}

}  // namespace palimpa
