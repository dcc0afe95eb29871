// Reading and writing a lexer definition's published properties in the text
// form: which properties exist, their order, their declared defaults.
#pragma once

#include "lexer/lexer_text_form.h"

namespace palimpa {

class TvdSyntAnalyzer;
class TLoadableComponent;

// Writes the property lines of `definition` (without its object header).
void WriteDefinitionProperties(const TvdSyntAnalyzer& definition, TTextFormWriter& writer);

// Applies the property lines of `object` to `definition` in file order. A
// property that cannot be applied is offered to `errorTarget`'s
// OnReadError; when not handled, ELexerFileError is raised (what was
// applied so far stays). Sub-lexer references are only recorded by name.
void ReadDefinitionProperties(TvdSyntAnalyzer& definition, const TTextFormObject& object,
                              TLoadableComponent& errorTarget);

}  // namespace palimpa
