/*
 * Joins a platform-neutral TControl to a Qt widget. TQtControlWidget turns Qt events into calls on
 * the control, TQtControlHost carries out what the control asks of its window, and TQtScrollBar
 * reports scroll actions through OnScroll. Calls into the control may destroy the widget or its
 * host, so the longer event handlers check for both before going on. Hosts form a tree beside the
 * widget tree, and Relayout places scroll bars and aligned children after a change of size,
 * visibility, alignment or parent.
 */
#include "platform/ui/qt_control_host.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/base/align_layout.h"
#include "platform/ui/key_translate.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_mouse.h"

namespace palimpa {

namespace {

// A function-local static is built on first use, so cursors can be registered even while other
// files are still initialising their globals.
std::map<TCursor, QCursor>& CustomCursors() {
  static std::map<TCursor, QCursor> M;  // the process's registered cursors
  return M;
}

// The control under a screen point, with the point in its client coordinates.
TControl* ControlAt(QPoint AGlobal, QPoint& ALocal) {
  // Climbs from the innermost widget, so a point over a scroll bar leads to the control that holds
  // the bar. A control widget without a host ends the search with null instead of passing the
  // point to an outer control. ALocal is written just when a host is found.
  for (QWidget* W = QApplication::widgetAt(AGlobal); W; W = W->parentWidget()) {
    if (auto* C = qobject_cast<TQtControlWidget*>(W)) {
      if (!C->Host()) return nullptr;
      ALocal = C->mapFromGlobal(AGlobal);
      return C->Host()->Control();
    }
  }
  return nullptr;
}

// Splits UTF-16 text into its characters as UTF-8, one string each.
std::vector<std::string> Utf8Chars(const std::u16string& AText) {
  std::vector<std::string> R;
  QString S = QString::fromStdU16String(AText);
  for (qsizetype i = 0; i < S.size();) {
    // A surrogate pair must stay together, as half of it has no UTF-8 form. The letter "a"
    // followed by U+1F600 is three units and yields two strings, of one and four bytes. An
    // unpaired surrogate advances by one unit, so the loop still ends.
    qsizetype n = (S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate()) ? 2 : 1;
    R.push_back(S.mid(i, n).toStdString());
    i += n;
  }
  return R;
}

}  // namespace

// The built-in numbers are matched first, so a cursor registered under one of them is not used. A
// number found in neither place gives the arrow.
QCursor ToQCursor(TCursor C) {
  switch (C) {
    case crDefault:
    case crArrow:
      return Qt::ArrowCursor;
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      // Qt names the diagonals after the slashes: BDiag runs like "/", from bottom left to top
      // right, and FDiag like "\".
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      break;
  }
  auto It = CustomCursors().find(C);
  return It != CustomCursors().end() ? It->second : QCursor(Qt::ArrowCursor);
}

// Registering a number again replaces its cursor. Widgets that already show the old one keep it
// until their cursor is set again.
void RegisterCursor(TCursor ANumber, const QCursor& ACursor) { CustomCursors()[ANumber] = ACursor; }

// --- TQtScrollBar ---

TQtScrollBar::TQtScrollBar(TScrollBarKind AKind, QWidget* AParent)
    : FKind(AKind), FBar(new QScrollBar(AKind == sbVertical ? Qt::Vertical : Qt::Horizontal, AParent)) {
  // The bar stays hidden until SetScrollInfo finds it needed, and takes no focus, so a click on it
  // leaves the keyboard with the control.
  FBar->hide();
  FBar->setFocusPolicy(Qt::NoFocus);
  // This connection has no context object and captures this, so it must end with the scroll bar
  // object; the destructor sees to that by deleting FBar, which is the sender.
  QObject::connect(FBar, &QAbstractSlider::actionTriggered, [this](int AAction) {
    if (FUpdating || !OnScroll) return;
    TScrollCode Code;
    switch (AAction) {
      case QAbstractSlider::SliderSingleStepAdd:
        Code = scrLineDown;
        break;
      case QAbstractSlider::SliderSingleStepSub:
        Code = scrLineUp;
        break;
      case QAbstractSlider::SliderPageStepAdd:
        Code = scrPageDown;
        break;
      case QAbstractSlider::SliderPageStepSub:
        Code = scrPageUp;
        break;
      case QAbstractSlider::SliderToMinimum:
        Code = scrTop;
        break;
      case QAbstractSlider::SliderToMaximum:
        Code = scrBottom;
        break;
      case QAbstractSlider::SliderMove:
        Code = scrThumbTrack;
        break;
      default:
        return;
    }
    // The slider position already holds where the action leads.
    auto Handler = OnScroll;
    // The call goes through a copy, so a handler that assigns OnScroll anew does not destroy the
    // function that is running.
    Handler(Code, FBar->sliderPosition());
  });
  QObject::connect(FBar, &QAbstractSlider::sliderReleased, [this] {
    if (FUpdating || !OnScroll) return;
    // A drag ends like a classic one: the final position, then the end.
    auto Handler = OnScroll;
    // Read once before the calls: the first handler may move the bar through SetScrollInfo, and
    // both codes must report the same position.
    const int Pos = FBar->sliderPosition();
    Handler(scrThumbPosition, Pos);
    Handler(scrEndScroll, Pos);
  });
}

// Qt deletes the bar along with its parent widget, in which case the guarded pointer is already
// null and the delete does nothing.
TQtScrollBar::~TQtScrollBar() { delete FBar.data(); }

int TQtScrollBar::Thickness() const {
  if (!FBar) return 0;
  return FBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBar);
}

