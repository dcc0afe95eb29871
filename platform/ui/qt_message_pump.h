// The message pump on the Qt event loop; terminated once the application
// starts quitting or Terminate is called.
#pragma once

#include <QMetaObject>

#include "platform/base/message_pump.h"

namespace palimpa {

class TQtMessagePump final : public TMessagePump {
 public:
  TQtMessagePump();
  ~TQtMessagePump() override;
  void ProcessMessages() override;
  bool Terminated() const override { return FTerminated; }
  void Terminate() override;

 private:
  bool FTerminated = false;
  QMetaObject::Connection FQuitConnection;
};

}  // namespace palimpa
