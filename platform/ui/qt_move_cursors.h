// The pointer shapes of middle-button scrolling, drawn here: a round mark
// with arrows in all four directions (number -30), and the mark with one
// arrow for each direction it scrolls (-31 up, -32 down, -33 left, -34
// right).
#pragma once

#include <QPixmap>

namespace palimpa {

// The picture of one of the five shapes (ANumber -30 to -34), 32 pixels
// square; a null pixmap for other numbers.
QPixmap MoveCursorPixmap(int ANumber);
// Registers the five shapes with the control hosts' cursor table.
void RegisterMoveCursors();

}  // namespace palimpa
