// dlg_menu called from Python, with the dialog replaced by a recording one.
#include <gtest/gtest.h>

#include "plugins/engine/api_module.h"
#include "plugins/host/menu_api_binding.h"
#include "tests/plugins/python/python_env.h"

namespace palimpa {
namespace {

TEST(DlgMenuApi, ShowsForIdsZeroAndOneAndGivesNoneWhenCancelled) {
  TPythonEngine& engine = test::PythonForTests().Engine;
  ASSERT_TRUE(engine.Loaded());
  std::vector<std::string> shown;
  ServeDlgMenu(engine.ApiModule(), [&](const std::string& AText, bool AMultiline, int AInitial) {
    shown.push_back(AText + "|" + (AMultiline ? "2 lines" : "1 line") + "|" + std::to_string(AInitial));
    return AText.rfind("pick", 0) == 0 ? 1 : -1;
  });
  struct TCase {
    const char* Call;
    const char* Result;
  };
  // The third text starts with "pick", so its None comes from the id 2 and not from a cancel. The
  // repr case shows that a number is returned: a string would read '1' in quotes.
  const TCase cases[] = {
      {"palimpa_api.dlg_menu(0, 'pick\\nthis', 1)", "1"},
      {"palimpa_api.dlg_menu(1, 'cancel me', 0)", "None"},
      {"palimpa_api.dlg_menu(2, 'pick', 0)", "None"},  // not shown
      {"repr(palimpa_api.dlg_menu(0, 'pick', 0))", "1"},
  };
  ASSERT_TRUE(engine.ExecStatements("import palimpa_api"));
  for (const TCase& c : cases) {
    std::string text;
    EXPECT_TRUE(engine.EvalToText(c.Call, text)) << c.Call;
    EXPECT_EQ(text, c.Result) << c.Call;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"pick\nthis|1 line|1", "cancel me|2 lines|0", "pick|1 line|0"}));
  // Wrong arguments raise TypeError naming the function; nothing is shown.
  std::string text;
  // The message is copied to _err because Python drops e when the except block ends.
  EXPECT_TRUE(engine.ExecStatements("try:\n  palimpa_api.dlg_menu(0)\nexcept TypeError as e:\n  _err = str(e)\n"));
  EXPECT_TRUE(engine.EvalToText("'dlg_menu' in _err", text));
  EXPECT_EQ(text, "True");
  EXPECT_EQ(shown.size(), 3u);
  // The registered body refers to the local shown, so it is removed before this function returns.
  engine.ApiModule().ClearBodies();
}

}  // namespace
}  // namespace palimpa