void TQtScrollBar::SetScrollInfo(const TScrollInfo& AInfo) {
  FInfo = NormalizeScrollInfo(AInfo);
  if (!FBar) return;
  // FUpdating and the blocked signals keep a change made by the program from coming back through
  // OnScroll as if the user had scrolled.
  FUpdating = true;
  FBar->blockSignals(true);
  // The range goes in before the value because Qt clamps the value to the current range. With an
  // old range of 0 to 10, setting 50 first would leave 10, even if the new range reached 100.
  FBar->setRange(FInfo.Min, ScrollMaxPos(FInfo));
  FBar->setPageStep(std::max(FInfo.Page, 1));
  FBar->setSingleStep(1);
  FBar->setValue(FInfo.Pos);
  FBar->blockSignals(false);
  FUpdating = false;
  bool Need = ScrollBarNeeded(FInfo);
  // The bar takes room from the client area, so the layout is redone when the bar appears or goes,
  // but not for a mere change of position.
  if (Need != FVisible) {
    FVisible = Need;
    FBar->setVisible(Need);
    if (auto* W = qobject_cast<TQtControlWidget*>(FBar->parentWidget()))
      if (W->Host()) W->Host()->Relayout();
  }
}

// --- TQtControlWidget ---

TQtControlWidget::TQtControlWidget(TQtControlHost& AHost, QWidget* AParent) : QWidget(AParent), FHost(&AHost) {
  // With these two attributes Qt does not clear the background before a paint, so paintEvent has
  // to cover the whole exposed area. Mouse tracking brings moves without a pressed button. The
  // focus policy stays off until SetTabStop changes it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

TControl* TQtControlWidget::Control() const { return FHost ? FHost->Control() : nullptr; }

bool TQtControlWidget::event(QEvent* E) {
  if (E->type() == QEvent::ShortcutOverride) {
    // Keys the control takes itself are not application shortcuts.
    auto* K = static_cast<QKeyEvent*>(E);
    if (TControl* C = Control()) {
      // Accepting the override makes Qt deliver the key as an ordinary key press instead of
      // triggering a shortcut. No text is passed, since just the key code and the shift state
      // decide here.
      TTranslatedKey T = TranslateKeyEvent({K->key(), uint32_t(K->modifiers().toInt()), K->nativeScanCode(), {}});
      if (T.Key && C->WantsKey(T.Key, T.Shift)) {
        E->accept();
        return true;
      }
    }
  }
  return QWidget::event(E);
}

// Qt asks this before it delivers Tab as a key press. False means that the focus did not move, so
// the key goes on to the control.
bool TQtControlWidget::focusNextPrevChild(bool ANext) {
  if (TControl* C = Control())
    if (C->WantsKey(VK_TAB, ANext ? 0 : ssShift)) return false;  // Tab goes to keyPressEvent
  return QWidget::focusNextPrevChild(ANext);
}

void TQtControlWidget::paintEvent(QPaintEvent* E) {
  TControl* C = Control();
  QPainter P(this);
  if (!C) {
    P.fillRect(E->rect(), palette().window());
    return;
  }
  // The canvas borrows P, so P is declared first and thus destroyed last.
  TQtCanvas Canvas(&P, width(), height());
  QRect R = E->rect();
  // QRect::right() is the last column inside, while TRect ends one past it. An area at x 10 with
  // width 5 has right() 14 and is passed on as 10 to 15.
  C->Paint(Canvas, {R.left(), R.top(), R.right() + 1, R.bottom() + 1});
  // The input method's candidate window follows the caret, and it reads the
  // text around the caret again (an edit or a caret move comes with a paint).
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TQtControlWidget::resizeEvent(QResizeEvent* E) {
  QWidget::resizeEvent(E);
  if (!FHost) return;
  // Bars and aligned children move first, so they are in their new places when the control handles
  // Resize.
  FHost->Relayout();
  if (TControl* C = Control()) C->Resize();
}

// Qt sends these also to the visible children of a widget being shown or
// hidden, so a control inside a hidden tab hears it too.
void TQtControlWidget::showEvent(QShowEvent* E) {
  QWidget::showEvent(E);
  if (TControl* C = Control()) C->ShowingChanged(true);
}

void TQtControlWidget::hideEvent(QHideEvent* E) {
  QWidget::hideEvent(E);
  if (TControl* C = Control()) C->ShowingChanged(false);
}

void TQtControlWidget::focusInEvent(QFocusEvent* E) {
  QWidget::focusInEvent(E);
  if (TControl* C = Control()) C->DoEnter();
}

void TQtControlWidget::focusOutEvent(QFocusEvent* E) {
  QWidget::focusOutEvent(E);
  if (TControl* C = Control()) C->DoExit();
}

void TQtControlWidget::keyPressEvent(QKeyEvent* E) {
  TControl* C = Control();
  if (!C) return;
  TTranslatedKey T =
      TranslateKeyEvent({E->key(), uint32_t(E->modifiers().toInt()), E->nativeScanCode(), E->text().toStdU16String()});
  TDragManager* DM = FHost->DragManager();
  // Escape during a drag ends the drag and does not reach the control as a key.
  if (DM && DM->IsDragging() && T.Key == VK_ESCAPE) {
    DM->CancelDrag();
    return;
  }
  // A key handler may close the window and so delete this widget. Self turns null then, and it is
  // tested before Control(), which reads a member of the widget. A living widget may also have
  // lost its host, which the second test covers.
  QPointer<TQtControlWidget> Self(this);
  uint16_t Key = T.Key;
  if (Key) {
    C->KeyDown(Key, T.Shift);
    if (!Self || !Control()) return;
    if (Key == 0) return;  // handled: nothing is typed
  }
  for (std::string& Ch : Utf8Chars(T.Text)) {
    C->UTF8KeyPress(Ch);
    if (!Self || !Control()) return;
  }
}

void TQtControlWidget::inputMethodEvent(QInputMethodEvent* E) {
  TControl* C = Control();
  if (!C) return;
  QPointer<TQtControlWidget> Self(this);
  const std::u16string Commit = E->commitString().toStdU16String();
  // A commit may first replace text around the caret (a range relative to
  // it), also with an empty string: that only removes the range.
  const int ReplaceStart = E->replacementStart(), ReplaceLength = E->replacementLength();
  if (!Commit.empty() || ReplaceLength != 0) {
    // If the control declines the commit as a whole, its characters are sent one by one, in the
    // way typed keys arrive.
    if (!C->ImeCommit(Commit, ReplaceStart, ReplaceLength)) {
      for (std::string& Ch : Utf8Chars(Commit)) {
        C->UTF8KeyPress(Ch);
        if (!Self || !Control()) return;
      }
    }
    if (!Self || !Control()) return;
  }
  // The composition in progress (empty once confirmed or cancelled).
  if (!Commit.empty() && E->preeditString().isEmpty()) {
    E->accept();
    return;
  }
  // An event may commit text and start a new composition at once; the commit has been handled
  // above, and the new composition follows here. A cancelled composition arrives without a commit
  // and passes an empty string.
  C->ImeComposition(E->preeditString().toStdU16String(), false);
  E->accept();
}

QVariant TQtControlWidget::inputMethodQuery(Qt::InputMethodQuery AQuery) const {
  TControl* C = Control();
  if (!C) return QWidget::inputMethodQuery(AQuery);
  switch (AQuery) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
      TRect R = C->ImeCaretRect();
      return QRect(R.Left, R.Top, R.Width(), R.Height());
    }
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: {
      // Cursor and Anchor are indexes into Text and may stand in either order. For "hello world"
      // with Cursor 5 and Anchor 2, the selection is mid(2, 3), "llo"; the text before the cursor
      // is "hello" and the text after it " world". If the control offers no text, the base class
      // answers.
      TControl::TImeSurrounding S;
      if (!C->ImeSurroundingText(S)) break;
      const QString Text = QString::fromStdU16String(S.Text);
      switch (AQuery) {
        case Qt::ImSurroundingText:
          return Text;
        case Qt::ImCursorPosition:
          return S.Cursor;
        case Qt::ImAnchorPosition:
          return S.Anchor;
        case Qt::ImCurrentSelection:
          return Text.mid(std::min(S.Cursor, S.Anchor), std::abs(S.Cursor - S.Anchor));
        case Qt::ImTextBeforeCursor:
          return Text.left(S.Cursor);
        default:
          return Text.mid(S.Cursor);
      }
    }
    default:
      break;
  }
  return QWidget::inputMethodQuery(AQuery);
}

