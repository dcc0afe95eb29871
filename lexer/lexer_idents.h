// Identifiers of colours and font character sets as lexer files write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lexer/lexer_graphics.h"

namespace palimpa {

// A colour as a lexer file holds it and as it is kept in memory: the two
// differ only in the numbering of system colours (see lexer_graphics.h);
// every other value is the same.
TColor ColorFromFileValue(uint32_t AValue);
uint32_t ColorToFileValue(TColor AColor);

// The identifier of a colour, or its decimal number when it has none.
std::string ColorToIdent(TColor color);
// An identifier (clRed, clHighlight, clNone, ...); nullopt when unknown.
std::optional<TColor> IdentToColor(std::string_view ident);

std::string CharsetToIdent(int charset);
std::optional<int> IdentToCharset(std::string_view ident);

}  // namespace palimpa
