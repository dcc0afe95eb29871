// Clipboard commands and column blocks.
#include "editor/commands.h"
#include "editor/syn_edit.h"

namespace palimpa {

int TKwSynEdit::DoCmdCopy(bool) { return 0; }
int TKwSynEdit::DoCmdCut() { return 0; }
int TKwSynEdit::DoCmdPaste(bool, bool) { return 0; }
int TKwSynEdit::DoCmdPasteColumnBlock(bool) { return 0; }
std::u16string TKwSynEdit::GetTextForClipboard() const { return {}; }
int TKwSynEdit::DoPasteColumnBlockText(std::u16string_view, bool) { return 0; }

}  // namespace palimpa