void TQtControlWidget::keyReleaseEvent(QKeyEvent* E) {
  TControl* C = Control();
  // A held key makes Qt send repeated release and press pairs. Dropping the repeated releases
  // leaves the control with several KeyDown calls and a single KeyUp.
  if (!C || E->isAutoRepeat()) return;
  TTranslatedKey T = TranslateKeyEvent({E->key(), uint32_t(E->modifiers().toInt()), E->nativeScanCode(), {}});
  uint16_t Key = T.Key;
  if (Key) C->KeyUp(Key, T.Shift);
}

// Shared by both press events. The control gets MouseDown first, with ssDouble or ssTriple in the
// shift state, and then DblClick or TripleClick for the left button.
void TQtControlWidget::Press(QMouseEvent* E, bool ADouble) {
  TControl* C = Control();
  TMouseButton Btn;
  if (!C || !QtMouseButton(E->button(), Btn)) return;
  QPoint Pos = E->position().toPoint();
  // Stored before the control is called, so a BeginDrag from within MouseDown starts at the point
  // of this press.
  FHost->SetLastMousePos(Pos);
  TShiftState Shift = QtMouseShift(E->modifiers(), E->buttons());
  bool Triple = false;
  if (ADouble) {
    Shift |= ssDouble;
    // Qt has no triple-click event, so the time and place of the double click are kept for the
    // next left press. That press counts as the third if it comes within the double-click interval
    // and near enough: 3 pixels right and 2 down make a distance of 5, which is compared with the
    // start-drag distance.
    FLastDoubleClick.start();
    FLastDoublePos = Pos;
  } else if (Btn == mbLeft && FLastDoubleClick.isValid() &&
             FLastDoubleClick.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
             (Pos - FLastDoublePos).manhattanLength() <= QGuiApplication::styleHints()->startDragDistance()) {
    Shift |= ssTriple;
    Triple = true;
    // Used up, so that another press cannot count as a third one for the same double click.
    FLastDoubleClick.invalidate();
  }
  // These two flags tell mouseReleaseEvent whether a click is due. They are set before MouseDown,
  // after which the widget may be gone.
  FLeftPressedInside = Btn == mbLeft;
  FDragRan = false;
  QPointer<TQtControlWidget> Self(this);
  C->MouseDown(Btn, Shift, Pos.x(), Pos.y());
  if (!Self || !Control()) return;
  if (ADouble && Btn == mbLeft)
    C->DblClick();
  else if (Triple)
    C->TripleClick();
}

