// The option descriptor table and the generic reading, writing and
// documenting of options through it.
#include "app/settings/option_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/base/json_config.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

using E = TEditorOps;
using U = TUiOps;

// A texts that is read as a hexadecimal character code.
bool IsHexCode(std::string_view S) {
  // At most six digits are let through, so the parsed number cannot exceed FFFFFF and the unsigned
  // variable cannot overflow; an empty text is no code at all.
  if (S.empty() || S.size() > 6) return false;
  unsigned v = 0;
  // from_chars takes bare digits in either letter case, with no blanks, sign or 0x prefix. For
  // "0xA4" it reads the 0 and stops at the x, which the comparison of end below turns into a
  // refusal.
  auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), v, 16);
  // All of the text must have been used, and the number must lie within Unicode: "A4" gives 164
  // and passes, "10FFFF" is the last code accepted, "110000" has six digits but is refused.
  return ec == std::errc() && end == S.data() + S.size() && v <= 0x10FFFF;
}

// Turns the rows below into the descriptors that the rest of this code works from. OptionTable
// calls it once and keeps the result, so the order of the rows is also the order in which
// DefaultOptionsJson writes the options.
std::vector<TOptionInfo> BuildTable() {
  // Shorthand for the range column: r(0, 10) is the pair of the lowest and highest value an
  // integer option may hold, both included.
  auto r = [](int AMin, int AMax) { return std::pair{AMin, AMax}; };
  // One line of the table as it is typed in. Key and Description point to string literals, which
  // live as long as the program, so descriptors and lookups may refer to them without owning them.
  struct TRow {
    const char* Key;
    TOptionInfo::TField Field;
    const char* Description;
    // A row without a range gets the whole span of int, which makes the clamp in ReadOption a
    // no-op for it. For options that are not integers ReadOption does not look at the range.
    std::pair<int, int> Range{INT_MIN, INT_MAX};
  };
  // Each row ties a key to a pointer to the member that stores it, and the type of that member
  // alone decides how the option is read and written. The TEditorOps rows must all stand before
  // the TUiOps rows, because DefaultOptionsJson changes its heading once, at the first option that
  // is not an editor option. A range given here is enforced by clamping, so the field's default
  // should lie inside it, as 3 does in 0..10 for ui_tab_angle.
  const TRow rows[] = {
      // ---- TEditorOps ----
      {"font_name", &E::font_name, "Editor font name."},
      {"font_size", &E::font_size, "Editor font size in points."},
      {"font_quality", &E::font_quality, "Font quality: 0 default; the others are kept for compatible files."},
      {"spacing_x", &E::spacing_x, "Extra pixels between characters."},
      {"spacing_y", &E::spacing_y, "Extra pixels between lines."},
      {"tab_size", &E::tab_size, "Tab width in columns."},
      {"tab_spaces", &E::tab_spaces, "The Tab key inserts spaces."},
      {"tab_max_pos_expanded", &E::tab_max_pos_expanded,
       "Column up to which tab characters are drawn at their full width (all editors)."},
      {"ovr_sel", &E::ovr_sel, "Typing replaces the selection."},
      {"ovr_on_paste", &E::ovr_on_paste, "Overwrite mode also applies to pasting."},
      {"underline_color_files", &E::underline_color_files,
       "Comma-separated extensions of documents whose colour codes (#RGB, #RRGGBB) are underlined in their colour; "
       "\"*\" for all."},
      {"underline_color_size", &E::underline_color_size, "Thickness of that underline in pixels."},
      {"links_hilite", &E::links_hilite, "Links are shown as links."},
      {"links_regex", &E::links_regex, "Regular expression of a link."},
      {"gutter_show", &E::gutter_show, "The gutter is shown."},
      {"gutter_fold", &E::gutter_fold, "The folding band of the gutter is shown."},
      {"gutter_fold_always", &E::gutter_fold_always, "Fold marks on every line, not only near the caret."},
      {"gutter_fold_icons", &E::gutter_fold_icons, "Fold icons: 0 plus/minus, 1 triangles."},
      {"gutter_bookmarks", &E::gutter_bookmarks, "The bookmarks band of the gutter is shown."},
      {"numbers_show", &E::numbers_show, "The line-numbers band of the gutter is shown."},
      {"numbers_font_size", &E::numbers_font_size, "Font size of line numbers; 0 = the editor font."},
      {"numbers_style", &E::numbers_style, "Line numbers drawn: 0 all, 1 none, 2 each 10th, 3 each 5th."},
      {"numbers_for_carets", &E::numbers_for_carets, "Numbers of lines with carets are emphasised."},
      {"numbers_center", &E::numbers_center, "Numbers centred in their band; false: right-aligned."},
      {"ruler_show", &E::ruler_show, "The column ruler is shown."},
      {"ruler_font_size", &E::ruler_font_size, "Font size of the ruler."},
      {"ruler_size", &E::ruler_size, "Ruler height in pixels."},
      {"ruler_text_indent", &E::ruler_text_indent, "Indent of the ruler's numbers."},
      {"minimap_show", &E::minimap_show, "The minimap is shown."},
      {"minimap_sel_always", &E::minimap_sel_always, "The minimap always shows the visible area."},
      {"minimap_sel_border", &E::minimap_sel_border, "That area gets a border."},
      {"minimap_char_width", &E::minimap_char_width, "Minimap width in characters; 0 = automatic."},
      {"minimap_at_left", &E::minimap_at_left, "The minimap is on the left."},
      {"micromap_show", &E::micromap_show, "The micromap is shown."},
      {"micromap_width", &E::micromap_width, "Micromap width in pixels."},
      {"margin", &E::margin, "Column of the right margin."},
      {"margin_string", &E::margin_string, "Further margin columns, separated by blanks."},
      {"staples_style", &E::staples_style,
       "Block staples: 0 none, 1 solid, 2 dash, 3 solid 2px, 4 dotted, 5 rounded, 6 wave."},
      {"unprinted_show", &E::unprinted_show, "Unprinted characters are shown."},
      {"unprinted_spaces", &E::unprinted_spaces, "Spaces and tabs among them."},
      {"unprinted_ends", &E::unprinted_ends, "Line ends among them."},
      {"unprinted_end_details", &E::unprinted_end_details, "Line ends are shown by their kind."},
      {"unprinted_replace_spec", &E::unprinted_replace_spec,
       "Control characters are drawn as a replacement character (all editors)."},
      {"unprinted_replace_to_code", &E::unprinted_replace_to_code,
       "Hexadecimal code of that replacement character (all editors)."},
      {"unprinted_end_arrow", &E::unprinted_end_arrow, "Line ends drawn as arrows rather than dots (all editors)."},
      {"unprinted_tab_len", &E::unprinted_tab_len, "Length of the tab arrow (all editors)."},
      {"unprinted_space_dot_scale", &E::unprinted_space_dot_scale,
       "Size of the space dot, percent of the line height (all editors)."},
      {"unprinted_end_dot_scale", &E::unprinted_end_dot_scale, "Size of the line-end dot, percent (all editors)."},
      {"unprinted_end_font_scale", &E::unprinted_end_font_scale,
       "Size of the line-end kind text, percent (all editors)."},
      {"unprinted_tab_ptr_scale", &E::unprinted_tab_ptr_scale, "Size of the tab arrow head, percent (all editors)."},
      {"wrap_mode", &E::wrap_mode, "Word wrap: 0 off, 1 at the window edge, 2 at the margin."},
      {"wrap_indented", &E::wrap_indented, "Wrapped parts keep the line's indent."},
      {"undo_limit", &E::undo_limit, "Number of undo steps kept."},
      {"undo_grouped", &E::undo_grouped, "Typing of a word is undone as one step."},
      {"undo_after_save", &E::undo_after_save, "Undo may go back past a save."},
      {"caret_blink_time", &E::caret_blink_time, "Caret blink period in milliseconds."},
      {"caret_blink_en", &E::caret_blink_en, "The caret blinks."},
      {"caret_shape", &E::caret_shape, "Caret shape in insert mode (0..26; 1 = vertical line of 1 pixel)."},
      {"caret_shape_ovr", &E::caret_shape_ovr, "Caret shape in overwrite mode (0..26; 0 = full cell)."},
      {"caret_shape_ro", &E::caret_shape_ro, "Caret shape in read-only mode (0..26; 13 = horizontal line of 1 pixel)."},
      {"caret_after_end", &E::caret_after_end, "The caret may stand after the line end."},
      {"caret_multi", &E::caret_multi, "Several carets are allowed."},
      {"caret_after_paste_column", &E::caret_after_paste_column,
       "Caret after a column paste: 0 no change, 1 left bottom, 2 right bottom, 3 right top, 4 column left, "
       "5 column right."},
      {"show_cur_line", &E::show_cur_line, "The current line is highlighted."},
      {"show_cur_line_minimal", &E::show_cur_line_minimal, "Only the current row of a wrapped line."},
      {"show_cur_line_only_focused", &E::show_cur_line_only_focused, "Only in the focused editor."},
      {"show_cur_column", &E::show_cur_column, "The current column is highlighted."},
      {"show_last_line_on_top", &E::show_last_line_on_top, "Scrolling may bring the last line to the top."},
      {"show_full_sel_bg", &E::show_full_sel_bg, "The selection background reaches the right edge."},
      {"show_full_syntax_bg", &E::show_full_syntax_bg, "The syntax background reaches the right edge."},
      {"copy_line_if_no_sel", &E::copy_line_if_no_sel, "Copy without a selection copies the line."},
      {"cut_line_if_no_sel", &E::cut_line_if_no_sel, "Cut without a selection cuts the line."},
      {"saving_trim_spaces", &E::saving_trim_spaces, "Trailing blanks are removed on saving."},
      {"saving_force_final_eol", &E::saving_force_final_eol, "A final line end is added on saving."},
      {"show_hint_on_vert_scroll", &E::show_hint_on_vert_scroll,
       "A hint shows the line while the scroll thumb is dragged."},
      {"lexer_dynamic_hilite", &E::lexer_dynamic_hilite, "The lexer highlights blocks around the caret."},
      {"lexer_dynamic_hilite_max_lines", &E::lexer_dynamic_hilite_max_lines,
       "Documents with more lines get no such highlighting."},
      {"lexer_line_separators", &E::lexer_line_separators, "Separator lines of the lexer's block rules are drawn."},
      {"word_chars", &E::word_chars, "Characters that count as word characters besides letters and digits."},
      {"hex_chars", &E::hex_chars, "Characters drawn as their hexadecimal code (all editors)."},
      {"fold_style", &E::fold_style,
       "Folded range shown: 0 here with dots, 1 here with truncated text, 2 from the line end, 3 from the line end "
       "always, 4 from the next line."},
      {"indent_auto", &E::indent_auto, "A new line gets the indent of the line before."},
      {"indent_kind", &E::indent_kind, "Auto-indent: 0 as is, 1 spaces, 2 tabs and spaces, 3 tabs only."},
      {"indent_size", &E::indent_size, "Columns of one indent step."},
      {"unindent_keeps_align", &E::unindent_keeps_align, "Unindent keeps the alignment of the lines."},
      {"mouse_2click_drag_select_words", &E::mouse_2click_drag_select_words,
       "Dragging after a double click selects whole words."},
      {"mouse_drag_drop", &E::mouse_drag_drop, "Selected text can be dragged."},
      {"mouse_drag_drop_focus_target", &E::mouse_drag_drop_focus_target,
       "After a drop the target editor gets the focus (all editors)."},
      {"mouse_browser_scroll", &E::mouse_browser_scroll, "Middle-button scrolling."},
      {"mouse_rt_click_moves_caret", &E::mouse_rt_click_moves_caret, "A right click moves the caret."},
      {"mouse_column_selection", &E::mouse_column_selection, "Alt with the mouse selects a column."},
      {"mouse_hide_cursor", &E::mouse_hide_cursor, "The mouse cursor hides while typing."},
      {"mouse_gutter_click_sel", &E::mouse_gutter_click_sel, "A click on the line numbers selects the line."},
      {"mouse_wheel_zoom", &E::mouse_wheel_zoom, "Ctrl with the wheel changes the font size."},
      {"key_bksp_unindent", &E::key_bksp_unindent, "Backspace in the indent unindents."},
      {"key_tab_indents_sel", &E::key_tab_indents_sel, "Tab with a selection of lines indents them."},
      {"key_home_to_nonspace", &E::key_home_to_nonspace, "Home goes to the first non-blank character first."},
      {"key_home_end_nav_wrapped", &E::key_home_end_nav_wrapped, "Home and End work on wrapped rows."},
      {"key_end_to_nonspace", &E::key_end_to_nonspace, "End goes after the last non-blank character first."},
      {"key_page_keeps_rel_pos", &E::key_page_keeps_rel_pos, "Page keys keep the caret's row in the window."},
      {"key_page_size", &E::key_page_size, "Page size: 0 full, 1 full minus one line, 2 half."},
      {"key_up_down_keeps_column", &E::key_up_down_keeps_column, "Up and Down keep the column."},
      {"key_up_down_nav_wrapped", &E::key_up_down_nav_wrapped, "Up and Down move by wrapped rows."},
      {"key_left_right_swap_sel", &E::key_left_right_swap_sel, "Left and Right with a selection go to its edge."},
      {"key_left_right_swap_sel_and_select", &E::key_left_right_swap_sel_and_select,
       "...and keep selecting with Shift."},
      // ---- TUiOps ----
      {"ui_font_name", &U::ui_font_name, "Font of lists, the tree and dialogs; \"default\" = the system font."},
      {"ui_font_size", &U::ui_font_size, "Its size in points."},
      {"ui_font_output_name", &U::ui_font_output_name, "Font of the console and output panels."},
      {"ui_font_output_size", &U::ui_font_output_size, "Its size in points."},
      {"ui_buffered", &U::ui_buffered, "Double-buffered drawing of editors and lists."},
      {"pylib", &U::pylib, "File name of the Python 3 run-time library (a shared library name or a full path)."},
      {"ui_lexer_themes", &U::ui_lexer_themes, "Lexer styles take their colours from the syntax theme."},
      {"picture_types", &U::picture_types, "Comma-separated extensions that open in a picture view."},
      {"ui_max_size_open", &U::ui_max_size_open, "Megabytes; larger files are not opened."},
      {"ui_max_size_lexer", &U::ui_max_size_lexer, "Megabytes; files of this size or larger get no lexer."},
      {"autocomplete_css", &U::autocomplete_css, "Automatic completion in CSS."},
      {"autocomplete_html", &U::autocomplete_html, "Automatic completion after \"<\" in HTML."},
      {"autocomplete_autoshow_chars", &U::autocomplete_autoshow_chars,
       "Word characters typed in a row after which completion opens by itself; 0 = never."},
      {"autocomplete_autoshow_lexers", &U::autocomplete_autoshow_lexers,
       "Lexers in which that happens: comma-separated, or \"regex:\" and a regular expression."},
      {"auto_close_brackets", &U::auto_close_brackets, "Opening brackets that get their closing bracket typed."},
      {"ui_listbox_size_x", &U::ui_listbox_size_x, "Width of list dialogs in pixels."},
      {"ui_listbox_size_y", &U::ui_listbox_size_y, "Height of list dialogs in pixels."},
      {"ui_listbox_complete_size_x", &U::ui_listbox_complete_size_x, "Width of the completion list."},
      {"ui_listbox_complete_size_y", &U::ui_listbox_complete_size_y, "Height of the completion list."},
      {"ui_listbox_fuzzy", &U::ui_listbox_fuzzy, "List filters match fuzzily."},
      {"ui_tab_size_x", &U::ui_tab_size_x, "Largest tab width."},
      {"ui_tab_size_y", &U::ui_tab_size_y, "Height of every tab strip."},
      {"ui_tab_indent_x", &U::ui_tab_indent_x, "Left indent of the first tab."},
      {"ui_tab_angle", &U::ui_tab_angle, "Slant of the tab sides (0..10).", r(0, 10)},
      {"ui_tab_bottom", &U::ui_tab_bottom, "Tabs below the editors."},
      {"ui_tab_fullcolor", &U::ui_tab_fullcolor, "A tab colour fills the whole tab."},
      {"ui_tab_show_x", &U::ui_tab_show_x,
       "Close buttons on tabs: 0 none, 1 all, 2 the active tab, 3 under the mouse."},
      {"ui_tab_show_plus", &U::ui_tab_show_plus, "The \"plus\" button for a new tab."},
      {"ui_tab_2click_closes", &U::ui_tab_2click_closes, "A double click closes a tab."},
      {"ui_tab_numbers", &U::ui_tab_numbers, "Tabs show their numbers."},
      {"ui_max_history_edits", &U::ui_max_history_edits,
       "Items kept in the input histories of the find dialog and the console (0..200).", r(0, 200)},
      {"ui_max_history_menu", &U::ui_max_history_menu, "Recent files kept (0..50).", r(0, 50)},
      {"ui_max_history_files", &U::ui_max_history_files,
       "Files kept in the per-file history (0..400); 0 and 1 switch it off.", r(0, 400)},
      {"find_suggest_sel", &U::find_suggest_sel, "The find dialog starts with the selected text."},
      {"find_suggest_cur_word", &U::find_suggest_cur_word, "The find dialog starts with the word at the caret."},
      {"find_sel_case", &U::find_sel_case,
       "Case sensitivity when searching for the selection: 0 off, 1 on, 2 as set in the find dialog."},
      {"find_show_findfirst", &U::find_show_findfirst, "The find dialog shows its find-first button."},
      {"find_indent_vert", &U::find_indent_vert, "Lines kept above and below a found text scrolled into view."},
      {"find_indent_horz", &U::find_indent_horz, "Columns kept left and right of it."},
      {"find_multiline_scale", &U::find_multiline_scale, "Height factor of the find fields in multi-line mode."},
      {"find_separate_form", &U::find_separate_form, "The find dialog is a window of its own."},
      {"ui_esc_close", &U::ui_esc_close, "Esc in the main window closes the program."},
      {"ui_esc_close_console", &U::ui_esc_close_console, "Esc in the console hides the bottom panel."},
      {"ui_initial_dir", &U::ui_initial_dir, "Starting folder of the open dialog."},
      {"export_html_numbers", &U::export_html_numbers, "The HTML export shows line numbers."},
      {"export_html_font_name", &U::export_html_font_name, "Font of the HTML export."},
      {"export_html_font_size", &U::export_html_font_size, "Its size."},
      {"ui_tree_auto_sync", &U::ui_tree_auto_sync, "The code tree follows the caret."},
      {"ui_tree_time_fill", &U::ui_tree_time_fill, "Milliseconds before the code tree is filled after a change."},
      {"ui_tree_time_focus", &U::ui_tree_time_focus, "Milliseconds before the code tree follows the caret."},
      {"ui_tree_show_lines", &U::ui_tree_show_lines, "Tree lines shown."},
      {"ui_tree_icons", &U::ui_tree_icons, "Tree icons shown."},
      {"py_change_slow", &U::py_change_slow, "Milliseconds of quiet after a change before on_change_slow."},
      {"newdoc_lexer", &U::newdoc_lexer, "Lexer of a new document, by name; empty = none."},
      {"newdoc_encoding", &U::newdoc_encoding, "Encoding name of a new document."},
      {"newdoc_eol", &U::newdoc_eol, "Line ends of a new document: 0 none, 1 CR LF, 2 LF, 3 CR."},
      {"def_encoding_utf8", &U::def_encoding_utf8, "An undecided file is taken as UTF-8 rather than ANSI."},
      {"ui_statusbar_no_sel", &U::ui_statusbar_no_sel,
       "Status text without selection; {x} {y} {y2} {yb} {ye} {count} {carets} {cols} {sel} {xx}."},
      {"ui_statusbar_small_sel", &U::ui_statusbar_small_sel, "With a selection inside one line."},
      {"ui_statusbar_str_sel", &U::ui_statusbar_str_sel, "With a selection over several lines."},
      {"ui_statusbar_col_sel", &U::ui_statusbar_col_sel, "With a column selection."},
      {"ui_statusbar_carets", &U::ui_statusbar_carets, "With several carets."},
      {"ui_statusbar_panels", &U::ui_statusbar_panels,
       "Cells of the status bar: id,alignment (L C R),width, separated by \"|\"."},
      {"ui_statusbar_height", &U::ui_statusbar_height, "Status bar height in pixels."},
      {"ui_statusbar_time", &U::ui_statusbar_time, "Seconds a status message stays (1..60).", r(1, 60)},
      {"ui_statusbar_tabsize", &U::ui_statusbar_tabsize, "Text of the tab-size cell; {tab} {_}."},
      {"ui_title_path", &U::ui_title_path, "The window caption shows the file's full path."},
      {"ui_reopen_session", &U::ui_reopen_session, "The session is saved on exit and reopened at start."},
      {"ui_one_instance", &U::ui_one_instance, "Single-instance mode."},
      {"ui_notif", &U::ui_notif, "Open files are watched for changes on disk."},
      {"ui_notif_time", &U::ui_notif_time, "Seconds between two looks at a watched file (at least 1).", r(1, INT_MAX)},
      {"ui_non_text", &U::ui_non_text, "What happens when a file to open does not look like text."},
      {"ui_non_text_buffer", &U::ui_non_text_buffer, "Kilobytes examined for that test (1..1024).", r(1, 1024)},
      {"ui_lexers_grouped", &U::ui_lexers_grouped, "The lexer menus group lexers by category."},
      {"ui_reload_tail", &U::ui_reload_tail, "A reloaded file whose caret was on its last line shows its new end."},
      {"backup", &U::backup,
       "Backup before saving: empty none; \"1\" name~; \"2\" .~ext; any other text: an extra extension."},
      {"ui_fullscreen_hide", &U::ui_fullscreen_hide,
       "What full-screen mode hides: t toolbar, s status bar, b bottom panel, S side panel."},
  };
  // The rows are unpacked by position into key, field, minimum, maximum and description. Minimum
  // and maximum are both int, so exchanging them would still compile, and std::clamp requires the
  // lower bound not to be above the upper one.
  std::vector<TOptionInfo> table;
  for (const TRow& row : rows)
    table.push_back({row.Key, row.Field, row.Range.first, row.Range.second, row.Description});
  return table;
}

