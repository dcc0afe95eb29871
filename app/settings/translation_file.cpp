// Translation files: reading rules, the language files of the lang folder
// and the table of the keys the program reads.
#include "app/settings/translation_file.h"

#include <algorithm>
#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "editor/syn_edit.h"
#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"
#include "platform/base/message_box.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

namespace fs = std::filesystem;

// Brings the texts of an INI translation file into the running program. LoadCurrentTranslation
// fills a TIniFile, whose values LocalizeString and LocalizeMessageText then write over the
// present texts, keeping a text whose key is missing. LocalizeEditorPopup copies those texts into
// menu captions, so it has to run after them. ListLanguageFiles and ResolveLanguageName deal with
// the names of the files in a folder. The key table serves lookups and placeholder checks; the
// functions that replace texts do not consult it, so their callers pass section, key and text name
// themselves.
int TranslationReads = 0;

// Row order matters where a section and key occur twice. "m_e" "undo" stands first with
// txtEditUndo and later with mnuEditUndo, and FindTranslationKey returns the first, so moving the
// menu row up would make the lookup give a row without a text name. "m_o" "l_" likewise serves two
// menu items. A row with a literal format, such as "Replace match at line %d ?", has no text name
// to take its placeholders from. Fields left out at the end of a row take their defaults.
constexpr TTranslationKey kKeys[] = {
    // File menu.
    {"m_f", "_", "mnuFile"},
    {"m_f", "new", "mnuFileNew"},
    {"m_f", "op", "mnuFileOpen"},
    {"m_f", "rec", "mnuFileOpenSub"},
    {"m_f", "reop", "mnuFileReopen"},
    {"m_f", "s", "mnuFileSave"},
    {"m_f", "s_as", "mnuFileSaveAs"},
    {"m_f", "s_all", "mnuFileSaveAll"},
    {"m_f", "cl", "mnuFileClose"},
    {"m_f", "cl_all", "mnuFileCloseAll"},
    {"m_f", "cl_oth", "mnuFileCloseOther"},
    {"m_f", "cl_del", "mnuFileCloseDel"},
    {"m_f", "e_", "mnuFileEnc"},
    {"m_f", "z_", "mnuFileEnds"},
    {"m_f", "html", "mnuFileHtml"},
    {"m_f", "q", "mnuFileExit"},
    {"m_f", "e_r", "", "txtReloadAs"},
    {"m_f", "e_t", "", "txtConvertTo"},
    {"m_f", "e_eu", "", "txtEncGroupEuropean"},
    {"m_f", "e_as", "", "txtEncGroupAsian"},
    {"m_f", "e_mi", "", "txtEncGroupMisc"},
    {"m_f", "z_w", "", "txtEndsWin"},
    {"m_f", "z_u", "", "txtEndsUnix"},
    {"m_f", "z_m", "", "txtEndsMac"},
    // Edit menu: the six message texts first, then the items by key.
    {"m_e", "undo", "", "txtEditUndo"},
    {"m_e", "redo", "", "txtEditRedo"},
    {"m_e", "cut", "", "txtEditCut"},
    {"m_e", "cp", "", "txtEditCopy"},
    {"m_e", "pst", "", "txtEditPaste"},
    {"m_e", "del", "", "txtEditDelete"},
    {"m_e", "_", "mnuEdit"},
    {"m_e", "undo", "mnuEditUndo"},
    {"m_e", "redo", "mnuEditRedo"},
    {"m_e", "cut", "mnuEditCut"},
    {"m_e", "cp", "mnuEditCopy"},
    {"m_e", "pst", "mnuEditPaste"},
    {"m_e", "del", "mnuEditDel"},
    {"m_e", "cp_", "mnuEditCopySub"},
    {"m_e", "cp_ln", "mnuEditCopyLine"},
    {"m_e", "cp_add", "mnuEditCopyAppend"},
    {"m_e", "cp_full", "mnuEditCopyFFull"},
    {"m_e", "cp_name", "mnuEditCopyFName"},
    {"m_e", "cp_dir", "mnuEditCopyFDir"},
    {"m_e", "ln_", "mnuEditLineOp"},
    {"m_e", "ln_del", "mnuEditLineDel"},
    {"m_e", "ln_dup", "mnuEditLineDup"},
    {"m_e", "ln_up", "mnuEditLineMoveUp"},
    {"m_e", "ln_dn", "mnuEditLineMoveDown"},
    {"m_e", "bl_", "mnuEditIndentSub"},
    {"m_e", "bl_ind", "mnuEditIndent"},
    {"m_e", "bl_uind", "mnuEditUnindent"},
    {"m_e", "tr_a", "mnuEditTrim"},
    {"m_e", "tr_l", "mnuEditTrimL"},
    {"m_e", "tr_r", "mnuEditTrimR"},
    {"m_e", "con_t", "mnuEditTabToSp"},
    {"m_e", "con_s", "mnuEditSpToTab"},
    {"m_e", "cas_", "mnuCaseSub"},
    {"m_e", "cas_u", "mnuCaseUp"},
    {"m_e", "cas_l", "mnuCaseLow"},
    {"m_e", "cas_t", "mnuCaseTitle"},
    {"m_e", "cas_i", "mnuCaseInvert"},
    {"m_e", "cas_s", "mnuCaseSent"},
    {"m_e", "map", "mnuEditCharmap"},
    // Selection menu.
    {"m_se", "al", "", "txtEditSelectAll"},
    {"m_se", "al", "mnuSelAll"},
    {"m_se", "_", "mnuSel"},
    {"m_se", "sp", "mnuSelSplit"},
    {"m_se", "ex", "mnuSelExtLine"},
    {"m_se", "in", "mnuSelInvert"},
    {"m_se", "can", "mnuCaretsCancel"},
    {"m_se", "m_", "mnuCaretsExtSub"},
    {"m_se", "u_l", "mnuCaretsUp1Line"},
    {"m_se", "u_p", "mnuCaretsUp1Page"},
    {"m_se", "u_z", "mnuCaretsUpBegin"},
    {"m_se", "d_l", "mnuCaretsDown1Line"},
    {"m_se", "d_p", "mnuCaretsDown1Page"},
    {"m_se", "d_z", "mnuCaretsDownEnd"},
    // Search menu.
    {"m_sr", "_", "mnuSr"},
    {"m_sr", "f", "mnuFindDlg"},
    {"m_sr", "r", "mnuFindRepDialog"},
    {"m_sr", "f_n", "mnuFindNext"},
    {"m_sr", "f_p", "mnuFindPrev"},
    {"m_sr", "w_n", "mnuFindWordNext"},
    {"m_sr", "w_p", "mnuFindWordPrev"},
    {"m_sr", "g_l", "mnuGotoLine"},
    {"m_sr", "g_b", "mnuGotoBm"},
    {"m_sr", "b_", "mnuBmSub"},
    {"m_sr", "b_n", "mnuBmNext"},
    {"m_sr", "b_p", "mnuBmPrev"},
    {"m_sr", "b_to", "mnuBmToggle"},
    {"m_sr", "b_in", "mnuBmInvert"},
    {"m_sr", "b_ca", "mnuBmCarets"},
    {"m_sr", "b_cl", "mnuBmClear"},
    {"m_sr", "b_cp", "mnuBmCopyLines"},
    {"m_sr", "b_de", "mnuBmDeleteLines"},
    // View menu.
    {"m_v", "_", "mnuView"},
    {"m_v", "g_", "mnuGroups"},
    {"m_v", "g1", "mnuGr1"},
    {"m_v", "g2h", "mnuGr2H"},
    {"m_v", "g2v", "mnuGr2V"},
    {"m_v", "g3h", "mnuGr3H"},
    {"m_v", "g3v", "mnuGr3V"},
    {"m_v", "g12h", "mnuGr1p2H"},
    {"m_v", "g12v", "mnuGr1p2V"},
    {"m_v", "g4h", "mnuGr4H"},
    {"m_v", "g4v", "mnuGr4V"},
    {"m_v", "g4g", "mnuGr4G"},
    {"m_v", "g6", "mnuGr6"},
    {"m_v", "s_", "mnuViewSplitSub"},
    {"m_v", "s_s", "mnuViewSplitDo"},
    {"m_v", "s_h", "mnuViewSplitHorz"},
    {"m_v", "t_ww", "mnuViewWrap"},
    {"m_v", "t_nu", "mnuViewNums"},
    {"m_v", "t_fo", "mnuViewFold"},
    {"m_v", "t_ru", "mnuViewRuler"},
    {"m_v", "t_mi", "mnuViewMinimap"},
    {"m_v", "u_", "mnuViewUnpri"},
    {"m_v", "u_sh", "mnuViewUnpriShow"},
    {"m_v", "u_sp", "mnuViewUnpriSpaces"},
    {"m_v", "u_e", "mnuViewUnpriEnds"},
    {"m_v", "u_ed", "mnuViewUnpriEndsDet"},
    {"m_v", "t_tb", "mnuViewToolbar"},
    {"m_v", "t_sb", "mnuViewStatus"},
    {"m_v", "t_si", "mnuViewSide"},
    {"m_v", "t_bo", "mnuViewBottom"},
    {"m_v", "t_fs", "mnuViewFullscr"},
    // Plugins and Options menus.
    {"m_o", "pl_", "mnuPlug"},
    {"m_o", "_", "mnuOp"},
    {"m_o", "df", "mnuOpDefault"},
    {"m_o", "us", "mnuOpUser"},
    {"m_o", "mr", "mnuOpMore"},
    {"m_o", "lx", "mnuOpLexer"},
    {"m_o", "fi", "mnuOpFileTypes"},
    {"m_o", "cou", "mnuOpThemeUi"},
    {"m_o", "cos", "mnuOpThemeSyntax"},
    {"m_o", "ke", "mnuOpKeys"},
    {"m_o", "f_", "mnuFontSub"},
    {"m_o", "f_t", "mnuFontText"},
    {"m_o", "f_u", "mnuFontUi"},
    {"m_o", "f_o", "mnuFontOutput"},
    {"m_o", "l_", "mnuLexers"},
    {"m_o", "l_", "mnuOpLexSub"},
    {"m_o", "l_pr", "mnuOpLexProp"},
    {"m_o", "l_li", "mnuOpLexLib"},
    {"m_o", "l_map", "mnuOpLexMap"},
    {"m_o", "co_", "mnuThemes"},
    {"m_o", "cou_", "mnuThemesUI"},
    {"m_o", "cos_", "mnuThemesSyntax"},
    {"m_o", "tr_", "mnuLang"},
    // Help menu.
    {"m_h", "_", "mnuHelp"},
    {"m_h", "co", "mnuHelpCmd"},
    {"m_h", "fo", "mnuHelpForum"},
    {"m_h", "wi", "mnuHelpWiki"},
    {"m_h", "mo", "mnuHelpMouse"},
    {"m_h", "lx", "mnuHelpLexers"},
    {"m_h", "ch", "mnuHelpChangelog"},
    {"m_h", "iss", "mnuHelpIssues"},
    {"m_h", "ab", "mnuHelpAbout"},
    // Panels, general words, dialog buttons, toolbar hints.
    {"ui", "t_con"},
    {"ui", "t_out"},
    {"ui", "t_val"},
    {"ui", "t_tre"},
    {"ui", "unt", "", "txtUntitled"},
    {"ui", "allf", "", "txtAllFiles"},
    {"ui", "deft", "", "txtDefaultItem"},
    {"ui", "th_nm", "", "txtThemeNamePrompt"},
    {"ui", "ed_w"},
    {"ui", "line"},
    {"ui", "nlex", "", "txtNoneItem"},
    {"ui", "clr", "", "txtClearList"},
    {"ui", "b_ok", "", "txtButtonOk"},
    {"ui", "b_can", "", "txtButtonCancel"},
    {"ui", "b_ap", "", "txtButtonApply"},
    {"ui", "b_cl", "", "txtButtonClose"},
    {"ui", "b_y", "", "txtButtonYes"},
    {"ui", "b_ya", "", "txtButtonYesToAll"},
    {"ui", "b_n", "", "txtButtonNo"},
    {"ui", "b_na", "", "txtButtonNoToAll"},
    {"ui", "b_ab", "", "txtButtonAbort"},
    {"ui", "b_re", "", "txtButtonRetry"},
    {"ui", "b_ig", "", "txtButtonIgnore"},
    {"ui", "tb_new"},
    {"ui", "tb_op"},
    {"ui", "tb_sav"},
    {"ui", "tb_find"},
    {"ui", "tb_go"},
    // Context menus: text, console, tab, tree, tab size.
    {"ct", "godef", "mnuTextGotoDef"},
    {"ct", "url", "mnuTextOpenUrl"},
    {"ct", "clr"},
    {"ct", "nav"},
    {"ct", "c_tab", "mnuTabCloseThis"},
    {"ct", "c_", "mnuTabCloseSub"},
    {"ct", "c_oth_s", "mnuTabCloseOtherSame"},
    {"ct", "c_oth_a", "mnuTabCloseOtherAll"},
    {"ct", "c_all_s", "mnuTabCloseAllSame"},
    {"ct", "c_all_a", "mnuTabCloseAllAll"},
    {"ct", "c_lt_s", "mnuTabCloseLeft"},
    {"ct", "c_rt_s", "mnuTabCloseRight"},
    {"ct", "sv", "mnuTabSave"},
    {"ct", "sv_as", "mnuTabSaveAs"},
    {"ct", "col_t", "mnuTabColor"},
    {"ct", "mov_", "mnuTabMoveSub"},
    {"ct", "mov_n", "mnuTabMoveNext"},
    {"ct", "mov_p", "mnuTabMovePrev"},
    {"ct", "fld_a", "mnuTreeFoldAll"},
    {"ct", "fld_un", "mnuTreeUnfoldAll"},
    {"ct", "fld_lv", "mnuTreeFoldLevel"},
    {"ct", "tsz"},
    {"ct", "tsz_sp", "mnuTabsizeSpace"},
    // Error, information and confirmation texts.
    {"se", "OpenFile", "", "txtErrCannotOpenFile"},
    {"se", "FindFile", "", "txtErrCannotFindFile"},
    {"se", "FindLexerInLibrary", "", "txtErrLexerNotInLibrary"},
    {"se", "FindLexerFile", "", "txtErrLexerFileNotFound"},
    {"se", "FindSublexerInLibrary", "", "txtErrSubLexerNotFound"},
    {"se", "CreateDir", "", "txtErrCannotCreateFolder"},
    {"se", "SaveFile", "", "txtErrCannotSaveFile"},
    {"se", "SaveUserConf", "", "txtErrCannotSaveUserConfig"},
    {"se", "ReadConf", "", "txtErrCannotReadConfig"},
    {"se", "ReloadUntitledTab", "", "txtErrCannotReloadUntitled"},
    {"se", "FindMatch", "", "txtErrTextNotFound"},
    {"se", "FindInstallInfInZip", "", "txtErrNoInstallInfInZip"},
    {"se", "FindBookmarks", "", "txtErrNoBookmarks"},
    {"se", "OpenTooBig", "", "txtErrFileTooBig"},
    {"se", "HandleZip", "", "txtErrBadZipFile"},
    {"si", "IncorrectFilename", "", "txtErrBadFilename"},
    {"si", "IncorrectInstallInfInZip", "", "txtErrBadInstallInf"},
    {"si", "UnsupportedAddonType", "", "txtErrUnsupportedAddonType"},
    {"si", "PackageContains", "", "txtAddonContains"},
    {"si", "PackageName", "", "txtAddonName"},
    {"si", "PackageType", "", "txtAddonType"},
    {"si", "PackageDesc", "", "txtAddonDescription"},
    {"si", "PackageCommand", "", "txtAddonCommand"},
    {"si", "PackageEvents", "", "txtAddonEvents"},
    {"si", "PackageLexer", "", "txtAddonLexer"},
    {"si", "PackageAutocompl", "", "txtAddonAutoComplete"},
    {"si", "PackageMissLexmap", "", "txtAddonLexerWithoutMap"},
    {"si", "InstalledNeedRestart", "", "txtAddonRestartNeeded"},
    {"si", "ErrorInConfigFile", "", "txtErrConfigFile"},
    {"si", "CommandOnlyForLexers", "", "txtCommandOnlyForLexers"},
    {"si", "OpenedBrowser", "", "txtStatusOpenedBrowser"},
    {"si", "CopiedLink", "", "txtStatusCopiedLink"},
    {"si", "AddonInstalled", "", "txtStatusAddonInstalled"},
    {"si", "Opened", "", "txtStatusOpened"},
    {"si", "Reopened", "", "txtStatusReopened"},
    {"si", "BadRegex", "", "txtStatusBadRegex"},
    {"si", "FoundNextMatch", "", "txtStatusFoundNext"},
    {"si", "TryingAutocomplete", "", "txtStatusTryingAutoComplete"},
    {"si", "HelpOnShowCommands", "", "txtCommandsHint"},
    {"si", "NoLineCmtDefined", "", "txtStatusNoLineComment"},
    {"si", "ReplaceCount", "", "txtStatusReplacesMade"},
    {"si", "FindCount", "", "txtStatusCountOf"},
    {"si", "ReadingOps", "", "txtStatusReadingOptions"},
    {"si", "SavedFile", "", "txtStatusSaved"},
    {"si", "Readonly", "", "txtStatusReadOnly"},
    {"si", "MacroRec", "", "txtStatusMacroRecording"},
    {"si", "PictureNxN", "", "txtStatusPictureSize"},
    {"si", "Cancelled", "", "txtStatusCancelled"},
    {"si", "BadLineNum", "", "txtStatusBadNumber"},
    {"si", "EndsChanged", "", "txtStatusEndsChanged"},
    {"si", "EncChanged", "", "txtStatusEncodingChanged"},
    {"si", "GotoLine", "", "txtStatusGotoLine"},
    {"si", "FileLineCol", "", "txtStatusFileLineCol"},
    {"si", "HelpOnKeysConfig", "", "txtKeysHelp"},
    {"si", "ClickingLogLine", "", "txtStatusClickingLogLine"},
    {"si", "NoGotoDefinitionPlugins", "", "txtStatusNoGotoDefinition"},
    {"si", "FilenameAlreadyOpened", "", "txtErrFileOpenedInOtherTab"},
    {"si", "NeedToCloseTabSavedOrDup", "", "txtErrCloseTabFirst"},
    {"sc", "ThemeSyntaxSame", "", "txtAskApplySyntaxTheme"},
    {"sc", "InstallIt", "", "txtAskInstallAddon"},
    {"sc", "FileChangedOutside", "", "txtAskFileChangedOutside"},
    {"sc", "ReloadIt", "", "txtAskReloadIt"},
    {"sc", "ReloadItHotkeys", "", "txtAskReloadChoices"},
    {"sc", "ReloadItHotkeysSess", "", "txtAskReloadSessionChoices"},
    {"sc", "OpenCreatedDoc", "", "txtAskOpenCreatedDocument"},
    {"sc", "SaveColorsToFile", "", "txtAskSaveTheme"},
    {"sc", "OpenNotText", "", "txtAskOpenNotText"},
    {"sc", "SaveModifiedTab", "", "txtAskSaveModifiedTab"},
    {"sc", "ReopenModifiedTab", "", "txtAskReloadModifiedTab"},
    {"sc", "ReloadFileWithEnc", "", "txtAskReloadAfterEncoding"},
    {"sc", "CreateNewFile", "", "txtAskCreateMissingFile"},
    {"sc", "CreateUserConf", "", "txtAskCreateUserConfig"},
    {"sc", "CloseDelFile", "", "txtAskCloseAndDeleteFile"},
    {"sc", "DeleteLexer", "", "txtAskDeleteLexer"},
    {"sc", "RemoveStylesFromBackup", "", "txtAskRemoveBackupStyles"},
    {"sc", "HotkeyBusy", "", "txtAskHotkeyOccupied"},
    // Find bar and go-to bar.
    {"d_f", "_f"},
    {"d_f", "_r"},
    {"d_f", "f_f"},
    {"d_f", "f_n"},
    {"d_f", "f_p"},
    {"d_f", "cnt"},
    {"d_f", "sel"},
    {"d_f", "mk"},
    {"d_f", "r_c"},
    {"d_f", "r_a"},
    {"d_f", "f_tx"},
    {"d_f", "r_tx"},
    {"d_f", "h_re"},
    {"d_f", "h_ca"},
    {"d_f", "h_wo"},
    {"d_f", "h_wr"},
    {"d_f", "h_cf"},
    {"d_f", "h_mul"},
    {"d_f", "go_tx"},
    {"d_f", "go_b"},
    // Save tabs, confirm replace.
    {"d_save_tabs", "_"},
    {"d_save_tabs", "sav"},
    {"d_save_tabs", "no"},
    {"d_save_tabs", "no_ses"},
    {"d_cfm_rep", "_"},
    {"d_cfm_rep", "yes"},
    {"d_cfm_rep", "yes_a"},
    {"d_cfm_rep", "no"},
    {"d_cfm_rep", "no_a"},
    {"d_cfm_rep", "msg", "", "", "Replace match at line %d ?"},
    // Lexer properties and lexer style.
    {"d_lex_prop", "_"},
    {"d_lex_prop", "_style"},
    {"d_lex_prop", "tab_gen"},
    {"d_lex_prop", "tab_cmt"},
    {"d_lex_prop", "tab_st"},
    {"d_lex_prop", "tab_not"},
    {"d_lex_prop", "gen_nam"},
    {"d_lex_prop", "gen_typ"},
    {"d_lex_prop", "gen_smp"},
    {"d_lex_prop", "cmt_line"},
    {"d_lex_prop", "cmt_str"},
    {"d_lex_prop", "cmt_full"},
    {"d_lex_prop", "styles_cmt"},
    {"d_lex_prop", "styles_str"},
    {"d_lex_prop", "col_bg"},
    {"d_lex_prop", "col_fon"},
    {"d_lex_prop", "col_bor"},
    {"d_lex_prop", "bor"},
    {"d_lex_prop", "bor_l"},
    {"d_lex_prop", "bor_r"},
    {"d_lex_prop", "bor_t"},
    {"d_lex_prop", "bor_b"},
    {"d_lex_prop", "fon_st"},
    {"d_lex_prop", "fon_b"},
    {"d_lex_prop", "fon_i"},
    {"d_lex_prop", "fon_u"},
    {"d_lex_prop", "fon_s"},
    {"d_lex_prop", "typ_"},
    {"d_lex_prop", "typ_mi"},
    {"d_lex_prop", "typ_col_st"},
    {"d_lex_prop", "typ_col"},
    {"d_lex_prop", "typ_col_bg"},
    {"d_lex_prop", "bty_none"},
    {"d_lex_prop", "bty_solid"},
    {"d_lex_prop", "bty_dash"},
    {"d_lex_prop", "bty_dot"},
    {"d_lex_prop", "bty_dashdot"},
    {"d_lex_prop", "bty_dashdotdot"},
    {"d_lex_prop", "bty_solid2"},
    {"d_lex_prop", "bty_solid3"},
    {"d_lex_prop", "bty_wave"},
    {"d_lex_prop", "bty_double"},
    // Lexer library, style map, styles restore.
    {"d_lex_lib", "_"},
    {"d_lex_lib", "cfg"},
    {"d_lex_lib", "del"},
    {"d_lex_map", "_"},
    {"d_lex_map", "st_lex"},
    {"d_lex_map", "st_th"},
    {"d_lex_map", "set_sel"},
    {"d_lex_map", "set_non"},
    {"d_lex_map", "set_un"},
    {"d_lex_restore", "_"},
    {"d_lex_restore", "sel_a"},
    {"d_lex_restore", "sel_n"},
    {"d_lex_restore", "del"},
    {"d_lex_restore", "grp"},
    {"d_lex_restore", "msg"},
    // Hotkeys, character map, about, colour setup, tab colour.
    {"d_keys", "_"},
    {"d_keys", "clr"},
    {"d_keys", "add"},
    {"d_keys", "wait"},
    {"d_keys", "lex"},
    {"d_charmap", "_"},
    {"d_charmap", "mod1"},
    {"d_charmap", "mod2"},
    {"d_charmap", "stat1", "", "", "Decimal %d, Hex %s, Char \"%s\""},
    {"d_charmap", "stat2", "", "", "U+%s, Char \"%s\""},
    {"d_about", "_"},
    {"d_about", "cre"},
    {"d_theme", "_"},
    {"d_theme", "ch"},
    {"d_theme", "non"},
    {"d_theme", "sty"},
    {"d_tab_color", "_"},
};

