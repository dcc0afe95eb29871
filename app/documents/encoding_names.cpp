// Encoding names of a buffer.
#include "app/documents/encoding_names.h"

namespace palimpa {

// Translates between a buffer's encoding fields and a single name, in both directions.
// SetBufferEncodingName first compares the wanted name with the one built here and stops if they
// match.
std::string BufferEncodingName(const TKwStrings& S) {
  switch (S.Encoding) {
    case cTextEncAnsi:
      return S.AnsiCodePage.empty() ? "ANSI" : S.AnsiCodePage;
    case cTextEncUtf8:
      return S.BomForUtf8 ? "UTF-8 with BOM" : "UTF-8";
    case cTextEncUtf16LE:
      return S.BomForUtf16 ? "UTF-16 LE with BOM" : "UTF-16 LE";
    case cTextEncUtf16BE:
      return S.BomForUtf16 ? "UTF-16 BE with BOM" : "UTF-16 BE";
  }
  return "?";
}

void SetBufferEncodingName(TKwStrings& S, const std::string& AName) {
  if (AName == BufferEncodingName(S)) return;
  struct TFixed {
    const char* Name;
    TKwTextEncoding Encoding;
    bool Bom;
  };
  static constexpr TFixed kFixed[] = {
      {"UTF-8", cTextEncUtf8, false},        {"UTF-8 with BOM", cTextEncUtf8, true},
      {"UTF-16 LE", cTextEncUtf16LE, false}, {"UTF-16 LE with BOM", cTextEncUtf16LE, true},
      {"UTF-16 BE", cTextEncUtf16BE, false}, {"UTF-16 BE with BOM", cTextEncUtf16BE, true},
  };
  for (const TFixed& F : kFixed)
    if (AName == F.Name) {
      // Only the mark flag of the chosen family changes: "UTF-8 with BOM" leaves BomForUtf16
      // alone.
      S.Encoding = F.Encoding;
      (F.Encoding == cTextEncUtf8 ? S.BomForUtf8 : S.BomForUtf16) = F.Bom;
      return;
    }
  S.Encoding = cTextEncAnsi;
  // The name is stored unchecked, so "cp1251" becomes the code page. "ANSI" is stored as empty,
  // which reads back as "ANSI".
  S.AnsiCodePage = AName == "ANSI" ? std::string() : AName;
}

}  // namespace palimpa
