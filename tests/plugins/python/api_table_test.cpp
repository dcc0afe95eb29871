// The API module's function table against the list the plug-ins are written
// for: every function's name, place, argument letters and the label its
// argument errors name; then each function, called with one argument too
// few (or one too many when it takes none), raising the interpreter's
// TypeError with that label.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "plugins/engine/api_functions.h"
#include "tests/plugins/python/python_host.h"

namespace palimpa::test {
namespace {

struct TExpectedFunction {
  std::string_view Name, Letters, Label;
};

// In registration order. Functions without arguments, and the five whose
// format had no label of its own, are labelled with their name.
constexpr TExpectedFunction cExpected[] = {
    {"app_exe_version", "", "app_exe_version"},
    {"app_api_version", "", "app_api_version"},
    {"app_path", "i", "app_path"},
    {"app_proc", "is", "app_proc"},
    {"app_log", "isi", "app_log"},
    {"app_idle", "i", "app_idle"},
    {"msg_status", "si", "msg_status"},
    {"msg_status_alt", "si", "msg_status_alt"},
    {"msg_box", "si", "msg_box"},
    {"dlg_input", "ss", "dlg_input"},
    {"dlg_input_ex", "isssssssssssssssssssss", "dlg_input_ex"},
    {"dlg_file", "isss", "dlg_file"},
    {"dlg_dir", "s", "dlg_dir"},
    {"dlg_menu", "isi", "dlg_menu"},
    {"dlg_color", "i", "dlg_color"},
    {"dlg_hotkey", "s", "dlg_hotkey"},
    {"dlg_hotkeys", "ss", "dlg_hotkeys"},
    {"dlg_custom", "siisi", "dlg_custom"},
    {"ed_get_carets", "L", "get_carets"},
    {"ed_set_caret", "Liiiii", "set_caret"},
    {"ed_get_sel_mode", "L", "get_sel_mode"},
    {"ed_get_sel_rect", "L", "get_sel_rect"},
    {"ed_get_sel_lines", "L", "get_sel_lines"},
    {"ed_set_sel_rect", "Liiii", "set_sel_rect"},
    {"ed_set_text_all", "Ls", "set_text_all"},
    {"ed_get_text_sel", "L", "get_text_sel"},
    {"ed_get_text_line", "Li", "get_text_line"},
    {"ed_set_text_line", "Lis", "set_text_line"},
    {"ed_get_text_substr", "Liiii", "get_text_substr"},
    {"ed_get_line_count", "L", "get_line_count"},
    {"ed_delete", "Liiii", "delete"},
    {"ed_insert", "Liis", "insert"},
    {"ed_get_filename", "L", "get_filename"},
    {"ed_get_split", "L", "get_split"},
    {"ed_set_split", "Lid", "set_split"},
    {"ed_get_prop", "Lis", "get_prop"},
    {"ed_set_prop", "Lis", "set_prop"},
    {"ed_folding", "Liiiiiis", "folding"},
    {"ed_get_sublexer_ranges", "L", "get_sublexer_ranges"},
    {"ed_get_token", "Liii", "get_token"},
    {"ed_save", "Ls", "save"},
    {"ed_cmd", "Lis", "cmd"},
    {"ed_lock", "L", "lock"},
    {"ed_unlock", "L", "unlock"},
    {"ed_bookmark", "Liiiis", "bookmark"},
    {"ed_focus", "L", "focus"},
    {"ed_complete", "Lsiiii", "complete"},
    {"ed_complete_alt", "Lssii", "complete_alt"},
    {"ed_convert", "Liiis", "convert"},
    {"ed_markers", "Liiiiii", "markers"},
    {"ed_attr", "Liiiiiiiiiiiiiii", "attr"},
    {"ed_gap", "LiLLL", "gap"},
    {"ed_lexer_scan", "Li", "lexer_scan"},
    {"file_open", "si", "file_open"},
    {"file_save", "s", "file_save"},
    {"ed_handles", "", "ed_handles"},
    {"ed_group", "i", "ed_group"},
    {"ini_read", "ssss", "ini_readwrite"},
    {"ini_write", "ssss", "ini_readwrite"},
    {"lexer_proc", "is", "lexer_proc"},
    {"tree_proc", "LiLisi", "tree_proc"},
    {"listbox_proc", "LiisL", "listbox_proc"},
    {"canvas_proc", "Lisiiiiiiiii", "canvas_proc"},
};
static_assert(std::size(cExpected) == cApiFunctionCount);

TEST(ApiFunctionTable, HoldsEveryFunctionInItsPlaceWithItsArguments) {
  for (int i = 0; i < cApiFunctionCount; ++i) {
    const TExpectedFunction& e = cExpected[i];
    EXPECT_EQ(cApiFunctions[i].Name, e.Name) << "place " << i + 1;
    EXPECT_EQ(cApiFunctions[i].Format, std::string(e.Letters) + ":" + std::string(e.Label)) << e.Name;
    EXPECT_EQ(ApiFunctionIndex(e.Name), i);
  }
  EXPECT_EQ(ApiFunctionIndex("ed_get_text"), -1);
}

// A value the argument letter takes.
std::string ArgumentOf(char ALetter) { return ALetter == 's' ? "''" : ALetter == 'd' ? "0.5" : "0"; }

TEST_F(PythonHost, WrongArgumentCountsNameTheLabel) {
  ASSERT_TRUE(
      Exec("import palimpa_api\n"
           "def _raised(f, *a):\n"
           "    try:\n"
           "        f(*a)\n"
           "    except TypeError as e:\n"
           "        return str(e)\n"
           "    return 'no TypeError'\n"));
  for (const TExpectedFunction& e : cExpected) {
    std::string args;
    // One too few; a function without arguments gets one.
    const size_t count = e.Letters.empty() ? 1 : e.Letters.size() - 1;
    for (size_t i = 0; i < count; ++i) args += ", " + (e.Letters.empty() ? std::string("0") : ArgumentOf(e.Letters[i]));
    const std::string message = Eval("_raised(palimpa_api." + std::string(e.Name) + args + ")");
    EXPECT_EQ(message.rfind(std::string(e.Label) + "() takes exactly " + std::to_string(e.Letters.size()), 0), 0u)
        << e.Name << ": " << message;
  }
}

}  // namespace
}  // namespace palimpa::test
