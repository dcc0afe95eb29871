// The custom dialog's window: one Qt control per described control, the
// properties applied in their order, the closing events, the state read back.
#include "plugins/host/custom_dialog_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "plugins/host/custom_dialog_parse.h"
#include "plugins/host/custom_dialog_shown.h"
#include "plugins/host/custom_dialog_state.h"

namespace palimpa {

namespace {

using T = TCustomControlType;

// The design resolution of descriptions: their pixels are pixels at 96 dpi.
constexpr double kDesignDpi = 96;
// Buttons and toggle buttons are as high as in the program's own dialogs.
constexpr int kButtonHeight = 23;
// A drop-down list grows to this many rows before it scrolls.
constexpr int kDroppedRows = 20;
// The largest client size without a screen to measure.
constexpr int kFallbackRoom = 4096;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// An API colour number (red in the lowest byte) as a style sheet colour.
QString CssColor(int AColor) {
  // The shifts work on the bit pattern, so the number is made unsigned first. For example 0xFF8000
  // gives red 0x00, green 0x80 and blue 0xFF, which name() writes as "#0080ff".
  const unsigned c = static_cast<unsigned>(AColor);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name();
}

// Controls whose height the system or the type fixes: "pos" sets only
// their place and width.
bool HasFixedHeight(T AType) {
  switch (AType) {
    case T::Label:
    case T::Button:
    case T::CheckButton:
    case T::Edit:
    case T::Combo:
    case T::ComboRo:
    case T::Check:
    case T::Radio:
    case T::SpinEdit:
      return true;
    default:
      return false;
  }
}

// Static texts take no focus (the "&" of a label hands it on).
bool CanTakeFocus(T AType) { return AType != T::Label && AType != T::LinkLabel && AType != T::ColorPanel; }

// The buttons of a radio or check group, in order.
std::vector<QAbstractButton*> GroupButtons(QWidget* AGroup) {
  // ApplyItems creates one button per item with the group as parent, and children are found in the
  // order of their creation, so a position here is the item's index. ApplyVal and States both
  // count on that.
  std::vector<QAbstractButton*> r;
  for (QAbstractButton* b : AGroup->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) r.push_back(b);
  return r;
}

// Pairs flags and buttons by position until either runs out. "1,0" on three buttons checks the
// first, clears the second and leaves the third as it was; any flag other than "0" checks.
void SetFlags(std::vector<QAbstractButton*> AButtons, const std::string& AValue) {
  const std::vector<std::string> flags = CustomList(AValue, ',');
  for (size_t i = 0; i < flags.size() && i < AButtons.size(); ++i) AButtons[i]->setChecked(flags[i] != "0");
}

// "index;flags" of the lists with check boxes.
std::pair<std::string, std::string> IndexAndFlags(const std::string& AValue) {
  // "2;1,0,1" splits into "2" and "1,0,1"; a value without a semicolon is all index and its flags
  // are empty.
  const size_t semi = AValue.find(';');
  if (semi == std::string::npos) return {AValue, {}};
  return {AValue.substr(0, semi), AValue.substr(semi + 1)};
}

// The selected line of a list, -1 for none.
int SelectedRow(const QListWidget* AList) {
  // Asks for the selection and not for the current row, because a list can have a current row that
  // isn't selected.
  const QList<QListWidgetItem*> selected = AList->selectedItems();
  return selected.isEmpty() ? -1 : AList->row(selected.front());
}

// Creates the bare widget for a type, with the settings that don't depend on the description. The
// parent owns it; with a null parent, as in DoDialogCustomGetControlHeight, the caller must delete
// it.
QWidget* MakeControl(T AType, QWidget* AParent) {
  switch (AType) {
    case T::Check:
      return new QCheckBox(AParent);
    case T::Radio:
      return new QRadioButton(AParent);
    case T::CheckButton:
    case T::Button: {
      auto* b = new QPushButton(AParent);
      // Both kinds are push buttons; a checkable one stays down when pressed, and its state is
      // read back by States.
      b->setCheckable(AType == T::CheckButton);
      // Enter presses only the default button, never the focused one.
      b->setAutoDefault(false);
      b->setFixedHeight(kButtonHeight);
      return b;
    }
    case T::Edit:
      return new QLineEdit(AParent);
    case T::Memo: {
      auto* m = new QPlainTextEdit(AParent);
      m->setLineWrapMode(QPlainTextEdit::NoWrap);
      m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      return m;
    }
    case T::Listbox:
    case T::CheckListbox:
      return new QListWidget(AParent);
    case T::SpinEdit:
      return new QSpinBox(AParent);
    case T::Label:
    case T::LinkLabel:
    case T::ColorPanel: {
      auto* l = new QLabel(AParent);
      // The three label types share one class; only the panel is a coloured area with centred
      // text, and its colours come later from "props".
      if (AType == T::ColorPanel) {
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
      }
      return l;
    }
    case T::Combo:
    case T::ComboRo: {
      auto* c = new QComboBox(AParent);
      c->setEditable(AType == T::Combo);
      c->setMaxVisibleItems(kDroppedRows);
      return c;
    }
    case T::RadioGroup:
    case T::CheckGroup: {
      auto* g = new QGroupBox(AParent);
      // The group box owns this layout. ApplyItems reaches it through layout() and adds the
      // buttons to it, so it has to exist before any item comes.
      new QVBoxLayout(g);
      return g;
    }
    case T::Listview:
    case T::CheckListview: {
      auto* v = new QTreeWidget(AParent);
      // The tree widget serves as a flat table: no branch marks, whole rows selected one at a
      // time, cells not editable and a header that doesn't react to clicks.
      v->setRootIsDecorated(false);
      v->setItemsExpandable(false);
      v->setUniformRowHeights(true);
      v->setSelectionMode(QAbstractItemView::SingleSelection);
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
      v->setEditTriggers(QAbstractItemView::NoEditTriggers);
      v->header()->setSectionsClickable(false);
      v->header()->setStretchLastSection(false);
      // A new tree widget starts with one column. Zero is the sign ApplyItems looks for to take
      // the first line it gets as the header and not as a row.
      v->setColumnCount(0);
      // The selected row stays marked while the list has no focus.
      QPalette p = v->palette();
      p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
      p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
      v->setPalette(p);
      return v;
    }
    case T::Tabs: {
      auto* t = new QTabBar(AParent);
      t->setExpanding(false);
      return t;
    }
  }
  return nullptr;
}

}  // namespace

// The dialog's handlers and its controls, as long as the window lives.
class TDummyClass : public QObject {
 public:
  struct TControl {
    T Type = T::Label;
    QWidget* Widget = nullptr;
    bool Active = false;  // closes the dialog when changed
    std::string Link;     // "linklabel": the target
    std::string Caption;  // "linklabel": the text shown
  };

