// A lexer definition as a lexer file: its object block, the resolution of
// names and sub-lexer references once the file is read.
#include "lexer/lexer_file_props.h"
#include "lexer/lexer_utf.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

namespace {

// The header names the component; one without a name gets the fallback
// the loader would give it (class name without its first letter, and 1).
std::string HeaderName(const TvdSyntAnalyzer& definition) {
  if (!definition.Name().empty()) return definition.Name();
  return definition.ClassName().substr(1) + "1";
}

}  // namespace

void TvdSyntAnalyzer::ReadText(const std::string& text) {
  const TTextFormObject root = ParseTextForm(text);
  if (!lexutf::EqualsIgnoringAsciiCase(root.ClassName, "TLibSyntAnalyzer") &&
      !lexutf::EqualsIgnoringAsciiCase(root.ClassName, "TvdSyntAnalyzer"))
    throw ELexerFileError("Not a lexer file: its object is a " + root.ClassName);
  // The name in the file is ignored: the component keeps its own.
  ReadDefinitionProperties(*this, root, *this);
  if (!root.Children.empty()) throw ELexerFileError("A lexer file holds no nested objects");
}

void TvdSyntAnalyzer::LoadedFromText() {
  ResolveSubLexerNames();
  Loaded();
}

void TvdSyntAnalyzer::ResolveSubLexerNames() {
  for (int i = 0; i < fSubAnalyzers.Count(); ++i) {
    TvdSubAnalyzerRule* rule = fSubAnalyzers.Items(i);
    if (rule->SyntAnalyzer() || rule->SyntAnalyzerName().empty()) continue;
    if (TvdSyntAnalyzer* target = FindSiblingByName(rule->SyntAnalyzerName())) rule->SetSyntAnalyzer(target);
  }
}

std::string TvdSyntAnalyzer::WriteText() {
  TTextFormWriter writer;
  WriteObject(writer);
  return writer.Text();
}

void TvdSyntAnalyzer::WriteObject(TTextFormWriter& writer) const {
  writer.BeginObject(HeaderName(*this), ClassName());
  WriteDefinitionProperties(*this, writer);
  writer.EndObject();
}

void TvdSyntAnalyzer::ReadObject(const TTextFormObject& object, TLoadableComponent& errorTarget) {
  fLoadingNested = true;
  try {
    ReadDefinitionProperties(*this, object, errorTarget);
  } catch (...) {
    fLoadingNested = false;
    throw;
  }
  fLoadingNested = false;
}

}  // namespace palimpa
