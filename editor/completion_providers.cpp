// The word-list, CSS and HTML completion providers.
#include "editor/completion_providers.h"

#include <array>
#include <filesystem>

#include "editor/syn_edit.h"
#include "platform/base/file_access.h"
#include "text/regexpr.h"
#include "text/string_items.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The default of TKwCompletionOps::InsertMarker, written into the entries as a constant: a
// different marker set in CompletionOps does not change the entries built here.
constexpr char kMarker = '\x01';
// The providers put the text to insert in column 1, whatever the
// application last set for other callers of the popup.
constexpr int kIndexOfText = 1;
// Descriptions of .acp entries are cut to this many bytes.
constexpr size_t kDescriptionMaxBytes = 300;

// Bytes from 0x80 up pass unchanged, so UTF-8 stays valid and the length is kept, but accented
// letters still compare with their case.
std::string AsciiUpper(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return out;
}

// A text shorter than the prefix gives a shorter piece and compares unequal; an empty prefix fits
// every text.
bool StartsWith(std::string_view S, std::string_view APrefix) { return S.substr(0, APrefix.size()) == APrefix; }

// The word is empty, or AName begins with it ignoring ASCII case.
bool NameFits(std::string_view AName, std::string_view AWordUpper) {
  // Only AName is folded here, so the caller has to pass the word already in upper case.
  return AWordUpper.empty() || StartsWith(AsciiUpper(AName), AWordUpper);
}

// At most AMax bytes of S, cut before a character that would not fit whole.
std::string CutUtf8(std::string_view S, size_t AMax) {
  if (S.size() <= AMax) return std::string(S);
  // S[n] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut would
  // split a character, so it moves back: with AMax 300 and a two-byte character at bytes 299 and
  // 300, n ends at 299.
  size_t n = AMax;
  while (n > 0 && (static_cast<unsigned char>(S[n]) & 0xC0) == 0x80) --n;
  return std::string(S.substr(0, n));
}

// The caret's line up to the caret.
std::u16string LineBeforeCaret(const TKwSynEdit& AEditor) {
  const TKwCaretItem* caret = AEditor.Carets.Items(0);
  // Without a first caret, or with one outside the lines, the result is empty, which the callers
  // take as no context.
  if (!caret || caret->PosY < 0 || caret->PosY >= AEditor.GetStrings().Count()) return {};
  const std::u16string line = AEditor.GetStrings().GetLine(caret->PosY);
  // A caret past the line end gives the whole line, and a negative column gives an empty text.
  return line.substr(0, std::min<size_t>(std::max(0, caret->PosX), line.size()));
}

// The sub-expressions 0 to AGroups.size() - 1 of the first match; false
// when there is none or the expression cannot run (a bad expression, a step
// budget spent).
bool RegexGroups(std::u16string_view AText, std::u16string_view ARegex, std::vector<std::u16string>& AGroups) {
  // Cleared first, so that after a failed match every group is empty and callers may ignore the
  // returned bool.
  for (std::u16string& g : AGroups) g.clear();
  TKwRegExpr re;
  re.SetModifier(1, true);
  re.SetModifier(3, false);
  re.SetModifier(5, true);
  try {
    re.SetExpression(ARegex);
    if (!re.Exec(AText)) return false;
    for (size_t i = 0; i < AGroups.size(); ++i) {
      // Match positions count from 1, hence the pos - 1 below. A group that took no part and one
      // that matched nothing both stay empty, so callers cannot tell them apart.
      const int pos = re.GetMatchPos(static_cast<int>(i));
      const int len = re.GetMatchLen(static_cast<int>(i));
      if (pos > 0 && len > 0) AGroups[i] = std::u16string(AText.substr(pos - 1, len));
    }
    return true;
  } catch (const std::runtime_error&) {
    // An exception may come after some groups were filled; none of them is handed out half done.
    for (std::u16string& g : AGroups) g.clear();
    return false;
  }
}

// The line of a list whose name (the part before "=") equals AName ignoring
// ASCII case; the first of several; npos when none.
size_t FindListLine(const std::vector<std::string>& AList, std::string_view AName) {
  // A line without "=" is compared whole, because find then gives npos and substr takes
  // everything.
  const std::string want = AsciiUpper(AName);
  for (size_t i = 0; i < AList.size(); ++i) {
    const std::string_view line = AList[i];
    if (AsciiUpper(line.substr(0, line.find('='))) == want) return i;
  }
  return std::string::npos;
}

