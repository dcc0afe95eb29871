// The lexer library: its list of definitions, naming, lookup by lexer name,
// library files and the linking of sub-lexers across lexer files.
#include "lexer/syntax_manager.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "lexer/lexer_text_form.h"
#include "lexer/lexer_utf.h"

namespace palimpa {

TLibSyntAnalyzer::~TLibSyntAnalyzer() = default;

TvdSyntaxManager::TvdSyntaxManager() = default;

TvdSyntaxManager::~TvdSyntaxManager() {
  // Clear ends in Change, and the handler must not be called with a library that is being
  // destroyed.
  OnChange = nullptr;
  Clear();
}

std::string TvdSyntaxManager::FreeComponentName(const std::string& base) const {
  // The smallest free number wins: with SyntAnal1 and SyntAnal3 in the list, the result for
  // "SyntAnal" is SyntAnal2.
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!FindByComponentName(name)) return name;
  }
}

// Takes ownership and ties the definition to the library. The handlers look at OnError and
// ReadErrorPrompt when they are called, so ones set on the library later still apply. They capture
// this, so a definition must not outlive the library. The returned pointer survives growth of the
// list, since only the unique_ptr moves.
TLibSyntAnalyzer* TvdSyntaxManager::Adopt(std::unique_ptr<TLibSyntAnalyzer> analyzer) {
  analyzer->fManager = this;
  analyzer->SiblingLookup = [this](const std::string& name) -> TvdSyntAnalyzer* { return FindByComponentName(name); };
  analyzer->OnError = [this](const std::string& message) {
    if (OnError) OnError(message);
  };
  analyzer->ReadErrorPrompt = [this](const std::string& message) {
    return ReadErrorPrompt ? ReadErrorPrompt(message) : recNo;
  };
  fAnalyzers.push_back(std::move(analyzer));
  return fAnalyzers.back().get();
}

TLibSyntAnalyzer* TvdSyntaxManager::AddAnalyzer() {
  auto analyzer = std::make_unique<TLibSyntAnalyzer>();
  analyzer->SetName(FreeComponentName("SyntAnal"));
  TLibSyntAnalyzer* added = Adopt(std::move(analyzer));
  fModified = true;
  return added;
}

void TvdSyntaxManager::Clear() {
  // From the front, each definition leaving the list as it goes.
  while (!fAnalyzers.empty()) {
    // Taken out of the list before it is destroyed, so a lookup by name made during its
    // destruction meets only definitions that are still alive.
    std::unique_ptr<TLibSyntAnalyzer> first = std::move(fAnalyzers.front());
    fAnalyzers.erase(fAnalyzers.begin());
    first.reset();
  }
  Change();
  fModified = true;
}

void TvdSyntaxManager::RemoveAnalyzer(TLibSyntAnalyzer* analyzer) {
  auto it =
      std::find_if(fAnalyzers.begin(), fAnalyzers.end(), [analyzer](const auto& a) { return a.get() == analyzer; });
  if (it == fAnalyzers.end()) return;
  std::unique_ptr<TLibSyntAnalyzer> gone = std::move(*it);
  fAnalyzers.erase(it);
}

TLibSyntAnalyzer* TvdSyntaxManager::Analyzers(int index) const {
  return index >= 0 && index < AnalyzerCount() ? fAnalyzers[static_cast<size_t>(index)].get() : nullptr;
}

TLibSyntAnalyzer* TvdSyntaxManager::FindAnalyzer(const std::string& name) const {
  for (const auto& analyzer : fAnalyzers)
    if (lexutf::EqualsIgnoringAsciiCase(analyzer->LexerName(), name)) return analyzer.get();
  return nullptr;
}

// The name is lower-cased and then tried from its most specific form: "src/Archive.TAR.GZ" looks
// for "tar.gz", then "gz", then "/archive.tar.gz". Within one form the first fitting definition in
// the list wins.
TLibSyntAnalyzer* TvdSyntaxManager::FindAnalyzerForFile(const std::string& path) const {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto claims = [](const TvdSyntAnalyzer& lexer, const std::string& entry) {
    std::istringstream list(lexer.Extentions());
    for (std::string e; list >> e;)
      if (e == entry) return true;
    return false;
  };
  const auto find = [&](const std::string& entry) -> TLibSyntAnalyzer* {
    for (int i = 0; i < AnalyzerCount(); ++i) {
      TLibSyntAnalyzer* lexer = Analyzers(i);
      if (!lexer->Internal() && claims(*lexer, entry)) return lexer;
    }
    return nullptr;
  };
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension, so ".bashrc" goes straight to "/.bashrc". The test for dot
  // > 0 also keeps dot - 1 below from wrapping around.
  if (dot != std::string::npos && dot > 0) {
    const std::string ext = name.substr(dot + 1);
    const size_t dot2 = name.rfind('.', dot - 1);
    // An empty middle part, as in "a..b", makes no double extension.
    if (dot2 != std::string::npos && dot2 + 1 < dot)
      if (TLibSyntAnalyzer* lexer = find(name.substr(dot2 + 1))) return lexer;
    if (TLibSyntAnalyzer* lexer = find(ext)) return lexer;
  }
  return find("/" + name);
}