// The comparisons in this namespace that ignore case go through here: sections, keys and language
// names.
bool SameText(std::string_view A, std::string_view B) { return SameTextAscii(A, B); }

}  // namespace

// Tells whether a backslash followed by "n" in the value of this key stands for a line feed.
// LocalizeMessageText asks it before storing a value; LocalizeString does not ask and converts
// whatever it reads. In menu sections such as "m_f" the answer is false, so the two characters
// stay as written.
bool TranslationKeyTakesLineFeeds(std::string_view ASection, std::string_view AKey) {
  if (SameText(ASection, "se") || SameText(ASection, "si") || SameText(ASection, "sc")) return true;
  // In "ui" only the keys that begin with "b_" and go on after it qualify: "b_ok" does, "unt" and
  // a bare "b_" do not. A new key with this prefix gets the conversion without any change here.
  return SameText(ASection, "ui") && AKey.size() > 2 && SameText(AKey.substr(0, 2), "b_");
}

// Works in one pass from left to right, and the result is never longer than the input, so the one
// reservation is enough. There is no escape for the backslash itself: two backslashes and an "n"
// give one backslash and a line feed.
std::string TranslationMessageValue(std::string_view AValue) {
  std::string r;
  r.reserve(AValue.size());
  for (size_t i = 0; i < AValue.size(); ++i) {
    // The length test keeps the look at the next byte inside the text, so a backslash at the very
    // end is copied. Other sequences, "\t" and "\N" among them, also stay as two characters.
    if (AValue[i] == '\\' && i + 1 < AValue.size() && AValue[i + 1] == 'n') {
      r += '\n';
      // Skips the "n"; the loop's own step has only passed the backslash. The four characters a,
      // \, n, b thus become three.
      ++i;
    } else {
      r += AValue[i];
    }
  }
  return r;
}

