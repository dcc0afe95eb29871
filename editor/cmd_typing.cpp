// Typing and deletion commands.
#include "editor/commands.h"
#include "editor/syn_edit.h"

namespace palimpa {

int TKwSynEdit::DoCmdTextInsert(std::u16string_view, bool, bool, bool) { return 0; }
int TKwSynEdit::DoCmdTabKey() { return 0; }
int TKwSynEdit::DoCmdTabSpaces(bool) { return 0; }
int TKwSynEdit::DoCmdBackspace() { return 0; }
int TKwSynEdit::DoCmdDeleteKey() { return 0; }
int TKwSynEdit::DoCmdDeleteLeft(int, bool) { return 0; }
int TKwSynEdit::DoCmdDeleteRight(int) { return 0; }
int TKwSynEdit::DoCmdDeleteSelection() { return 0; }
int TKwSynEdit::DoCmdLineBreak() { return 0; }
int TKwSynEdit::DoCmdDeleteToLineStart() { return 0; }
int TKwSynEdit::DoCmdDeleteToLineEnd() { return 0; }
int TKwSynEdit::DoCmdDeleteToTextEnd() { return 0; }
int TKwSynEdit::DoCmdDeleteWord(bool) { return 0; }
int TKwSynEdit::GetUnindentColumn(int, int) const { return -1; }
std::u16string TKwSynEdit::BuildNewLineIndent(int, int) const { return {}; }
void TKwSynEdit::DoReplaceSelectionOnTyping() {}

}  // namespace palimpa