  // Not owned: DoDialogCustom holds the window and destroys it while this object still exists.
  QDialog* Form = nullptr;
  // In the order of the description. The position is the control's number everywhere: in the
  // dialog's result, in the focus index and in the list of states.
  std::vector<TControl> Controls;
  QPointer<QWidget> FocusFirst;  // a list view whose "val" chose a row

  void Build(const TCustomDialogDesc& ADesc, double AScale);
  void AttachClosingEvents();
  void DoOnShow();
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void DoOnChange(QWidget* ASender);
  // Ends the modal loop with that result.
  void Close(int AResult);
  // The number of the control that had the focus when Close ran; stays -1 when no described
  // control had it or the dialog was cancelled with Escape.
  int FocusedAtClose = -1;
  int IndexOf(const QWidget* AWidget) const;
  std::vector<TCustomControlState> States() const;

 private:
  void Apply(TControl& AControl, const TCustomProperty& AProp, double AScale);
  void ApplyItems(TControl& AControl, const std::string& AValue);
  void ApplyVal(TControl& AControl, const std::string& AValue);
  void ApplyProps(TControl& AControl, const std::string& AValue);
  void SetCaption(TControl& AControl, const std::string& AValue);
  // Set by the first Close and never cleared, so later change signals of the same dialog are
  // ignored.
  bool FClosing = false;
};

// Creates the controls and applies each one's properties strictly in the order given, which
// matters to the caller. A "val" of 1 that comes before "items" meets an empty list, is out of
// range and selects nothing; after three items it selects the second. Runs before
// AttachClosingEvents, so setting initial values can't close the dialog.
void TDummyClass::Build(const TCustomDialogDesc& ADesc, double AScale) {
  for (const TCustomControlDesc& d : ADesc.Controls) {
    QWidget* w = MakeControl(d.Type, Form);
    // The control isn't in the list yet, so the list's size is the number it is about to get: the
    // third control stores the first result plus 2. AttachClosingEvents reads this property back
    // on a click.
    if (d.Type == T::Button)
      w->setProperty("palimpaResult", cCustomDialogFirstResult + static_cast<int>(Controls.size()));
    TControl control;
    control.Type = d.Type;
    control.Widget = w;
    // The list may move its elements when it grows, so no reference to an element is kept across
    // controls; the properties below work on back() afresh.
    Controls.push_back(control);
    bool first = true;
    for (const TCustomProperty& p : d.Props) {
      // The "&" of a label just before a focusable control focuses it.
      if (first && CanTakeFocus(d.Type) && Controls.size() >= 2 && Controls[Controls.size() - 2].Type == T::Label)
        static_cast<QLabel*>(Controls[Controls.size() - 2].Widget)->setBuddy(w);
      first = false;
      Apply(Controls.back(), p, AScale);
    }
  }
}

// Sets the text a control shows. Besides "cap" it serves "val" of edits and editable combos, and
// "props" of link labels. Types that aren't listed have no caption and ignore it.
void TDummyClass::SetCaption(TControl& AControl, const std::string& AValue) {
  QWidget* w = AControl.Widget;
  switch (AControl.Type) {
    case T::Check:
    case T::Radio:
    case T::CheckButton:
    case T::Button:
      static_cast<QAbstractButton*>(w)->setText(Q(AValue));
      break;
    case T::Label:
    case T::ColorPanel:
      static_cast<QLabel*>(w)->setText(Q(AValue));
      break;
    case T::LinkLabel:
      // The label's HTML needs both target and text, which arrive as separate properties in either
      // order. The text is kept so that ApplyProps can build the label again once it knows the
      // target.
      AControl.Caption = AValue;
      // The label reads this as HTML, so both parts are escaped: a caption "a<b" becomes "a&lt;b"
      // and is shown as typed.
      static_cast<QLabel*>(w)->setText("<a href=\"" + Q(AControl.Link).toHtmlEscaped() + "\">" +
                                       Q(AValue).toHtmlEscaped() + "</a>");
      break;
    case T::Edit:
      static_cast<QLineEdit*>(w)->setText(Q(AValue));
      break;
    case T::Memo:
      static_cast<QPlainTextEdit*>(w)->setPlainText(Q(AValue));
      break;
    case T::Combo:
      static_cast<QComboBox*>(w)->setEditText(Q(AValue));
      break;
    case T::ComboRo: {
      auto* c = static_cast<QComboBox*>(w);
      // A read-only combo can't show free text, so the caption picks the item with exactly that
      // text. Items must have been added before; a text that isn't found leaves the selection
      // alone.
      if (const int i = c->findText(Q(AValue)); i >= 0) c->setCurrentIndex(i);
      break;
    }
    case T::RadioGroup:
    case T::CheckGroup:
      static_cast<QGroupBox*>(w)->setTitle(Q(AValue));
      break;
    default:
      break;
  }
}

// Sends one property to its setter by key. A key that isn't listed here is passed over silently.
void TDummyClass::Apply(TControl& AControl, const TCustomProperty& AProp, double AScale) {
  QWidget* w = AControl.Widget;
  const std::string& v = AProp.Value;
  if (AProp.Key == "en") {
    w->setEnabled(v != "0");
  } else if (AProp.Key == "cap") {
    SetCaption(AControl, v);
  } else if (AProp.Key == "hint") {
    w->setToolTip(Q(v));
  } else if (AProp.Key == "act") {
    // Only noted here; AttachClosingEvents looks at it once the whole dialog is built. A value
    // other than "1" doesn't take an earlier "1" back.
    if (v == "1") AControl.Active = true;
  } else if (AProp.Key == "pos") {
    // Bounds that can't be read leave the control's geometry untouched.
    if (const std::optional<TCustomBounds> b = CustomBounds(v)) {
      // Scales a design pixel and rounds to the nearest: at 120 dpi the scale is 1.25, so 100
      // becomes 125 and 23, being 28.75, becomes 29.
      auto px = [AScale](int AValue) { return static_cast<int>(AValue * AScale + 0.5); };
      // The size hint is asked at this moment, so a font that "props" sets after "pos" no longer
      // changes the height.
      const int height = HasFixedHeight(AControl.Type) ? w->sizeHint().height() : px(b->Bottom - b->Top);
      // Width is scaled as a difference, not as two scaled edges: left 6 and right 106 at scale
      // 1.5 give a width of 150. Bounds given backwards end as a size of zero, not a negative one.
      w->setGeometry(
          px(b->Left), px(b->Top), std::max(0, px(b->Right - b->Left)),
          AControl.Type == T::Button || AControl.Type == T::CheckButton ? kButtonHeight : std::max(0, height));
    }
  } else if (AProp.Key == "props") {
    ApplyProps(AControl, v);
  } else if (AProp.Key == "items") {
    ApplyItems(AControl, v);
  } else if (AProp.Key == "val") {
    ApplyVal(AControl, v);
  }
}

// The meaning of the value depends on the type: for some it is a list of flags by position, for
// others numbers, a single digit or a link target.
void TDummyClass::ApplyProps(TControl& AControl, const std::string& AValue) {
  QWidget* w = AControl.Widget;
  const std::vector<std::string> flags = CustomList(AValue, ',');
  switch (AControl.Type) {
    case T::Edit:
    case T::Memo: {
      // The places in the list are fixed for both types: read-only, then fixed-width font, then
      // border.
      const bool readOnly = CustomFlag(flags, 0), mono = CustomFlag(flags, 1), border = CustomFlag(flags, 2);
      // One case serves two unrelated classes, so the cast finds out which one this is.
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setReadOnly(readOnly);
        e->setFrame(border);
      } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setReadOnly(readOnly);
        m->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
      }
      if (readOnly) {
        // A read-only text takes its parent's colour.
        QPalette p = w->palette();
        p.setColor(QPalette::Base, Form->palette().color(QPalette::Window));
        w->setPalette(p);
      }
      if (mono) {
        QFont f(QStringLiteral("Courier New"), 9);
        // Where that family is missing the system's fixed-width one serves.
        f.setStyleHint(QFont::TypeWriter);
        f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
        w->setFont(f);
      }
      break;
    }
    case T::Button:
      // The default button is the one Enter presses. Because MakeControl turns autoDefault off, a
      // dialog in which no button has this flag doesn't close on Enter.
      static_cast<QPushButton*>(w)->setDefault(CustomFlag(flags, 0));
      break;
    case T::SpinEdit: {
      const TCustomSpinProps s = CustomSpinProps(AValue);
      auto* spin = static_cast<QSpinBox*>(w);
      // Qt keeps the range valid by moving the other end. With Min 10 and Max 5 the second call
      // pulls the minimum down, and the range ends as 5 to 5. A new spin box has the range 0 to
      // 99, so a larger "val" has to follow "props" or it is cut to 99.
      spin->setMinimum(s.Min);
      spin->setMaximum(s.Max);
      spin->setSingleStep(s.Step);
      break;
    }
    case T::Listview:
    case T::CheckListview:
      if (CustomFlag(flags, 0))
        w->setStyleSheet(
            QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid);"
                           " border-bottom: 1px solid palette(mid); }"));
      break;
    case T::Tabs:
      // Moves the tabs' shape to the bottom kind, for a bar that sits below its page.
      if (AValue == "1") static_cast<QTabBar*>(w)->setShape(QTabBar::RoundedSouth);
      break;
    case T::LinkLabel: {
      AControl.Link = AValue;
      w->setToolTip(Q(AValue));
      auto* l = static_cast<QLabel*>(w);
      l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
      // Qt must not open the link by itself, because the handler connected below does it; with
      // both, one click would open it twice.
      l->setOpenExternalLinks(false);
      // Drops the handler of an earlier "props", so that a repeated property still leaves one
      // handler and one opened page per click.
      QObject::disconnect(l, &QLabel::linkActivated, nullptr, nullptr);
      QObject::connect(l, &QLabel::linkActivated, l,
                       [](const QString& ALink) { QDesktopServices::openUrl(QUrl(ALink)); });
      // Builds the label's HTML again with the new target. When "cap" hasn't come yet the text is
      // empty and the later SetCaption fills it in.
      SetCaption(AControl, AControl.Caption);
      break;
    }
    case T::ColorPanel: {
      const TCustomColorPanelProps c = CustomColorPanelProps(AValue);
      // The border is always written, fill and text colour only when given. A width of 1 with
      // border colour 255 starts the sheet with "border: 1px solid #ff0000;".
      QString css = QStringLiteral("QLabel { border: %1px solid %2;").arg(c.BorderWidth).arg(CssColor(c.Border));
      if (c.Fill) css += " background-color: " + CssColor(*c.Fill) + ";";
      if (c.Font) css += " color: " + CssColor(*c.Font) + ";";
      w->setStyleSheet(css + " }");
      break;
    }
    default:
      break;
  }
}

