// The theme: default tables, theme files and the colour lookup.
#include "app/settings/app_theme.h"

#include <stdexcept>

#include "app/settings/app_paths.h"
#include "app/settings/color_texts.h"
#include "app/settings/lexer_styles.h"
#include "app/settings/message_texts.h"
#include "app/settings/startup_counters.h"
#include "lexer/syntax_format.h"
#include "platform/base/json_config.h"
#include "platform/base/message_box.h"

namespace palimpa {

// Holds the program's colours and syntax styles and moves them to and from JSON theme files.
// ThemeInitDefault fills a theme from the two constant tables, and ThemeLoadFromFile then
// overwrites entries that already exist, so it must come second: on an empty theme a load changes
// nothing. A flag picks which half a load or save handles, the interface colours or the lexer
// styles, and both directions build their keys from the same names. GetAppColor and
// GetAppStyleFromName search this global theme, while the other functions work on whichever theme
// they are given.
TAppTheme AppTheme;

TAppTheme::TAppTheme() = default;
// Defined in this file, where TvdSyntaxFormat is a complete type: destroying the owned styles
// needs its full definition.
TAppTheme::~TAppTheme() = default;
TAppTheme::TAppTheme(TAppTheme&&) noexcept = default;
// Replaces the target's styles, so a pointer GetAppStyleFromName gave out earlier must not be used
// after AppTheme is assigned to.
TAppTheme& TAppTheme::operator=(TAppTheme&&) noexcept = default;

namespace {

// One row of the interface colour table, copied into a TAppColor by ThemeInitDefault.
struct TDefaultColor {
  // Both the id GetAppColor looks for and the member name in theme files. Renaming a row breaks
  // callers that ask for the old id and leaves the value in saved files unread.
  const char* Name;
  const char* Desc;
  // The order is the reverse of the usual web notation: 0xC05050 has blue C0, green 50 and red 50,
  // so it is a blue, and 0x6060D0 is a red. cNoColor marks a colour that is not set.
  uint32_t Color;
};

// Values as 0x00BBGGRR (red in the low byte).
constexpr TDefaultColor cDefaultColors[] = {
    {"EdTextFont", "editor, font", 0x202020},
    {"EdTextBg", "editor, BG", 0xE4E4E4},
    {"EdSelFont", "editor, selection, font", 0xE0E0E0},
    {"EdSelBg", "editor, selection, BG", 0xB0A0A0},
    {"EdDisableFont", "editor, disabled state, font", 0x808080},
    {"EdDisableBg", "editor, disabled state, BG", 0xD8D8D8},
    {"EdLinks", "editor, links", 0xC05050},
    {"EdLockedBg", "editor, locked state, BG", 0xD8D8D8},
    {"EdCaret", "editor, caret", 0x000000},
    {"EdMarkers", "editor, markers", 0x6060D0},
    {"EdCurLineBg", "editor, current line BG", 0xEAF0F0},
    {"EdIndentVLine", "editor, wrapped line indent vert-lines", 0xA4A0A0},
    {"EdUnprintFont", "editor, unprinted chars, font", 0xA0A0B8},
    {"EdUnprintBg", "editor, unprinted chars, BG", 0xE0E0E0},
    {"EdUnprintHexFont", "editor, special hex codes, font", 0xA4A0A0},
    {"EdMinimapBorder", "editor, minimap, border", 0xC0C0C0},
    {"EdMinimapSelBg", "editor, minimap, view BG", 0xEEEEEE},
    {"EdMicromapBg", "editor, micromap, BG", 0xE0E0E0},
    {"EdMicromapViewBg", "editor, micromap, current view area", 0xC0C0C0},
    {"EdMicromapOccur", "editor, micromap, word occurrences", 0xC05050},
    {"EdMicromapSpell", "editor, micromap, misspelled marks", 0x6060D0},
    {"EdStateChanged", "editor, line states, changed", 0x70B0B0},
    {"EdStateAdded", "editor, line states, added", 0x80A080},
    {"EdStateSaved", "editor, line states, saved", 0xA4A0A0},
    {"EdBlockStaple", "editor, block staples (indent guides)", 0xB0B0B0},
    {"EdComboArrow", "editor, combobox arrow-down", 0x969696},
    {"EdComboArrowBg", "editor, combobox arrow-down BG", 0xE4E4E4},
    {"EdBorder", "editor, combobox border", 0xC0C0C0},
    {"EdBlockSepLine", "editor, separator line", 0xA4A0A0},
    {"EdFoldMarkLine", "editor, folded line", 0xA06060},
    {"EdFoldMarkFont", "editor, folded block mark, font", 0xE08080},
    {"EdFoldMarkBorder", "editor, folded block mark, border", 0xE08080},
    {"EdFoldMarkBg", "editor, folded block mark, BG", 0xE4E4E4},
    {"EdGutterFont", "editor, gutter font", 0x909090},
    {"EdGutterBg", "editor, gutter BG", 0xD8D8D8},
    {"EdGutterCaretFont", "editor, gutter font, lines with carets", 0x909090},
    {"EdGutterCaretBg", "editor, gutter BG, lines with carets", 0xC0C0C0},
    {"EdRulerFont", "editor, ruler font", 0x909090},
    {"EdRulerBg", "editor, ruler BG", 0xE4E4E4},
    {"EdFoldLine", "editor, gutter folding, lines", 0x909090},
    {"EdFoldBg", "editor, gutter folding, BG", 0xD8D8D8},
    {"EdFoldPlusLine", "editor, gutter folding, \"plus\" border", 0x909090},
    {"EdFoldPlusBg", "editor, gutter folding, \"plus\" BG", 0xD8D8D8},
    {"EdMarginFixed", "editor, margin, fixed position", 0xC0C0C0},
    {"EdMarginCaret", "editor, margins, for carets", 0xB0C0C0},
    {"EdMarginUser", "editor, margins, user defined", 0xB0C0C0},
    {"EdBookmarkBg", "editor, bookmark, line BG", 0xC0DCC0},
    {"EdBookmarkIcon", "editor, bookmark, gutter mark", 0xA4A0A0},
    {"EdMarkedRangeBg", "editor, marked range BG", 0xF0E0B0},
    {"TabBg", "tabs, toolbar BG", 0xC8C8C8},
    {"TabFont", "tabs, font", 0x202020},
    {"TabFontMod", "tabs, font, modified tab", 0xA00000},
    {"TabActive", "tabs, active tab BG", 0xE4E4E4},
    {"TabActiveOthers", "tabs, active tab BG, inactive groups", 0xE4D0D0},
    {"TabPassive", "tabs, passive tab BG", 0xD2D2D2},
    {"TabOver", "tabs, mouse-over tab BG", 0xFFFFFF},
    {"TabBorderActive", "tabs, active tab border", 0xC0C0C0},
    {"TabBorderPassive", "tabs, passive tab border", 0xC0C0C0},
    {"TabCloseBg", "tabs, close button BG", cNoColor},
    {"TabCloseBgOver", "tabs, close button BG, mouse-over", 0x9090C0},
    {"TabCloseBorderOver", "tabs, close button border", 0x9090C0},
    {"TabCloseX", "tabs, close x mark", 0x969696},
    {"TabCloseXOver", "tabs, close x mark, mouse-over", 0xE4E4E4},
    {"TabArrow", "tabs, tab-list arrow-down", 0x969696},
    {"TabArrowOver", "tabs, tab-list arrow-down, mouse-over", 0x969696},
    {"TreeFont", "treeview, font", 0x202020},
    {"TreeBg", "treeview, BG", 0xE4E4E4},
    {"TreeSelFont", "treeview, selected font", 0x202020},
    {"TreeSelBg", "treeview, selected BG", 0xC0C0C0},
    {"TreeLines", "treeview, lines", 0x909090},
    {"TreeSign", "treeview, fold sign", 0x909090},
    {"ListBg", "listbox, BG", 0xD0D0D0},
    {"ListSelBg", "listbox, selected line BG", 0xC0C0C0},
    {"ListFont", "listbox, font", 0x202020},
    {"ListSelFont", "listbox, selected line font", 0x202020},
    {"ListFontHotkey", "listbox, font, hotkey", 0xC05050},
    {"ListFontHilite", "listbox, font, search chars", 0xC05050},
    {"ListCompletePrefix", "listbox, font, auto-complete prefix", 0xC05050},
    {"ListCompleteParams", "listbox, font, auto-complete params", 0x808080},
    {"GaugeFill", "search progressbar, fill", 0xA0A0A0},
    {"GaugeBg", "search progressbar, BG", 0xE0E0E0},
    {"ButtonFont", "buttons, font", 0x202020},
    {"ButtonFontDisabled", "buttons, font, disabled state", 0x808088},
    {"ButtonBgPassive", "buttons, BG, passive", 0xE4E4E4},
    {"ButtonBgOver", "buttons, BG, mouse-over", 0xD0B0B0},
    {"ButtonBgChecked", "buttons, BG, checked state", 0xB0B0B0},
    {"ButtonBgDisabled", "buttons, BG, disabled state", 0xC0C0D0},
    {"ButtonBorderPassive", "buttons, border, passive", 0xC0C0C0},
    {"ButtonBorderOver", "buttons, border, mouse-over", 0xC0C0C0},
    {"ButtonBorderFocused", "buttons, border, focused", 0x808080},
    {"ScrollBack", "scrollbar, BG", 0xD8D8D8},
    {"ScrollRect", "scrollbar, thumb border", 0xC0C0C0},
    {"ScrollFill", "scrollbar, thumb fill", 0xE4E4E4},
    {"ScrollArrow", "scrollbar, arrow", 0x969696},
    {"ScrollScrolled", "scrollbar, scrolling area", 0xD0D0D0},
    {"StatusFont", "statusbar, font", 0x202020},
    {"StatusBg", "statusbar, BG", 0xC8C8C8},
    {"StatusLines", "statusbar, border", 0xC0C0C0},
    {"StatusAltFont", "statusbar alternative, font", 0x202020},
    {"StatusAltBg", "statusbar alternative, BG", 0xF0FBFF},
    {"SplitMain", "splitters, main", 0xC8C8C8},
    {"SplitGroups", "splitters, groups", 0xC8C8C8},
    {"ExportHtmlBg", "export to html, BG", 0xFFFFFF},
    {"ExportHtmlNumbers", "export to html, line numbers", 0xA4A0A0},
};

// One row of the syntax style table, turned into a TvdSyntaxFormat by ThemeInitDefault.
struct TDefaultStyle {
  // Becomes the style's display name, which is both what GetAppStyleFromName compares and, behind
  // the prefix, the member name in theme files.
  const char* Name;
  uint32_t Font;
  // Letters for StringToFontStyles, which may be combined, as "bi" in TextBoldItalic; an empty
  // text stands for a plain font.
  const char* FontStyles;
  uint32_t Back;
  // One colour for the four sides; Borders says which of them have a line at all.
  uint32_t Border;
  TvdBorderLineType Borders[4];  // left, top, right, bottom
  // Has to be given per row, as it can't be told from the colours: LightBG1 and SectionBG1 both
  // have a background, yet the first is ftFontAttr and the second ftBackGround.
  TvdFormatType Type;
};

// Most rows set a font colour and leave background and borders unset. The "Bad" styles add a red
// bottom line, 0x0000FF being red in this byte order: solid for IdBad and SymbolBad, wavy for
// TagIdBad and TagPropBad. BracketBG is the one row with a line on all four sides.
constexpr TDefaultStyle cDefaultStyles[] = {
    {"Id", 0x202020, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Id1", 0x800000, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Id2", 0x800080, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Id3", 0x008080, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Id4", 0xFF0000, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"IdKeyword", 0x000000, "b", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"IdVar", 0x008000, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"IdBad", 0x000000, "", cNoColor, 0x0000FF, {blNone, blNone, blNone, blSolid}, ftFontAttr},
    {"String", 0x808000, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"String2", 0x008080, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"String3", 0xC8C040, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Symbol", 0x000080, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Symbol2", 0x0000C0, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"SymbolBad", 0x000080, "", cNoColor, 0x0000FF, {blNone, blNone, blNone, blSolid}, ftFontAttr},
    {"Comment", 0x808080, "i", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Comment2", 0x00C080, "i", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"CommentDoc", 0xA0B090, "i", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Number", 0x800000, "b", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Label", 0x607EB6, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Color", 0x0080C0, "b", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"IncludeBG1", 0x000000, "", 0xC0DCC0, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"IncludeBG2", 0x000000, "", 0xF0CAA6, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"IncludeBG3", 0x000000, "", 0xF0B0F0, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"IncludeBG4", 0x000000, "", 0xB0F0F0, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"SectionBG1", 0x000000, "", 0xF0FBFF, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"SectionBG2", 0x000000, "", 0xE0FFE0, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"SectionBG3", 0x000000, "", 0xF0F0E0, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"SectionBG4", 0x000000, "", 0xFFE0FF, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"BracketBG", 0x000000, "", 0xC0DCC0, 0x808080, {blSolid, blSolid, blSolid, blSolid}, ftFontAttr},
    {"CurBlockBG", 0x000000, "", 0xE8E8E8, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"SeparLine", 0x000000, "", 0x00E000, cNoColor, {blNone, blNone, blNone, blNone}, ftBackGround},
    {"TagBound", 0x808080, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TagId", 0xF06060, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TagIdBad", 0xF06060, "", cNoColor, 0x0000FF, {blNone, blNone, blNone, blWavyLine}, ftFontAttr},
    {"TagProp", 0x40A040, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TagPropBad", 0x40A040, "", cNoColor, 0x0000FF, {blNone, blNone, blNone, blWavyLine}, ftFontAttr},
    {"LightBG1", 0x000000, "", 0x8080FF, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"LightBG2", 0x000000, "", 0x00FFFF, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"LightBG3", 0x000000, "", 0x40F040, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"LightBG4", 0x000000, "", 0xF08080, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"LightBG5", 0x000000, "", 0xC0C0B0, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Pale1", 0xA0E0E0, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Pale2", 0xE0E0A0, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"Pale3", 0xE0E0E0, "", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TextBold", 0x000000, "b", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TextItalic", 0x000000, "i", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TextBoldItalic", 0x000000, "bi", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
    {"TextCross", 0x000000, "s", cNoColor, cNoColor, {blNone, blNone, blNone, blNone}, ftFontAttr},
};

// Put before the style name by both load and save, so "Id1" is stored as "Lex_Id1". Changing it on
// one side would make saved styles unreadable, and on both sides would orphan existing theme
// files.
constexpr const char* cStyleMemberPrefix = "Lex_";

}  // namespace

void ThemeInitDefault(TAppTheme& ATheme) {
  // The address tells the program's own theme from a temporary one, such as a copy being edited;
  // work on the latter is not counted.
  if (&ATheme == &AppTheme) ++StartupCounters().ThemeApplications;
  ATheme.Colors.clear();
  // Destroys the old style objects, so pointers taken from this theme before the call dangle
  // afterwards and must be looked up again.
  ATheme.Styles.clear();
  // The table order becomes the order of the theme's list, and so the order in which
  // ThemeSaveToFile sets the members.
  for (const TDefaultColor& c : cDefaultColors) ATheme.Colors.push_back({c.Color, c.Name, c.Desc});
  for (const TDefaultStyle& d : cDefaultStyles) {
    auto s = std::make_unique<TvdSyntaxFormat>(nullptr);
    s->SetDisplayName(d.Name);
    // Starts from the format's own font and changes just colour and style, so what the table
    // doesn't give, such as other font attributes, stays as the new format has it.
    TvdFont font = s->Font();
    font.Color = static_cast<TColor>(d.Font);
    font.Style = StringToFontStyles(d.FontStyles);
    s->SetFont(font);
    s->SetBgColor(static_cast<TColor>(d.Back));
    // Sides count as in the table: 0 left, 1 top, 2 right, 3 bottom. For IdBad sides 0 to 2 get
    // blNone and side 3 blSolid, while the red colour is set on each side, where it has no line to
    // show on the first three.
    for (int side = 0; side < 4; ++side) {
      s->SetBorderType(side, d.Borders[side]);
      s->SetBorderColor(side, static_cast<TColor>(d.Border));
    }
    s->SetFormatType(d.Type);
    ATheme.Styles.push_back(std::move(s));
  }
}

// Lays a file over the theme as it stands. Entries the file doesn't mention keep their values, so
// after switching from another theme its colours would show through unless ThemeInitDefault is
// called first.
bool ThemeLoadFromFile(const std::string& AFileName, TAppTheme& ATheme, bool AIsUi) {
  // Counted before the load, so a file that turns out to be invalid is included.
  StartupCounters().CountFileRead(AFileName);
  TJsonConfig c;
  c.LoadFile(AFileName);
  // Checked before anything is changed: an invalid file leaves the theme as it was, and the user
  // sees the parser's message.
  if (c.IsInvalid()) {
    MsgBox(txtErrCannotReadConfig + "\r" + AFileName + "\r\r" + c.Error(), cMbOk);
    return false;
  }
  if (AIsUi) {
    // Walks the theme's own list rather than the file, so members of unknown name are ignored and
    // a file can't add colours.
    for (TAppColor& color : ATheme.Colors) {
      // The default "?" tells a missing member from an empty one. Missing leaves the colour alone,
      // "" means no colour, and other text goes to HexTextToColor together with the current
      // colour. A member that really holds "?" is treated as missing.
      const std::string text = c.GetString(TJsonKey::Members({color.Name}), "?");
      if (text == "?") continue;
      color.Color = text.empty() ? cNoColor : HexTextToColor(text, color.Color);
    }
  } else {
    // Styles are changed in place and not replaced, so pointers from GetAppStyleFromName stay
    // valid across a load and show the new look.
    for (auto& style : ATheme.Styles)
      LoadLexerStyleFromJson(*style, c, TJsonKey::Members({cStyleMemberPrefix + style->DisplayName()}));
  }
  // Reached after a successful load only. Setting AppTheme to defaults and then loading one file
  // over it therefore counts as two applications.
  if (&ATheme == &AppTheme) ++StartupCounters().ThemeApplications;
  return true;
}

bool ThemeSaveToFile(const std::string& AFileName, const TAppTheme& ATheme, bool AIsUi) {
  // Starts empty and is not filled from an existing file, so it receives just the half chosen by
  // AIsUi. Saving a whole theme takes two calls, each with its own file name.
  TJsonConfig c;
  if (AIsUi) {
    for (const TAppColor& color : ATheme.Colors)
      c.SetString(TJsonKey::Members({color.Name}), ColorToHexText(color.Color));
  } else {
    for (const auto& style : ATheme.Styles)
      SaveLexerStyleToJson(*style, c, TJsonKey::Members({cStyleMemberPrefix + style->DisplayName()}));
  }
  try {
    // A failed write is shown with its reason and turned into false; the theme itself is const and
    // unaffected. Exceptions other than FileError go on to the caller.
    c.SaveFile(AFileName);
  } catch (const FileError& e) {
    MsgBox(txtErrBadFilename + "\r" + AFileName + "\r\r" + e.what(), cMbOk | cMbIconError);
    return false;
  }
  return true;
}

uint32_t GetAppColor(std::string_view AId) {
  // Compares exactly, with case, and takes the first match; the search is linear, so code that
  // needs a colour many times does better to keep the value.
  for (const TAppColor& c : AppTheme.Colors)
    if (c.Name == AId) return c.Color;
  throw std::invalid_argument("Incorrect color id: " + std::string(AId));
}

// Unlike GetAppColor this answers an unknown name with null, so callers must test the result. The
// style stays owned by AppTheme: don't delete it, and don't keep it past the next ThemeInitDefault
// on that theme.
TvdSyntaxFormat* GetAppStyleFromName(std::string_view AName) {
  for (const auto& s : AppTheme.Styles)
    if (s->DisplayName() == AName) return s.get();
  return nullptr;
}

}  // namespace palimpa