void TQtControlWidget::mousePressEvent(QMouseEvent* E) { Press(E, false); }

void TQtControlWidget::mouseDoubleClickEvent(QMouseEvent* E) { Press(E, true); }

void TQtControlWidget::mouseMoveEvent(QMouseEvent* E) {
  TControl* C = Control();
  if (!C) return;
  QPoint Pos = E->position().toPoint();
  FHost->SetLastMousePos(Pos);
  TDragManager* DM = FHost->DragManager();
  // While a button is held, Qt sends the moves to the widget that was pressed, so the drop target
  // has to be looked up by screen position. Until the drag manager reports a running drag, the
  // control still gets its ordinary MouseMove; after that it gets none.
  if (DM && DM->DragSource() == C) {
    QPoint Global = E->globalPosition().toPoint();
    QPoint Local;
    TControl* Target = ControlAt(Global, Local);
    DM->MouseMove(Target, {Local.x(), Local.y()}, {Global.x(), Global.y()});
    if (DM->IsDragging()) {
      FDragRan = true;
      return;
    }
  }
  C->MouseMove(QtMouseShift(E->modifiers(), E->buttons()), Pos.x(), Pos.y());
}

void TQtControlWidget::mouseReleaseEvent(QMouseEvent* E) {
  TControl* C = Control();
  TMouseButton Btn;
  if (!C || !QtMouseButton(E->button(), Btn)) return;
  QPoint Pos = E->position().toPoint();
  FHost->SetLastMousePos(Pos);
  QPointer<TQtControlWidget> Self(this);
  bool WasDrag = FDragRan;
  TDragManager* DM = FHost->DragManager();
  if (DM && DM->DragSource() == C && Btn == mbLeft) {
    QPoint Global = E->globalPosition().toPoint();
    QPoint Local;
    TControl* Target = ControlAt(Global, Local);
    // MouseUp stands on the left of the || so that it runs even when FDragRan was already set;
    // otherwise the drag manager would miss the end of the drag.
    WasDrag = DM->MouseUp(Target, {Local.x(), Local.y()}, {Global.x(), Global.y()}) || WasDrag;
    if (!Self || !Control()) return;
  }
  C->MouseUp(Btn, QtMouseShift(E->modifiers(), E->buttons()), Pos.x(), Pos.y());
  if (!Self || !Control()) return;
  // A click needs a left press and release on this widget without a drag between them. Leaving the
  // widget before letting go cancels it, though MouseUp is still sent.
  if (Btn == mbLeft && FLeftPressedInside && !WasDrag && rect().contains(Pos)) C->Click();
  FLeftPressedInside = false;
}