// Declared without a body on purpose of the match below: a second argument that is not a
// std::variant fails to compile instead of quietly giving false.
template <class T, class V>
struct IsAlternative;
// True when T is one of the types the variant can hold. FieldIn needs to ask this first, because
// std::get_if does not compile for a type that the variant lacks. TEditorOps has no double field
// and TUiOps no std::u16string field, so the variant need not have a pointer type for those pairs.
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// Finds the value type behind a pointer to member, for Kind. Only the specialisation below has a
// body, so other types are rejected at compile time.
template <class T>
struct MemberType;
// Matches a pointer to a data member of class C and keeps just the type of the member: int
// TEditorOps::* and int TUiOps::* both give int, so the record plays no part in the kind.
template <class C, class T>
struct MemberType<T C::*> {
  using type = T;
};

// The field of the option in one of the two records, null when the option
// is not of that type.
template <class TValue, class TEd, class TUi>
auto FieldIn(const TOptionInfo::TField& AField, TEd& AEditor, TUi& AUi) {
  using R = std::conditional_t<std::is_const_v<TEd>, const TValue*, TValue*>;
  // The variant stores a pointer to member, and get_if returns a pointer to that, or null when
  // another alternative is held; hence the two stars, one to reach the stored member pointer and
  // one to apply it to the record. The result points into the caller's record and is valid only as
  // long as that record. Its constness follows the editor record, so callers pass both records
  // const or both writable.
  if constexpr (IsAlternative<TValue TEditorOps::*, TOptionInfo::TField>::value)
    if (auto p = std::get_if<TValue TEditorOps::*>(&AField)) return R(&(AEditor.**p));
  // The same for the interface record. The class is part of the pointer's type, so for one option
  // at most one of the two branches can match.
  if constexpr (IsAlternative<TValue TUiOps::*, TOptionInfo::TField>::value)
    if (auto p = std::get_if<TValue TUiOps::*>(&AField)) return R(&(AUi.**p));
  // The null is given the type R because every return of a function with a deduced type must
  // agree; a plain nullptr would not compile beside the other two.
  return R(nullptr);
}

