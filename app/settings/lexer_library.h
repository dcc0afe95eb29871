// What the settings unit does with the lexer library: the names of its
// lexers for the menus and lists, and saving a lexer to its definition file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntAnalyzer;

// The names of the library's lexers in library order (hidden ones only when asked).
void GetLexerNames(const TvdSyntaxManager& ALibrary, std::vector<std::string>& AList, bool AIncludeHidden);
// Saves the lexer to its definition file in the lexer folder (atomically);
// nothing for none. Throws FileError.
void SaveLexerToFile(TvdSyntAnalyzer* ALexer);
// The lexer library of the program's lexer folder. Lexer files that fail are
// told to stderr (the lexers they leave are still used); a missing folder
// gives an empty library.
std::unique_ptr<TvdSyntaxManager> LoadAppLexerLibrary();

}  // namespace palimpa
