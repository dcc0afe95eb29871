// Qt's mouse buttons, modifiers and wheel turns in the controls' terms,
// shared by every widget that hands mouse input to a control.
#pragma once

#include <QPoint>
#include <Qt>

#include "platform/base/keys.h"

namespace palimpa {

// The button of a press or release; false for buttons controls do not know.
bool QtMouseButton(Qt::MouseButton AButton, TMouseButton& AOut);
// Keyboard modifiers and the buttons held.
TShiftState QtMouseShift(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons);

// High-resolution wheels send fractions of a notch; they are gathered here
// until a whole notch (120) is reached.
class TQtWheelNotches {
 public:
  static constexpr int cNotch = 120;
  // Adds a turn; returns the whole notches (in 120ths) now due, per axis.
  QPoint Take(QPoint AAngleDelta) {
    FRemainder += AAngleDelta;
    const QPoint Due(FRemainder.x() / cNotch * cNotch, FRemainder.y() / cNotch * cNotch);
    FRemainder -= Due;
    return Due;
  }

 private:
  QPoint FRemainder;
};

}  // namespace palimpa