void TQtControlWidget::wheelEvent(QWheelEvent* E) {
  TControl* C = Control();
  if (!C) return;
  const QPoint Due = FWheel.Take(E->angleDelta());
  QPoint Pos = E->position().toPoint();
  TShiftState Shift = QtMouseShift(E->modifiers(), E->buttons());
  bool Handled = false;
  const int Vert = Due.y(), Horz = Due.x();
  // The call stands before || Handled so that a horizontal step is delivered even when the
  // vertical one was handled. With no step due in either direction the event is accepted too,
  // which keeps it from the parent widget.
  if (Vert) Handled = C->MouseWheel(Shift, Vert, Pos.x(), Pos.y()) || Handled;
  if (Horz) Handled = C->MouseWheelHorz(Shift, Horz, Pos.x(), Pos.y()) || Handled;
  if (Handled || (!Vert && !Horz))
    E->accept();
  else
    E->ignore();
}

void TQtControlWidget::enterEvent(QEnterEvent* E) {
  QWidget::enterEvent(E);
  if (TControl* C = Control()) C->MouseEnter();
}

void TQtControlWidget::leaveEvent(QEvent* E) {
  QWidget::leaveEvent(E);
  if (TControl* C = Control()) C->MouseLeave();
}

void TQtControlWidget::contextMenuEvent(QContextMenuEvent* E) {
  TControl* C = Control();
  if (!C) return;
  // An event left unhandled is ignored, and Qt then offers it to the parent widget.
  bool Handled = false;
  C->ContextPopup(E->pos().x(), E->pos().y(), Handled);
  if (Handled)
    E->accept();
  else
    E->ignore();
}

// --- TQtControlHost ---

