// Log panels that plug-ins add to the bottom area, and the splitters they
// read and move.
#include <algorithm>

#include "platform/base/case_map.h"
#include "plugins/host/plugin_ui.h"
#include "text/utf_convert.h"
#include "widgets/listbox.h"

namespace palimpa {

namespace {

bool SameCaptionIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || ToLowerCase(Utf8ToUtf16(a)) == ToLowerCase(Utf8ToUtf16(b));
}

// The built-in tabs of the bottom area; compared exactly, as plug-ins have
// always been told.
bool IsReservedPanelCaption(std::string_view caption) {
  return caption == "Console" || caption == "Output" || caption == "Validate";
}

bool ReadSplitterId(std::string_view id, TAppSplitter& splitter) {
  if (id == "L")
    splitter = TAppSplitter::SidePanel;
  else if (id == "B")
    splitter = TAppSplitter::BottomPanel;
  else if (id == "G1")
    splitter = TAppSplitter::Group1;
  else if (id == "G2")
    splitter = TAppSplitter::Group2;
  else if (id == "G3")
    splitter = TAppSplitter::Group3;
  else
    return false;
  return true;
}

}  // namespace

TPluginLogPanel* TPluginUi::FindLogPanel(std::string_view caption) {
  for (auto& panel : LogPanels_)
    if (SameCaptionIgnoringCase(panel->Caption, caption)) return panel.get();
  return nullptr;
}

bool TPluginUi::LogPanelAdd(const std::string& text) {
  const std::string caption = text.substr(0, text.find(';'));
  if (IsReservedPanelCaption(caption) || FindLogPanel(caption)) return false;
  auto panel = std::make_unique<TPluginLogPanel>();
  panel->Caption = caption;
  panel->ListBox = Window_.CreateLogListbox();
  if (!panel->ListBox) return false;
  panel->Props.ListBox = panel->ListBox.get();
  panel->Tab = Window_.AddBottomTab(caption, *panel->ListBox);
  LogPanels_.push_back(std::move(panel));
  return true;
}

bool TPluginUi::LogPanelDelete(const std::string& caption) {
  TPluginLogPanel* panel = FindLogPanel(caption);
  if (!panel) return false;
  // The panel's own tab goes, whatever the caption's case: a caption that
  // differs from a built-in tab's only in case never takes that tab along,
  // and no tab is left showing a freed list.
  Window_.DeleteBottomTab(panel->Tab);
  LogPanels_.erase(std::find_if(LogPanels_.begin(), LogPanels_.end(), [&](auto& p) { return p.get() == panel; }));
  return true;
}

bool TPluginUi::LogPanelFocus(const std::string& caption) {
  const std::vector<std::string> captions = Window_.BottomTabCaptions();
  for (size_t i = 0; i < captions.size(); ++i)
    if (captions[i] == caption) {
      Window_.SelectBottomTab(static_cast<int>(i));
      return true;
    }
  return false;
}

TAppSplitterInfo TPluginUi::SplitterGetInfo(std::string_view id) {
  TAppSplitterInfo info;
  TAppSplitter splitter = TAppSplitter::SidePanel;
  if (ReadSplitterId(id, splitter)) {
    TAppSplitterInfo known;
    if (Window_.GetSplitterInfo(splitter, known)) info = known;
  }
  return info;
}

void TPluginUi::SplitterSetPos(std::string_view id, int position) {
  TAppSplitter splitter = TAppSplitter::SidePanel;
  if (position >= 0 && ReadSplitterId(id, splitter)) Window_.SetSplitterPos(splitter, position);
}

}  // namespace palimpa
