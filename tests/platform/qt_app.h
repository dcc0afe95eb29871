// The one QApplication of the test executable, made on first use (the
// executable's main comes from GoogleTest).
#pragma once

class QApplication;

namespace palimpa::test {
QApplication& TestApplication();
}