TQtControlHost::TQtControlHost(TControl& AControl, QWidget* AParent, TDragManager* ADragManager)
    : FControl(&AControl), FWidget(new TQtControlWidget(*this, AParent)), FDragManager(ADragManager) {
  // The parent host is found through the parent widget, so a host placed in a plain QWidget has
  // none and takes no part in alignment.
  if (auto* P = qobject_cast<TQtControlWidget*>(AParent)) {
    FParentHost = P->Host();
    if (FParentHost) FParentHost->FChildren.push_back(this);
  }
  // Qt does not show a child added to an already visible parent by itself. A widget without a
  // parent stays hidden until SetVisible.
  if (AParent) FWidget->show();  // children show with their parent
  // Comes last, so that a control calling back from AttachHost finds the widget and the parent
  // link in place.
  AControl.AttachHost(this);
}

TQtControlHost::~TQtControlHost() {
  // The drag manager is told first, while FControl is still set. Child hosts belong to whoever
  // created them and may outlive this one, so they lose their link to it; their widgets, however,
  // are deleted with this widget, which is why the methods here test FWidget for null.
  if (FDragManager) FDragManager->ControlDestroyed(FControl);
  for (TQtControlHost* Child : FChildren) Child->FParentHost = nullptr;
  if (FParentHost) FParentHost->ChildGone(this);
  // The control may have been attached to another host meanwhile, and that link must stay.
  if (FControl && FControl->Host() == this) FControl->AttachHost(nullptr);
  FControl = nullptr;
  FBars[0].reset();
  FBars[1].reset();
  if (FWidget) {
    // Detached before the delete, because a widget can still receive events while it is being
    // destroyed.
    FWidget->DetachHost();
    delete FWidget.data();
  }
}

void TQtControlHost::ChildGone(TQtControlHost* AChild) {
  std::erase(FChildren, AChild);
  // The remaining aligned children take over the room that the child held.
  Relayout();
}

void TQtControlHost::Invalidate() {
  if (FWidget) FWidget->update();
}

