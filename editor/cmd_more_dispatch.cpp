// Command handlers of caret movement, scrolling, selections and the line,
// indent, case and mode commands: the dispatcher (cmd_dispatch.cpp) hands
// them every code it does not run itself.
#include "editor/commands.h"
#include "editor/syn_edit.h"

namespace palimpa {

// Codes that arrive here: caret moves (cCmdCaret..., cCmdGoTo...), column
// selection (110..117), scrolling by lines (250, 251), the selection
// commands (cCmdSelection... but cancel-selection and delete-selected-text),
// line commands (171, 172, 0x8010C..0xA010F), indent (240, 241), undo and
// redo, toggles (300..311), case and trim (1020..1028), folding
// (1029..1039), 2001, 2003..2015, and any code >= 2500 (the application's,
// which its OnCommand handler takes first). Each case returns the cOutcome
// flags of its handler; 0 when nothing happened (undo with nothing to undo
// reports no change).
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
