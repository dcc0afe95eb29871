// Command handlers of caret movement, scrolling, selections and the line,
// indent, case and mode commands: the dispatcher (cmd_dispatch.cpp) hands
// them every code it does not run itself.
#include "editor/commands.h"
#include "editor/syn_edit.h"

namespace palimpa {

int TKwSynEdit::RunMoreCommandHandlers(int ACmd, std::u16string_view /*AText*/) {
  switch (ACmd) {
    default: return 0;
  }
}

// Minimal forms that the typing and clipboard commands rely on until the
// selection and line commands are built.
void TKwSynEdit::DoSelectNone() {
  SelRect = {};
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    c.EndX = c.EndY = -1;
  }
}

int TKwSynEdit::DoCmdIndent(bool /*AIndent*/) { return 0; }

int TKwSynEdit::DoCmdDeleteLines() { return 0; }

int TKwSynEdit::DeleteColumnBlockText() { return 0; }

}  // namespace palimpa