// Adds the TAB-separated pieces one by one after whatever the control already holds, so a second
// "items" extends the list.
void TDummyClass::ApplyItems(TControl& AControl, const std::string& AValue) {
  QWidget* w = AControl.Widget;
  for (const std::string& piece : CustomList(AValue, '\t')) {
    switch (AControl.Type) {
      case T::Listbox:
        static_cast<QListWidget*>(w)->addItem(Q(piece));
        break;
      case T::CheckListbox: {
        auto* item = new QListWidgetItem(Q(piece), static_cast<QListWidget*>(w));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone shows no box: a list item draws one only after it has been given a check
        // state.
        item->setCheckState(Qt::Unchecked);
        break;
      }
      case T::Combo:
      case T::ComboRo: {
        auto* c = static_cast<QComboBox*>(w);
        // Adding to an editable combo keeps the text typed into it.
        const QString text = c->currentText();
        c->addItem(Q(piece));
        if (AControl.Type == T::Combo) c->setEditText(text);
        // Qt selects the first item by itself when it is added to an empty combo. That is undone
        // right after the first item, so States reports -1 until "val" or the user chooses.
        if (AControl.Type == T::ComboRo && c->count() == 1) c->setCurrentIndex(-1);
        break;
      }
      case T::RadioGroup:
        w->layout()->addWidget(new QRadioButton(Q(piece), w));
        break;
      case T::CheckGroup:
        w->layout()->addWidget(new QCheckBox(Q(piece), w));
        break;
      case T::Tabs:
        static_cast<QTabBar*>(w)->addTab(Q(piece));
        break;
      case T::Listview:
      case T::CheckListview: {
        auto* v = static_cast<QTreeWidget*>(w);
        // A table line: cells cut at CR.
        std::vector<std::string> cells;
        size_t start = 0;
        // Cuts at every CR and keeps empty cells: "a\r\rb" gives "a", "" and "b". A piece without
        // a CR is one cell, so there is at least one cell in each line.
        while (true) {
          const size_t cr = piece.find('\r', start);
          cells.push_back(piece.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
          if (cr == std::string::npos) break;
          start = cr + 1;
        }
        // The first line ever given to the list describes its columns: title, alignment and width.
        // It makes the column count nonzero, so the lines after it become rows, also those of a
        // later "items".
        if (v->columnCount() == 0) {
          QStringList titles;
          std::vector<TCustomColumn> columns;
          for (const std::string& c : cells) columns.push_back(CustomColumn(c));
          for (const TCustomColumn& c : columns) titles << Q(c.Title);
          v->setColumnCount(static_cast<int>(columns.size()));
          v->setHeaderLabels(titles);
          for (size_t i = 0; i < columns.size(); ++i) {
            const Qt::Alignment a = columns[i].Align == TCustomAlign::Right    ? Qt::AlignRight
                                    : columns[i].Align == TCustomAlign::Center ? Qt::AlignHCenter
                                                                               : Qt::AlignLeft;
            v->headerItem()->setTextAlignment(static_cast<int>(i), a | Qt::AlignVCenter);
            v->setColumnWidth(static_cast<int>(i), columns[i].Width);
          }
          // Leaves the switch only; the loop goes on with the next piece, the first real row.
          break;
        }
        // Giving the list as parent already appends the row to it, so there is no separate call to
        // add it.
        auto* row = new QTreeWidgetItem(v);
        // Cells beyond the last column are dropped, and a short line leaves its remaining cells
        // empty.
        for (int c = 0; c < v->columnCount() && c < static_cast<int>(cells.size()); ++c) {
          row->setText(c, Q(cells[static_cast<size_t>(c)]));
          row->setTextAlignment(c, Qt::Alignment(v->headerItem()->textAlignment(c)));
        }
        if (AControl.Type == T::CheckListview) row->setCheckState(0, Qt::Unchecked);
        break;
      }
      default:
        // The other types hold no items, so the remaining pieces are skipped as well.
        return;
    }
  }
}

// Sets the initial value. Indexes are checked against the items present at this moment, and one
// out of range changes nothing.
void TDummyClass::ApplyVal(TControl& AControl, const std::string& AValue) {
  QWidget* w = AControl.Widget;
  auto valid = [](int AIndex, int ACount) { return AIndex >= 0 && AIndex < ACount; };
  switch (AControl.Type) {
    case T::Check: {
      auto* c = static_cast<QCheckBox*>(w);
      if (AValue == "1") c->setCheckState(Qt::Checked);
      if (AValue == "0") c->setCheckState(Qt::Unchecked);
      // The third state is switched on only for a box that starts in it; from then on clicks step
      // through all three states. Other boxes keep to two.
      if (AValue == "?") {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
      }
      break;
    }
    case T::Radio:
    case T::CheckButton:
      static_cast<QAbstractButton*>(w)->setChecked(AValue != "0");
      break;
    case T::Edit:
    case T::Combo:
      SetCaption(AControl, AValue);
      break;
    case T::Memo: {
      QStringList lines;
      // The description can't hold line breaks in a value of this kind, so TAB stands for them:
      // "a\tb" becomes two lines.
      for (const std::string& l : CustomList(AValue, '\t')) lines << Q(l);
      static_cast<QPlainTextEdit*>(w)->setPlainText(lines.join('\n'));
      break;
    }
    case T::Listbox: {
      auto* l = static_cast<QListWidget*>(w);
      // A value that isn't a number falls back to -1, which the range check refuses. Setting the
      // current row here also selects it, which is what States reads.
      if (const int i = CustomInt(AValue, -1); valid(i, l->count())) l->setCurrentRow(i);
      break;
    }
    case T::RadioGroup: {
      const std::vector<QAbstractButton*> b = GroupButtons(w);
      if (const int i = CustomInt(AValue, -1); valid(i, static_cast<int>(b.size())))
        b[static_cast<size_t>(i)]->setChecked(true);
      break;
    }
    case T::Tabs: {
      auto* t = static_cast<QTabBar*>(w);
      if (const int i = CustomInt(AValue, -1); valid(i, t->count())) t->setCurrentIndex(i);
      break;
    }
    case T::ComboRo: {
      auto* c = static_cast<QComboBox*>(w);
      if (const int i = CustomInt(AValue, -1); valid(i, c->count())) c->setCurrentIndex(i);
      break;
    }
    case T::CheckGroup:
      SetFlags(GroupButtons(w), AValue);
      break;
    case T::CheckListbox: {
      auto* l = static_cast<QListWidget*>(w);
      const auto [index, flags] = IndexAndFlags(AValue);
      // The part before the semicolon selects a row, the part after it sets the check boxes:
      // "1;1,0,1" selects the second row and checks the first and third. Rows without a flag stay
      // unchecked.
      if (const int i = CustomInt(index, -1); valid(i, l->count())) l->setCurrentRow(i);
      const std::vector<std::string> f = CustomList(flags, ',');
      for (int i = 0; i < l->count() && i < static_cast<int>(f.size()); ++i)
        l->item(i)->setCheckState(f[static_cast<size_t>(i)] != "0" ? Qt::Checked : Qt::Unchecked);
      break;
    }
    case T::SpinEdit: {
      auto* s = static_cast<QSpinBox*>(w);
      // The value is brought into the range set so far. With 0 to 10, 15 becomes 10, and a text
      // that isn't a number becomes -10000 and so ends at 0.
      s->setValue(std::clamp(CustomInt(AValue, -10000), s->minimum(), s->maximum()));
      break;
    }
    case T::Listview:
    case T::CheckListview: {
      auto* v = static_cast<QTreeWidget*>(w);
      const auto [index, flags] = IndexAndFlags(AValue);
      // The fallback here is 0, not -1 as for the other lists, so a value without a usable number
      // chooses the first row if there is one.
      if (const int i = CustomInt(index, 0); valid(i, v->topLevelItemCount())) {
        v->setCurrentItem(v->topLevelItem(i));
        // DoDialogCustom gives this list the focus unless the caller names another control that
        // can take it. With several such lists the last one wins.
        FocusFirst = v;
      }
      if (AControl.Type == T::CheckListview) {
        const std::vector<std::string> f = CustomList(flags, ',');
        for (int i = 0; i < v->topLevelItemCount() && i < static_cast<int>(f.size()); ++i)
          v->topLevelItem(i)->setCheckState(0, f[static_cast<size_t>(i)] != "0" ? Qt::Checked : Qt::Unchecked);
      }
      break;
    }
    default:
      break;
  }
}

// Connects the signals that end the dialog. Must follow Build: the same signals fire while initial
// values are set, and the dialog would count them as the user's. Form is the context of the
// connections, so they end with the window.
void TDummyClass::AttachClosingEvents() {
  for (TControl& c : Controls) {
    QWidget* w = c.Widget;
    auto change = [this, w] { DoOnChange(w); };
    // A push button closes whether or not it is marked active, with the number Build stored in it.
    if (c.Type == T::Button) {
      QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, Form,
                       [this, w] { Close(w->property("palimpaResult").toInt()); });
      continue;
    }
    if (!c.Active) continue;
    switch (c.Type) {
      case T::Check:
      case T::Radio:
      case T::CheckButton:
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::toggled, Form, change);
        // A box going from partly checked to checked counts as checked both times, so toggled
        // stays silent and only stateChanged reports it. When both fire, the second finds FClosing
        // set.
        if (auto* box = qobject_cast<QCheckBox*>(w)) QObject::connect(box, &QCheckBox::stateChanged, Form, change);
        break;
      // Lists close on a new selection, not on the current row alone: a
      // list that gets the focus moves its current row without selecting.
      case T::Listbox:
        QObject::connect(static_cast<QListWidget*>(w), &QListWidget::itemSelectionChanged, Form, change);
        break;
      case T::CheckListbox:
        QObject::connect(static_cast<QListWidget*>(w), &QListWidget::itemSelectionChanged, Form, change);
        // A click on a check box changes the item without having to change the selection, so it
        // needs a signal of its own.
        QObject::connect(static_cast<QListWidget*>(w), &QListWidget::itemChanged, Form, change);
        break;
      case T::ComboRo:
        QObject::connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, Form, change);
        break;
      case T::Listview:
      case T::CheckListview:
        QObject::connect(static_cast<QTreeWidget*>(w), &QTreeWidget::itemSelectionChanged, Form, change);
        QObject::connect(static_cast<QTreeWidget*>(w), &QTreeWidget::itemChanged, Form, change);
        break;
      case T::Tabs:
        QObject::connect(static_cast<QTabBar*>(w), &QTabBar::currentChanged, Form, change);
        break;
      case T::ColorPanel:
        // A label has no signal for a click; the filter watches for the mouse button being
        // released on it.
        w->installEventFilter(this);
        break;
      default:  // edits, memos, spin edits, labels and the groups never close the dialog
        break;
    }
  }
}

