// Creating a per-document analyzer of a definition.
#include "lexer/client_analyzer.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

std::unique_ptr<TvdClientSyntAnalyzer> TvdSyntAnalyzer::AddClient(TKwStringBuffer* buffer) {
  return std::make_unique<TvdClientSyntAnalyzer>(this, buffer, nullptr);
}

}  // namespace palimpa
