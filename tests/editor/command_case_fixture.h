// Runs command cases written in the caret notation: each case gives the text
// with carets before, a command with its text, the text with carets after,
// and optional settings; the runner also checks that one undo gives back the
// text and the carets.
#pragma once

#include <functional>
#include <string>

#include "caret_notation_fixture.h"
#include "editor_rig.h"

namespace palimpa {

struct TCommandCase {
  const char* Name;
  const char* Before;
  int Command;
  std::u16string Text;
  const char* After;
  // Applied after the text is set, before the command runs.
  std::function<void(TKwSynEdit&)> Setup = {};
};

// The text and carets after the command; records failures with the case
// name. Cases whose text does not change must leave no undo step.
void RunCommandCase(const TCommandCase& ACase);

}  // namespace palimpa
