// The shared styles and the lexer builder.
#include <stdexcept>

#include "lexer/lexer_utf.h"
#include "tests/lexer/lexlib/lexer_builder.h"
#include "text/utf_convert.h"

namespace palimpa::testing {

namespace {

// Fills a syntax definition through TLexerBuilder and writes the text of the map file that goes
// with it. Styles are made on first use from one shared table, rules are added through small
// wrappers that refuse a repeated name, and the free functions below add groups of rules that
// several languages have in common. The builder also remembers tree blocks, comment marks and
// sub-lexer names between calls. So a TreeBlock has to come before the FoldPair whose end it
// shares, and MapFileText belongs last, as it reports what has been gathered so far.
constexpr TColor cText = TvdFont::cDefaultColor;

// True when `expression` has a | outside every group and set: the (?-i) put
// in front would then cover only the first alternative.
bool HasTopLevelAlternative(std::u16string_view expression) {
  int depth = 0;
  bool inSet = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char16_t c = expression[i];
    // An escaped character is stepped over in and out of sets, so \| is no alternative, \( opens
    // no group and \] closes no set.
    if (c == u'\\') {
      ++i;
    } else if (inSet) {
      inSet = c != u']';
    } else if (c == u'[') {
      inSet = true;
      if (i + 1 < expression.size() && expression[i + 1] == u']') ++i;  // a ] first is a member
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (c == u'|' && depth == 0) {
      // With "a | b" the bar is met at depth 0 and the answer is true; in "(a | b)" the depth is 1
      // there, and in "[|]" the bar is a member of the set.
      return true;
    }
  }
  return false;
}

// The separator goes in only once something has been written: "Comment" and "Comment doc" give
// "Comment, Comment doc", and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

// Columns are the style name, text colour, font style, background and the theme style written to
// the map file. The table is built at the first call and lives until the program ends, so pointers
// into it stay valid. "Current block" is the one row with a background.
const std::vector<TSharedStyle>& SharedStyles() {
  static const std::vector<TSharedStyle> styles = {
      {"Id", cText, 0, cColorNone, "Id"},
      {"Text", cText, 0, cColorNone, "Id"},
      {"Keyword", 0x800000, fsBold, cColorNone, "IdKeyword"},
      {"Type", 0x808000, fsBold, cColorNone, "Id1"},
      {"Comment", 0x808080, fsItalic, cColorNone, "Comment"},
      {"Comment doc", 0x608040, fsItalic, cColorNone, "CommentDoc"},
      {"String", 0x000080, 0, cColorNone, "String"},
      {"Char", 0x000080, 0, cColorNone, "String"},
      {"Template string", 0x004080, 0, cColorNone, "String2"},
      {"Regex", 0x808000, 0, cColorNone, "String3"},
      {"Number", 0x800080, 0, cColorNone, "Number"},
      {"Symbol", 0x000000, 0, cColorNone, "Symbol"},
      {"Preprocessor", 0x008000, 0, cColorNone, "Comment2"},
      {"Annotation", 0x008080, 0, cColorNone, "Id3"},
      {"Variable", 0x0060A0, 0, cColorNone, "IdVar"},
      {"Label", 0x6080B0, 0, cColorNone, "Label"},
      {"Key", 0x804000, 0, cColorNone, "Id2"},
      {"Section", 0x800000, fsBold, cColorNone, "Id4"},
      {"Tag", 0x800000, 0, cColorNone, "TagId"},
      {"Tag bound", 0x808080, 0, cColorNone, "TagBound"},
      {"Attribute", 0x208020, 0, cColorNone, "TagProp"},
      {"Entity", 0x0080C0, 0, cColorNone, "Label"},
      {"Selector", 0x800000, 0, cColorNone, "TagId"},
      {"Heading", 0x800000, fsBold, cColorNone, "TextBold"},
      {"Emphasis", cText, fsItalic, cColorNone, "TextItalic"},
      {"Strong", cText, fsBold, cColorNone, "TextBold"},
      {"Code", 0x404080, 0, cColorNone, "String2"},
      {"Link", 0xC06000, fsUnderline, cColorNone, "Id4"},
      {"Inserted", 0x008000, 0, cColorNone, "IdVar"},
      {"Deleted", 0x0000C0, 0, cColorNone, "Symbol2"},
      {"Hunk", 0x800080, fsBold, cColorNone, "Id2"},
      {"Current block", cText, 0, 0xE0F0F0, "CurBlockBG"},
  };
  return styles;
}

// The match is exact, case included. A null result is an ordinary answer here: Style turns it into
// an exception, MapFileText into a "-".
const TSharedStyle* FindSharedStyle(std::string_view name) {
  for (const TSharedStyle& style : SharedStyles())
    if (name == style.Name) return &style;
  return nullptr;
}

TLexerBuilder::TLexerBuilder(TvdSyntAnalyzer& definition, const std::string& name, const std::string& extensions,
                             const std::u16string& lineComment)
    : fDef(definition) {
  fDef.SetLexerName(name);
  fDef.SetExtentions(extensions);
  fDef.SetLineComment(lineComment);
  // Style makes the "Id" format as it looks it up, so the definition has a default style even when
  // no rule uses that name.
  fDef.SetDefaultStyleName(Style("Id")->DisplayName());
  // Rules look ahead to the end of their line (a regular expression or a
  // character literal is taken only when it closes there): an edit makes
  // the parse start again at its line's start.
  fDef.SetRestartFromLineStart(true);
}

// Finds or makes a format, so that a definition holds just the styles its rules ask for, and these
// are what MapFileText lists.
TvdSyntaxFormat* TLexerBuilder::Style(const std::string& name) {
  // A format already in the definition is returned as it stands, without a look at the shared
  // table. Rules that name the same style therefore share one format.
  if (TvdSyntaxFormat* style = fDef.Formats().ItemByName(name)) return style;
  const TSharedStyle* shared = FindSharedStyle(name);
  // Thrown before Add, so a misspelt name leaves no half-made format behind.
  if (!shared) throw std::invalid_argument("not a shared style name: " + name);
  TvdSyntaxFormat* style = fDef.Formats().Add();
  style->SetDisplayName(name);
  // The font is changed in a local copy; without the SetFont below, the colour and font style
  // would be lost.
  TvdFont font = style->Font();
  font.Color = shared->Color;
  font.Style = shared->FontStyle;
  style->SetFont(font);
  if (shared->Background != cColorNone) {
    style->SetFormatType(ftBackGround);
    style->SetBgColor(shared->Background);
  }
  return style;
}

// Makes an expression case-sensitive by putting (?-i) in front: "abc" becomes "(?-i)abc". A lexer
// that ignores case gets its expression unchanged, and then ungrouped alternatives do no harm and
// are not refused. fIgnoreCase is read at each call, so it must be set before the rules it should
// affect.
std::u16string TLexerBuilder::Expression(std::u16string_view expression) const {
  if (fIgnoreCase) return std::u16string(expression);
  if (HasTopLevelAlternative(expression))
    throw std::invalid_argument("alternatives must be grouped: " + lexutf::ToWellFormedUtf8(expression));
  return std::u16string(u"(?-i)").append(expression);
}

TvdTokenRule* TLexerBuilder::Token(const std::string& rule, const std::string& style, std::u16string_view expression,
                                   int tokenType) {
  TvdTokenRule* item = fDef.TokenRules().Add();
  item->SetDisplayName(rule);
  item->SetStyleName(Style(style)->DisplayName());
  item->SetExpression(Expression(expression));
  item->SetTokenType(tokenType);
  // The name is read back after it was set: a different one is taken to mean that another rule
  // already had it. The item has been added by then, so the definition is not to be used after
  // this exception.
  if (item->DisplayName() != rule) throw std::invalid_argument("token rule named twice: " + rule);
  return item;
}

// Fold and tree rules refer to each other by display name, so a name that did not come out as
// asked would link the wrong rules; it is refused as in Token.
TvdTagBlockCondition* TLexerBuilder::Block(const std::string& rule, TvdTagBlockType type) {
  TvdTagBlockCondition* item = fDef.BlockRules().Add();
  item->SetDisplayName(rule);
  item->SetBlockType(type);
  if (item->DisplayName() != rule) throw std::invalid_argument("block rule named twice: " + rule);
  return item;
}

// Conditions are added in the order of the calls, and that order is the meaning of a rule: the
// first one tests the token nearest the mark and later ones go backward. `types` is a mask with
// one bit for each token type.
TvdSingleTagCondition* TLexerBuilder::Condition(TvdTagBlockCondition& rule, std::string_view tags,
                                                TvdTagConditionType kind, uint32_t types) {
  TvdSingleTagCondition* cond = rule.ConditionList().Add();
  cond->SetCondType(kind);
  cond->SetTokenTypes(types);
  cond->SetTagListText(tags);
  return cond;
}

// One rule with a single condition on a list of words separated by spaces. The condition follows
// the same fIgnoreCase as Expression, so with it set a listed "select" also matches "SELECT".
TvdTagBlockCondition* TLexerBuilder::Words(const std::string& rule, const std::string& style, std::string_view words,
                                           uint32_t types) {
  TvdTagBlockCondition* item = Block(rule, btTagDetect);
  item->SetStyleName(Style(style)->DisplayName());
  TvdSingleTagCondition* cond = Condition(*item, words, tcEqual, types);
  cond->SetIgnoreCase(fIgnoreCase);
  return item;
}

// Makes two rules, one that opens the range and one that closes it. The closing rule takes the
// name with " end" added, so "Block" brings "Block end", and both names must still be free.
TvdTagBlockCondition* TLexerBuilder::FoldPair(const std::string& name, std::string_view open, std::string_view close,
                                              uint32_t types, bool current) {
  TvdTagBlockCondition* start = Block(name, btRangeStart);
  start->SetDisplayInTree(false);
  Condition(*start, open, tcEqual, types)->SetIgnoreCase(fIgnoreCase);
  TvdTagBlockCondition* end = Block(name + " end", btRangeEnd);
  Condition(*end, close, tcEqual, types)->SetIgnoreCase(fIgnoreCase);
  end->SetBlockEnd(name);
  // Tree blocks registered under this fold name get the same end rule, so one closing token ends
  // both ranges. Those added after this call are not linked.
  for (const auto& [rule, foldName] : fTreeBlocks)
    if (foldName == name) rule->SetBlockEnd(end->DisplayName());
  // The style is asked for only here, so a lexer without current-block highlighting does not get
  // it from this method.
  if (current) {
    start->SetStyleName(Style("Current block")->DisplayName());
    start->SetDynHighlight(dhBound);
    start->SetHighlightPos(cpBound);
    end->SetHighlightPos(cpBound);
  }
  return start;
}

// Adds a range start that is shown in the tree and shares its closing rule with the plain fold
// called foldName. The rule has no end until FoldPair runs with that name.
TvdTagBlockCondition* TLexerBuilder::TreeBlock(const std::string& name, const std::string& foldName,
                                               const std::u16string& nameFmt, int identIndex) {
  TvdTagBlockCondition* rule = Block(name, btRangeStart);
  rule->SetStyleName(Style("Current block")->DisplayName());
  rule->SetDynHighlight(dhBound);
  rule->SetHighlightPos(cpBound);
  rule->SetDrawStaple(true);
  rule->SetIgnoreAsParent(true);
  // Its end rule is named once FoldPair has made it.
  fTreeBlocks.emplace_back(rule, foldName);
  // The range begins at the token matched by the last condition, not at the mark where matching
  // started; AddTypeTree switches this off again.
  rule->SetRefToCondEnd(true);
  rule->SetIdentIndex(identIndex);
  rule->SetNameFmt(nameFmt);
  rule->SetCancelNextRules(true);
  return rule;
}

// Folds one long token, such as a block comment, with no rule to close it. For the mask /\* the
// condition becomes /\*[^\n]*\n, which matches a comment that runs on to a second line but not one
// closed on its first.
TvdTagBlockCondition* TLexerBuilder::FoldMultiLine(const std::string& name, std::string_view mask, uint32_t types,
                                                   const std::u16string& hint) {
  TvdTagBlockCondition* rule = Block(name, btRangeStart);
  rule->SetDisplayInTree(false);
  rule->SetNoEndRule(true);
  rule->SetCollapseFmt(hint);
  // The token's text up to its first line end: only tokens that go on to
  // another line fold.
  Condition(*rule, std::string(mask) + "[^\\n]*\\n", tcMask, types);
  return rule;
}

TvdSubAnalyzerRule* TLexerBuilder::SubLexer(const std::string& rule, const std::string& start, const std::string& end,
                                            const std::string& lexer) {
  TvdSubAnalyzerRule* item = fDef.SubAnalyzers().Add();
  item->SetDisplayName(rule);
  // Expression works on UTF-16 while these setters take UTF-8, hence the conversion there and back
  // for both ends.
  item->SetStartExpression(lexutf::ToWellFormedUtf8(Expression(Utf8ToUtf16(start))));
  item->SetEndExpression(lexutf::ToWellFormedUtf8(Expression(Utf8ToUtf16(end))));
  item->SetSyntAnalyzerName(lexer);
  // Kept in call order, because the position in this list becomes the number in the [ref] section
  // of the map.
  fSubLexerTargets.push_back(lexer);
  return item;
}

// Only stores the marks for MapFileText; a second call replaces the first. An empty opening mark
// leaves its pair of lines out of the map.
void TLexerBuilder::Comments(std::string open, std::string close, std::string lineOpen, std::string lineClose) {
  fCommentOpen = std::move(open);
  fCommentClose = std::move(close);
  fLineCommentOpen = std::move(lineOpen);
  fLineCommentClose = std::move(lineClose);
}

std::string TLexerBuilder::MapFileText() const {
  std::vector<std::string> comments, strings;
  for (int i = 0; i < fDef.Formats().Count(); ++i) {
    const std::string& name = fDef.Formats().Items(i)->DisplayName();
    // rfind with position 0 tests the start of the name only, so "Comment" and "Comment doc" both
    // count as comment styles.
    if (name.rfind("Comment", 0) == 0) comments.push_back(name);
    if (name == "String" || name == "Char" || name == "Template string" || name == "Regex") strings.push_back(name);
  }
  std::string out = "[comments]\n";
  if (!fCommentOpen.empty()) out += "str1=" + fCommentOpen + "\nstr2=" + fCommentClose + "\n";
  if (!fLineCommentOpen.empty()) out += "full1=" + fLineCommentOpen + "\nfull2=" + fLineCommentClose + "\n";
  out += "styles_cmt=" + Joined(comments) + "\nstyles_str=" + Joined(strings) + "\n";
  out += "\n[map]\n";
  for (int i = 0; i < fDef.Formats().Count(); ++i) {
    const std::string& name = fDef.Formats().Items(i)->DisplayName();
    const TSharedStyle* shared = FindSharedStyle(name);
    // The constructor's "Marked block" keeps its own colours.
    out += name + "=" + (shared ? shared->ThemeStyle : "-") + "\n";
  }
  if (!fSubLexerTargets.empty()) {
    out += "\n[ref]\n";
    // Numbers start at 0: sub-lexers added as CSS and then JavaScript give "0=CSS" and
    // "1=JavaScript".
    for (size_t i = 0; i < fSubLexerTargets.size(); ++i) out += std::to_string(i) + "=" + fSubLexerTargets[i] + "\n";
  }
  return out;
}

}  // namespace palimpa::testing

namespace palimpa::testing {

// Digits are missing from the first set, so a name cannot start with one. `extra` goes into both
// sets as it is: "$" may then start a name as well as continue it, and characters special in a set
// must come escaped.
std::u16string IdentifierExpression(std::u16string_view extra) {
  const std::u16string more = std::u16string(cIdentNonAscii) + std::u16string(extra);
  return std::u16string(u"[a-zA-Z_") + more + u"] [a-zA-Z_0-9" + more + u"]*";
}

void AddSlashComments(TLexerBuilder& b, bool docLines) {
  // Runs of ordinary characters are taken by one repeated item that ends
  // the expression, so it repeats without trying a rest after each one.
  b.Token("Doc comment", "Comment doc", uR"((?s) ( /\*\* (?! [\*/]) | /\*! ) .*? (\*/ | \Z))", cTypeComment);
  // The look-ahead keeps a line of four or more slashes an ordinary line comment.
  if (docLines) b.Token("Doc line comment", "Comment doc", uR"(( /// (?!/) | //! ) [^\n]*)", cTypeComment);
  b.Token("Block comment", "Comment", uR"((?s) /\* .*? (\*/ | \Z))", cTypeComment);
  b.Token("Line comment", "Comment", uR"(// [^\n]*)", cTypeComment);
}

void AddQuotedString(TLexerBuilder& b, const std::string& rule, const std::string& style, char16_t quote,
                     bool multiLine) {
  const std::u16string q = quote == u'"' ? u"\"" : quote == u'\'' ? u"'" : std::u16string(u"\\").append(1, quote);
  const std::u16string other = multiLine ? u"" : u"\\n";
  b.Token(rule, style, q + u" ( [^" + q + u"\\\\" + other + u"]+ | \\\\ (?s). )* " + q + u"?", cTypeString);
}

void AddNumber(TLexerBuilder& b) {
  // In 1.5e-3f the parts are 1, .5, e-3 and the suffix f. In 1..2 the look-ahead refuses the first
  // dot, so the number is just 1 and the range operator stays whole. The outer parentheses are
  // needed, as Expression refuses ungrouped alternatives.
  b.Token("Number", "Number",
          uR"(( 0[xX] [0-9a-fA-F_]+ [a-zA-Z_0-9]* | 0[oO] [0-7_]+ [a-zA-Z_0-9]* | 0[bB] [01_]+ [a-zA-Z_0-9]* |
                ([0-9][0-9_]* (\. (?!\.) [0-9_]*)? | \.[0-9][0-9_]*) ([eE][+\-]?[0-9_]+)? [a-zA-Z_0-9]* ))",
          cTypeNumber);
}

