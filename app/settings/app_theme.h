// The current theme: a colour for every part of the interface, looked up by
// a fixed text id (GetAppColor("EdTextFont")), and the named syntax styles
// that lexers are mapped to. Stored as two kinds of file in the themes
// folder: "*.plim-theme-ui" (colours only) and "*.plim-theme-syntax"
// (styles only), so any UI theme combines with any syntax theme.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

class TvdSyntaxFormat;

struct TAppColor {
  uint32_t Color = 0;  // red in the low byte; 0x1FFFFFFF: no colour
  std::string Name;    // the id, compared with case
  std::string Desc;    // shown in the colour dialog
};

struct TAppTheme {
  std::vector<TAppColor> Colors;
  // Owned styles, each known by its DisplayName.
  std::vector<std::unique_ptr<TvdSyntaxFormat>> Styles;

  TAppTheme();
  ~TAppTheme();
  TAppTheme(TAppTheme&&) noexcept;
  TAppTheme& operator=(TAppTheme&&) noexcept;
};

inline constexpr const char* cThemeUiExtension = ".plim-theme-ui";
inline constexpr const char* cThemeSyntaxExtension = ".plim-theme-syntax";

// The current theme, filled with the defaults before any window exists.
extern TAppTheme AppTheme;

// The 104 default colours and the 48 default styles, replacing everything.
void ThemeInitDefault(TAppTheme& ATheme);
// Reads the colours (AIsUi) or the styles of a theme file into the theme;
// members naming no colour or style of the theme are ignored. A file that
// cannot be parsed shows "Cannot read/parse config:" with its name and
// leaves the theme as it was (false).
bool ThemeLoadFromFile(const std::string& AFileName, TAppTheme& ATheme, bool AIsUi);
// Writes the colours or the styles as a whole new file, atomically. A
// failure shows "Incorrect filename:" with the name and the reason (false);
// an existing file is then unchanged.
bool ThemeSaveToFile(const std::string& AFileName, const TAppTheme& ATheme, bool AIsUi);

// The colour of an id of the current theme; throws std::invalid_argument
// "Incorrect color id: <id>" for an unknown id (a programming error, so
// callers passing a plug-in's id catch it).
uint32_t GetAppColor(std::string_view AId);
// The first style of the current theme with that name, null when none.
TvdSyntaxFormat* GetAppStyleFromName(std::string_view AName);

}  // namespace palimpa
