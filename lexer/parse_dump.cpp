// Formats parse results as text; positions as line:column (both from 1).
#include "lexer/parse_dump.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/lexer_utf.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_manager.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Turns a parse into plain text lines and runs that from a command line. RunDumpTool reads the
// arguments, then the source text, then finds a lexer; it parses the text in a UTF-16 buffer and
// passes the analyzer to DumpParseResults, which appends a line for each token, range, separator
// and sub-lexer range selected. Source text in those lines goes through QuoteDumpText, whose
// escapes for line feeds and carriage returns stop it from splitting an item over two lines.
// Nothing is kept between calls.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC here. Surrogate halves would also fall in this branch, so
    // QuoteDumpText deals with them before calling.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits, const char* suffix) {
  static const char cDigits[] = "0123456789ABCDEF";
  out += prefix;
  // Goes from the highest digit down, so leading zeros are kept: 0x1B with 2 digits gives 1B, and
  // 0x7 gives 07. Bits above the asked digits are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(cDigits[(value >> shift) & 0xF]);
  out += suffix;
}

std::string Where(const TKwStringBuffer& B, int AOffset) {
  const TPoint p = B.OffsetToCaret(AOffset);
  // OffsetToCaret counts lines and columns from 0: Y 2 with X 4 prints as 3:5.
  return std::to_string(p.Y + 1) + ":" + std::to_string(p.X + 1);
}

std::string RuleName(const TSyntCollectionItem* ARule) { return ARule ? ARule->DisplayName() : "-"; }

}  // namespace

std::string QuoteDumpText(std::u16string_view s, int AMax) {
  std::string out = "\"";
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // n rises once per pass, so an escape or a surrogate pair counts as one character. With AMax
    // 3, abcd is cut to abc... while abc stays whole, since the test runs only when another unit
    // is waiting.
    if (AMax > 0 && n++ >= AMax) {
      out += "...";
      break;
    }
    const char16_t c = s[i];
    // Each case continues the loop, not the switch, so an escaped character skips the encoding
    // below.
    switch (c) {
      case u'\n':
        out += "\\n";
        continue;
      case u'\r':
        out += "\\r";
        continue;
      case u'\t':
        out += "\\t";
        continue;
      case u'"':
        out += "\\\"";
        continue;
      case u'\\':
        out += "\\\\";
        continue;
    }
    if (c < 0x20 || c == 0x7F) {
      AppendHex(out, "\\x", c, 2, "");
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Each half carries ten bits above U+10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
      // is U+1F600.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      // The low half is used up; without this step the next pass would print it again as a lone
      // surrogate.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendHex(out, "\\u{", c, 4, "}");
    } else {
      AppendUtf8(out, c);
    }
  }
  out += "\"";
  return out;
}

std::string DumpParseResults(const TvdClientSyntAnalyzer& A, const TParseDumpOptions& O) {
  std::string out;
  const TKwStringBuffer& B = *A.Buffer();
  const auto number = [](int value) { return std::to_string(value); };
  if (O.Tokens) {
    for (int i = 0; i < A.GetTokenCount(); ++i) {
      const TvdSyntToken& t = A.Token(i);
      const TvdSyntaxFormat* style = t.Style();
      // EndPos is exclusive, so the second position is the one just after the token: three
      // characters at the start of the text print as 1:1-1:4.
      out += "token " + number(i) + " " + number(t.TokenType) + " " + Where(B, t.StartPos) + "-" + Where(B, t.EndPos) +
             " " + RuleName(t.Rule) + " " + (style ? style->DisplayName() : std::string("-")) + " " +
             QuoteDumpText(A.TokenText(i), O.MaxText) + "\n";
    }
  }
  if (O.Ranges) {
    for (int i = 0; i < A.RangeCount(); ++i) {
      const TvdTextRange* r = A.Ranges(i);
      // Indexes are printed raw, from 0. A range still open shows -1 as its end token, and one
      // without a parent shows parent -1.
      out += "range " + number(i) + " tokens " + number(r->StartIdx) + ".." + number(r->EndIdx) + " cond " +
             number(r->CondIndex) + ".." + number(r->EndCondIndex) + " ident " + number(r->IdentIdx) + " parent " +
             number(r->Parent ? r->Parent->Index : -1) + " " + RuleName(r->Rule) + " name " +
             QuoteDumpText(A.GetRangeName(r), O.MaxText);
      const std::u16string group = A.GetRangeGroup(r);
      if (!group.empty()) out += " group " + QuoteDumpText(group, O.MaxText);
      const std::u16string hint = A.GetCollapsedText(r);
      if (!hint.empty()) out += " hint " + QuoteDumpText(hint, O.MaxText);
      out += "\n";
    }
  }
  if (O.Separators) {
    for (int i = 0; i < A.LineBreakCount(); ++i) {
      const TvdLineBreak& b = A.LineBreaks(i);
      out += "separator line " + number(b.Line + 1) + " token " + number(b.TokenIndex) + " " + RuleName(b.Rule) + "\n";
    }
  }
  if (O.SubLexers) {
    for (int i = 0; i < A.SubLexerRangeCount(); ++i) {
      const TvdSubLexerRange& s = A.SubLexerRanges(i);
      // Prints the start of the start tag, then the inner text's bounds, then the end of the end
      // tag. The last two are negative until found, and Where must not be asked about those.
      out += "sublexer " + Where(B, s.CondStartPos) + " " + Where(B, s.StartPos) + "-" +
             (s.EndPos < 0 ? std::string("open") : Where(B, s.EndPos)) + " " +
             (s.CondEndPos < 0 ? std::string("open") : Where(B, s.CondEndPos)) + " " + RuleName(s.Rule);
      if (s.Rule && s.Rule->SyntAnalyzer()) out += " " + s.Rule->SyntAnalyzer()->LexerName();
      out += "\n";
    }
  }
  return out;
}