void LocalizeString(std::string& S, const TIniFile& AIni, std::string_view ASection, std::string_view AKey) {
  // Returning here keeps S exactly as it was. Going on with S as the default would run the present
  // text through the conversion and change a backslash and "n" that belong to it.
  if (!AIni.ValueExists(ASection, AKey)) return;
  S = TranslationMessageValue(AIni.ReadString(ASection, AKey, S));
}

// The result is false only when a value was found and refused. An unknown text name or a missing
// key counts as success, because there is nothing to report and the text stays as it is.
bool LocalizeMessageText(const TIniFile& AIni, std::string_view ASection, std::string_view AKey,
                         std::string_view ATextName) {
  // The pointer leads to the stored text itself and not to a copy, so writing through it below
  // changes what the program shows.
  std::string* text = FindMessageText(ATextName);
  if (!text || !AIni.ValueExists(ASection, AKey)) return true;
  std::string value = AIni.ReadString(ASection, AKey, *text);
  // Converted before SetMessageText sees the value, so that what is judged and stored is the final
  // text with real line feeds.
  if (TranslationKeyTakesLineFeeds(ASection, AKey)) value = TranslationMessageValue(value);
  // After a refusal the English text is written through the pointer. Without that step, a text set
  // by the language loaded before would stay among the texts of the new one. The false result lets
  // the caller report the key.
  if (SetMessageText(ATextName, value)) return true;
  *text = MessageTextEnglish(ATextName);
  return false;
}

