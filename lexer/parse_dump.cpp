// Formats parse results as text; positions as line:column (both from 1).
#include "lexer/parse_dump.h"

#include <cstdio>

#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/sub_lexer_rule.h"
#include "text/string_buffer.h"

namespace palimpa {

namespace {

void AppendUtf8(std::string& out, char16_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The text quoted, with line ends, tabs, quotes and backslashes escaped.
std::string Quote(std::u16string_view s, int AMax) {
  std::string out = "\"";
  int n = 0;
  for (char16_t c : s) {
    if (AMax > 0 && n++ >= AMax) {
      out += "...";
      break;
    }
    switch (c) {
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      default:
        AppendUtf8(out, c);
    }
  }
  out += "\"";
  return out;
}

std::string Where(const TKwStringBuffer& B, int AOffset) {
  const TPoint p = B.OffsetToCaret(AOffset);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%d", p.Y + 1, p.X + 1);
  return buf;
}

std::string RuleName(const TSyntCollectionItem* ARule) { return ARule ? ARule->DisplayName() : "-"; }

}  // namespace

std::string DumpParseResults(const TvdClientSyntAnalyzer& A, const TParseDumpOptions& O) {
  std::string out;
  const TKwStringBuffer& B = *A.Buffer();
  char buf[64];
  if (O.Tokens) {
    for (int i = 0; i < A.GetTokenCount(); ++i) {
      const TvdSyntToken& t = A.Token(i);
      std::snprintf(buf, sizeof buf, "token %d %d ", i, t.TokenType);
      out += buf;
      out += Where(B, t.StartPos) + "-" + Where(B, t.EndPos) + " ";
      out += RuleName(t.Rule) + " ";
      const TvdSyntaxFormat* style = t.Style();
      out += (style ? style->DisplayName() : std::string("-")) + " ";
      out += Quote(A.TokenText(i), O.MaxText) + "\n";
    }
  }
  if (O.Ranges) {
    for (int i = 0; i < A.RangeCount(); ++i) {
      const TvdTextRange* r = A.Ranges(i);
      std::snprintf(buf, sizeof buf, "range %d tokens %d..%d cond %d..%d ident %d parent %d ", i, r->StartIdx,
                    r->EndIdx, r->CondIndex, r->EndCondIndex, r->IdentIdx, r->Parent ? r->Parent->Index : -1);
      out += buf;
      out += RuleName(r->Rule) + " name " + Quote(A.GetRangeName(r), O.MaxText);
      const std::u16string group = A.GetRangeGroup(r);
      if (!group.empty()) out += " group " + Quote(group, O.MaxText);
      const std::u16string hint = A.GetCollapsedText(r);
      if (!hint.empty()) out += " hint " + Quote(hint, O.MaxText);
      out += "\n";
    }
  }
  if (O.Separators) {
    for (int i = 0; i < A.LineBreakCount(); ++i) {
      const TvdLineBreak& b = A.LineBreaks(i);
      std::snprintf(buf, sizeof buf, "separator line %d token %d ", b.Line + 1, b.TokenIndex);
      out += buf;
      out += RuleName(b.Rule) + "\n";
    }
  }
  if (O.SubLexers) {
    for (int i = 0; i < A.SubLexerRangeCount(); ++i) {
      const TvdSubLexerRange& s = A.SubLexerRanges(i);
      out += "sublexer " + Where(B, s.CondStartPos) + " " + Where(B, s.StartPos) + "-" +
             (s.EndPos < 0 ? std::string("open") : Where(B, s.EndPos)) + " " +
             (s.CondEndPos < 0 ? std::string("open") : Where(B, s.CondEndPos)) + " " + RuleName(s.Rule);
      if (s.Rule && s.Rule->SyntAnalyzer()) out += " " + s.Rule->SyntAnalyzer()->LexerName();
      out += "\n";
    }
  }
  return out;
}

}  // namespace palimpa