namespace {

const char* cSample =
    "#include <vector>\n"
    "// Sum of the items.\n"
    "int Sum(const std::vector<int>& v) {\n"
    "  int s = 0;\n"
    "  for (int x : v) { s += x; }\n"
    "  return s; /* done */\n"
    "}\n";

}  // namespace

int RunDumpTool(const std::vector<std::string>& AArgs, const std::string& ADefaultLibrary, std::string& AOut,
                std::string& AErr) {
  std::string folder = ADefaultLibrary, lexerName, file;
  for (size_t i = 0; i < AArgs.size(); ++i) {
    // An option given last has no value, fails this test and ends in the usage branch because of
    // its leading dash.
    if ((AArgs[i] == "--lib" || AArgs[i] == "--lexer") && i + 1 < AArgs.size()) {
      (AArgs[i] == "--lib" ? folder : lexerName) = AArgs[i + 1];
      ++i;
    } else if (file.empty() && lexerName.empty() && AArgs[i].size() > 4 &&
               AArgs[i].compare(AArgs[i].size() - 4, 4, ".lcf") == 0 && i + 1 < AArgs.size()) {
      // Taken as a lexer only when another argument follows; a lone .lcf name falls to the next
      // branch and is the file to dump.
      lexerName = AArgs[i];  // a lexer file of its own
    } else if (file.empty() && !AArgs[i].empty() && AArgs[i][0] != '-') {
      file = AArgs[i];
    } else {
      AErr = "usage: lexer_dump [--lib FOLDER] [--lexer NAME | LEXER.lcf] FILE\n";
      return 2;
    }
  }
  std::string text = cSample;
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      AErr = "lexer_dump: cannot read " + file + "\n";
      return 1;
    }
    std::ostringstream s;
    // An empty file leaves text empty, so it is dumped as an empty document and not replaced by
    // the sample.
    s << in.rdbuf();
    text = s.str();
  }
  TvdSyntaxManager library;
  library.ReadErrorPrompt = [](const std::string&) { return recAll; };
  // lexer points into own or library. Both, and the buffer, are declared before the analyzer so
  // that they outlive it: its base destructor still unregisters from the lexer.
  std::unique_ptr<TvdSyntAnalyzer> own;
  TvdSyntAnalyzer* lexer = nullptr;
  const bool lexerFile = lexerName.size() > 4 && lexerName.compare(lexerName.size() - 4, 4, ".lcf") == 0;
  std::error_code error;
  if (lexerFile) {
    own = std::make_unique<TvdSyntAnalyzer>();
    try {
      own->LoadFromFile(lexerName);
    } catch (const std::exception& e) {
      AErr = "lexer_dump: cannot load " + lexerName + ": " + e.what() + "\n";
      return 1;
    }
    lexer = own.get();
  } else {
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // missing.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
      AErr = "lexer_dump: no lexer library found" + (folder.empty() ? std::string() : " at " + folder) +
             " (give its folder with --lib)\n";
      return 1;
    }
    // A lexer file that fails to load is reported but does not stop the tool, so AErr can hold
    // text even when the status is 0. Later messages are appended to keep these.
    for (const std::string& failure : library.LoadLexerFolder(folder)) AErr += "lexer_dump: " + failure + "\n";
    if (library.AnalyzerCount() == 0) {
      AErr += "lexer_dump: no lexer library found at " + folder + " (no lexer files in it)\n";
      return 1;
    }
    // A lexer named by the user wins over the one fitting the file's name; C++ is used only for
    // the built-in sample.
    if (!lexerName.empty())
      lexer = library.FindAnalyzer(lexerName);
    else if (!file.empty())
      lexer = library.FindAnalyzerForFile(file);
    else
      lexer = library.FindAnalyzer("C++");
    if (!lexer) {
      AErr += "lexer_dump: no lexer " + (lexerName.empty() ? "for " + file : lexerName) + " in " + folder + "\n";
      return 1;
    }
  }
  TKwStringBuffer buffer;
  buffer.SetupFromText(Utf8ToUtf16(text));
  TvdClientSyntAnalyzer analyzer(lexer, &buffer, nullptr, TManualTimer::Factory());
  analyzer.ParseAll(true);
  AOut = DumpParseResults(analyzer);
  return 0;
}

}  // namespace palimpa
