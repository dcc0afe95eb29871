// The theme colours and fonts the list dialogs and the go-to bar take when
// they are made or shown.
#pragma once

#include <QColor>
#include <cstdint>

#include "editor/one_line_edits.h"
#include "platform/base/canvas.h"
#include "widgets/listbox.h"

class QKeyEvent;
class QWidget;

namespace palimpa {

// A colour of the current theme by id; a theme without the id (or none
// loaded yet) leaves the fallback.
TColor DialogThemeColor(const char* AId, TColor AFallback);
QColor DialogQColor(TColor AColor);
// ui_font_name / ui_font_size ("default": the interface font of the panels).
TFont DialogUiFont();
// The editor font and the theme's edit colours (text, background,
// selection, border line) on a one-line input.
void DialogStyleEdit(TKwEdit& AEdit);
// A list dialog's look: the form and the list in "ListBg", the interface
// font, rows as high as that font needs, no focus and no scroll bar (the
// keys come through the form), ui_listbox_size_x by ui_listbox_size_y.
void DialogStyleList(QWidget& AForm, TKwListbox& AList);
// A row of a list dialog: filled with the row's colours ("ListSel..." when
// selected), then its text at 4 pixels from the left, ATextDown below the
// top. Returns the row's background.
TColor DialogDrawRow(TKwListbox& AList, TCanvas& C, const TRect& ARect, bool ASelected, std::u16string_view AText,
                     int ATextDown);
// A filter line over a list, filling AForm with ACMargin around and between
// them: the line as high as its font needs, the list taking the rest. AForm
// (an event filter) sees both controls' keys first and passes the focus to
// the line.
void DialogLayOutFilterOverList(QWidget& AForm, QWidget& AEditWidget, QWidget& AListWidget, const TKwEdit& AEdit,
                                int AMargin);
// The virtual key of a key press and its modifiers; 0 when it has none.
uint16_t DialogKeyOf(const QKeyEvent& AEvent, TShiftState& AShift);

}  // namespace palimpa