// Waits for the window to be shown, when the lists have their final size, to bring the chosen row
// into view; a row far down would otherwise start out of sight.
void TDummyClass::DoOnShow() {
  for (const TControl& c : Controls)
    if (auto* v = qobject_cast<QTreeWidget*>(c.Widget); v && v->currentItem())
      v->scrollToItem(v->currentItem(), QAbstractItemView::EnsureVisible);
}

// Receives events from the window, from active colour panels and, through the application, from
// every other object, so each branch checks whose event it is. Except for Escape it returns false
// and lets the event go on to its receiver.
bool TDummyClass::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::Show && AWatched == Form) {
    DoOnShow();
  } else if (AEvent->type() == QEvent::MouseButtonRelease) {
    // Panels that aren't active get here too, because the filter also sits on the application;
    // DoOnChange turns them away.
    for (const TControl& c : Controls)
      if (c.Widget == AWatched && c.Type == T::ColorPanel) DoOnChange(c.Widget);
  } else if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
    // The dialog sees keys before its controls: Escape cancels also from a
    // drop-down list or a text field.
    auto* w = qobject_cast<QWidget*>(AWatched);
    // Keys meant for other windows of the program pass on untouched. Escape goes straight to
    // done() and not through Close, since a cancelled dialog needs neither a focus index nor a
    // state.
    if (w && w->window() == Form) {
      Form->done(cCustomDialogCancel);
      return true;
    }
  }
  return false;
}

