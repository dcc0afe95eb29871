// Lexer files from outside (add-on archives): any input must load or fail
// with ELexerFileError, never crash; whatever was read must be writable and
// read back, and the written form must be stable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexer/syntax_manager.h"

using namespace palimpa;

namespace {

// The first byte picks the read-error policy, so that both the stopping
// and the skipping paths are explored.
TReadErrorChoice Policy(const uint8_t* data, size_t size) {
  if (size == 0) return recNo;
  switch (data[0] % 3) {
    case 0:
      return recNo;
    case 1:
      return recYes;
    default:
      return recAll;
  }
}

std::string RoundTrip(const std::string& text) {
  TLibSyntAnalyzer def;
  def.SetName("SyntAnal1");
  def.LoadFromString(text);  // written text must always read back
  return def.SaveToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TReadErrorChoice choice = Policy(data, size);
  TvdSyntaxManager lib;
  lib.ReadErrorPrompt = [choice](const std::string&) { return choice; };
  TLibSyntAnalyzer* def = lib.AddAnalyzer();
  try {
    def->LoadFromString(text);
  } catch (const ELexerFileError&) {
    // Rejected input; the definition keeps what was read and stays usable.
  }
  for (int i = 0; i < def->TokenRules().Count(); ++i) def->TokenRules().Items(i)->IsInvalid();
  const std::string first = def->SaveToString();
  const std::string second = RoundTrip(first);
  if (RoundTrip(second) != second) std::abort();
  // A library file holding the definition reads back too.
  const std::string library = lib.SaveToString();
  TvdSyntaxManager back;
  back.LoadFromString(library);
  if (back.AnalyzerCount() != 1) std::abort();
  return 0;
}
