#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/base/message_pump.h"
#include "platform/ui/qt_message_pump.h"
#include "platform/ui/qt_timer.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Pumps until ADone or a generous deadline (only reached on failure).
template <class F>
void PumpUntil(TMessagePump& APump, F ADone) {
  QElapsedTimer T;
  T.start();
  while (!ADone() && T.elapsed() < 5000) APump.ProcessMessages();
}

TEST(QtTimer, FiresOnTheLoopAndStopsWhenItsHandlerDisablesIt) {
  test::TestApplication();
  TQtMessagePump Pump;
  TQtTimer Timer;
  EXPECT_FALSE(Timer.Enabled());
  Timer.SetInterval(0);
  int Ticks = 0;
  Timer.OnTimer = [&] {
    if (++Ticks == 3) Timer.SetEnabled(false);
  };
  Timer.SetEnabled(true);
  EXPECT_TRUE(Timer.Enabled());
  PumpUntil(Pump, [&] { return !Timer.Enabled(); });
  EXPECT_EQ(Ticks, 3);
  Pump.ProcessMessages();
  Pump.ProcessMessages();
  EXPECT_EQ(Ticks, 3);

  // Changing the interval keeps the state; a negative one counts as 0.
  Timer.SetInterval(-5);
  EXPECT_EQ(Timer.Interval(), 0);
  EXPECT_FALSE(Timer.Enabled());
  Timer.SetEnabled(true);
  Timer.SetInterval(80);
  EXPECT_TRUE(Timer.Enabled());
  EXPECT_EQ(Timer.Interval(), 80);
}

TEST(QtMessagePump, TerminateSetsTheFlag) {
  test::TestApplication();
  TQtMessagePump Pump;
  EXPECT_FALSE(Pump.Terminated());
  Pump.Terminate();
  EXPECT_TRUE(Pump.Terminated());
  Pump.ProcessMessages();  // the quit request is harmless outside exec()
}

}  // namespace
}  // namespace palimpa
