// A compact notation for a text with carets and selections, for command
// tests: "ab|c\n[de]f" is two lines, a caret after "ab" and a selection of
// "de" anchored before "d" with the caret after "e".
//   |          a caret without selection
//   [ ... ]    a selection: "[" is the anchor, "]" the caret; "]de[" is the
//              same selection with the caret before "d"
//   ~          at the end of a line, one column of virtual space (beyond
//              the line's end), so "ab~~|" is a caret at column 4 of "ab"
// Lines are separated by "\n"; a final "\n" gives the text a final line end
// (the empty last line then carries no line end). Brackets pair in order of
// appearance; there are no escapes, so the text itself cannot hold | [ ] ~.
#pragma once

#include <string>
#include <string_view>

#include "editor/syn_edit.h"

namespace palimpa {

// Replaces the editor's text and carets (undo cleared, carets sorted).
void SetCaretText(TKwSynEdit& AEdit, std::string_view ANotation);
// The editor's text and carets in the notation (carets in list order).
std::string GetCaretText(const TKwSynEdit& AEdit);

// The text alone, with carets left out, of a notation.
std::string StripCarets(std::string_view ANotation);

}  // namespace palimpa
