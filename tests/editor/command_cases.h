// Table-driven command tests in the caret notation: each case gives the
// text and carets before, the command, and the text and carets after; when
// the command changed the text, one undo must give back the text and carets
// as they were before.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor_rig.h"

namespace palimpa {

struct TCommandCase {
  const char* Name;
  const char* Before;
  int Command;
  const char* After;
};

// Sets the text, paints once (so that rows, rectangles and caret pixels
// exist) and returns the notation as the editor reads it back.
inline std::string PrepareCase(TEditorRig& ARig, const char* ABefore) {
  SetCaretText(ARig.Edit, ABefore);
  ARig.Paint();
  ARig.Edit.RefreshCaretCoords();
  return GetCaretText(ARig.Edit);
}

inline void RunCommandCase(TEditorRig& ARig, const TCommandCase& ACase) {
  TKwSynEdit& e = ARig.Edit;
  const std::string before = PrepareCase(ARig, ACase.Before);
  const std::u16string textBefore = e.Text();
  e.DoCommand(ACase.Command, {});
  EXPECT_EQ(ACase.After, GetCaretText(e)) << ACase.Name;
  if (e.Text() == textBefore) return;
  e.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ(before, GetCaretText(e)) << ACase.Name << ", after undo";
}

// ASetup runs on the editor before each case (options).
inline void RunCommandCases(TEditorRig& ARig, std::initializer_list<TCommandCase> ACases,
                            const std::function<void(TKwSynEdit&)>& ASetup = {}) {
  for (const TCommandCase& c : ACases) {
    if (ASetup) ASetup(ARig.Edit);
    RunCommandCase(ARig, c);
  }
}

}  // namespace palimpa
