// Helpers for lexer tests: parsing and dumping.
#include "lexer_dump_fixture.h"

#include <algorithm>
#include <vector>

#include "lexer/block_rule.h"
#include "lexer/lexer_utf.h"
#include "text/utf_convert.h"

namespace palimpa::testing {

// Parses a text with a lexer definition and prints the result as plain strings, so that tests can
// compare a whole parse in one step. ParseText comes first: it fills a buffer, creates a client
// over it and runs the analysis. The dump functions then only read that buffer and client, walking
// tokens or ranges by index and mapping text offsets to lines through the buffer. The last two
// functions work on the other side, filling a definition with rules and conditions before anything
// is parsed.
std::u16string U16(std::string_view text) { return Utf8ToUtf16(text); }
std::string U8(std::u16string_view text) { return lexutf::ToWellFormedUtf8(text); }

std::unique_ptr<TParsedText> ParseText(TvdSyntAnalyzer& definition, std::u16string_view text) {
  // The client is given the address of the Buffer member, so the pair lives on the heap: returning
  // it moves the pointer and leaves the buffer where it is.
  auto parsed = std::make_unique<TParsedText>();
  parsed->Buffer.SetupFromText(text);
  parsed->Client = std::make_unique<TvdClientSyntAnalyzer>(&definition, &parsed->Buffer, nullptr);
  parsed->Client->ParseAll(true);
  return parsed;
}

namespace {

// Falls back in two steps when a token has no style: a rule named Word gives "[Word]", and no rule
// gives "[]".
std::string StyleOf(const TvdSyntToken& token) {
  if (const TvdSyntaxFormat* style = token.Style()) return style->DisplayName();
  return token.Rule ? "[" + token.Rule->DisplayName() + "]" : "[]";
}

}  // namespace

std::string DumpTokens(const TParsedText& parsed) {
  std::string out;
  const TvdClientSyntAnalyzer& client = *parsed.Client;
  for (int i = 0; i < client.GetTokenCount(); ++i) {
    if (i) out += ' ';
    out += U8(client.TokenText(i)) + "/" + StyleOf(client.Token(i));
  }
  return out;
}

std::string StyledText(const TParsedText& parsed) {
  const std::u16string& text = parsed.Text();
  const TvdClientSyntAnalyzer& client = *parsed.Client;
  // The start value equals no ordinary style name, not even the empty one, so the first call of
  // mark writes its braces, also when the text begins with "{}".
  std::string out, current = "\x01";
  auto mark = [&](const std::string& style) {
    if (style != current) out += "{" + style + "}";
    current = style;
  };
  int32_t pos = 0;
  for (int i = 0; i < client.GetTokenCount(); ++i) {
    const TvdSyntToken& token = client.Token(i);
    if (token.StartPos > pos) {
      // Line ends and blanks between tokens do not start a new style run.
      const std::u16string_view gap(text.data() + pos, static_cast<size_t>(token.StartPos - pos));
      // A blank gap is still copied out but leaves the current style alone. Two Id tokens in "a b"
      // give "{Id}a b", while "a ? b" with the question mark uncovered gives "{Id}a{} ? {Id}b".
      if (gap.find_first_not_of(u" \t\n") != std::u16string_view::npos) mark("");
      out += U8(gap);
    }
    mark(StyleOf(token));
    out += U8(client.TokenText(i));
    pos = token.EndPos;
  }
  out += U8(std::u16string_view(text).substr(static_cast<size_t>(pos)));
  return out;
}

std::string DumpRanges(const TParsedText& parsed) {
  std::string out;
  const TvdClientSyntAnalyzer& client = *parsed.Client;
  for (int i = 0; i < client.RangeCount(); ++i) {
    const TvdTextRange* range = client.Ranges(i);
    // Open ranges are dropped before EndIdx is used to fetch a token.
    if (!range->IsClosed()) continue;
    const int32_t first = parsed.Buffer.OffsetToCaret(client.Token(range->StartIdx).StartPos).Y;
    // EndPos lies one past the last character. Without the -1, a token that takes in its line feed
    // would be reported as ending on the next line.
    const int32_t last = parsed.Buffer.OffsetToCaret(client.Token(range->EndIdx).EndPos - 1).Y;
    out += std::to_string(first) + "-" + std::to_string(last) + ":" + range->Rule->DisplayName() + "\n";
  }
  return out;
}

std::string FoldedText(const TParsedText& parsed) {
  const TvdClientSyntAnalyzer& client = *parsed.Client;
  const std::vector<int32_t>& starts = parsed.Buffer.LineStarts();  // every line ends with one LF
  // Leaves out the buffer's last line, because the output loop reads starts[line + 1] to find
  // where a line ends. The max keeps the vector sizes from going negative for an empty buffer.
  const int lines = std::max(0, parsed.Buffer.Count() - 1);
  std::vector<int> depthChange(static_cast<size_t>(lines) + 1, 0);
  std::vector<bool> foldStarts(static_cast<size_t>(lines), false);
  for (int i = 0; i < client.RangeCount(); ++i) {
    const TvdTextRange* range = client.Ranges(i);
    if (!range->IsClosed() || !range->Rule || range->Rule->BlockType() != btRangeStart || range->Rule->NotCollapsed() ||
        range->StartIdx > range->EndIdx)
      continue;
    const int first = parsed.Buffer.OffsetToCaret(client.Token(range->StartIdx).StartPos).Y;
    // The clamp keeps last + 1 inside depthChange when the range ends beyond the printed lines.
    const int last = std::min(lines - 1, parsed.Buffer.OffsetToCaret(client.Token(range->EndIdx).EndPos).Y);
    // A range within one line folds nothing. Two folds that start on the same line share one "+",
    // but both deepen the lines after it.
    if (first < 0 || last <= first) continue;
    foldStarts[static_cast<size_t>(first)] = true;
    ++depthChange[static_cast<size_t>(first) + 1];
    --depthChange[static_cast<size_t>(last) + 1];
  }
  std::string out;
  int depth = 0;
  for (int line = 0; line < lines; ++line) {
    depth += depthChange[static_cast<size_t>(line)];
    // A fold start wins over being inside another fold, and its own line still has the outer
    // depth: a nested "begin" prints as "1+ begin".
    const char mark = foldStarts[static_cast<size_t>(line)] ? '+' : depth > 0 ? '|' : ' ';
    const size_t from = static_cast<size_t>(starts[static_cast<size_t>(line)]);
    // The next line's start less one leaves out the line feed.
    const size_t to = static_cast<size_t>(starts[static_cast<size_t>(line) + 1]) - 1;
    out += std::to_string(depth) + mark + ' ' + U8(std::u16string_view(parsed.Text()).substr(from, to - from)) + '\n';
  }
  return out;
}

TvdTokenRule* AddTokenRule(TvdSyntAnalyzer& definition, const std::string& name, const std::u16string& expression,
                           int tokenType) {
  // An existing style of that name is reused, so rules with the same name share one style and a
  // test may set up the style beforehand.
  TvdSyntaxFormat* style = definition.Formats().ItemByName(name);
  if (!style) {
    style = definition.Formats().Add();
    style->SetDisplayName(name);
  }
  TvdTokenRule* rule = definition.TokenRules().Add();
  rule->SetDisplayName(name);
  rule->SetExpression(expression);
  rule->SetTokenType(tokenType);
  rule->SetStyle(style);
  return rule;
}

TvdSingleTagCondition* AddCondition(TvdTagBlockCondition& rule, const std::string& tags, TvdTagConditionType kind,
                                    uint32_t tokenTypes) {
  // Conditions are appended, so the order of the calls is their order in the rule.
  TvdSingleTagCondition* cond = rule.ConditionList().Add();
  cond->SetTagListText(tags);
  cond->SetCondType(kind);
  cond->SetTokenTypes(tokenTypes);
  return cond;
}

}  // namespace palimpa::testing
