// Reading options files and applying them to frames.
#include "app/settings/options_file.h"

#include <sys/stat.h>

#include <unordered_set>

#include "app/settings/app_paths.h"
#include "app/settings/editor_procs.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_table.h"
#include "app/settings/startup_counters.h"
#include "editor/syn_edit.h"
#include "platform/base/json_config.h"
#include "platform/base/message_box.h"

namespace palimpa {

namespace {

// Reads options files into the option records and hands the records to document frames.
// BuildReadOrder fixes the key sequence that LoadOptions walks, looking each key up in OptionTable
// and reading it from the parsed file. ReloadUserOptions drives the whole path: user.json goes
// into the shared AppEditorOps and AppUiOps, then each frame gets AppEditorOps, followed by its
// lexer's own file read over a private copy. Keys with bad values travel back to the caller in the
// result.
std::vector<std::string> BuildReadOrder() {
  // LoadOptions dereferences what FindOption returns for each of these names, so a spelling here
  // has to match a key of OptionTable exactly.
  static const char* const cFirst[] = {"font_name",
                                       "font_size",
                                       "font_quality",
                                       "ui_font_name",
                                       "ui_font_size",
                                       "ui_font_output_name",
                                       "ui_font_output_size",
                                       "ui_buffered",
                                       "ui_statusbar_no_sel",
                                       "ui_statusbar_small_sel",
                                       "ui_statusbar_str_sel",
                                       "ui_statusbar_col_sel",
                                       "ui_statusbar_carets",
                                       "ui_statusbar_panels",
                                       "ui_statusbar_height",
                                       "ui_statusbar_time",
                                       "ui_statusbar_tabsize",
                                       "ui_title_path",
                                       "ui_reopen_session",
                                       "ui_one_instance",
                                       "ui_notif",
                                       "ui_notif_time",
                                       "ui_non_text",
                                       "ui_non_text_buffer",
                                       "ui_lexers_grouped",
                                       "ui_reload_tail",
                                       "ui_fullscreen_hide",
                                       "backup"};
  // The ranges below pick up editor options only, so an interface option added to OptionTable is
  // read from a file only once this list or the one above names it.
  static const char* const cMiddle[] = {"ui_lexer_themes",
                                        "pylib",
                                        "picture_types",
                                        "ui_max_size_open",
                                        "ui_max_size_lexer",
                                        "autocomplete_html",
                                        "autocomplete_css",
                                        "autocomplete_autoshow_chars",
                                        "autocomplete_autoshow_lexers",
                                        "auto_close_brackets",
                                        "find_suggest_sel",
                                        "find_suggest_cur_word",
                                        "find_sel_case",
                                        "find_show_findfirst",
                                        "find_indent_vert",
                                        "find_indent_horz",
                                        "find_multiline_scale",
                                        "find_separate_form",
                                        "ui_tab_size_x",
                                        "ui_tab_size_y",
                                        "ui_tab_indent_x",
                                        "ui_tab_angle",
                                        "ui_tab_bottom",
                                        "ui_tab_fullcolor",
                                        "ui_tab_show_x",
                                        "ui_tab_show_plus",
                                        "ui_tab_2click_closes",
                                        "ui_tab_numbers",
                                        "ui_listbox_size_x",
                                        "ui_listbox_size_y",
                                        "ui_listbox_complete_size_x",
                                        "ui_listbox_complete_size_y",
                                        "ui_listbox_fuzzy",
                                        "ui_max_history_edits",
                                        "ui_max_history_menu",
                                        "ui_max_history_files",
                                        "ui_esc_close",
                                        "ui_esc_close_console",
                                        "ui_initial_dir",
                                        "export_html_numbers",
                                        "export_html_font_name",
                                        "export_html_font_size",
                                        "ui_tree_auto_sync",
                                        "ui_tree_time_fill",
                                        "ui_tree_time_focus",
                                        "ui_tree_show_lines",
                                        "ui_tree_icons",
                                        "py_change_slow",
                                        "newdoc_lexer",
                                        "newdoc_encoding",
                                        "newdoc_eol",
                                        "def_encoding_utf8"};
  std::vector<std::string> order(std::begin(cFirst), std::end(cFirst));
  // Then the editor options from spacing_x to fold_style, the interface
  // block above, and the editor options from indent_auto to the end.
  auto editorRange = [&](std::string_view AFrom, std::string_view ATo) {
    // Both ends are included: the flag is set before the append, and the stop test comes after it.
    // With AFrom absent nothing is appended; with ATo absent the range runs to the last editor
    // option.
    bool in = false;
    for (const TOptionInfo& o : OptionTable()) {
      if (!o.IsEditorOption()) continue;
      if (o.Key == AFrom) in = true;
      if (in) order.emplace_back(o.Key);
      if (o.Key == ATo) break;
    }
  };
  // The ranges follow the table's order, so an editor option inserted between two existing ones of
  // a range is read without a change here, while one placed outside both ranges has to be named in
  // a list above.
  editorRange("spacing_x", "fold_style");
  order.insert(order.end(), std::begin(cMiddle), std::end(cMiddle));
  editorRange("indent_auto", "key_left_right_swap_sel_and_select");
  return order;
}

// True for whatever stat can reach, a directory included.
bool FileExists(const std::string& APath) {
  struct stat st;
  return ::stat(APath.c_str(), &st) == 0;
}

}  // namespace

// Built on the first call and kept for the run, so the reference stays valid and later loads don't
// walk the table again.
const std::vector<std::string>& OptionsReadOrder() {
  static const std::vector<std::string> order = BuildReadOrder();
  return order;
}

TOptionsLoadResult LoadOptions(const std::string& AFileName, TEditorOps& AEditor, TUiOps& AUi) {
  TOptionsLoadResult result;
  // Counted before the load, so a missing or unparsable file shows in the report too.
  StartupCounters().CountFileRead(AFileName);
  TJsonConfig c;
  c.LoadFile(AFileName);
  // Leaving before the first ReadOption is what keeps both records untouched when the file does
  // not parse.
  if (c.IsInvalid()) {
    result.Parsed = false;
    MsgBox(txtErrConfigFile + "\r" + AFileName + "\r\r" + c.Error(), cMbOk | cMbIconError);
    return result;
  }
  // Walking the fixed order rather than the file's own makes BadValues come out in the same
  // sequence however the user arranged the file.
  for (const std::string& key : OptionsReadOrder()) {
    const TOptionInfo* o = FindOption(key);
    // One value that does not convert is only noted, and the remaining keys are still read.
    if (!ReadOption(*o, c, AEditor, AUi)) result.BadValues.push_back(key);
    // TabHeight has no key in the lists; it follows ui_tab_size_y, so a size of 30 gives 29. It is
    // computed after ReadOption to use the clamped value, and also when the file lacks the key,
    // from the value already in the record.
    if (key == "ui_tab_size_y") AUi.TabHeight = AUi.ui_tab_size_y - 1;
  }
  return result;
}

// Editor2 gets the options even while the frame is not split; only its repaint depends on the
// split.
void DoApplyFrameOps(TFrameOptionsTarget& AFrame, const TEditorOps& AOps, bool AApplyViewOps) {
  EditorApplyOps(AFrame.Editor1(), AOps, AApplyViewOps);
  EditorApplyOps(AFrame.Editor2(), AOps, AApplyViewOps);
  AFrame.SetAdapterOptions(AOps.lexer_dynamic_hilite, AOps.lexer_dynamic_hilite_max_lines, AOps.lexer_line_separators);
  AFrame.Editor1().Update();
  if (AFrame.Splitted()) AFrame.Editor2().Update();
  AFrame.UpdateStatusbar();
}

TOptionsLoadResult ApplyLexerSpecificOptions(TFrameOptionsTarget& AFrame) {
  const std::string lexer = AFrame.LexerName();
  // The default result has Parsed true and no bad values, so a frame without a lexer, or a lexer
  // without a file, looks to the caller like a clean load.
  if (lexer.empty()) return {};
  const std::string file = GetLexerOptionsFilename(lexer);
  if (!FileExists(file)) return {};
  // Starting from a copy lets keys absent from the lexer's file fall back to the user's values,
  // and keeps the lexer's editor values out of frames with other lexers.
  TEditorOps ops = AppEditorOps;
  // Only the editor half is private: interface keys in a lexer's file are stored in the
  // program-wide AppUiOps.
  TOptionsLoadResult r = LoadOptions(file, ops, AppUiOps);
  if (r.Parsed) DoApplyFrameOps(AFrame, ops, true);
  return r;
}

TOptionsLoadResult ReloadUserOptions(const std::vector<TFrameOptionsTarget*>& AFrames) {
  // Read over the current values, not over the defaults: a key deleted from user.json keeps its
  // last value after a reload.
  TOptionsLoadResult r = LoadOptions(GetAppPath(cPathUserJson), AppEditorOps, AppUiOps);
  for (TFrameOptionsTarget* f : AFrames) {
    // The general options go first, as the reverse order would overwrite the lexer's. This also
    // runs when user.json did not parse, with AppEditorOps as it was.
    DoApplyFrameOps(*f, AppEditorOps, false);
    TOptionsLoadResult lr = ApplyLexerSpecificOptions(*f);
    // Frames sharing a lexer each read its file, so a bad key there can appear several times.
    // Parsed in the result speaks for user.json alone.
    r.BadValues.insert(r.BadValues.end(), lr.BadValues.begin(), lr.BadValues.end());
  }
  return r;
}

}  // namespace palimpa