// Only the first "=" divides: "a=b=c" has the value "b=c", and a line without "=" has an empty
// one.
std::string ValuePart(std::string_view ALine) {
  const size_t eq = ALine.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(ALine.substr(eq + 1));
}

std::string NamePart(std::string_view ALine) { return std::string(ALine.substr(0, ALine.find('='))); }

// The items of S separated by ASep, up to the first empty one.
std::vector<std::string> ItemsUpToEmpty(std::string_view S, char ASep) {
  // "red,blue,,green" gives red and blue. A separator at the end adds nothing, since the piece
  // after it is empty and stops the loop, and an empty S gives no items.
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= S.size()) {
    size_t end = S.find(ASep, start);
    if (end == std::string_view::npos) end = S.size();
    if (end == start) break;
    out.emplace_back(S.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Loads a list file once: a missing file is looked for again next time.
bool EnsureListLoaded(std::vector<std::string>& AList, const std::string& AFilename) {
  // A list that has lines is kept for the rest of the run, so later edits of the file, or another
  // AFilename, are not read.
  if (!AList.empty()) return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFilename, ec)) return false;
  try {
    // Assigned only after the whole file was read and split; a failed read leaves the list empty
    // and the next call tries again.
    AList = SplitCompletionLines(ReadWholeFile(AFilename));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Elements that take no end tag. The comparison is exact, so the names have to be in lower case in
// the list file to be recognized.
const std::array<std::string_view, 15> kVoidTags{"area",  "base", "basefont", "br",     "embed",
                                                 "frame", "hr",   "img",      "input",  "keygen",
                                                 "link",  "meta", "param",    "source", "track"};

bool IsVoidTag(std::string_view AName) {
  for (std::string_view t : kVoidTags)
    if (t == AName) return true;
  return false;
}

// Opens the program's popup with AProvider's answers; the providers insert
// column 1 whatever other callers left in the settings.
template <class TProvider>
void OpenPopupWith(TKwSynEdit& AEditor, TProvider& AProvider) {
  // The callback given to the popup holds AProvider by reference and may run long after this
  // function returns, so AProvider must outlive the popup's use of it; the static objects at the
  // end of the file do.
  AProvider.Editor = &AEditor;
  ShowCompletionListbox(
      AEditor,
      [&AProvider](TKwSynEdit& S, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { AProvider.GetProp(S, T, L, R); },
      {}, "", 0, kIndexOfText);
}

// The CSS property before the caret, e.g. "color" in "color: re".
std::string CssPropertyAtCaret(const TKwSynEdit& AEditor) {
  const std::u16string s = LineBeforeCaret(AEditor);
  if (s.empty()) return {};
  std::u16string prop;
  // The text ends at the caret, so "$" ties the match to it. The characters allowed after the
  // colon leave out ";" and braces: "color: re" gives "color", while "color: red; ba" gives
  // nothing and the caller offers property names.
  FindRegexGroup(s, uR"re(([\w\-]+):\s*['"\w\s\.,:/~&%@!=\#\$\^\-\+\(\)\?]*$)re", 1, prop);
  return Utf16ToUtf8(prop);
}

// Group 1 is the attribute name, group 2 the opening quote with what was typed after it. No quote
// is allowed inside the value, so a closed value such as href="x" followed by a space no longer
// matches and counts as attribute-name context again.
constexpr std::u16string_view kHtmlAttrValue =
    uR"re(\b([\w\-]+)\s*\=\s*(['"][\s\w,\.:;\-\+\*\?=\(\)\[\]\{\}/\\\|~`\^\$&%\#@!]*)?$)re";

// The context, and for an attribute value the quote already typed (0: none).
void HtmlContext(const TKwSynEdit& AEditor, std::string& ATag, std::string& AAttr, int& AKind, char& AQuote) {
  ATag.clear();
  AAttr.clear();
  AKind = hckNone;
  AQuote = 0;
  std::u16string s = LineBeforeCaret(AEditor);
  if (s.empty()) return;
  const size_t bracket = s.find_last_of(u"<>");
  if (bracket == std::u16string::npos) return;
  s = s.substr(bracket + 1);
  std::u16string m;
  // The slash stays in the tag ("/di"), and TKwAcpHtml::GetProp recognizes a closing tag by it.
  FindRegexGroup(s, uR"re(^/\w*$)re", 0, m);
  if (!m.empty()) {
    ATag = Utf16ToUtf8(m);
    AKind = hckTagName;
    return;
  }
  FindRegexGroup(s, uR"re(^\w*$)re", 0, m);
  if (!m.empty()) {
    ATag = Utf16ToUtf8(m);
    AKind = hckTagName;
    return;
  }
  // Reached when more than a bare name follows the bracket. "a hr" gives tag "a" and an attribute
  // name; "a href='x" gives attribute "href", a value and the quote "'".
  FindRegexGroup(s, uR"re(^\w+\b)re", 0, m);
  if (!m.empty()) {
    ATag = Utf16ToUtf8(m);
    std::vector<std::u16string> groups(3);
    // The result can be ignored: without a match groups[1] is empty, which selects the
    // attribute-name kind below.
    RegexGroups(s, kHtmlAttrValue, groups);
    AAttr = Utf16ToUtf8(groups[1]);
    AKind = AAttr.empty() ? hckAttrName : hckAttrValue;
    if (!groups[2].empty() && (groups[2][0] == u'"' || groups[2][0] == u'\'')) AQuote = char(groups[2][0]);
    return;
  }
  // Nothing typed after the bracket ends up here, because an empty match of the name pattern looks
  // like no match; the tag stays empty and all tags can be offered.
  AKind = hckTagName;
}

}  // namespace

void FindRegexGroup(std::u16string_view AText, std::u16string_view ARegex, int AGroup, std::u16string& AResult) {
  AResult.clear();
  // Checked before the vector is sized, so a negative or too large group gives an empty result.
  if (AGroup < 0 || AGroup >= TKwRegExpr::cSlotCount) return;
  std::vector<std::u16string> groups(AGroup + 1);
  RegexGroups(AText, ARegex, groups);
  AResult = std::move(groups[AGroup]);
}

// Works on a copy, so the caller's settings change only if the result is assigned back. The fifth
// column's colour and the styles after the first are kept.
TKwCompletionOps WithProviderColumns(TKwCompletionOps AOps) {
  AOps.ColumnStyles[0] = 0;
  AOps.ColumnColors[0] = RGBToColor(128, 0, 128);
  AOps.ColumnColors[1] = clBlack;
  AOps.ColumnColors[2] = RGBToColor(128, 128, 128);
  AOps.ColumnColors[3] = RGBToColor(0, 128, 0);
  return AOps;
}

// ---------------------------------------------------------------------------
// Word list

void TKwAcpWordList::LoadFromText(std::string_view AData, bool ATypeAfterColon) {
  ListAcpType.clear();
  ListAcpText.clear();
  ListAcpDesc.clear();
  // Every file starts afresh: one lexer's word characters never reach the
  // next list.
  WordChars.clear();
  // Holds until a "#chars" line says otherwise, so such a line affects only the entries below it.
  bool bracketSplit = true;
  for (const std::string& line : SplitCompletionLines(AData)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      // Other lines that start with "#" are skipped as comments.
      if (!StartsWith(line, "#chars")) continue;
      const size_t space = line.find(' ');
      WordChars = space == std::string::npos ? std::string() : line.substr(space + 1);
      // When "(" is itself a word character it belongs to names and must not end them.
      bracketSplit = WordChars.find('(') == std::string::npos;
      continue;
    }
    // A line reads as type, space, name, parameters, "|", description. "func copy(a;b)|Copies
    // text" gives type "func", name "copy", parameters "(a;b)", later "(a,b)", and the description
    // "Copies text". Without a space there is no type and the name starts at the line's beginning.
    const size_t p1 = line.find(' ');
    const size_t nameStart = p1 == std::string::npos ? 0 : p1 + 1;
    size_t p2 = line.find(' ', nameStart);
    if (p2 == std::string::npos) p2 = line.size();
    if (bracketSplit) {
      const size_t bracket = line.find('(', nameStart);
      if (bracket != std::string::npos && bracket < p2) p2 = bracket;
    }
    size_t p4 = line.find('|', p2);
    if (p4 == std::string::npos) p4 = line.size();
    std::string type = p1 == std::string::npos ? std::string() : line.substr(0, p1);
    std::string name = line.substr(nameStart, p2 - nameStart);
    std::string params = line.substr(p2, p4 - p2);
    const std::string desc =
        p4 < line.size() ? CutUtf8(std::string_view(line).substr(p4 + 1), kDescriptionMaxBytes) : std::string();
    // Decoded only after the line was cut up, so an escaped space, bracket or "|" stays inside its
    // field.
    DecodePercentEscapes(name);
    DecodePercentEscapes(params);
    // Must come before the next replacement, which looks for commas: "(a[;b])" becomes "(a[,b])"
    // and then "(a,[b])".
    ReplaceAllText(params, ";", ",");
    ReplaceAllText(params, "[,", ",[");
    if (ATypeAfterColon) {
      // Drops the types written after colons: the name "x:integer" becomes "x", and the parameters
      // "(a): string" become "(a)".
      name = name.substr(0, name.find(':'));
      const size_t close = params.find("):");
      if (close != std::string::npos) params = params.substr(0, close) + ")";
    }
    // Skipped before the first push, so the three lists keep equal lengths and matching indexes.
    if (name.empty()) continue;
    ListAcpType.push_back(std::move(type));
    ListAcpText.push_back(std::move(name));
    ListAcpDesc.push_back(params + '\t' + desc);
  }
  // GetProp reads this UTF-16 copy, so assigning WordChars directly has no effect on completion.
  FWordChars16 = Utf8ToUtf16(WordChars);
}

void TKwAcpWordList::GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft,
                             TKwCharsRight& ACharsRight) const {
  AText.clear();
  std::u16string word16;
  EditorGetCurrentWord(Sender, FWordChars16, word16, ACharsLeft, ACharsRight);
  const std::string word = CaseSens ? Utf16ToUtf8(word16) : AsciiUpper(Utf16ToUtf8(word16));
  for (size_t i = 0; i < ListAcpText.size(); ++i) {
    const std::string& name = ListAcpText[i];
    // With no word at the caret every entry is offered.
    if (!word.empty()) {
      if (name.size() < word.size()) continue;
      // Only as many bytes of the name as the word has are folded, and the word was folded above
      // unless CaseSens is set.
      if (CaseSens ? !StartsWith(name, word) : !StartsWith(AsciiUpper(name.substr(0, word.size())), word)) continue;
    }
    // The type column is written even when empty, so the name stays in column 1, the one inserted.
    AText += ListAcpType[i];
    AText += '|';
    AText += name;
    AText += '|';
    AText += ListAcpDesc[i];
    AText += '\r';
  }
}

void ShowCompletionTolvik(TKwSynEdit& AEditor, const std::string& AFilename, bool ACaseSens, bool ATypeAfterColon) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AFilename, ec)) return;
  std::string data;
  try {
    // A failed read returns before the shared list is touched, so the previous entries remain.
    data = ReadWholeFile(AFilename);
  } catch (const std::exception&) {
    return;
  }
  // Unlike the CSS and HTML lists, this one is replaced on every call, since each lexer has its
  // own file. It is filled before the popup opens and asks for entries.
  TKwAcpWordList& acp = AcpWordList();
  acp.LoadFromText(data, ATypeAfterColon);
  acp.CaseSens = ACaseSens;
  OpenPopupWith(AEditor, acp);
}

// ---------------------------------------------------------------------------
// CSS

void TKwAcpCss::GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft,
                        TKwCharsRight& ACharsRight) const {
  AText.clear();
  ACharsLeft.Value = 0;
  ACharsRight.Value = 0;
  const std::string prop = CssPropertyAtCaret(Sender);
  // A property before the caret settles the mode: an unknown one gives no entries instead of
  // falling back to property names.
  if (!prop.empty()) {
    const size_t at = FindListLine(List, prop);
    const std::string values = at == std::string::npos ? std::string() : ValuePart(List[at]);
    // The list line "color=red,blue" gives two entries, with "css color" in column 0 and the
    // value, the marker and a space in column 1.
    for (const std::string& v : ItemsUpToEmpty(values, ',')) AText += "css " + prop + "|" + v + kMarker + " " + '\r';
    return;
  }
  std::u16string word16;
  // The extra characters make names such as "@media" or "-moz-x" one word, so the filter and the
  // replaced range cover them whole.
  EditorGetCurrentWord(Sender, u"-#!@.", word16, ACharsLeft, ACharsRight);
  const std::string word = AsciiUpper(Utf16ToUtf8(word16));
  for (const std::string& line : List) {
    const std::string name = NamePart(line);
    if (NameFits(name, word)) AText += "css|" + name + kMarker + ": " + '\r';
  }
}

void ShowCompletionCss(TKwSynEdit& AEditor, const std::string& AFilename) {
  TKwAcpCss& css = AcpCss();
  css.Editor = &AEditor;
  if (EnsureListLoaded(css.List, AFilename)) OpenPopupWith(AEditor, css);
}

// ---------------------------------------------------------------------------
// HTML

void EditorGetHtmlContext(const TKwSynEdit& AEditor, std::string& ATag, std::string& AAttr, int& AKind) {
  char quote = 0;
  HtmlContext(AEditor, ATag, AAttr, AKind, quote);
}

bool CaretInsideStyleTag(const TKwSynEdit& AEditor) {
  std::string tag, attr;
  int kind = hckNone;
  EditorGetHtmlContext(AEditor, tag, attr, kind);
  return kind == hckAttrValue && AsciiUpper(attr) == "STYLE";
}

void TKwAcpHtml::GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft,
                         TKwCharsRight& ACharsRight) const {
  AText.clear();
  ACharsLeft.Value = 0;
  ACharsRight.Value = 0;
  std::string tag, attr;
  int kind = hckNone;
  char quote = 0;
  HtmlContext(Sender, tag, attr, kind, quote);
  std::u16string word16;
  // The dash keeps names such as "data-id" in one piece.
  EditorGetCurrentWord(Sender, u"-", word16, ACharsLeft, ACharsRight);
  const std::string word = AsciiUpper(Utf16ToUtf8(word16));
  const std::string q = "\"";

  if (kind == hckTagName) {
    // After "</" only the name and ">" are missing: the tag is open already.
    const bool closing = !tag.empty() && tag[0] == '/';
    // "a", "img" and "link" come with their usual attribute and a marker between its quotes. The
    // tests for "img" and "link" must precede IsVoidTag, which would also accept them. Other tags
    // get an end tag: "div" becomes "div", marker, ">", marker, "</div>".
    for (const std::string& line : List) {
      const std::string n = NamePart(line);
      std::string e;
      if (closing)
        e = n + kMarker + ">";
      else if (n == "a")
        e = "a" + std::string(1, kMarker) + " href=" + q + kMarker + q + "></a>";
      else if (n == "img")
        e = "img" + std::string(1, kMarker) + " src=" + q + kMarker + q + ">";
      else if (n == "link")
        e = "link" + std::string(1, kMarker) + " rel=" + q + "stylesheet" + q + " type=" + q + "text/css" + q +
            " href=" + q + kMarker + q + ">";
      else if (IsVoidTag(n))
        e = n + kMarker + ">";
      else
        e = n + kMarker + ">" + kMarker + "</" + n + ">";
      // Each entry begins with the tag name, so testing the entry tests the name.
      if (NameFits(e, word)) AText += "tag|" + e + '\r';
    }
    return;
  }
  if (kind != hckAttrName && kind != hckAttrValue) return;
  const size_t at = FindListLine(List, tag);
  if (at == std::string::npos) return;
  // A tag's line lists attributes between "|", each with optional values after "<" and between
  // "?": "form=method<get?post|action" has the attributes "method", with two values, and "action",
  // with none.
  const std::vector<std::string> attrs = ItemsUpToEmpty(ValuePart(List[at]), '|');
  if (kind == hckAttrName) {
    for (const std::string& a : attrs) {
      const std::string n = a.substr(0, a.find('<'));
      if (NameFits(n, word)) AText += tag + " attrib|" + n + kMarker + "=" + '\r';
    }
    return;
  }
  // A quote typed already opens the value: only the closing one is added,
  // the same kind of quote.
  const std::string open = quote ? std::string() : q;
  // After method= the entry inserts "get" with both quotes; after method=' it inserts get and the
  // closing single quote.
  const std::string close = quote ? std::string(1, quote) : q;
  for (const std::string& a : attrs) {
    const size_t lt = a.find('<');
    // An attribute without "<" has no values to offer and must be skipped before lt + 1 is used.
    if (a.substr(0, lt) != attr || lt == std::string::npos) continue;
    for (const std::string& v : ItemsUpToEmpty(std::string_view(a).substr(lt + 1), '?'))
      AText += attr + " value|" + open + v + close + kMarker + " " + '\r';
  }
}

void ShowCompletionHtml(TKwSynEdit& AEditor, const std::string& AFilename) {
  TKwAcpHtml& html = AcpHtml();
  html.Editor = &AEditor;
  if (EnsureListLoaded(html.List, AFilename)) OpenPopupWith(AEditor, html);
}

// The static object lives until the program ends, which keeps the reference held by the popup's
// callback valid between showings; the same goes for the two functions below.
TKwAcpWordList& AcpWordList() {
  static TKwAcpWordList list;
  return list;
}

TKwAcpCss& AcpCss() {
  static TKwAcpCss css;
  return css;
}

TKwAcpHtml& AcpHtml() {
  static TKwAcpHtml html;
  return html;
}

}  // namespace palimpa
