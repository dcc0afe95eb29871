/*
 * Translates Qt mouse buttons and modifiers into the controls' own button values and shift set.
 */
#include "platform/ui/qt_mouse.h"

#include "platform/ui/key_translate.h"

namespace palimpa {

bool QtMouseButton(Qt::MouseButton B, TMouseButton& AOut) {
  switch (B) {
    case Qt::LeftButton:
      AOut = mbLeft;
      return true;
    case Qt::RightButton:
      AOut = mbRight;
      return true;
    case Qt::MiddleButton:
      AOut = mbMiddle;
      return true;
    case Qt::BackButton:
      AOut = mbExtra1;
      return true;
    case Qt::ForwardButton:
      AOut = mbExtra2;
      return true;
    default:
      // AOut is left untouched here, so the result must be checked before it is used.
      return false;
  }
}

TShiftState QtMouseShift(Qt::KeyboardModifiers M, Qt::MouseButtons B) {
  // The held buttons are added to the keyboard's flags: left and right together give both ssLeft
  // and ssRight.
  TShiftState S = QtModifiersToShift(uint32_t(M.toInt()));
  if (B & Qt::LeftButton) S |= ssLeft;
  if (B & Qt::RightButton) S |= ssRight;
  if (B & Qt::MiddleButton) S |= ssMiddle;
  if (B & Qt::BackButton) S |= ssExtra1;
  if (B & Qt::ForwardButton) S |= ssExtra2;
  return S;
}

}  // namespace palimpa
