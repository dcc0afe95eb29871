// The text form of lexer files as a tree: objects with their property lines
// and nested objects, and the values a property line can hold. The parser
// checks only the form; what a property means is the loader's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

struct TTextFormObject;

struct TTextFormValue {
  enum TKind : uint8_t { vkInteger, vkIdent, vkString, vkSet, vkList, vkCollection };
  TKind Kind = vkInteger;
  int64_t Integer = 0;
  std::string Ident;
  // A string as UTF-16 units: quoted runs decoded from UTF-8 (bytes that
  // are not UTF-8 taken one by one), #nnn parts as the unit nnn.
  std::u16string String;
  std::vector<std::string> SetMembers;
  std::vector<TTextFormValue> List;
  std::vector<TTextFormObject> Items;  // collection items: properties only
  int Line = 0;
};

struct TTextFormProperty {
  std::string Name;  // may be dotted: Font.Name, TagList.Strings
  TTextFormValue Value;
  int Line = 0;
};

struct TTextFormObject {
  std::string Name;
  std::string ClassName;
  std::vector<TTextFormProperty> Properties;
  std::vector<TTextFormObject> Children;
  int Line = 0;
};

// Parses one root object; raises ELexerFileError naming the line of the
// first syntax error (truncated text, wrong nesting, bad tokens).
TTextFormObject ParseTextForm(std::string_view text);

// The 8-bit (UTF-8) reading of a string value: units that are all below 256
// are bytes (taken as UTF-8 when they form it, else as Latin-1); otherwise
// the units are UTF-16.
std::string TextFormStringToUtf8(const std::u16string& units);

// Builds the text form line by line: CR LF line ends, two blanks of
// indentation per level.
class TTextFormWriter {
 public:
  void BeginObject(const std::string& name, const std::string& className);
  void EndObject();
  // `valueText` is already in its written form.
  void Property(const std::string& name, const std::string& valueText);
  void StringListProperty(const std::string& name, const std::vector<std::string>& utf8Items);
  void BeginCollection(const std::string& name, bool empty);
  void BeginItem();
  void EndItem(bool last);

  const std::string& Text() const { return fOut; }

  static std::string QuoteUtf8(std::string_view utf8);      // 8-bit: #nnn are bytes
  static std::string QuoteUtf16(std::u16string_view text);  // #nnn are UTF-16 units
  static std::string SetText(const std::vector<std::string>& members);

 private:
  void Line(const std::string& text);
  int fLevel = 0;
  std::string fOut;
};

}  // namespace palimpa
