// FindNextToken: the one token that starts at a position, found by the token
// rules in collection order. Rules are looked up through a first-character
// table so that rules which cannot start with the character are not tried;
// the first rule in collection order whose match is non-empty still wins.
#include "lexer/lexer_regexpr.h"
#include "lexer/parse_results.h"
#include "lexer/synt_analyzer.h"
#include "text/string_buffer.h"

namespace palimpa {

namespace {

// The 1-based column of `pos`: characters since the last line feed, plus 1
// (a carriage return before the line feed belongs to the line it ends).
// The document's own text has a table of line starts (its lines end with a
// line feed each), so long lines cost no scan back.
int32_t ColumnAt(const TvdParserResults& client, const TKwFlatTextView& source, int32_t pos) {
  const TKwStringBuffer* buffer = client.Buffer();
  if (buffer && buffer->View().SameAs(source)) return buffer->OffsetToCaret(pos - 1).X + 1;
  int32_t i = pos - 1;
  while (i > 0 && source[i - 1] != u'\n') --i;
  return pos - i;
}

}  // namespace

const TvdSyntAnalyzer::TRuleDispatch& TvdSyntAnalyzer::TokenRuleDispatch() const {
  if (fDispatchBuilt) return fDispatch;
  for (auto& list : fDispatch.Ascii) list.clear();
  fDispatch.NonAscii.clear();
  for (int i = 0; i < fTokenRules.Count(); ++i) {
    TvdTokenRule* rule = fTokenRules.Items(i);
    // A handler may give a length to a rule that did not match: always tried.
    const bool always = static_cast<bool>(rule->OnMatchToken);
    const TReFirstChars& first = rule->RegExpr().FirstChars();
    for (int c = 0; c < 128; ++c)
      if (always || first.Ascii.test(static_cast<size_t>(c))) fDispatch.Ascii[static_cast<size_t>(c)].push_back(rule);
    if (always || first.NonAscii) fDispatch.NonAscii.push_back(rule);
  }
  fDispatchBuilt = true;
  return fDispatch;
}

bool TvdSyntAnalyzer::FindNextToken(TvdParserResults& client, const TKwFlatTextView& source, int32_t pos,
                                    bool onlyGlobal, TvdSyntToken& token) {
  if (pos < 1 || static_cast<size_t>(pos) > source.size()) return false;
  const int32_t available = static_cast<int32_t>(source.size()) - (pos - 1);
  if (OnParseToken) {
    int32_t length = 0;
    TvdTokenRule* rule = nullptr;
    OnParseToken(client, source, pos, length, rule);
    // A token of no length would never move the parse on.
    if (!rule || length <= 0) return false;
    token = TvdSyntToken(rule, pos - 1, pos - 1 + std::min(length, available));
    return true;
  }
  const char16_t c = source[static_cast<size_t>(pos - 1)];
  const TRuleDispatch& dispatch = TokenRuleDispatch();
  const std::vector<TvdTokenRule*>& candidates = c < 128 ? dispatch.Ascii[c] : dispatch.NonAscii;
  int32_t column = 0;  // computed on first need
  for (TvdTokenRule* rule : candidates) {
    if (!client.IsEnabled(rule, onlyGlobal)) continue;
    if (rule->ColumnFrom() > 0 || rule->ColumnTo() > 0) {
      if (column == 0) column = ColumnAt(client, source, pos);
      if (rule->ColumnFrom() > 0 && column < rule->ColumnFrom()) continue;
      if (rule->ColumnTo() > 0 && column > rule->ColumnTo()) continue;
    }
    int32_t length = rule->Match(source, pos);
    if (rule->OnMatchToken) rule->OnMatchToken(*rule, client, source, pos, length);
    if (length > 0) {
      client.ApplyStates(rule);
      token = TvdSyntToken(rule, pos - 1, pos - 1 + std::min(length, available));
      return true;
    }
  }
  return false;
}

}  // namespace palimpa
