// The QApplication of the editor tests that draw with Qt (made on first
// use, offscreen). Fontconfig sees only the font files under tests/fonts
// (DejaVu Sans Mono and a CJK font), so text looks the same on every machine.
#pragma once

class QApplication;

namespace palimpa::test {
QApplication& PaintTestApplication();
}