// Writes a text as a JSON string with its quotes. Just the characters JSON forbids inside a string
// are escaped; UTF-8 sequences are copied byte by byte and stay readable in the output.
std::string QuotedJson(std::string_view S) {
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string r = "\"";
  for (char c : S) {
    // char may be signed, and then the bytes of non-ASCII UTF-8 characters are negative. Without
    // the cast they would compare as less than 0x20 and be escaped as control characters.
    const auto u = static_cast<unsigned char>(c);
    // The backslash must be doubled as well as the quote: the default of links_regex starts with
    // \b, which has to appear as \\b to be read back as the same expression.
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (u < 0x20) {
      r += "\\u00";
      r += cHex[u >> 4];
      r += cHex[u & 15];
    } else {
      r += c;
    }
  }
  return r + "\"";
}

// Writes a real number so that it reads back as the same value and still looks like a real number
// in the JSON text.
std::string RealText(double D) {
  char buf[64];
  // Without a precision, to_chars gives the shortest text that restores the exact double, with a
  // point as the decimal sign whatever the locale. Such a text is far shorter than the buffer.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, D);
  std::string s(buf, end);
  // A whole number comes out without a point, so 3 becomes "3.0"; 2.5 already has one, and a text
  // with an exponent, such as "1e+20", is left as it is.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

// The kind is not stored in the descriptor but worked out from the type of the member pointer, so
// it cannot disagree with the field. No record is needed, since the pointer is not applied to
// anything.
TOptionKind TOptionInfo::Kind() const {
  return std::visit(
      [](auto p) {
        using T = typename MemberType<decltype(p)>::type;
        // std::string and std::u16string both end in the last branch, so word_chars and hex_chars
        // count as text. A further field type would also land there unless it gets a branch of its
        // own, and OptionValueJson would then put its value in quotes.
        if constexpr (std::is_same_v<T, int>)
          return TOptionKind::Integer;
        else if constexpr (std::is_same_v<T, bool>)
          return TOptionKind::Boolean;
        else if constexpr (std::is_same_v<T, double>)
          return TOptionKind::Real;
        else
          return TOptionKind::Text;
      },
      Field);
}

// The table is built at the first call, which C++ guarantees to happen once even when several
// threads arrive together. It is not changed afterwards, so references and pointers to its
// elements stay valid; FindOption relies on that.
const std::vector<TOptionInfo>& OptionTable() {
  static const std::vector<TOptionInfo> table = BuildTable();
  return table;
}

// Looks an option up by its exact key, case included, and returns null for an unknown one, so the
// caller has to test the result. The descriptor belongs to the table and must not be deleted.
const TOptionInfo* FindOption(std::string_view AKey) {
  // The index is built once, on first use, and its values point straight into the vector of
  // OptionTable. Adding or moving elements there later would leave these pointers dangling.
  static const std::unordered_map<std::string_view, const TOptionInfo*> index = [] {
    std::unordered_map<std::string_view, const TOptionInfo*> m;
    // emplace does not overwrite: if a key stood in two rows, the first would be found and the
    // second could be reached only by walking the table.
    for (const TOptionInfo& o : OptionTable()) m.emplace(o.Key, &o);
    return m;
  }();
  auto it = index.find(AKey);
  return it == index.end() ? nullptr : it->second;
}

// Gives the current value as plain text, without quotes or escapes. FieldIn is tried for one value
// type after another and returns a pointer just for the type of the option, so the order of the
// attempts does not affect the result.
std::string OptionValueText(const TOptionInfo& AInfo, const TEditorOps& e, const TUiOps& u) {
  if (auto s = FieldIn<std::string>(AInfo.Field, e, u)) return *s;
  // The character lists are held in UTF-16, while all text that leaves here is UTF-8; ReadOption
  // makes the opposite conversion.
  if (auto w = FieldIn<std::u16string>(AInfo.Field, e, u)) return Utf16ToUtf8(*w);
  if (auto i = FieldIn<int>(AInfo.Field, e, u)) return std::to_string(*i);
  // The words are those of JSON, which lets OptionValueJson use them unchanged.
  if (auto b = FieldIn<bool>(AInfo.Field, e, u)) return *b ? "true" : "false";
  if (auto d = FieldIn<double>(AInfo.Field, e, u)) return RealText(*d);
  // Reached only by a field whose type has none of the attempts above, so a new value type needs a
  // line here as well as in ReadOption.
  return {};
}

// Gives the value as it can stand after the key in a JSON file.
std::string OptionValueJson(const TOptionInfo& AInfo, const TEditorOps& AEditor, const TUiOps& AUi) {
  const std::string text = OptionValueText(AInfo, AEditor, AUi);
  // Texts are quoted and escaped, while numbers and booleans are already valid JSON: font_name
  // gives "DejaVu Sans Mono" with its quotes, font_size gives a bare 10.
  return AInfo.Kind() == TOptionKind::Text ? QuotedJson(text) : text;
}

// Takes one option from a configuration into the record it belongs to. A missing key counts as
// success and keeps the value the record had, so several configurations can be read over one
// another. A value that cannot be used gives false and also keeps the old one. Only the option's
// own field is written: reading ui_tab_size_y does not adjust TabHeight, which is left to the
// caller.
bool ReadOption(const TOptionInfo& AInfo, const TJsonConfig& AConfig, TEditorOps& AEditor, TUiOps& AUi) {
  const TJsonKey key = TJsonKey::Members({AInfo.Key});
  // Asked separately because an empty result from the readers below would not tell a missing key,
  // which is fine, from a value of the wrong type, which is a failure.
  const bool present = AConfig.Exists(key);
  bool ok = true;
  if (auto s = FieldIn<std::string>(AInfo.Field, AEditor, AUi)) {
    if (present) {
      // The result is optional, and the field is assigned only when it holds something. A refused
      // replacement code is emptied by the test below and so takes the same path as an unreadable
      // value: "ZZ" leaves "A4" in place and returns false.
      auto v = AConfig.ReadString(key);
      // The replacement character's code is used as a number when drawing;
      // a text that is none would stop every editor from being set up.
      if (v && std::string_view(AInfo.Key) == "unprinted_replace_to_code" && !IsHexCode(*v)) v.reset();
      if (v) *s = *v;
      ok = v.has_value();
    }
  } else if (auto w = FieldIn<std::u16string>(AInfo.Field, AEditor, AUi)) {
    if (present) {
      auto v = AConfig.ReadString(key);
      // Converted here because the field holds UTF-16, the configuration UTF-8.
      if (v) *w = Utf8ToUtf16(*v);
      ok = v.has_value();
    }
  } else if (auto i = FieldIn<int>(AInfo.Field, AEditor, AUi)) {
    // The clamp that follows this block runs even when the key is absent, so a value that was
    // already in the record is brought into range too. A value outside the range is corrected
    // rather than refused: 90 for ui_statusbar_time is stored as 60 and the result is still true.
    if (present) {
      // Read as 64 bits so that a number too large for int is noticed instead of being cut down to
      // some other value.
      auto v = AConfig.ReadInt64(key);
      // v must be tested first, since the comparisons may not touch an empty optional. 3000000000
      // is above INT_MAX, so it fails here and the field keeps its value, unlike a number that
      // fits int but lies outside the option's range.
      ok = v && *v >= INT_MIN && *v <= INT_MAX;
      if (ok) *i = static_cast<int>(*v);
    }
    *i = std::clamp(*i, AInfo.Min, AInfo.Max);
  } else if (auto b = FieldIn<bool>(AInfo.Field, AEditor, AUi)) {
    if (present) {
      auto v = AConfig.ReadBool(key);
      // A stored false must be told from no value at all: the test is on the optional, not on the
      // boolean inside it.
      if (v) *b = *v;
      ok = v.has_value();
    }
  } else if (auto d = FieldIn<double>(AInfo.Field, AEditor, AUi)) {
    if (present) {
      auto v = AConfig.ReadDouble(key);
      // Real options have no range check; Min and Max are int and apply to the integer branch
      // alone.
      if (v) *d = *v;
      ok = v.has_value();
    }
  }
  return ok;
}

// Sets one option from a text by wrapping it in a temporary configuration and passing that to
// ReadOption, so the hexadecimal check, the int limits and the clamping hold here too and need no
// second copy.
bool SetOptionFromText(const TOptionInfo& AInfo, std::string_view AText, TEditorOps& AEditor, TUiOps& AUi) {
  TJsonConfig c;
  // The text is stored as a string whatever the kind of the option. For integers, booleans and
  // reals the outcome therefore depends on what the configuration's typed readers make of a
  // string.
  c.SetString(TJsonKey::Members({AInfo.Key}), AText);
  return ReadOption(AInfo, c, AEditor, AUi);
}

// Produces a commented listing of all options in table order. It works on fresh records of its
// own, not on the global ones, so the user's settings do not show in it.
std::string DefaultOptionsJson() {
  TEditorOps e;
  TUiOps u;
  SetEditorOpsDefaults(e);
  // Needed for the defaults that repeat others: the status bar height, for instance, is copied
  // from ui_tab_size_y here, so the listing shows the values the program would really start with.
  SetUiOpsDefaults(u);
  // The listing contains // lines, which strict JSON does not allow, so it can be parsed only by a
  // reader that accepts comments.
  std::string r =
      "// The built-in defaults of every option, for reading: the program never takes values from this file.\n"
      "// To change an option, copy its line into user.json (Options / Settings-user) and edit it there;\n"
      "// a file \"lexer NAME.json\" beside user.json overrides the editor options for documents of lexer NAME.\n"
      "{\n";
  // Stays true until the first interface option, so that the second heading is written once. An
  // editor row placed after that point in the table would be listed under the wrong heading.
  bool editorPart = true;
  r += "  // ---- Editor ----\n";
  const auto& table = OptionTable();
  for (size_t n = 0; n < table.size(); ++n) {
    const TOptionInfo& o = table[n];
    if (editorPart && !o.IsEditorOption()) {
      editorPart = false;
      r += "\n  // ---- Interface ----\n";
    }
    // Only one comment mark is written, so a description has to be a single line; a line break
    // inside it would put its remainder into the JSON as bare text.
    r += "  // " + std::string(o.Description) + "\n";
    // The comma is left out after the last option because JSON forbids one before the closing
    // brace. A finished entry reads "font_size": 10, with the comma, on the line under its
    // description.
    r += "  " + QuotedJson(o.Key) + ": " + OptionValueJson(o, e, u) + (n + 1 < table.size() ? ",\n" : "\n");
  }
  r += "}\n";
  return r;
}

}  // namespace palimpa
