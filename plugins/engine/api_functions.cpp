// The API module's function list. The three functions without arguments get
// a format with their name as label, so that passing arguments raises the
// interpreter's TypeError; five functions have no label of their own and are
// labelled with their name.
#include "plugins/engine/api_functions.h"

namespace palimpa {

// The position in the table is the function's index, so inserting or moving a line renumbers the
// functions after it. The letters follow Python's argument parsing: "i" is an int, "L" a 64-bit
// integer, "d" a double and "s" a string, so "Liis:insert" takes a handle, two ints and a string.
// Labels are not unique (ini_read and ini_write share one), so only Name identifies a function.
// The array size is fixed by cApiFunctionCount: a surplus line does not compile, but a missing one
// leaves an entry with empty strings at the end, so change both together.
const std::array<TApiFunctionInfo, cApiFunctionCount> cApiFunctions = {{
    {"app_exe_version", ":app_exe_version"},
    {"app_api_version", ":app_api_version"},
    {"app_path", "i:app_path"},
    {"app_proc", "is:app_proc"},
    {"app_log", "isi:app_log"},
    {"app_idle", "i:app_idle"},
    {"msg_status", "si:msg_status"},
    {"msg_status_alt", "si:msg_status_alt"},
    {"msg_box", "si:msg_box"},
    {"dlg_input", "ss:dlg_input"},
    {"dlg_input_ex", "isssssssssssssssssssss:dlg_input_ex"},
    {"dlg_file", "isss:dlg_file"},
    {"dlg_dir", "s:dlg_dir"},
    {"dlg_menu", "isi:dlg_menu"},
    {"dlg_color", "i:dlg_color"},
    {"dlg_hotkey", "s:dlg_hotkey"},
    {"dlg_hotkeys", "ss:dlg_hotkeys"},
    {"dlg_custom", "siisi:dlg_custom"},
    {"ed_get_carets", "L:get_carets"},
    {"ed_set_caret", "Liiiii:set_caret"},
    {"ed_get_sel_mode", "L:get_sel_mode"},
    {"ed_get_sel_rect", "L:get_sel_rect"},
    {"ed_get_sel_lines", "L:get_sel_lines"},
    {"ed_set_sel_rect", "Liiii:set_sel_rect"},
    {"ed_set_text_all", "Ls:set_text_all"},
    {"ed_get_text_sel", "L:get_text_sel"},
    {"ed_get_text_line", "Li:get_text_line"},
    {"ed_set_text_line", "Lis:set_text_line"},
    {"ed_get_text_substr", "Liiii:get_text_substr"},
    {"ed_get_line_count", "L:get_line_count"},
    {"ed_delete", "Liiii:delete"},
    {"ed_insert", "Liis:insert"},
    {"ed_get_filename", "L:get_filename"},
    {"ed_get_split", "L:get_split"},
    {"ed_set_split", "Lid:set_split"},
    {"ed_get_prop", "Lis:get_prop"},
    {"ed_set_prop", "Lis:set_prop"},
    {"ed_folding", "Liiiiiis:folding"},
    {"ed_get_sublexer_ranges", "L:get_sublexer_ranges"},
    {"ed_get_token", "Liii:get_token"},
    {"ed_save", "Ls:save"},
    {"ed_cmd", "Lis:cmd"},
    {"ed_lock", "L:lock"},
    {"ed_unlock", "L:unlock"},
    {"ed_bookmark", "Liiiis:bookmark"},
    {"ed_focus", "L:focus"},
    {"ed_complete", "Lsiiii:complete"},
    {"ed_complete_alt", "Lssii:complete_alt"},
    {"ed_convert", "Liiis:convert"},
    {"ed_markers", "Liiiiii:markers"},
    {"ed_attr", "Liiiiiiiiiiiiiii:attr"},
    {"ed_gap", "LiLLL:gap"},
    {"ed_lexer_scan", "Li:lexer_scan"},
    {"file_open", "si:file_open"},
    {"file_save", "s:file_save"},
    {"ed_handles", ":ed_handles"},
    {"ed_group", "i:ed_group"},
    {"ini_read", "ssss:ini_readwrite"},
    {"ini_write", "ssss:ini_readwrite"},
    {"lexer_proc", "is:lexer_proc"},
    {"tree_proc", "LiLisi:tree_proc"},
    {"listbox_proc", "LiisL:listbox_proc"},
    {"canvas_proc", "Lisiiiiiiiii:canvas_proc"},
}};

// Compares whole names, case included, from the start of the table: "app_exe_version" gives 0 and
// "app_path" gives 2. Index 0 is a valid answer, so callers must test for a negative value, not
// for zero.
int ApiFunctionIndex(std::string_view name) {
  for (int i = 0; i < cApiFunctionCount; ++i)
    if (cApiFunctions[i].Name == name) return i;
  return -1;
}

}  // namespace palimpa
