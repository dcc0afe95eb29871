// Parser and writer of the lexer files' text form.
#include "lexer/lexer_text_form.h"

#include <cctype>
#include <limits>

#include "lexer/lexer_utf.h"
#include "lexer/loadable_component.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Objects, collections and lists nest; deeper input than this is refused
// rather than risking the stack (real files nest four or five levels).
constexpr int cMaxNesting = 64;

// Recursive descent over one string_view: ParseRoot enters ParseObject, which calls itself for
// nested objects and ParseProperty for the rest, while ParseValue recurses for list elements and
// collection items. The methods share the cursor fPos and the line counter fLine. A failed
// expectation throws through Fail, so no partial tree is returned.
class TTextFormParser {
 public:
  explicit TTextFormParser(std::string_view text) : fText(text) {}

  TTextFormObject ParseRoot() {
    SkipBlank();
    TTextFormObject root = ParseObject(0);
    SkipBlank();
    if (fPos < fText.size()) Fail("text after the end of the root object");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ELexerFileError("Lexer file syntax error in line " + std::to_string(fLine) + ": " + what);
  }

  bool AtEnd() const { return fPos >= fText.size(); }
  char Peek() const { return AtEnd() ? '\0' : fText[fPos]; }

  void SkipBlank() {
    while (!AtEnd()) {
      const char c = fText[fPos];
      if (c == '\n') {
        ++fLine;
        ++fPos;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++fPos;
      } else {
        break;
      }
    }
  }

  static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  // An identifier, optionally dotted (Font.Name).
  std::string ReadIdent(bool dotted) {
    SkipBlank();
    if (!IsIdentStart(Peek())) Fail("a name is expected");
    const size_t start = fPos;
    // A dot is taken only when a name can start behind it: "Font.Name" is read whole, while
    // "Font." stops before the dot.
    while (!AtEnd() && (IsIdentChar(fText[fPos]) ||
                        (dotted && fText[fPos] == '.' && fPos + 1 < fText.size() && IsIdentStart(fText[fPos + 1]))))
      ++fPos;
    return std::string(fText.substr(start, fPos - start));
  }

  // Keywords, like names and identifiers, compare without ASCII case.
  bool PeekWord(std::string_view word) {
    SkipBlank();
    if (!lexutf::EqualsIgnoringAsciiCase(fText.substr(fPos, word.size()), word)) return false;
    const size_t after = fPos + word.size();
    // The word has to end here, so a property called "EndColor" is not mistaken for "end". Nothing
    // but blanks is consumed; callers step over the word themselves.
    return after >= fText.size() || !IsIdentChar(fText[after]);
  }

  void Expect(char c) {
    SkipBlank();
    if (Peek() != c) Fail(std::string("\"") + c + "\" is expected");
    ++fPos;
  }

  TTextFormObject ParseObject(int depth) {
    if (depth > cMaxNesting) Fail("objects nest too deeply");
    TTextFormObject object;
    object.Line = fLine;
    if (!PeekWord("object") && !PeekWord("inherited") && !PeekWord("inline")) Fail("\"object\" is expected");
    ReadIdent(false);
    // Only the colon tells a name from a class: "object A: TB" gives Name "A" and ClassName "TB",
    // while "object TB" leaves Name empty.
    std::string first = ReadIdent(false);
    SkipBlank();
    if (Peek() == ':') {
      ++fPos;
      object.Name = std::move(first);
      object.ClassName = ReadIdent(false);
    } else {
      object.ClassName = std::move(first);
    }
    for (;;) {
      SkipBlank();
      if (AtEnd()) Fail("the text ends inside object \"" + object.Name + "\"");
      if (PeekWord("end")) {
        fPos += 3;
        return object;
      }
      if (PeekWord("object") || PeekWord("inherited") || PeekWord("inline")) {
        object.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      // The depth goes on unchanged, so lists and collections inside a nested object count on from
      // that object's level toward the one limit cMaxNesting.
      object.Properties.push_back(ParseProperty(depth));
    }
  }

  TTextFormProperty ParseProperty(int depth) {
    TTextFormProperty prop;
    prop.Line = fLine;
    prop.Name = ReadIdent(true);
    Expect('=');
    prop.Value = ParseValue(depth);
    return prop;
  }

  TTextFormValue ParseValue(int depth) {
    if (depth > cMaxNesting) Fail("values nest too deeply");
    SkipBlank();
    TTextFormValue value;
    value.Line = fLine;
    const char c = Peek();
    if (c == '\'' || c == '#') {
      value.Kind = TTextFormValue::vkString;
      value.String = ParseString();
    } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      value.Kind = TTextFormValue::vkInteger;
      value.Integer = ParseInteger();
    } else if (IsIdentStart(c)) {
      value.Kind = TTextFormValue::vkIdent;
      value.Ident = ReadIdent(true);
    } else if (c == '[') {
      ++fPos;
      value.Kind = TTextFormValue::vkSet;
      SkipBlank();
      if (Peek() != ']') {
        for (;;) {
          // A name must follow each comma, so "[]" is accepted as an empty set but "[a,]" fails in
          // ReadIdent.
          value.SetMembers.push_back(ReadIdent(false));
          SkipBlank();
          if (Peek() == ',') {
            ++fPos;
            continue;
          }
          break;
        }
      }
      Expect(']');
    } else if (c == '(') {
      ++fPos;
      value.Kind = TTextFormValue::vkList;
      for (;;) {
        SkipBlank();
        if (AtEnd()) Fail("the text ends inside a list");
        if (Peek() == ')') {
          ++fPos;
          break;
        }
        value.List.push_back(ParseValue(depth + 1));
      }
    } else if (c == '<') {
      ++fPos;
      value.Kind = TTextFormValue::vkCollection;
      for (;;) {
        SkipBlank();
        if (AtEnd()) Fail("the text ends inside a collection");
        if (Peek() == '>') {
          ++fPos;
          break;
        }
        if (!PeekWord("item")) Fail("\"item\" is expected");
        fPos += 4;
        TTextFormObject item;
        item.Line = fLine;
        for (;;) {
          SkipBlank();
          if (AtEnd()) Fail("the text ends inside a collection item");
          if (PeekWord("end")) {
            fPos += 3;
            break;
          }
          item.Properties.push_back(ParseProperty(depth + 1));
        }
        value.Items.push_back(std::move(item));
      }
    } else if (AtEnd()) {
      Fail("the text ends where a value is expected");
    } else {
      Fail(std::string("unexpected character \"") + c + "\"");
    }
    return value;
  }

