// Editing UTF-8 lines in place at UTF-16 columns, without the round trip
// through UTF-16. Only text that converts both ways unchanged qualifies:
// well-formed UTF-8 (no undecodable bytes, no encoded surrogates) and UTF-16
// without lone surrogates. For such text converting, splicing and converting
// back gives exactly the bytes spliced here; callers take the UTF-16 path
// for anything else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace palimpa {

// The UTF-16 length of well-formed UTF-8, or npos for anything else.
size_t WellFormedUtf8Units(std::string_view utf8);

// True when utf16 holds a surrogate that is not half of a pair.
bool HasLoneSurrogate(std::u16string_view utf16);

// Writes to out the line with piece (well-formed UTF-8 of pieceUnits UTF-16
// units) inserted at UTF-16 column x; a column past the end pads with
// spaces first, and overwrite drops as many units after x as the piece
// holds (or all there are). False, with out untouched, when the line is not
// well-formed UTF-8 or a cut falls inside a surrogate pair.
bool SpliceUtf8AtColumn(std::string_view line, size_t x, std::string_view piece, size_t pieceUnits, bool overwrite,
                        std::string& out);

}  // namespace palimpa
