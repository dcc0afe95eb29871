// The lexer of the library that suits a file name: filetypes.json first,
// then the lexers' own extension lists; and the file-dialog filter of a lexer.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntAnalyzer;

// " " + word + " " occurs in " " + list + " " (case-sensitive); false when
// either is empty.
bool IsWordInSpaceList(std::string_view AWord, std::string_view AList);

// The first lexer not marked Internal whose extension list holds the file's
// double extension ("tar.gz"), else its extension or "/" + its lower-case
// name ("/makefile"); null when none.
TvdSyntAnalyzer* FindLexerForFilename(const TvdSyntaxManager& ALibrary, const std::string& AFileName);
// "Name (ext1 ext2)|*.ext1;*.ext2;|" and AAllFilesText + "|*|" when given;
// empty for a lexer without extensions.
std::string LexerDialogFilter(const TvdSyntAnalyzer& ALexer, const std::string& AAllFilesText);
// The first entry of the extension list.
std::string LexerFirstExtension(const TvdSyntAnalyzer& ALexer);

// The lexer for a file: filetypes.json by the bare name, then by "*.ext";
// a name found there gives that lexer (ASCII case ignored) or none at all;
// without an entry, the lexers' own extension lists. A filetypes.json that
// does not parse is skipped and its error put into AError.
TvdSyntAnalyzer* GetLexerForFilename(const TvdSyntaxManager& ALibrary, const std::string& AFileName,
                                     std::string* AError = nullptr);

}  // namespace palimpa