void TDummyClass::DoOnChange(QWidget* ASender) {
  if (FClosing) return;
  const int index = IndexOf(ASender);
  if (index < 0 || !Controls[static_cast<size_t>(index)].Active) return;
  // The first change closes; the changes the same input causes in other
  // controls (the radio button turned off) don't take its place.
  Close(cCustomDialogFirstResult + index);
}

// Records the focus and ends exec() in DoDialogCustom with the given result. The controls stay
// alive, and their state is read after exec() has returned.
void TDummyClass::Close(int AResult) {
  if (FClosing) return;
  FClosing = true;
  // Read now: hiding the window hands the focus on to the next control.
  FocusedAtClose = IndexOf(Form->focusWidget());
  Form->done(AResult);
}

int TDummyClass::IndexOf(const QWidget* AWidget) const {
  // A control's inner widgets (a combo's edit, a list's viewport) count as it.
  for (const QWidget* w = AWidget; w && w != Form; w = w->parentWidget())
    for (size_t i = 0; i < Controls.size(); ++i)
      if (Controls[i].Widget == w) return static_cast<int>(i);
  return -1;
}

// Gives one entry per control, in order and also for those without a value, so that the position
// in the result stays the control's number.
std::vector<TCustomControlState> TDummyClass::States() const {
  std::vector<TCustomControlState> states;
  for (const TControl& c : Controls) {
    TCustomControlState s;
    s.Type = c.Type;
    QWidget* w = c.Widget;
    switch (c.Type) {
      case T::Check: {
        const Qt::CheckState st = static_cast<QCheckBox*>(w)->checkState();
        // Partly checked is 2, checked 1, unchecked 0.
        s.Checked = st == Qt::PartiallyChecked ? 2 : (st == Qt::Checked ? 1 : 0);
        break;
      }
      case T::Radio:
      case T::CheckButton:
        s.Checked = static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0;
        break;
      case T::Edit:
        s.Text = static_cast<QLineEdit*>(w)->text().toStdString();
        break;
      case T::Memo:
        s.Text = static_cast<QPlainTextEdit*>(w)->toPlainText().toStdString();
        break;
      case T::Combo:
        s.Text = static_cast<QComboBox*>(w)->currentText().toStdString();
        break;
      case T::ComboRo:
        s.Index = static_cast<QComboBox*>(w)->currentIndex();
        break;
      case T::Listbox:
        s.Index = SelectedRow(static_cast<QListWidget*>(w));
        break;
      case T::CheckListbox: {
        auto* l = static_cast<QListWidget*>(w);
        s.Index = SelectedRow(l);
        // One flag per row, in order, whatever row is selected.
        for (int i = 0; i < l->count(); ++i) s.Flags.push_back(l->item(i)->checkState() == Qt::Checked);
        break;
      }
      case T::RadioGroup: {
        const std::vector<QAbstractButton*> b = GroupButtons(w);
        // When no button is checked, Index keeps the value it was created with.
        for (size_t i = 0; i < b.size(); ++i)
          if (b[i]->isChecked()) s.Index = static_cast<int>(i);
        break;
      }
      case T::CheckGroup:
        for (QAbstractButton* b : GroupButtons(w)) s.Flags.push_back(b->isChecked());
        break;
      case T::Tabs:
        s.Index = static_cast<QTabBar*>(w)->currentIndex();
        break;
      case T::SpinEdit:
        s.Index = static_cast<QSpinBox*>(w)->value();
        break;
      case T::Listview:
      case T::CheckListview: {
        auto* v = static_cast<QTreeWidget*>(w);
        const QList<QTreeWidgetItem*> selected = v->selectedItems();
        // Top-level position of the selected row, the same count that "val" uses; the header line
        // isn't part of it.
        s.Index = selected.isEmpty() ? -1 : v->indexOfTopLevelItem(selected.front());
        if (c.Type == T::CheckListview)
          for (int i = 0; i < v->topLevelItemCount(); ++i)
            s.Flags.push_back(v->topLevelItem(i)->checkState(0) == Qt::Checked);
        break;
      }
      case T::Label:
      case T::Button:
      case T::LinkLabel:
      case T::ColorPanel:
        break;
    }
    states.push_back(std::move(s));
  }
  return states;
}