  // Also reads the code behind "#", so hexadecimal works there too: "#$0D" is unit 13. A sign
  // comes before the "$": "-$10" is -16.
  int64_t ParseInteger() {
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
      negative = Peek() == '-';
      ++fPos;
    }
    const bool hex = Peek() == '$';
    if (hex) ++fPos;
    const int base = hex ? 16 : 10;
    int64_t value = 0;
    size_t digits = 0;
    while (!AtEnd()) {
      const char d = fText[fPos];
      int v;
      if (d >= '0' && d <= '9')
        v = d - '0';
      else if (hex && d >= 'a' && d <= 'f')
        v = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F')
        v = d - 'A' + 10;
      else
        break;
      // Checked before the multiplication, because signed overflow is undefined. With value
      // 922337203685477580 in base 10, the digit 7 still fits, while 8 lowers the limit to
      // 922337203685477579 and fails. Since value stays within the maximum, the negation at the
      // end cannot overflow.
      if (value > (std::numeric_limits<int64_t>::max() - v) / base) Fail("number too large");
      value = value * base + v;
      ++digits;
      ++fPos;
    }
    if (digits == 0) Fail("a number is expected");
    if (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '.')) Fail("malformed number");
    return negative ? -value : value;
  }

  // Quoted runs and #nnn parts, without separators or joined by "+".
  std::u16string ParseString() {
    std::u16string out;
    for (;;) {
      const char c = Peek();
      if (c == '\'') {
        ++fPos;
        std::string run;
        for (;;) {
          // A quoted run may not cross a line end, so a missing quote is reported in its own line
          // and fLine needs no counting here.
          if (AtEnd() || fText[fPos] == '\n' || fText[fPos] == '\r') Fail("unterminated string");
          if (fText[fPos] == '\'') {
            if (fPos + 1 < fText.size() && fText[fPos + 1] == '\'') {
              run.push_back('\'');
              fPos += 2;
              continue;
            }
            ++fPos;
            break;
          }
          run.push_back(fText[fPos++]);
        }
        // The whole run is judged at once, since a multi-byte sequence cannot be recognized byte
        // by byte. Bytes C3 A9 decode to the unit E9; a lone E9 is not UTF-8 and is copied as the
        // unit E9.
        if (lexutf::IsValidUtf8(run)) {
          AppendUtf8ToUtf16(run, out);
        } else {
          for (char b : run) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(b)));
        }
      } else if (c == '#') {
        ++fPos;
        const int64_t code = ParseInteger();
        // One part is one UTF-16 unit; a character above U+FFFF takes two, as in #55357#56832 for
        // U+1F600. ParseInteger accepts a sign, hence the lower bound.
        if (code < 0 || code > 0xFFFF) Fail("character code out of range");
        out.push_back(static_cast<char16_t>(code));
      } else {
        break;
      }
      // A "+" may join the next part, also across a line break.
      const size_t save = fPos;
      const int saveLine = fLine;
      SkipBlank();
      if (Peek() == '+') {
        ++fPos;
        SkipBlank();
        if (Peek() != '\'' && Peek() != '#') Fail("a string part is expected after \"+\"");
      } else {
        // Without a "+" the blanks are given back and the loop ends at them. Otherwise the next
        // quoted element of a list would be joined on: ('a' 'b') gives two elements, 'a'#10'b' is
        // one string. fLine goes back as well, or a line break would be counted twice.
        fPos = save;
        fLine = saveLine;
      }
    }
    return out;
  }

  std::string_view fText;
  size_t fPos = 0;
  // Counts from 1. Only SkipBlank advances it, as no token may contain a line break.
  int fLine = 1;
};

