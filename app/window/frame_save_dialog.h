// The save dialog a frame fills and shows (name, folder, default extension,
// the lexer's filter), on Qt's file dialog.
#pragma once

#include <memory>
#include <string>

#include "app/documents/editor_frame.h"

class QWidget;

namespace palimpa {

// The frame's filter ("caption|mask;mask;|caption|mask|", the form the
// lexer helpers build) in Qt's form ("caption (mask mask);;caption (mask)").
// Empty masks are dropped; a caption without masks is left out; an empty
// filter gives an empty one.
std::string QtDialogFilter(const std::string& AFilter);

std::unique_ptr<TFrameSaveDialog> MakeQtFrameSaveDialog(QWidget* AParent);

}  // namespace palimpa
