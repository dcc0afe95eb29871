// Theme colours and fonts of the list dialogs and the go-to bar.
#include "app/dialogs/dialog_look.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/widget_queries.h"
#include "platform/base/panel.h"
#include "platform/ui/key_translate.h"
#include "text/utf_convert.h"

namespace palimpa {

// Turns the current theme and the font and size options into the look of list dialogs and one-line
// inputs. Colours are fetched by id, with a fallback where the lookup throws invalid_argument, so
// styling works without a complete theme. The styling functions copy values into the controls,
// which means a later change of theme or options shows only after they are called again. Style a
// list before drawing its rows and an input before laying it out, because those steps read the
// colour and font stored in the control.
TColor DialogThemeColor(const char* AId, TColor AFallback) {
  try {
    return static_cast<TColor>(GetAppColor(AId));
  } catch (const std::invalid_argument&) {
    return AFallback;
  }
}

QColor DialogQColor(TColor AColor) { return QColor(Red(AColor), Green(AColor), Blue(AColor)); }

TFont DialogUiFont() {
  // The option holds the word "default" rather than a font name when the user chose none, so it is
  // swapped for the real name here.
  const std::u16string name =
      AppUiOps.ui_font_name == "default" ? std::u16string(cDefaultUiFont) : Utf8ToUtf16(AppUiOps.ui_font_name);
  return TFont{name, AppUiOps.ui_font_size};
}

void DialogStyleEdit(TKwEdit& AEdit) {
  AEdit.Font.Name = Utf8ToUtf16(AppEditorOps.font_name);
  AEdit.Font.Size = AppEditorOps.font_size;
  AEdit.Colors.TextFont = DialogThemeColor("EdTextFont", clBlack);
  AEdit.Colors.TextBG = DialogThemeColor("EdTextBg", clWhite);
  AEdit.Colors.TextSelFont = DialogThemeColor("EdSelFont", clWhite);
  AEdit.Colors.TextSelBG = DialogThemeColor("EdSelBg", clNavy);
  AEdit.Colors.BorderLine = DialogThemeColor("EdBorder", clGray);
}

void DialogStyleList(QWidget& AForm, TKwListbox& AList) {
  const TColor bg = DialogThemeColor("ListBg", clWhite);
  QPalette pal = AForm.palette();
  pal.setColor(QPalette::Window, DialogQColor(bg));
  AForm.setPalette(pal);
  // Without this a child widget would not paint the palette's window colour set above.
  AForm.setAutoFillBackground(true);
  AList.DoubleBuffered = AppUiOps.ui_buffered;
  AList.Font = DialogUiFont();
  AList.Color = bg;
  AList.SetCanGetFocus(false);
  AList.SetShowScrollbar(false);
  AList.SetItemHeight(GetItemHeightForFont(AppUiOps.ui_font_name, AppUiOps.ui_font_size));
  AForm.resize(AppUiOps.ui_listbox_size_x, AppUiOps.ui_listbox_size_y);
}

TColor DialogDrawRow(TKwListbox& AList, TCanvas& C, const TRect& ARect, bool ASelected, std::u16string_view AText,
                     int ATextDown) {
  // An unselected row takes the list's own colour, which DialogStyleList has set to "ListBg", so
  // the row blends with the empty area below the last one.
  const TColor bg = ASelected ? DialogThemeColor("ListSelBg", RGBToColor(51, 153, 255)) : AList.Color;
  TFont font = AList.Font;
  font.Color = ASelected ? DialogThemeColor("ListSelFont", clWhite) : DialogThemeColor("ListFont", clBlack);
  C.FillRect(ARect, bg);
  C.SetFont(font);
  C.SetBrush({bg, bsClear});
  C.TextOut(ARect.Left + 4, ARect.Top + ATextDown, AText);
  return bg;
}

uint16_t DialogKeyOf(const QKeyEvent& AEvent, TShiftState& AShift) {
  AShift = QtModifiersToShift(uint32_t(AEvent.modifiers()));
  return QtKeyToVirtualKey(AEvent.key(), (AEvent.modifiers() & Qt::KeypadModifier) != 0);
}

void DialogLayOutFilterOverList(QWidget& AForm, QWidget& AEditWidget, QWidget& AListWidget, const TKwEdit& AEdit,
                                int AMargin) {
  // Points become pixels at 96 dpi, plus the text offset above and below and 8 pixels of room.
  // Size 12 with an offset of 2 needs 16 + 4 + 8 = 28, unless the default height is larger.
  AEditWidget.setFixedHeight(
      std::max(TKwEdit::cDefaultHeight, AEdit.Font.Size * 96 / 72 + 2 * AEdit.OptTextOffsetTop + 8));
  // The layout installs itself on AForm, and a widget takes only one, so this is meant to run once
  // for a form that has none.
  auto* layout = new QVBoxLayout(&AForm);
  layout->setContentsMargins(AMargin, AMargin, AMargin, AMargin);
  layout->setSpacing(AMargin);
  layout->addWidget(&AEditWidget, 0);
  layout->addWidget(&AListWidget, 1);
  AEditWidget.installEventFilter(&AForm);
  AListWidget.installEventFilter(&AForm);
  AForm.setFocusProxy(&AEditWidget);
}

}  // namespace palimpa
