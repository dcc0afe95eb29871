// Widget questions on Qt.
#include "app/widget_queries.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include "platform/base/font.h"

namespace palimpa {

// Answers questions about focus, row height and held modifiers from Qt's current state, keeping
// nothing between calls.
QWidget* FindFocusedControl(QWidget* AContainer) {
  if (!AContainer) return nullptr;
  for (QObject* o : AContainer->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) continue;
    // A focused child is returned before its own children are searched; AContainer itself is not
    // tested.
    if (w->hasFocus()) return w;
    if (QWidget* inner = FindFocusedControl(w)) return inner;
  }
  return nullptr;
}

int GetItemHeightForFont(const std::string& AFontName, int AFontSize) {
  QFont font = AFontName == "default" ? QApplication::font() : QFont(QString::fromStdString(AFontName));
  // Qt rejects pixel sizes below 1. Nine points become 12 pixels at 96 dots per inch.
  font.setPixelSize(std::max(1, FontPointsToPixels(AFontSize)));
  return QFontMetrics(font).boundingRect(QStringLiteral("Pyj")).height() + 3;
}

TShiftState GetKeyboardShiftState() {
  // Asks for the state now, not as of the last event.
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  TShiftState r = 0;
  if (m & Qt::ShiftModifier) r |= ssShift;
  if (m & Qt::AltModifier) r |= ssAlt;
  if (m & Qt::ControlModifier) r |= ssCtrl;
  if (m & Qt::MetaModifier) r |= ssMeta;
  return r;
}

}  // namespace palimpa