bool IsPrintableAscii(uint32_t c) { return c >= 0x20 && c <= 0x7E; }

// Quoted runs of printable ASCII, every other code as #nnn.
template <class TUnits>
std::string Quote(const TUnits& units) {
  if (units.empty()) return "''";
  std::string out;
  bool inQuote = false;
  for (auto unit : units) {
    // Made unsigned before widening: where char is signed, the byte C3 would otherwise become
    // 4294967235 instead of 195.
    const uint32_t c = static_cast<std::make_unsigned_t<decltype(unit)>>(unit);
    if (IsPrintableAscii(c)) {
      if (!inQuote) {
        out.push_back('\'');
        inQuote = true;
      }
      if (c == '\'') out.push_back('\'');
      out.push_back(static_cast<char>(c));
    } else {
      if (inQuote) {
        out.push_back('\'');
        inQuote = false;
      }
      // The next printable character opens a new run, so digits cannot flow together: a line feed
      // followed by "5" is written #10'5', not #105.
      out += '#' + std::to_string(c);
    }
  }
  if (inQuote) out.push_back('\'');
  return out;
}

}  // namespace

TTextFormObject ParseTextForm(std::string_view text) {
  // A UTF-8 byte-order mark is tolerated.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return TTextFormParser(text).ParseRoot();
}

std::string TextFormStringToUtf8(const std::u16string& units) {
  bool bytes = true;
  for (char16_t u : units)
    if (u > 0xFF) {
      bytes = false;
      break;
    }
  if (!bytes) return lexutf::ToWellFormedUtf8(units);
  // Every unit is at most FF here, so narrowing loses nothing. Units C3 A9 (from #195#169) form
  // valid UTF-8 and are returned as they are; a single E9 does not and takes the Latin-1 reading,
  // which yields the bytes C3 A9.
  std::string raw(units.begin(), units.end());
  if (lexutf::IsValidUtf8(raw)) return raw;
  return Utf16ToUtf8(units);  // Latin-1: each byte is its own code point
}

void TTextFormWriter::Line(const std::string& text) {
  // Begin and End calls must balance: a negative fLevel would turn into a huge count in this cast.
  fOut.append(static_cast<size_t>(fLevel) * 2, ' ');
  fOut += text;
  fOut += "\r\n";
}

void TTextFormWriter::BeginObject(const std::string& name, const std::string& className) {
  Line("object " + name + ": " + className);
  ++fLevel;
}

void TTextFormWriter::EndObject() {
  --fLevel;
  Line("end");
}

void TTextFormWriter::Property(const std::string& name, const std::string& valueText) {
  Line(name + " = " + valueText);
}

void TTextFormWriter::StringListProperty(const std::string& name, const std::vector<std::string>& utf8Items) {
  if (utf8Items.empty()) return;
  Line(name + " = (");
  ++fLevel;
  for (const std::string& item : utf8Items) Line(QuoteUtf8(item));
  --fLevel;
  Line(")");
}

// There is no closing call: the level raised for a collection with items is lowered by
// EndItem(true), which writes "end>". After an empty one, no BeginItem or EndItem may follow.
void TTextFormWriter::BeginCollection(const std::string& name, bool empty) {
  if (empty) {
    Line(name + " = <>");
    return;
  }
  Line(name + " = <");
  ++fLevel;
}

void TTextFormWriter::BeginItem() {
  Line("item");
  ++fLevel;
}

void TTextFormWriter::EndItem(bool last) {
  --fLevel;
  Line(last ? "end>" : "end");
  // Leaves the collection's level as well as the item's: from level 1, a collection of two items
  // steps through 2, 3, 2, 3, 2, 1.
  if (last) --fLevel;
}

std::string TTextFormWriter::QuoteUtf8(std::string_view utf8) { return Quote(utf8); }

std::string TTextFormWriter::QuoteUtf16(std::u16string_view text) { return Quote(text); }

// Members are written unquoted, so they must be plain names for ReadIdent to read them back.
std::string TTextFormWriter::SetText(const std::vector<std::string>& members) {
  std::string out = "[";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ", ";
    out += members[i];
  }
  return out + "]";
}

}  // namespace palimpa