void TQtControlHost::InvalidateRect(const TRect& R) {
  if (FWidget && !R.IsEmpty()) FWidget->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

int TQtControlHost::ClientWidth() const {
  if (!FWidget) return 0;
  int W = FWidget->width();
  // Just a visible bar takes room: a widget 300 wide with a bar of 17 leaves 283. A widget
  // narrower than its bar gives 0, not a negative width.
  if (FBars[sbVertical] && FBars[sbVertical]->Visible()) W -= FBars[sbVertical]->Thickness();
  return std::max(W, 0);
}

int TQtControlHost::ClientHeight() const {
  if (!FWidget) return 0;
  int H = FWidget->height();
  if (FBars[sbHorizontal] && FBars[sbHorizontal]->Visible()) H -= FBars[sbHorizontal]->Thickness();
  return std::max(H, 0);
}

TRect TQtControlHost::BoundsRect() const {
  if (!FWidget) return {};
  QRect G = FWidget->geometry();
  return RectOfSize(G.x(), G.y(), G.width(), G.height());
}

void TQtControlHost::SetBounds(const TRect& R) {
  if (FWidget) FWidget->setGeometry(R.Left, R.Top, std::max(R.Width(), 0), std::max(R.Height(), 0));
}

void TQtControlHost::SetAlign(TAlign AAlign) {
  FAlign = AAlign;
  // The parent does the aligning; without a parent host the value is merely stored.
  if (FParentHost) FParentHost->Relayout();
}

// isHidden tells whether this widget itself was hidden, whatever its parents do. A child on a
// hidden tab thus still counts as visible and keeps its strip in the layout.
bool TQtControlHost::Visible() const { return FWidget && !FWidget->isHidden(); }

void TQtControlHost::SetVisible(bool AVisible) {
  if (!FWidget || AVisible == !FWidget->isHidden()) return;
  FWidget->setVisible(AVisible);
  if (FParentHost) FParentHost->Relayout();
}

bool TQtControlHost::Enabled() const { return FWidget && FWidget->isEnabled(); }

void TQtControlHost::SetEnabled(bool AEnabled) {
  if (FWidget) FWidget->setEnabled(AEnabled);
}

// Reads the attribute because asking for winId() would itself create the window.
bool TQtControlHost::HandleAllocated() const { return FWidget && FWidget->testAttribute(Qt::WA_WState_Created); }

void TQtControlHost::SetCursor(TCursor ACursor) {
  FCursor = ACursor;
  if (FWidget) FWidget->setCursor(ToQCursor(ACursor));
}

void TQtControlHost::ApplyHint() {
  // FHint is kept while hints are switched off; the empty string removes the tool tip until they
  // are switched on again.
  if (FWidget) FWidget->setToolTip(FShowHint ? QString::fromStdU16String(FHint) : QString());
}

void TQtControlHost::SetHint(const std::u16string& AHint) {
  FHint = AHint;
  ApplyHint();
}

void TQtControlHost::SetShowHint(bool AShow) {
  FShowHint = AShow;
  ApplyHint();
}

QString QtPlainHintText(const std::u16string& AText, int AMaxWidth) {
  // Tool tips take anything that looks like markup as rich text: the text
  // goes escaped into a paragraph that keeps its spaces and line breaks
  // (and wraps, the tool tip being no wider than its screen allows).
  const QString Body = QString::fromStdU16String(AText).toHtmlEscaped();
  // Both values go into one arg call, which replaces the markers in a single pass. With two
  // chained calls, a hint containing "%2" would have that part replaced as well.
  return QStringLiteral("<p style=\"white-space:%1\">%2</p>")
      .arg(AMaxWidth > 0 ? QStringLiteral("pre-wrap") : QStringLiteral("pre"), Body);
}

void TQtControlHost::ShowHintNow(const std::u16string& AText, int X, int Y, int AMaxWidth) {
  if (!FWidget) return;
  if (AText.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(FWidget->mapToGlobal(QPoint(X, Y)), QtPlainHintText(AText, AMaxWidth), FWidget);
}

TPixelPoint TQtControlHost::HintSize(const std::u16string& AText, int AMaxWidth) const {
  const QFontMetrics M(QToolTip::font());
  // The height of 1 << 20, about a million pixels, keeps it from limiting the measurement, so the
  // wrapped text decides the height.
  const QRect R =
      M.boundingRect(QRect(0, 0, std::max(AMaxWidth, 1), 1 << 20), Qt::TextWordWrap, QString::fromStdU16String(AText));
  // The tooltip's frame and margins around the text.
  const int Frame = 2 * (QApplication::style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth) + 2);
  // The frame counts towards the maximum width but is added freely to the height. With a frame
  // width of 1, Frame is 2 * (1 + 2) = 6; text 198 wide under a maximum of 200 makes 204 and is
  // cut to 200.
  return {std::min(R.width() + Frame, std::max(AMaxWidth, 1)), R.height() + Frame};
}

void TQtControlHost::SetMouseCapture(bool ACapture) {
  // FCapture remembers the state, so repeated requests do not grab or release the mouse again.
  if (!FWidget || ACapture == FCapture) return;
  FCapture = ACapture;
  if (ACapture)
    FWidget->grabMouse();
  else
    FWidget->releaseMouse();
}

bool TQtControlHost::Focused() const { return FWidget && FWidget->hasFocus(); }

void TQtControlHost::SetFocus() {
  if (FWidget) FWidget->setFocus(Qt::OtherFocusReason);
}

void TQtControlHost::SetTabStop(bool ATabStop) {
  // StrongFocus accepts focus by click as well as by Tab, so turning the tab stop off also stops
  // clicks from focusing the widget.
  if (FWidget) FWidget->setFocusPolicy(ATabStop ? Qt::StrongFocus : Qt::NoFocus);
}

// The position from the last press, move or release that the widget handled, in client
// coordinates; the pointer itself is not queried.
TPixelPoint TQtControlHost::CursorPos() const { return {FLastMousePos.x(), FLastMousePos.y()}; }

TPixelPoint TQtControlHost::ClientToScreen(TPixelPoint P) const {
  if (!FWidget) return P;
  QPoint G = FWidget->mapToGlobal(QPoint(P.X, P.Y));
  return {G.x(), G.y()};
}

TPixelPoint TQtControlHost::ScreenToClient(TPixelPoint P) const {
  if (!FWidget) return P;
  QPoint L = FWidget->mapFromGlobal(QPoint(P.X, P.Y));
  return {L.x(), L.y()};
}

TPlatformScrollBar& TQtControlHost::ScrollBar(TScrollBarKind AKind) {
  // A bar is made on first request, as a child of the widget, and kept until the host is
  // destroyed. Code that merely asks about bars reads FBars directly and so creates none.
  auto& Bar = FBars[AKind];
  if (!Bar) Bar = std::make_unique<TQtScrollBar>(AKind, FWidget);
  return *Bar;
}

void TQtControlHost::BeginDrag(bool AImmediate, int AThreshold) {
  if (!FDragManager || !FControl) return;
  // The start point is given in screen coordinates, like the points that mouseMoveEvent later
  // passes to the drag manager.
  FDragManager->BeginDrag(FControl, ClientToScreen(CursorPos()), AImmediate, AThreshold);
}

void TQtControlHost::CancelDrag() {
  if (Dragging()) FDragManager->CancelDrag();
}

bool TQtControlHost::Dragging() const { return FDragManager && FControl && FDragManager->DragSource() == FControl; }

std::unique_ptr<TControlHost> TQtControlHost::CreateChildHost(TControl& AChild) {
  // The constructor enters the new host in FChildren by way of the parent widget. The caller owns
  // the result, and its destructor takes it off the list again.
  auto H = std::make_unique<TQtControlHost>(AChild, FWidget, FDragManager);
  Relayout();
  return H;
}

bool TQtControlHost::SetParentHost(TControlHost* AParent) {
  auto* P = dynamic_cast<TQtControlHost*>(AParent);
  // Null is a valid parent and makes the widget a window of its own. A host of another kind, or
  // one whose widget is gone, is refused before anything changes.
  if (!FWidget || (AParent && (!P || !P->FWidget))) return false;
  if (P == FParentHost) return true;
  TQtControlHost* Old = FParentHost;
  if (Old) std::erase(Old->FChildren, this);
  FParentHost = P;
  // setParent hides the widget; a shown child shows again in its new place.
  const bool WasShown = !FWidget->isHidden();
  FWidget->setParent(P ? P->FWidget.data() : nullptr);
  // The child joins at the end of the list, so among children of the same alignment it is placed
  // last.
  if (P) P->FChildren.push_back(this);
  if (WasShown) FWidget->show();
  // Both parents are laid out after the move is complete: the old one closes the gap, the new one
  // makes room.
  if (Old) Old->Relayout();
  if (P) P->Relayout();
  return true;
}

void TQtControlHost::SetRedraw(bool AOn) {
  if (!FWidget) return;
  FWidget->setUpdatesEnabled(AOn);
  // Requests made while updates were off are not relied on; the whole widget is repainted.
  if (AOn) FWidget->update();
}

void TQtControlHost::Relayout() {
  if (!FWidget) return;
  const int W = FWidget->width(), H = FWidget->height();
  TQtScrollBar* V = FBars[sbVertical].get();
  TQtScrollBar* Hz = FBars[sbHorizontal].get();
  int VW = V && V->Visible() ? V->Thickness() : 0;
  int HH = Hz && Hz->Visible() ? Hz->Thickness() : 0;
  // Each bar stops short of the other, leaving the corner free. In a widget of 300 by 200 with
  // both bars 17 thick, the vertical one gets 17 by 183 at x 283, the horizontal one 283 by 17 at
  // y 183, and the children share 283 by 183.
  if (VW && V->Widget()) V->Widget()->setGeometry(W - VW, 0, VW, H - HH);
  if (HH && Hz->Widget()) Hz->Widget()->setGeometry(0, H - HH, W - VW, HH);

  // Aligned children take their strips of what is left, in creation order
  // within each kind: top, bottom, left, right, then client.
  TRect Free{0, 0, W - VW, H - HH};
  for (TAlign Pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TQtControlHost* C : FChildren) {
      // Hidden children take no room, and a child whose alignment matches no pass keeps the bounds
      // it has.
      if (C->FAlign != Pass || !C->Visible() || !C->FWidget) continue;
      const QSize S = C->FWidget->size();
      // The child's current size supplies the thickness of its strip. If its size changes, its own
      // resizeEvent lays out its children in turn, so the layout works down the tree.
      C->SetBounds(DockInto(Free, Pass, S.width(), S.height()));
    }
  }
}

}  // namespace palimpa
