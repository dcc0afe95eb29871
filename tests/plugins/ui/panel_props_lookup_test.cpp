// Finding the record of a list-box panel by its id and by its list box.
#include "plugins/host/panel_props_lookup.h"

#include <gtest/gtest.h>

#include "tests/plugins/ui/fake_plugin_window.h"

namespace palimpa {
namespace {

// Looks up panel records through one set of sources, made of two separate records and a plug-in UI
// with two log panels, first by id text and then by list-box pointer. Both lookups must give back
// the address of the record itself and not a copy, so results are compared as pointers, and a miss
// is null.
TEST(PanelProps, ByIdAndByListbox) {
  THandleRegistry handles;
  test::TFakePluginWindow window(handles);
  TPluginUi ui(window, handles);
  ASSERT_TRUE(ui.LogPanelAdd("Lint"));
  // Found below as "Build": the caption ends at the semicolon.
  ASSERT_TRUE(ui.LogPanelAdd("Build;x"));
  TKwListbox outputList, validateList, stranger;
  TAppPanelProps output, validate;
  output.ListBox = &outputList;
  validate.ListBox = &validateList;
  const TPanelPropsSources sources{&output, &validate, &ui};
  TAppPanelProps* lint = &ui.FindLogPanel("Lint")->Props;
  TAppPanelProps* build = &ui.FindLogPanel("Build")->Props;

  // Ids "0" and "1" pick the output and validate records; other ids are panel captions, matched
  // without regard to case, so "lint" finds "Lint" while "Lint2" finds nothing.
  const struct {
    const char* Id;
    TAppPanelProps* Props;
  } ids[] = {{"0", &output},   {"1", &validate}, {"Lint", lint}, {"lint", lint},
             {"Build", build}, {"2", nullptr},   {"", nullptr},  {"Lint2", nullptr}};
  for (const auto& c : ids) EXPECT_EQ(PanelPropsFromId(sources, c.Id), c.Props) << c.Id;

  EXPECT_EQ(PanelPropsFromListbox(sources, &outputList), &output);
  EXPECT_EQ(PanelPropsFromListbox(sources, &validateList), &validate);
  EXPECT_EQ(PanelPropsFromListbox(sources, build->ListBox), build);
  EXPECT_EQ(PanelPropsFromListbox(sources, &stranger), nullptr);
  EXPECT_EQ(PanelPropsFromListbox(sources, nullptr), nullptr);
  // Without the built-in records only the plug-ins' panels are found.
  EXPECT_EQ(PanelPropsFromId({nullptr, nullptr, &ui}, "0"), nullptr);
  EXPECT_EQ(PanelPropsFromListbox({nullptr, nullptr, &ui}, lint->ListBox), lint);
}

}  // namespace
}  // namespace palimpa
