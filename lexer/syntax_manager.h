// The lexer library (TvdSyntaxManager): the one list of lexer definitions
// the application loads at start-up, found by name for documents and for
// sub-lexer links; and the library's definition class TLibSyntAnalyzer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexer/synt_analyzer.h"

namespace palimpa {

class TvdSyntaxManager;

class TLibSyntAnalyzer : public TvdSyntAnalyzer {
 public:
  TLibSyntAnalyzer() = default;
  ~TLibSyntAnalyzer() override;

  std::string ClassName() const override { return "TLibSyntAnalyzer"; }
  TvdSyntaxManager* SyntaxManager() const { return fManager; }

 private:
  friend class TvdSyntaxManager;
  TvdSyntaxManager* fManager = nullptr;
};

class TvdSyntaxManager : public TLoadableComponent {
 public:
  using TNotifyEvent = std::function<void(TvdSyntaxManager& sender)>;

  TvdSyntaxManager();
  ~TvdSyntaxManager() override;

  std::string ClassName() const override { return "TvdSyntaxManager"; }

  // A new definition named "SyntAnal" plus the smallest free number, at the
  // end of the list. The caller then loads its lexer file into it.
  TLibSyntAnalyzer* AddAnalyzer();
  // Frees every definition, then raises OnChange and sets Modified.
  void Clear();
  int AnalyzerCount() const { return static_cast<int>(fAnalyzers.size()); }
  // Nil for an index out of range.
  TLibSyntAnalyzer* Analyzers(int index) const;
  // First definition whose LexerName equals `name` with ASCII letters
  // compared without case; nil when none.
  TLibSyntAnalyzer* FindAnalyzer(const std::string& name) const;
  // The definition whose extensions fit a file name (a path or a bare
  // name): its double extension (tar.gz) first, then its extension, then
  // its whole name as "/name" (Makefile); ASCII letters without case, and
  // lexers marked internal passed over. Nil when none fits.
  TLibSyntAnalyzer* FindAnalyzerForFile(const std::string& path) const;
  // The definition with this component name, nil when none.
  TLibSyntAnalyzer* FindByComponentName(const std::string& name) const;
  // Frees one definition; the others keep their order.
  void RemoveAnalyzer(TLibSyntAnalyzer* analyzer);

  // Links every sub-lexer rule that still holds only the name of its
  // sub-lexer (its file was loaded before the target): by component name
  // first, then by lexer name. Call once all lexer files are loaded.
  void ResolveSubLexerLinks();

  // Loads every *.lcf file of `folder` (in name order) into a new
  // definition each, then links sub-lexers across the files. A file that
  // fails keeps its definition with what was read; the messages of the
  // failures are returned ("file: message").
  std::vector<std::string> LoadLexerFolder(const std::string& folder);

  void LoadFromFile(const std::string& fileName) override;
  void SaveToFile(const std::string& fileName) override;
  void OnReadError(const std::string& message, bool& handled) override;

  bool Modified() const { return fModified; }
  // What changes a definition from outside (hiding one) marks the library.
  void SetModified(bool value) { fModified = value; }
  virtual void Change();
  TNotifyEvent OnChange;
  TNotifyEvent OnLexerChanged;  // for the application; the library does not raise it

  // Given to every definition of the library.
  TvdSyntAnalyzer::TErrorSink OnError;

 protected:
  void ReadText(const std::string& text) override;
  std::string WriteText() override;
  void LoadedFromText() override;

 private:
  std::string FreeComponentName(const std::string& base) const;
  TLibSyntAnalyzer* Adopt(std::unique_ptr<TLibSyntAnalyzer> analyzer);

  std::vector<std::unique_ptr<TLibSyntAnalyzer>> fAnalyzers;
  bool fModified = false;
};

}  // namespace palimpa
