// Helpers for lexer tests: build small definitions in code, parse a text
// synchronously and dump the tokens and ranges in a compact notation.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lexer/client_analyzer.h"
#include "lexer/synt_analyzer.h"
#include "text/string_buffer.h"

namespace palimpa::testing {

struct TParsedText {
  TKwStringBuffer Buffer;
  std::unique_ptr<TvdClientSyntAnalyzer> Client;
  const std::u16string& Text() const { return Buffer.Text(); }
};

// A client over `text` (line ends become LF), parsed to the end with block
// analysis after every token.
std::unique_ptr<TParsedText> ParseText(TvdSyntAnalyzer& definition, std::u16string_view text);

// Tokens as "text/Style" separated by blanks; a token without a style rule
// name is shown by its rule's name in brackets.
std::string DumpTokens(const TParsedText& parsed);
// The text with {Style} inserted where the style changes ({} for text no
// token covers); line ends kept.
std::string StyledText(const TParsedText& parsed);
// Closed ranges as "startLine-endLine:RuleName" in start order, one a line.
std::string DumpRanges(const TParsedText& parsed);
// Each line of the text after its fold level (the number of folds it lies
// in below their first line) and a mark: + where a fold begins, | inside
// one. Folds are the closed ranges the editor folds: those of range-start
// rules that are not NotCollapsed and span lines.
std::string FoldedText(const TParsedText& parsed);

// A token rule with a style named like the rule (the style is created).
TvdTokenRule* AddTokenRule(TvdSyntAnalyzer& definition, const std::string& name, const std::u16string& expression,
                           int tokenType = 0);
// A condition with the given tags (split at blanks).
TvdSingleTagCondition* AddCondition(TvdTagBlockCondition& rule, const std::string& tags,
                                    TvdTagConditionType kind = tcEqual, uint32_t tokenTypes = 0);

std::u16string U16(std::string_view ascii);
std::string U8(std::u16string_view text);

}  // namespace palimpa::testing
