// Encoding names for the command line and loading in a chosen encoding.
#include "text/encoding_choice.h"

#include "platform/base/code_pages.h"
#include "platform/base/file_access.h"
#include "text/text_codec.h"

namespace palimpa {

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  struct Named {
    std::string_view Name;
    TKwTextEncoding Encoding;
    bool WithBom;
  };
  static constexpr Named kNamed[] = {
      {"utf8", cTextEncUtf8, false},
      {"utf8bom", cTextEncUtf8, true},
      {"utf16le", cTextEncUtf16LE, true},
      {"utf16be", cTextEncUtf16BE, true},
      {"utf16le-nobom", cTextEncUtf16LE, false},
      {"utf16be-nobom", cTextEncUtf16BE, false},
      {"ansi", cTextEncAnsi, false},
  };
  EncodingChoice c;
  if (name == "auto") {
    c.Auto = true;
    return c;
  }
  for (const auto& n : kNamed) {
    if (name == n.Name) {
      c.Encoding = n.Encoding;
      c.WithBom = n.WithBom;
      return c;
    }
  }
  if (CodePageFromName(name) == 0) return std::nullopt;
  c.Encoding = cTextEncAnsi;
  c.CodePage = std::string(name);
  return c;
}

std::string EncodingChoiceName(const TKwStrings& s) {
  switch (s.Encoding) {
    case cTextEncUtf8:
      return s.BomForUtf8 ? "utf8bom" : "utf8";
    case cTextEncUtf16LE:
      return s.BomForUtf16 ? "utf16le" : "utf16le-nobom";
    case cTextEncUtf16BE:
      return s.BomForUtf16 ? "utf16be" : "utf16be-nobom";
    default: {
      if (s.AnsiCodePage.empty()) return "ansi";
      std::string n = CodePageName(CodePageFromName(s.AnsiCodePage));
      return n.empty() ? s.AnsiCodePage : n;
    }
  }
}

void ApplyEncodingChoice(TKwStrings& s, const EncodingChoice& c) {
  if (c.Auto) return;
  s.Encoding = c.Encoding;
  s.AnsiCodePage = c.CodePage;
  if (c.Encoding == cTextEncUtf8) s.BomForUtf8 = c.WithBom;
  if (c.Encoding == cTextEncUtf16LE || c.Encoding == cTextEncUtf16BE) s.BomForUtf16 = c.WithBom;
}

void LoadFileAs(TKwStrings& s, const std::string& fileName, const EncodingChoice& c) {
  // A byte-order mark names the file's encoding whatever the choice; UTF-8
  // without one is what detection finds (or falls back to). Code pages and
  // unmarked UTF-16 cannot be told from the bytes: they are read as chosen.
  bool detect = c.Auto || c.Encoding == cTextEncUtf8 || c.WithBom;
  if (!detect) {
    FileReader f(fileName);
    char head[3] = {};
    size_t got = f.Read(head, sizeof head);
    std::string_view h(head, got);
    for (auto e : {cTextEncUtf8, cTextEncUtf16LE, cTextEncUtf16BE})
      if (h.substr(0, ByteOrderMark(e).size()) == ByteOrderMark(e)) detect = true;
  }
  s.DetectEncoding = detect;
  s.DetectFallbackUtf8 = true;
  if (!detect) {
    s.Encoding = c.Encoding;
    s.AnsiCodePage = c.CodePage;
  }
  s.LoadFromFile(fileName);
}

}  // namespace palimpa