// Captions are converted copies, so a later change of the texts does not reach an editor that has
// already been through here; it needs another call. Six of the texts belong to keys of section
// "m_e", while txtEditSelectAll belongs to "m_se", so both sections have to be applied first.
void LocalizeEditorPopup(TKwSynEdit& AEditor) {
  const struct {
    TMenuItem* Item;
    // A reference, so the table reads the text as it is at the moment of the call and makes no
    // extra copy.
    const std::string& Text;
  } items[] = {{AEditor.PopupItemUndo(), txtEditUndo},
               {AEditor.PopupItemRedo(), txtEditRedo},
               {AEditor.PopupItemCut(), txtEditCut},
               {AEditor.PopupItemCopy(), txtEditCopy},
               {AEditor.PopupItemPaste(), txtEditPaste},
               {AEditor.PopupItemDelete(), txtEditDelete},
               {AEditor.PopupItemSelectAll(), txtEditSelectAll}};
  // A null item is passed over and the remaining ones still get their captions.
  for (const auto& it : items)
    if (it.Item) it.Item->Caption = Utf8ToUtf16(it.Text);
}

// Returns the names without folder and extension, the form in which ResolveLanguageName compares
// them. A folder that is missing or cannot be opened gives an empty list and not an exception.
std::vector<std::string> ListLanguageFiles(const std::string& AFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms are used for opening and for stepping, since a plain ++ would throw. An
  // error while stepping ends the walk, and the names found so far are still returned.
  for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // The extension is compared exactly, so "de.INI" is left out, as is a folder called "x.ini".
    // If the file state cannot be read, the entry is skipped; the step to the next entry sets ec
    // anew, so that error does not end the loop.
    if (p.extension() != ".ini" || !it->is_regular_file(ec)) continue;
    // The stem loses only the last extension: "zh.cn.ini" gives "zh.cn".
    names.push_back(p.stem().string());
  }
  // A directory walk has no fixed order. Sorting gives callers the same list each time and settles
  // which name ResolveLanguageName finds first when several differ only in case.
  std::sort(names.begin(), names.end());
  return names;
}