// Braces get a rule of their own ahead of the operators, so that each one is a single token on
// which the fold and tree conditions can match.
void AddBracesAndOperators(TLexerBuilder& b, std::u16string_view operators, std::u16string_view punctuation) {
  b.Token("Brace", "Symbol", uR"([\{\}])", cTypeSymbol);
  AddOperators(b, operators, punctuation);
}

// Turns a list separated by spaces into one expression: "+= +" becomes ( \+\= | \+ ). Alternatives
// are tried from left to right, so a longer operator must stand before its own beginning; with "+
// +=" the text += would be read as + and =.
void AddOperators(TLexerBuilder& b, std::u16string_view operators, std::u16string_view punctuation) {
  if (!operators.empty()) {
    // Each operator with its characters escaped, as alternatives.
    std::u16string alternatives;
    size_t from = 0;
    while (from < operators.size()) {
      size_t to = operators.find(u' ', from);
      if (to == std::u16string_view::npos) to = operators.size();
      if (to > from) {
        if (!alternatives.empty()) alternatives += u" | ";
        for (char16_t c : operators.substr(from, to - from)) {
          // Letters and digits stay bare, since a backslash would give them another meaning, as in
          // \b or \d.
          if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            alternatives += u'\\';
          alternatives += c;
        }
      }
      from = to + 1;
    }
    b.Token("Operator", "Symbol", std::u16string(u"( ") + alternatives + u" )", cTypeSymbol);
  }
  // The punctuation is put into the set unescaped, so the caller has to escape a ] or a backslash
  // in it.
  b.Token("Punctuation", "Symbol", std::u16string(u"[").append(punctuation) + u"]", cTypeSymbol);
}

}  // namespace palimpa::testing

