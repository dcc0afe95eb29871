// The message box on Qt Widgets: a modal QMessageBox with the icon and
// buttons of the flags, button captions from the application's texts.
#pragma once

#include <functional>
#include <string>

#include "platform/base/message_box.h"

class QWidget;

namespace palimpa {

class TQtMessageBox final : public TMessageBox {
 public:
  // The caption of a button by its result value (cIdOk ...); without it the
  // English words are used.
  std::function<std::string(int AResult)> ButtonCaption;
  // The window the box is modal to (null: the active window).
  QWidget* Parent = nullptr;

  int Show(const std::string& ACaption, const std::string& AText, int AFlags) override;
};

}  // namespace palimpa