// Parses the text first, so a malformed one throws before any window exists. Then it builds the
// controls, attaches the closing events, sets the focus, runs the window modally and reads the
// state back before destroying it. After a cancel the result is returned as it was created.
TCustomDialogRun DoDialogCustom(const std::string& ACaption, int ASizeX, int ASizeY, const std::string& AText,
                                int AFocused) {
  const TCustomDialogDesc desc = ParseCustomDialog(AText);
  if (!desc.Ok()) throw ECustomDialogDescription(desc.Error);

  // Descriptions are in design pixels at 96 dpi: a denser screen scales
  // the window and its controls up.
  const QScreen* screen = QApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : kDesignDpi;
  // Only enlarges: 120 dpi gives 1.25, while 72 dpi stays at 1.0.
  const double scale = dpi > kDesignDpi ? dpi / kDesignDpi : 1.0;

  auto form = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto handlers = std::make_unique<TDummyClass>();
  handlers->Form = form.get();
  form->setWindowTitle(Q(ACaption));
  // A window larger than the screen could not be used, and one a plug-in
  // asks to be huge would need a picture of that size to be drawn: the
  // client size is kept between one pixel and the screen's free area.
  const QSize room = screen ? screen->availableGeometry().size() : QSize(kFallbackRoom, kFallbackRoom);
  auto clientSize = [scale](int ASize, int ARoom) {
    // Clamped as a double and converted last, because a huge size times the scale may not fit an
    // int. At scale 1.25 a size of 400 gives 500, and 0 or less gives 1. The inner max keeps the
    // upper limit from falling below the lower one, which clamp requires.
    return static_cast<int>(std::clamp(ASize * scale + 0.5, 1.0, std::max(1.0, static_cast<double>(ARoom))));
  };
  form->setFixedSize(clientSize(ASizeX, room.width()), clientSize(ASizeY, room.height()));
  handlers->Build(desc, scale);
  handlers->AttachClosingEvents();
  form->installEventFilter(handlers.get());
  // Key presses go to the control that has the focus, not to the window, so Escape is caught at
  // the application. The filter must be taken off again after exec().
  qApp->installEventFilter(handlers.get());

  if (screen) form->move(screen->availableGeometry().center() - form->rect().center());
  QWidget* focus = handlers->FocusFirst;
  // An index outside the list, a static text or a disabled control leaves the focus with the list
  // view noted by ApplyVal, or where Qt puts it.
  if (AFocused >= 0 && AFocused < static_cast<int>(handlers->Controls.size())) {
    const TDummyClass::TControl& c = handlers->Controls[static_cast<size_t>(AFocused)];
    if (CanTakeFocus(c.Type) && c.Widget->isEnabled()) focus = c.Widget;
  }
  if (focus) focus->setFocus();

  TCustomDialogRun run;
  {
    TDialogCustomShownScope shown;
    const int result = form->exec();
    // Results from this number on name the closing control: the first result plus 2 means control
    // 2. Cancelling leaves run unchanged.
    if (result >= cCustomDialogFirstResult) {
      run.ButtonIndex = result - cCustomDialogFirstResult;
      // Has to happen before form.reset(), which deletes the controls that States reads.
      run.State = ComposeCustomDialogState(handlers->States(), handlers->FocusedAtClose);
    }
    qApp->removeEventFilter(handlers.get());
    // Destroys the window and its controls here, while handlers still exists and before the scope
    // of shown ends.
    form.reset();
  }
  return run;
}