TLibSyntAnalyzer* TvdSyntaxManager::FindByComponentName(const std::string& name) const {
  for (const auto& analyzer : fAnalyzers)
    if (analyzer->Name() == name) return analyzer.get();
  return nullptr;
}

void TvdSyntaxManager::ResolveSubLexerLinks() {
  for (const auto& analyzer : fAnalyzers) {
    TvdSubAnalyzerRules& rules = analyzer->SubAnalyzers();
    for (int i = 0; i < rules.Count(); ++i) {
      TvdSubAnalyzerRule* rule = rules.Items(i);
      // Rules already linked are left alone, so the method can run again after more files are
      // loaded; a name without a target is simply passed over until then.
      if (rule->SyntAnalyzer() || rule->SyntAnalyzerName().empty()) continue;
      TvdSyntAnalyzer* target = FindByComponentName(rule->SyntAnalyzerName());
      if (!target) target = FindAnalyzer(rule->SyntAnalyzerName());
      if (target) rule->SetSyntAnalyzer(target);
    }
  }
}

std::vector<std::string> TvdSyntaxManager::LoadLexerFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".lcf" && it->is_regular_file(error)) files.push_back(it->path());
  std::vector<std::string> failures;
  // A folder that cannot be read gives one entry here instead of an exception, and files found
  // before the error are still loaded.
  if (error) failures.push_back(folder + ": " + error.message());
  // Directory iteration has no specified order. Sorting fixes the order of the list, and with it
  // which lexer wins when several fit a lookup.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    try {
      AddAnalyzer()->LoadFromFile(file.string());
    } catch (const std::exception& e) {
      failures.push_back(file.filename().string() + ": " + e.what());
    }
  }
  ResolveSubLexerLinks();
  return failures;
}

void TvdSyntaxManager::Change() {
  if (OnChange) OnChange(*this);
}

void TvdSyntaxManager::LoadFromFile(const std::string& fileName) {
  // Raises OnChange with the list empty; a second call follows once the file is read. Clear also
  // sets Modified, which is why the flag is reset last.
  Clear();
  TLoadableComponent::LoadFromFile(fileName);
  Change();
  fModified = false;
}

void TvdSyntaxManager::SaveToFile(const std::string& fileName) {
  TLoadableComponent::SaveToFile(fileName);
  fModified = false;
}

void TvdSyntaxManager::OnReadError(const std::string& message, bool& handled) {
  if (IgnoringAllErrors() || fAnalyzers.empty()) {
    TLoadableComponent::OnReadError(message, handled);
    return;
  }
  // ReadText puts each definition at the end of the list before reading it, so the last one is the
  // one the error belongs to.
  TLoadableComponent::OnReadError("Error in lexer: " + fAnalyzers.back()->Name() + ". " + message, handled);
}

void TvdSyntaxManager::ReadText(const std::string& text) {
  const TTextFormObject root = ParseTextForm(text);
  if (!lexutf::EqualsIgnoringAsciiCase(root.ClassName, ClassName()))
    throw ELexerFileError("Not a lexer library file: its object is a " + root.ClassName);
  // The library's own properties are checked before any lexer is read. An unknown one ends the
  // reading unless OnReadError marks it handled.
  for (const TTextFormProperty& prop : root.Properties) {
    // The library's own events: handler names, never bound to code.
    if (lexutf::EqualsIgnoringAsciiCase(prop.Name, "OnChange") ||
        lexutf::EqualsIgnoringAsciiCase(prop.Name, "OnLexerChanged")) {
      if (prop.Value.Kind == TTextFormValue::vkIdent) continue;
    }
    const std::string message = "Unknown property: \"" + prop.Name + "\"";
    bool handled = false;
    OnReadError(message, handled);
    if (!handled) throw ELexerFileError(message + " (line " + std::to_string(prop.Line) + ")");
  }
  for (const TTextFormObject& child : root.Children) {
    if (!lexutf::EqualsIgnoringAsciiCase(child.ClassName, "TLibSyntAnalyzer"))
      throw ELexerFileError("A lexer library holds lexers only, not a " + child.ClassName);
    auto analyzer = std::make_unique<TLibSyntAnalyzer>();
    // A name already taken becomes LibSyntAnalyzer plus a free number.
    analyzer->SetName(child.Name.empty() || FindByComponentName(child.Name)
                          ? FreeComponentName(analyzer->ClassName().substr(1))
                          : child.Name);
    // Named first, so that the search for a free name cannot meet the new definition itself, and
    // adopted before it is read, so that its handlers are in place and OnReadError can name it. If
    // reading throws, the definition stays in the list.
    Adopt(std::move(analyzer))->ReadObject(child, *this);
  }
}

void TvdSyntaxManager::LoadedFromText() {
  // Two passes: names are resolved for all definitions before the first Loaded runs, so a
  // sub-lexer may stand later in the file than the lexer that uses it.
  for (const auto& analyzer : fAnalyzers) analyzer->ResolveSubLexerNames();
  for (const auto& analyzer : fAnalyzers) analyzer->Loaded();
}

std::string TvdSyntaxManager::WriteText() {
  TTextFormWriter writer;
  writer.BeginObject(Name().empty() ? "SyntaxManager1" : Name(), ClassName());
  for (const auto& analyzer : fAnalyzers) analyzer->WriteObject(writer);
  writer.EndObject();
  return writer.Text();
}

}  // namespace palimpa
