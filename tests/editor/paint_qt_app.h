// The QApplication of the editor tests that draw with Qt (made on first
// use, offscreen, with the DejaVu Sans Mono font file loaded so that text
// looks the same on every machine).
#pragma once

class QApplication;

namespace palimpa::test {
QApplication& PaintTestApplication();
}
