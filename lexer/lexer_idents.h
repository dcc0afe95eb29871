// Identifiers of colours and font character sets as lexer files write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lexer/lexer_graphics.h"

namespace palimpa {

// The identifier of a colour, or its decimal number when it has none.
std::string ColorToIdent(TColor color);
// An identifier (clRed, clHighlight, clNone, ...); nullopt when unknown.
std::optional<TColor> IdentToColor(std::string_view ident);

std::string CharsetToIdent(int charset);
std::optional<int> IdentToCharset(std::string_view ident);

}  // namespace palimpa