// Maps a name to the spelling of the file on disk: "de_de" becomes "de_DE" when only "de_DE.ini"
// exists. This matters on file systems that tell upper and lower case apart. The folder is read
// anew for each non-empty name.
std::string ResolveLanguageName(const std::string& AFolder, const std::string& AName) {
  if (AName.empty()) return AName;
  const std::vector<std::string> names = ListLanguageFiles(AFolder);
  // An exact match has to be tried over the whole list first. With both "DE" and "de" present,
  // "DE" sorts before "de", so the loop below alone would return "DE" for a request of "de".
  if (std::find(names.begin(), names.end(), AName) != names.end()) return AName;
  for (const std::string& n : names)
    if (SameText(n, AName)) return n;
  // A name without a file comes back unchanged, so the result does not prove that a translation
  // exists.
  return AName;
}

// Fills AIni from the file that GetLangFilename names. Callers should use AIni only after a true
// result, since false can also mean a read that broke off.
bool LoadCurrentTranslation(TIniFile& AIni) {
  const std::string path = GetLangFilename();
  std::error_code ec;
  // An empty path and a path without a regular file end here before the counter moves, so they do
  // not count as reads. With ec passed, a failing file check is a plain false as well.
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  // Counted before the attempt, so a file that exists but fails to load is included.
  ++TranslationReads;
  try {
    AIni.LoadFile(path);
  } catch (const FileError&) {
    // Only FileError becomes a false result; an exception of another type goes on to the caller.
    return false;
  }
  return true;
}

