// The options the user sets in JSON files: TEditorOps for an editor view and
// TUiOps for the rest of the interface, each field named by the key that
// sets it (the keys are what users, default.json and plug-ins share). The
// initialisers are the built-in defaults; fields in CamelCase have no key.
// One global instance of each; a document whose lexer has its own options
// file works with a private copy of TEditorOps.
#pragma once

#include <string>

namespace palimpa {

struct TEditorOps {
  std::string font_name = "DejaVu Sans Mono";
  int font_size = 10;
  int font_quality = 0;
  int spacing_x = 0;
  int spacing_y = 1;
  int tab_size = 8;
  bool tab_spaces = false;
  int tab_max_pos_expanded = 500;
  bool ovr_sel = true;
  bool ovr_on_paste = false;
  std::string underline_color_files = "*";
  int underline_color_size = 3;
  bool links_hilite = true;
  std::string links_regex = "\\b(https?://|ftp://|magnet:\\?|www\\.)\\w[^<>'\"\\s\\(\\)]+";
  bool gutter_show = true;
  bool gutter_fold = true;
  bool gutter_fold_always = true;
  int gutter_fold_icons = 0;
  bool gutter_bookmarks = true;
  bool numbers_show = true;
  int numbers_font_size = 0;
  int numbers_style = 0;
  bool numbers_for_carets = false;
  bool numbers_center = true;
  bool ruler_show = false;
  int ruler_font_size = 8;
  int ruler_size = 20;
  int ruler_text_indent = 0;
  bool minimap_show = false;
  bool minimap_sel_always = false;
  bool minimap_sel_border = false;
  int minimap_char_width = 0;
  bool minimap_at_left = false;
  bool micromap_show = false;
  int micromap_width = 12;
  // Width of each of the frame's two mark columns in the micromap.
  int MicromapMarkWidth = 4;
  int margin = 80;
  std::string margin_string;
  int staples_style = 1;
  bool unprinted_show = false;
  bool unprinted_spaces = true;
  bool unprinted_ends = true;
  bool unprinted_end_details = false;
  bool unprinted_replace_spec = false;
  std::string unprinted_replace_to_code = "A4";
  bool unprinted_end_arrow = true;
  int unprinted_tab_len = 1;
  int unprinted_space_dot_scale = 15;
  int unprinted_end_dot_scale = 30;
  int unprinted_end_font_scale = 80;
  int unprinted_tab_ptr_scale = 22;
  int wrap_mode = 0;
  bool wrap_indented = true;
  int undo_limit = 5000;
  bool undo_grouped = true;
  bool undo_after_save = false;
  int caret_blink_time = 600;
  bool caret_blink_en = true;
  int caret_shape = 1;
  int caret_shape_ovr = 0;
  int caret_shape_ro = 13;
  bool caret_after_end = false;
  bool caret_multi = true;
  int caret_after_paste_column = 5;
  bool show_cur_line = false;
  bool show_cur_line_minimal = true;
  bool show_cur_line_only_focused = false;
  bool show_cur_column = false;
  bool show_last_line_on_top = true;
  bool show_full_sel_bg = false;
  bool show_full_syntax_bg = true;
  bool copy_line_if_no_sel = true;
  bool cut_line_if_no_sel = false;
  bool saving_trim_spaces = false;
  bool saving_force_final_eol = false;
  bool show_hint_on_vert_scroll = false;
  bool lexer_dynamic_hilite = true;
  int lexer_dynamic_hilite_max_lines = 2000;
  bool lexer_line_separators = false;
  std::u16string word_chars;
  std::u16string hex_chars;
  int fold_style = 1;
  bool indent_auto = true;
  int indent_kind = 0;
  int indent_size = 2;
  bool unindent_keeps_align = true;
  bool mouse_2click_drag_select_words = true;
  bool mouse_drag_drop = true;
  bool mouse_drag_drop_focus_target = true;
  bool mouse_browser_scroll = true;
  bool mouse_rt_click_moves_caret = false;
  bool mouse_column_selection = true;
  bool mouse_hide_cursor = false;
  bool mouse_gutter_click_sel = true;
  bool mouse_wheel_zoom = false;
  bool key_bksp_unindent = true;
  bool key_tab_indents_sel = true;
  bool key_home_to_nonspace = true;
  bool key_home_end_nav_wrapped = true;
  bool key_end_to_nonspace = true;
  bool key_page_keeps_rel_pos = true;
  int key_page_size = 1;
  bool key_up_down_keeps_column = true;
  bool key_up_down_nav_wrapped = true;
  bool key_left_right_swap_sel = true;
  bool key_left_right_swap_sel_and_select = false;
};

struct TUiOps {
  std::string ui_font_name = "default";
  int ui_font_size = 9;
  std::string ui_font_output_name = "default";  // the default copies ui_font_name's
  int ui_font_output_size = 9;                  // the default copies ui_font_size's
  // Qt widgets are always drawn through a picture outside their paint event.
  bool ui_buffered = true;
  std::string pylib = "libpython3.11.so.1.0";
  bool ui_lexer_themes = true;
  std::string picture_types = "bmp,png,jpg,jpeg,gif,ico";
  int ui_max_size_open = 30;
  int ui_max_size_lexer = 4;
  bool autocomplete_css = true;
  bool autocomplete_html = true;
  int autocomplete_autoshow_chars = 0;
  std::string autocomplete_autoshow_lexers;
  std::string auto_close_brackets = "([{";
  int ui_listbox_size_x = 450;
  int ui_listbox_size_y = 300;
  int ui_listbox_complete_size_x = 550;
  int ui_listbox_complete_size_y = 200;
  bool ui_listbox_fuzzy = true;
  int ui_tab_size_x = 170;
  int ui_tab_size_y = 25;
  // Height of the tabs in every tab strip: always ui_tab_size_y - 1.
  int TabHeight = 24;
  // Space above the tabs while they are at the top.
  int TabIndentTop = 0;
  int ui_tab_indent_x = 5;
  int ui_tab_angle = 3;
  bool ui_tab_bottom = false;
  bool ui_tab_fullcolor = false;
  int ui_tab_show_x = 1;
  bool ui_tab_show_plus = true;
  bool ui_tab_2click_closes = false;
  bool ui_tab_numbers = false;
  int ui_max_history_edits = 20;
  int ui_max_history_menu = 10;
  int ui_max_history_files = 25;
  bool find_suggest_sel = false;
  bool find_suggest_cur_word = true;
  int find_sel_case = 2;
  bool find_show_findfirst = true;
  int find_indent_vert = -5;
  int find_indent_horz = 10;
  double find_multiline_scale = 2.5;
  bool find_separate_form = false;
  bool ui_esc_close = false;
  bool ui_esc_close_console = true;
  std::string ui_initial_dir;
  bool export_html_numbers = false;
  std::string export_html_font_name = "Courier New";
  int export_html_font_size = 12;
  bool ui_tree_auto_sync = true;
  int ui_tree_time_fill = 2000;
  int ui_tree_time_focus = 300;
  bool ui_tree_show_lines = true;
  bool ui_tree_icons = true;
  int py_change_slow = 2000;
  std::string newdoc_lexer;
  std::string newdoc_encoding = "UTF-8";
  int newdoc_eol = 2;
  bool def_encoding_utf8 = false;
  std::string ui_statusbar_no_sel = "Ln {y}, Col {x}";
  std::string ui_statusbar_small_sel = "Ln {y}, Col {x}, sel";
  std::string ui_statusbar_str_sel = "Ln {y}, Col {x}, {sel} lines sel";
  std::string ui_statusbar_col_sel = "{sel}x{cols} column";
  std::string ui_statusbar_carets = "{carets} carets, {sel} lines sel";
  std::string ui_statusbar_panels = "caret,C,170|enc,C,115|ends,C,50|lexer,C,140|tabsize,C,80|msg,L,4000";
  int ui_statusbar_height = 25;  // the default copies ui_tab_size_y's
  int ui_statusbar_time = 5;
  // Seconds the answer of the function-hint event stays in the popup status bar.
  int FuncHintSeconds = 7;
  std::string ui_statusbar_tabsize = "Tab size {tab}{_}";
  bool ui_title_path = false;
  bool ui_reopen_session = true;
  bool ui_one_instance = false;
  bool ui_notif = true;
  int ui_notif_time = 2;
  int ui_non_text = 0;
  int ui_non_text_buffer = 64;
  bool ui_lexers_grouped = true;
  bool ui_reload_tail = true;
  std::string backup;
  std::string ui_fullscreen_hide = "t";
};

// Fill every field with its default (the keyless ones too), copying the
// three defaults that repeat others as they are at this moment.
void SetEditorOpsDefaults(TEditorOps& AOps);
void SetUiOpsDefaults(TUiOps& AOps);

// The global records, read by every subsystem; written by the options
// reader, the font commands and the plug-in interface only.
extern TEditorOps AppEditorOps;
extern TUiOps AppUiOps;

}  // namespace palimpa
