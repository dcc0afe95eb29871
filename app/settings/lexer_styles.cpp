// Lexer styles in JSON and INI form.
#include "app/settings/lexer_styles.h"

#include <charconv>

#include "app/settings/color_texts.h"
#include "lexer/synt_analyzer.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"
#include "platform/base/json_config.h"

namespace palimpa {

namespace {

// Converts one lexer style, or all styles of a lexer, between memory and two stored forms: an
// object in a JSON configuration and numbered keys in an INI section. Both forms share the letter
// text for font styles and the range check for border types, while each has its own colour text.
// Saving a lexer rebuilds its whole INI section; loading walks the stored styles, finds the
// lexer's style by name and reads the values over a copy of it before assigning back.
constexpr uint8_t cFontStyleBits[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
// Letter i stands for bit i of the table above, so both tables must change together; their order
// is also the order of the letters written.
constexpr char cFontStyleLetters[4] = {'b', 'i', 'u', 's'};
constexpr int cMaxFormatType = ftBackGround;
constexpr int cMaxBorderType = blDouble;

TColor AsLexerColor(uint32_t C) { return static_cast<TColor>(C); }
uint32_t AsColorValue(TColor C) { return static_cast<uint32_t>(C); }

// The range is checked on the full 64-bit number before the cast, so 4294967297 gives blNone
// instead of being cut down to 1. Negative numbers give blNone too.
TvdBorderLineType BorderTypeOf(int64_t AValue) {
  return AValue >= 0 && AValue <= cMaxBorderType ? static_cast<TvdBorderLineType>(AValue) : blNone;
}

// A colour member: the empty text is no colour, an unreadable one keeps the
// colour, a missing member leaves it unchanged.
void ReadJsonColor(const TJsonConfig& AConfig, const TJsonKey& AKey, TColor& AColor) {
  const auto text = AConfig.ReadString(AKey);
  if (!text) return;
  AColor = text->empty() ? AsLexerColor(cNoColor) : AsLexerColor(HexTextToColor(*text, AsColorValue(AColor)));
}

std::string Key(std::string_view APrefix, const char* AName) { return std::string(APrefix) + AName; }

}  // namespace

// Tests the four bits in table order: 5 (bold 1 and underline 4) gives "bu", and 0 gives an empty
// text. Bits outside the table are dropped.
std::string FontStylesToString(uint8_t AStyles) {
  std::string r;
  for (int i = 0; i < 4; ++i)
    if (AStyles & cFontStyleBits[i]) r += cFontStyleLetters[i];
  return r;
}

// Starts from no styles and ors in one bit per known letter, so "ubb" goes 4, 5, 5 and ends as
// bold underline. An empty text therefore clears the set.
uint8_t StringToFontStyles(std::string_view AText) {
  uint8_t r = 0;
  for (char c : AText)
    for (int i = 0; i < 4; ++i)
      if (c == cFontStyleLetters[i]) r |= cFontStyleBits[i];
  return r;
}

void SaveLexerStyleToJson(const TvdSyntaxFormat& AStyle, TJsonConfig& AConfig, const TJsonKey& APath) {
  AConfig.SetInt(APath.Child("Type"), AStyle.FormatType());
  AConfig.SetString(APath.Child("Styles"), FontStylesToString(AStyle.Font().Style));
  AConfig.SetString(APath.Child("CFont"), ColorToHexText(AsColorValue(AStyle.Font().Color)));
  AConfig.SetString(APath.Child("CBack"), ColorToHexText(AsColorValue(AStyle.BgColor())));
  // One colour stands for all four sides here: loading gives it to every side, so sides that
  // differ are kept apart only by the INI form.
  AConfig.SetString(APath.Child("CBorder"), ColorToHexText(AsColorValue(AStyle.BorderColor(bsBottom))));
  // The order left, right, top, bottom is the file format; the loop in LoadLexerStyleFromJson
  // assigns the items by position and must use the same order.
  AConfig.SetString(APath.Child("Border"),
                    std::to_string(AStyle.BorderType(bsLeft)) + "," + std::to_string(AStyle.BorderType(bsRight)) + "," +
                        std::to_string(AStyle.BorderType(bsTop)) + "," + std::to_string(AStyle.BorderType(bsBottom)));
}

void LoadLexerStyleFromJson(TvdSyntaxFormat& AStyle, const TJsonConfig& AConfig, const TJsonKey& APath) {
  if (auto type = AConfig.ReadInt64(APath.Child("Type")); type && *type >= 0 && *type <= cMaxFormatType)
    AStyle.SetFormatType(static_cast<TvdFormatType>(*type));
  // Style and colour are changed in a copy of the font and set together, so a missing member keeps
  // the value copied from the style.
  TvdFont font = AStyle.Font();
  if (auto styles = AConfig.ReadString(APath.Child("Styles"))) font.Style = StringToFontStyles(*styles);
  ReadJsonColor(AConfig, APath.Child("CFont"), font.Color);
  AStyle.SetFont(font);
  TColor back = AStyle.BgColor();
  ReadJsonColor(AConfig, APath.Child("CBack"), back);
  AStyle.SetBgColor(back);
  // Even without "CBorder" the loop below runs, so the left, right and top sides then take the
  // bottom side's present colour.
  TColor border = AStyle.BorderColor(bsBottom);
  ReadJsonColor(AConfig, APath.Child("CBorder"), border);
  for (int side : {bsBottom, bsLeft, bsRight, bsTop}) AStyle.SetBorderColor(side, border);
  const std::string borders = AConfig.GetString(APath.Child("Border"), "");
  // Without this text the four border types stay. Once it is present every side is set: "1,x,2"
  // gives left 1, right 0 because x is no number, top 2, and bottom 0 because the items ran out.
  if (!borders.empty()) {
    size_t p = 0;
    for (int side : {bsLeft, bsRight, bsTop, bsBottom}) {
      const size_t e = std::min(borders.find(',', p), borders.size());
      int64_t v = 0;
      // After the last item p is one past the end of the text, so this test keeps from_chars from
      // getting a start beyond its end.
      if (p < borders.size()) {
        auto [end, ec] = std::from_chars(borders.data() + p, borders.data() + e, v);
        if (ec != std::errc() || end != borders.data() + e) v = 0;
      }
      AStyle.SetBorderType(side, BorderTypeOf(v));
      p = e + 1;
    }
  }
}

void SaveLexerStyleToIni(const TvdSyntaxFormat& AStyle, TIniFile& AIni, std::string_view ASection,
                         std::string_view APrefix) {
  AIni.WriteString(ASection, Key(APrefix, "_Name"), "\"" + AStyle.DisplayName() + "\"");
  AIni.WriteString(ASection, Key(APrefix, "_FontColor"), ColorToIniText(AsColorValue(AStyle.Font().Color)));
  AIni.WriteString(ASection, Key(APrefix, "_FontStyles"), FontStylesToString(AStyle.Font().Style));
  AIni.WriteString(ASection, Key(APrefix, "_BgColor"), ColorToIniText(AsColorValue(AStyle.BgColor())));
  AIni.WriteString(ASection, Key(APrefix, "_BorderColorBottom"),
                   ColorToIniText(AsColorValue(AStyle.BorderColor(bsBottom))));
  AIni.WriteString(ASection, Key(APrefix, "_BorderColorLeft"),
                   ColorToIniText(AsColorValue(AStyle.BorderColor(bsLeft))));
  AIni.WriteString(ASection, Key(APrefix, "_BorderColorRight"),
                   ColorToIniText(AsColorValue(AStyle.BorderColor(bsRight))));
  AIni.WriteString(ASection, Key(APrefix, "_BorderColorTop"), ColorToIniText(AsColorValue(AStyle.BorderColor(bsTop))));
  AIni.WriteInteger(ASection, Key(APrefix, "_BorderTypeBottom"), AStyle.BorderType(bsBottom));
  AIni.WriteInteger(ASection, Key(APrefix, "_BorderTypeLeft"), AStyle.BorderType(bsLeft));
  AIni.WriteInteger(ASection, Key(APrefix, "_BorderTypeRight"), AStyle.BorderType(bsRight));
  AIni.WriteInteger(ASection, Key(APrefix, "_BorderTypeTop"), AStyle.BorderType(bsTop));
  AIni.WriteInteger(ASection, Key(APrefix, "_FormatType"), AStyle.FormatType());
}

std::string LexerStyleNameFromIni(const TIniFile& AIni, std::string_view ASection, std::string_view APrefix) {
  std::string name = AIni.ReadString(ASection, Key(APrefix, "_Name"), "");
  // Takes off one pair of quotes only. The length test matters for a name that is a single quote
  // character, which would otherwise count as both ends and come out empty.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

void LoadLexerStyleFromIni(TvdSyntaxFormat& AStyle, const TIniFile& AIni, std::string_view ASection,
                           std::string_view APrefix, std::vector<std::string>* AProblems) {
  auto problem = [&](const std::string& AKey) {
    if (AProblems) AProblems->push_back("[" + std::string(ASection) + "] " + AKey);
  };
  AStyle.SetDisplayName(LexerStyleNameFromIni(AIni, ASection, APrefix));
  auto color = [&](const char* AName, TColor ACurrent) {
    const std::string key = Key(APrefix, AName);
    auto c = IniTextToColor(AIni.ReadString(ASection, key, ""));
    if (!c) {
      problem(key);
      return ACurrent;
    }
    return AsLexerColor(*c);
  };
  TvdFont font = AStyle.Font();
  font.Color = color("_FontColor", font.Color);
  font.Style = StringToFontStyles(AIni.ReadString(ASection, Key(APrefix, "_FontStyles"), ""));
  AStyle.SetFont(font);
  AStyle.SetBgColor(color("_BgColor", AStyle.BgColor()));
  AStyle.SetBorderColor(bsBottom, color("_BorderColorBottom", AStyle.BorderColor(bsBottom)));
  AStyle.SetBorderColor(bsLeft, color("_BorderColorLeft", AStyle.BorderColor(bsLeft)));
  AStyle.SetBorderColor(bsRight, color("_BorderColorRight", AStyle.BorderColor(bsRight)));
  AStyle.SetBorderColor(bsTop, color("_BorderColorTop", AStyle.BorderColor(bsTop)));
  AStyle.SetBorderType(bsBottom, BorderTypeOf(AIni.ReadInteger(ASection, Key(APrefix, "_BorderTypeBottom"), 0)));
  AStyle.SetBorderType(bsLeft, BorderTypeOf(AIni.ReadInteger(ASection, Key(APrefix, "_BorderTypeLeft"), 0)));
  AStyle.SetBorderType(bsRight, BorderTypeOf(AIni.ReadInteger(ASection, Key(APrefix, "_BorderTypeRight"), 0)));
  AStyle.SetBorderType(bsTop, BorderTypeOf(AIni.ReadInteger(ASection, Key(APrefix, "_BorderTypeTop"), 0)));
  const int64_t type = AIni.ReadInteger(ASection, Key(APrefix, "_FormatType"), 0);
  AStyle.SetFormatType(type >= 0 && type <= cMaxFormatType ? static_cast<TvdFormatType>(type) : ftCustomFont);
}

void SaveLexerStylesToIni(const TvdSyntAnalyzer& ALexer, const std::string& AFileName) {
  const std::string& section = ALexer.LexerName();
  if (section.empty()) return;
  TIniFile ini;
  ini.LoadFile(AFileName);
  // Style keys are numbered, so after a lexer shrinks from 12 styles to 10 the keys starting with
  // 10_ and 11_ would stay behind without this.
  ini.EraseSection(section);
  ini.WriteString(section, "Ext", ALexer.Extentions());
  ini.WriteInteger(section, "Num", ALexer.Formats().Count());
  for (int i = 0; i < ALexer.Formats().Count(); ++i)
    SaveLexerStyleToIni(*ALexer.Formats().Items(i), ini, section, std::to_string(i));
  ini.SaveIfModified(AFileName);
}

std::vector<std::string> LoadLexerStylesFromIni(TvdSyntAnalyzer& ALexer, const std::string& AFileName) {
  std::vector<std::string> problems;
  TIniFile ini;
  ini.LoadFile(AFileName);
  const std::string& section = ALexer.LexerName();
  ALexer.SetExtentions(ini.ReadString(section, "Ext", ALexer.Extentions()));
  const int64_t count = ini.ReadInteger(section, "Num", 0);
  // The count comes from the file, so the loop has its own limit: a "Num" of 5000000000 ends after
  // 100000 rounds.
  for (int64_t i = 0; i < count && i < 100000; ++i) {
    const std::string prefix = std::to_string(i);
    // Matched by name and not by number, so a stored style finds its place even when the lexer's
    // styles were reordered or some were added.
    auto* target =
        static_cast<TvdSyntaxFormat*>(ALexer.Formats().ItemByName(LexerStyleNameFromIni(ini, section, prefix)));
    if (!target) continue;
    // Read over a copy of the lexer's own style, so a value that cannot be
    // read keeps what the style has now.
    TvdSyntaxFormat stored(nullptr);
    target->AssignTo(stored);
    LoadLexerStyleFromIni(stored, ini, section, prefix, &problems);
    stored.AssignTo(*target);
  }
  return problems;
}

}  // namespace palimpa