namespace palimpa::testing {

void UseIndentationTypes(TLexerBuilder& b) {
  std::vector<std::string> names = DefaultTokenTypeNames();
  // The list is cut or filled up to exactly cTypeIndent names, so the three names added next get
  // the numbers cTypeIndent, cTypeIndent + 1 and cTypeIndent + 2.
  names.resize(cTypeIndent);
  names.insert(names.end(), {"1 indentation", "1 line start", "Block mark"});
  b.Definition().SetTokenTypeNames(names);
  // Indentation is a token here, so spaces must reach the token rules.
  b.Definition().SetSkipSpaces(false);
}

TvdTagBlockCondition* AddIndentationFold(TLexerBuilder& b, const std::string& name) {
  // Backward from the mark: any tokens that are no line start, then the
  // line start, which becomes the range's first token (its indentation
  // decides where the range ends).
  TvdTagBlockCondition* rule = b.Block(name, btRangeStart);
  rule->SetDisplayInTree(false);
  rule->SetRefToCondEnd(true);
  rule->SetEndOfTextClose(true);
  rule->SetGroupIndex(20);
  TLexerBuilder::Condition(*rule, "", tcEqual, Bit(cTypeBlockMark));
  // The mask is the complement of the line start types, so the skip cannot run past the nearest
  // line start, which the next condition then takes.
  TLexerBuilder::Condition(*rule, "", tcSkip, ~cLineStartTypes);
  TLexerBuilder::Condition(*rule, "", tcEqual, cLineStartTypes);
  return rule;
}

std::string AnyWordBut(std::string_view words) {
  // A word list, not a mask: a mask is compiled at each check, and this
  // condition is checked at every { after a parenthesis.
  return std::string(words) +
         " ] ) > ( , = + - * / % & | ^ ! ~ < ? : ; { } && || == != <= >= << >> <=> += -= *= /= %= &= |= ^= <<= >>= "
         "-> ->* . .* ... ?. ?? => ++ -- ::";
}

// Recognises a function by going backward from its {. For "int f(int a) const {" it passes the
// brace, skips const as a qualifier, goes from ) to (, takes f as the name and tests int against
// shape.Before. Each form of result needs its own rule, because its tokens lie between the brace
// and the parameters.
void AddFunctionTree(TLexerBuilder& b, const std::string& foldName, const TFunctionShape& shape) {
  enum TResult { rNone, rMarked, rWord, rParenthesized };
  auto rule = [&](const std::string& name, TResult result) {
    TvdTagBlockCondition* r = b.TreeBlock(name, foldName, u"", -1);
    r->SetBlockOffset(-1);
    TLexerBuilder::Condition(*r, "{", tcEqual, Bit(cTypeSymbol));
    if (!shape.Qualifiers.empty()) TLexerBuilder::Condition(*r, shape.Qualifiers, tcSkip);
    // A marked result is "f(): number {", read backward as number and then the mark; a bare one is
    // "f() error {", where the word alone stands before the brace.
    if (result == rMarked || result == rWord) {
      TLexerBuilder::Condition(*r, "", tcEqual, Bit(cTypeId));
      if (result == rMarked) TLexerBuilder::Condition(*r, shape.ResultMark, tcEqual, Bit(cTypeSymbol));
    }
    // In "f(a) (int, error) {" the first pair of parentheses met going backward holds the results,
    // and the pair after it the parameters.
    if (result == rParenthesized) {
      TLexerBuilder::Condition(*r, ")", tcEqual, Bit(cTypeSymbol));
      TLexerBuilder::Condition(*r, "", tcSkip);
      TLexerBuilder::Condition(*r, "(", tcEqual, Bit(cTypeSymbol));
    }
    TLexerBuilder::Condition(*r, ")", tcEqual, Bit(cTypeSymbol));
    TLexerBuilder::Condition(*r, "", tcSkip);
    TLexerBuilder::Condition(*r, "(", tcEqual, Bit(cTypeSymbol));
    if (shape.NotName.empty())
      TLexerBuilder::Condition(*r, "", tcEqual, Bit(cTypeId));
    else
      TLexerBuilder::Condition(*r, shape.NotName, tcNotEqual);
    TLexerBuilder::Condition(*r, shape.Before, shape.BeforeKind);
  };
  rule("Function", rNone);
  if (!shape.ResultMark.empty()) rule("Function with result", rMarked);
  if (shape.AnyResult) rule("Function with result type", rWord);
  if (shape.ParenthesizedResults) rule("Function with results", rParenthesized);
}

// Caption numbers count conditions from the { as 0. In "class A {" A is 1 and class is 2, so "%S2
// %S1" gives "class A". In "class A extends B {" B is 1, extends 2, A 3 and class 4, hence "%S4
// %S3". A condition put in between would shift these numbers.
void AddTypeTree(TLexerBuilder& b, const std::string& foldName, std::string_view keywords, std::string_view bases) {
  auto rule = [&](const std::string& name, std::string_view base) {
    // The range begins at the { as a plain block does (so it folds the
    // same lines); the caption's tokens lie at known places before it.
    TvdTagBlockCondition* r = b.TreeBlock(name, foldName, base.empty() ? u"%S2 %S1" : u"%S4 %S3", 1);
    r->SetRefToCondEnd(false);
    TLexerBuilder::Condition(*r, "{", tcEqual, Bit(cTypeSymbol));
    if (!base.empty()) {
      TLexerBuilder::Condition(*r, "", tcEqual, Bit(cTypeId));
      TLexerBuilder::Condition(*r, base, tcEqual);
    }
    TLexerBuilder::Condition(*r, "", tcEqual, Bit(cTypeId));
    TLexerBuilder::Condition(*r, keywords, tcEqual, Bit(cTypeId));
  };
  rule("Type", "");
  if (!bases.empty()) rule("Derived type", bases);
}

}  // namespace palimpa::testing