// Measures the height "pos" will give a control of that type, for layouts computed beforehand. An
// unknown name, or a type whose height the description sets, gives 0.
int DoDialogCustomGetControlHeight(const std::string& ATypeName) {
  const std::optional<T> type = CustomControlTypeFromName(ATypeName);
  if (!type || !HasFixedHeight(*type)) return 0;
  // Created without a parent, so nothing else deletes this widget; it is never shown, only asked
  // for its size.
  std::unique_ptr<QWidget> w(MakeControl(*type, nullptr));
  if (type == T::Button || type == T::CheckButton) return kButtonHeight;
  // The sample text has tall letters and descenders, so the hint covers a full line of text. The
  // casts that don't match the type do nothing.
  if (auto* b = qobject_cast<QAbstractButton*>(w.get())) b->setText(QStringLiteral("WpPJjy"));
  if (auto* l = qobject_cast<QLabel*>(w.get())) l->setText(QStringLiteral("WpPJjy"));
  if (auto* e = qobject_cast<QLineEdit*>(w.get())) e->setText(QStringLiteral("WpPJjy"));
  if (auto* c = qobject_cast<QComboBox*>(w.get())) c->addItem(QStringLiteral("WpPJjy"));
  return w->sizeHint().height();
}

}  // namespace palimpa
