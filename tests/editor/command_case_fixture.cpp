// The runner of command cases (see the header).
#include "command_case_fixture.h"

#include <gtest/gtest.h>

namespace palimpa {

void RunCommandCase(const TCommandCase& ACase) {
  SCOPED_TRACE(ACase.Name);
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, ACase.Before);
  if (ACase.Setup) ACase.Setup(ed);
  // Read after Setup, so the state that undo must give back includes whatever Setup changed.
  const std::string before = GetCaretText(ed);
  const std::u16string textBefore = ed.GetStrings().GetTextString();
  ed.DoCommand(ACase.Command, ACase.Text);
  EXPECT_EQ(GetCaretText(ed), ACase.After);
  if (ed.GetStrings().GetTextString() == textBefore) {
    EXPECT_EQ(ed.GetStrings().GetUndoCount(), 0) << "no text change, yet an undo step";
    return;
  }
  ed.GetStrings().Undo(ed.OptUndoGrouped);
  // Sorting makes the comparison depend on the carets' positions, not on the order in which undo
  // put them back.
  ed.Carets.Sort();
  EXPECT_EQ(GetCaretText(ed), before) << "after one undo";
}

}  // namespace palimpa