// The count runs from the start of the program and is not reset, so a caller compares two readings
// to learn whether a load was tried in between. It is a plain int without a lock, so loading and
// asking belong on one thread.
int TranslationFileReads() { return TranslationReads; }

// Reads the text variables at each call and returns a copy, so a box built after a language change
// gets the new words, while a caption handed out earlier stays as it was.
std::string MessageBoxButtonCaption(int AResult) {
  switch (AResult) {
    case cIdCancel:
      return txtButtonCancel;
    case cIdYes:
      return txtButtonYes;
    case cIdNo:
      return txtButtonNo;
    default:
      // Covers the OK result and any other value without a case above. A further button needs its
      // own case, or it would be labelled as OK.
      return txtButtonOk;
  }
}

// The span points into a constant table that lives as long as the program, so it may be kept.
// Walking it meets repeated section and key pairs, one for each target they serve.
std::span<const TTranslationKey> TranslationKeys() { return kKeys; }

// A linear search that returns the first fitting row, so for "m_e" "undo" it gives the row with
// txtEditUndo and not the menu row. The pointer leads into the table and must not be freed; null
// means that the program does not know the key.
const TTranslationKey* FindTranslationKey(std::string_view ASection, std::string_view AKey) {
  for (const TTranslationKey& k : kKeys)
    if (SameText(k.Section, ASection) && SameText(k.Key, AKey)) return &k;
  return nullptr;
}

// Gives the placeholders of the built-in text, against which a translated value can be compared.
// The English text is used and not the current one, because the current one may already come from
// a translation.
std::string TranslationKeyPlaceholders(const TTranslationKey& AKey) {
  // The first character is tested without a null check, so a row without a text name must hold an
  // empty string there. A text name takes precedence over a format in the same row.
  if (*AKey.TextName) return MessagePlaceholders(MessageTextEnglish(AKey.TextName));
  // Reached by rows such as "d_charmap" "stat2", where the placeholders come from the two "%s" in
  // the literal format.
  return MessagePlaceholders(AKey.Format);
}

}  // namespace palimpa
