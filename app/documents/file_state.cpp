// The JSON form of a document's remembered state.
#include "app/documents/file_state.h"

#include <charconv>

#include "app/settings/color_texts.h"

namespace palimpa {

namespace {

// A whole number of 0 or more written as text (bookmark lines are strings).
std::optional<int> LineNumberText(const std::string& AText) {
  int v = 0;
  const char* end = AText.data() + AText.size();
  auto r = std::from_chars(AText.data(), end, v);
  // "12" gives 12, while "12x" stops before the end, "-3" parses below 0 and a number too big for
  // int sets an error code, so those three give nothing.
  if (AText.empty() || r.ec != std::errc() || r.ptr != end || v < 0) return std::nullopt;
  return v;
}

}  // namespace

// Kinds below 2 and from 240 up pass: 1 and 240 are kept, 2 and 239 are not.
bool IsBookmarkKindSaved(int AKind) { return AKind < 2 || AKind >= 240; }

// The member names here must match those in ReadFileState. "top" is written in any case, because
// the reader takes an entry without it for no entry at all.
void WriteFileState(TJsonConfig& AConfig, const TJsonKey& APath, const TFileState& S) {
  auto key = [&](const char* AName) { return APath.Child(AName); };
  AConfig.SetString(key("lexer"), S.Lexer);
  AConfig.SetString(key("enc"), S.Enc);
  AConfig.SetInt(key("top"), S.Top);
  AConfig.SetInt(key("wrap_mode"), S.WrapMode);
  AConfig.SetBool(key("ro"), S.ReadOnly);
  AConfig.SetBool(key("ruler"), S.Ruler);
  AConfig.SetBool(key("minimap"), S.Minimap);
  AConfig.SetInt(key("tab_size"), S.TabSize);
  AConfig.SetBool(key("tab_spaces"), S.TabSpaces);
  AConfig.SetBool(key("unprinted_show"), S.UnprintedShow);
  AConfig.SetBool(key("unprinted_spaces"), S.UnprintedSpaces);
  AConfig.SetBool(key("unprinted_ends"), S.UnprintedEnds);
  AConfig.SetBool(key("unprinted_end_details"), S.UnprintedEndDetails);
  AConfig.SetBool(key("nums"), S.Nums);
  AConfig.SetString(key("folded"), S.Folded);
  // No colour goes out as empty text, so the marker value cNoColor itself does not reach the file.
  AConfig.SetString(key("color"), S.Color == cNoColor ? std::string() : ColorToIniText(S.Color));
  if (S.HasCaret) {
    const TJsonKey caret = key("caret");
    AConfig.SetInt(caret.Child("x"), S.CaretX);
    AConfig.SetInt(caret.Child("y"), S.CaretY);
    AConfig.SetInt(caret.Child("x2"), S.CaretX2);
    AConfig.SetInt(caret.Child("y2"), S.CaretY2);
  } else {
    // AConfig may already hold an older entry at this path. Its caret object has to go, since the
    // reader takes the mere presence of that object as HasCaret.
    AConfig.Delete(key("caret"));
  }
  std::vector<std::string> bm;
  bm.reserve(S.Bookmarks.size());
  for (int line : S.Bookmarks) bm.push_back(std::to_string(line));
  AConfig.SetStringList(key("bm"), bm);
}

std::optional<TFileState> ReadFileState(const TJsonConfig& AConfig, const TJsonKey& APath, const TFileState& ACurrent) {
  auto key = [&](const char* AName) { return APath.Child(AName); };
  // A missing "top" reads as -1 and ends here; a stored 0 is the first line and counts as an
  // entry.
  const int top = AConfig.GetInt(key("top"), -1);
  if (top < 0) return std::nullopt;
  TFileState S = ACurrent;
  S.Top = top;
  S.Lexer = AConfig.GetString(key("lexer"), ACurrent.Lexer);
  S.Enc = AConfig.GetString(key("enc"), ACurrent.Enc);
  const std::string color = AConfig.GetString(key("color"), "");
  // Text that gives no colour ends as cNoColor; the colour of ACurrent is not consulted.
  S.Color = IniTextToColor(color).value_or(cNoColor);
  S.WrapMode = AConfig.GetInt(key("wrap_mode"), ACurrent.WrapMode);
  S.ReadOnly = AConfig.GetBool(key("ro"), ACurrent.ReadOnly);
  S.Ruler = AConfig.GetBool(key("ruler"), ACurrent.Ruler);
  S.Minimap = AConfig.GetBool(key("minimap"), ACurrent.Minimap);
  S.TabSize = AConfig.GetInt(key("tab_size"), ACurrent.TabSize);
  S.TabSpaces = AConfig.GetBool(key("tab_spaces"), ACurrent.TabSpaces);
  S.UnprintedShow = AConfig.GetBool(key("unprinted_show"), ACurrent.UnprintedShow);
  S.UnprintedSpaces = AConfig.GetBool(key("unprinted_spaces"), ACurrent.UnprintedSpaces);
  S.UnprintedEnds = AConfig.GetBool(key("unprinted_ends"), ACurrent.UnprintedEnds);
  S.UnprintedEndDetails = AConfig.GetBool(key("unprinted_end_details"), ACurrent.UnprintedEndDetails);
  S.Nums = AConfig.GetBool(key("nums"), ACurrent.Nums);
  S.Folded = AConfig.GetString(key("folded"), "");
  const TJsonKey caret = key("caret");
  // The object alone decides: {"x": 5} still counts as a caret, with x 5, y 0 and no selection
  // end.
  S.HasCaret = AConfig.IsObject(caret);
  S.CaretX = AConfig.GetInt(caret.Child("x"), 0);
  S.CaretY = AConfig.GetInt(caret.Child("y"), 0);
  S.CaretX2 = AConfig.GetInt(caret.Child("x2"), -1);
  S.CaretY2 = AConfig.GetInt(caret.Child("y2"), -1);
  // S began as a copy of ACurrent, so without this the lines read would be appended to the
  // bookmarks already there. The order of the file is kept, with no sorting.
  S.Bookmarks.clear();
  for (const std::string& item : AConfig.GetStringList(key("bm")))
    if (auto line = LineNumberText(item)) S.Bookmarks.push_back(*line);
  return S;
}

}  // namespace palimpa
