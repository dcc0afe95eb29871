// The list chooser's window: the list, its keys and rows.
#include "app/dialogs/list_chooser.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/dialogs/dialog_look.h"
#include "app/dialogs/palette_filter.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

// Shows the strings of Items in a frameless dialog and returns the chosen row in ResultIndex. Keys
// reach FormKeyDown by two routes, the dialog's own key event and a filter on the list's widget,
// so they work whichever has focus. Return and a click both end in ChooseSelected. Items has to be
// filled before the dialog shows, as FormShow takes the row count from it.
TfmGotoList::TfmGotoList(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint), List(APlatform.Services()) {
  setWindowTitle(QStringLiteral("Goto list"));
  setObjectName(QStringLiteral("fmGotoList"));
  DialogStyleList(*this, List);
  List.OnClick = [this](TKwListbox*) { ListClick(); };
  List.OnDrawItem = [this](TKwListbox* S, TCanvas& C, int I, const TRect& R) { ListDrawItem(S, C, I, R); };

  FListHost = APlatform.CreateHost(List, this);
  QWidget* listWidget = TQtPlatform::HostWidget(*FListHost);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(cMargin, cMargin, cMargin, cMargin);
  layout->addWidget(listWidget, 1);
  listWidget->installEventFilter(this);
  setFocusPolicy(Qt::StrongFocus);
}

// Releases the host while List, which it was created for, is still alive.
TfmGotoList::~TfmGotoList() { FListHost.reset(); }

void TfmGotoList::FormShow() {
  List.SetItemCount(static_cast<int>(Items.size()));
  // Selects the first row, so Return works at once; -1 means no selection.
  List.SetItemIndex(Items.empty() ? -1 : 0);
  List.Invalidate();
}

void TfmGotoList::showEvent(QShowEvent* E) {
  QDialog::showEvent(E);
  FormShow();
  setFocus();
}

void TfmGotoList::ChooseSelected() {
  const int row = List.ItemIndex();
  // With an empty list Return does nothing and the dialog stays open.
  if (row < 0 || row >= List.ItemCount()) return;
  ResultIndex = row;
  accept();
}

void TfmGotoList::ListClick() { ChooseSelected(); }

bool TfmGotoList::FormKeyDown(uint16_t AKey) {
  switch (AKey) {
    case VK_ESCAPE:
      reject();
      return true;
    case VK_RETURN:
      ChooseSelected();
      return true;
    case VK_DOWN:
    case VK_UP:
    case VK_HOME:
    case VK_END:
      if (const int row = ListRowAfterKey(AKey, List.ItemIndex(), List.ItemCount(), 0, false); row >= 0) {
        List.SetItemIndex(row);
        List.Invalidate();
      }
      // These keys count as handled even when the row does not move.
      return true;
    default:
      return false;
  }
}

bool TfmGotoList::TakeKey(const QKeyEvent& E) {
  TShiftState shift = 0;
  const uint16_t key = DialogKeyOf(E, shift);
  // Key code 0 is never passed on.
  return key != 0 && FormKeyDown(key);
}

void TfmGotoList::keyPressEvent(QKeyEvent* E) {
  if (!TakeKey(*E)) QDialog::keyPressEvent(E);
}

bool TfmGotoList::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Returning true keeps the key from the list widget, which would otherwise act on it as well.
  if (AEvent->type() == QEvent::KeyPress && TakeKey(*static_cast<QKeyEvent*>(AEvent))) return true;
  return QDialog::eventFilter(AObject, AEvent);
}

void TfmGotoList::ListDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect) {
  // The list keeps its own row count, so a row beyond Items is skipped.
  if (AIndex < 0 || AIndex >= static_cast<int>(Items.size())) return;
  DialogDrawRow(*ASender, C, ARect, AIndex == ASender->ItemIndex(), Items[size_t(AIndex)], 1);
}

}  // namespace palimpa
