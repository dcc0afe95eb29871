// A lexer library of named, empty lexers for the frame tests, kept in a unit
// of its own (the lexer engine's headers do not mix with the editor's).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace palimpa {
class TvdSyntaxManager;
class TvdSyntAnalyzer;
}  // namespace palimpa

namespace palimpa::test {

class TTestLexers {
 public:
  // Lexers by name and their file types ("py pyw").
  explicit TTestLexers(const std::vector<std::pair<std::string, std::string>>& ALexers);
  ~TTestLexers();
  const TvdSyntaxManager* Library() const { return FLibrary.get(); }
  TvdSyntAnalyzer* Find(const std::string& AName) const;

 private:
  std::unique_ptr<TvdSyntaxManager> FLibrary;
};

}  // namespace palimpa::test
