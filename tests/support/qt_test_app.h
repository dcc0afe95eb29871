// The one QApplication of a test executable, made on first use (the
// executables' main comes from GoogleTest). Offscreen unless QT_QPA_PLATFORM
// says otherwise.
#pragma once

class QApplication;

namespace palimpa::test {
QApplication& TestApplication();
}
