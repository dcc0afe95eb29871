// Frames for the documents tests: the settings of a portable program folder
// in a temporary folder (scripted message boxes), manual timers and hosts,
// and a record of the plug-in events the frames raise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/documents/editor_frame.h"
#include "platform/base/manual_platform.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa::test {

struct TPyCall {
  TAppPyEvent Event;
  std::vector<std::string> Params;
};

class DocumentsTest : public SettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame with a window of AWidth x AHeight pixels; its plug-in events go
  // to PyCalls (answered from PyAnswers by event, else "").
  TEditorFrame& NewFrame(int AWidth = 400, int AHeight = 300);
  int CountEvents(TAppPyEvent AEvent) const;
  static std::string ReadFile(const std::string& APath);
  // The scripted boxes shown so far (their texts), then forgotten.
  std::vector<std::string> TakeBoxes();

  TManualPlatform Platform;
  TEditorFrameSetup Setup;
  std::vector<TPyCall> PyCalls;
  std::vector<std::pair<TAppPyEvent, std::string>> PyAnswers;
  std::vector<std::unique_ptr<TManualControlHost>> Hosts;
  std::vector<std::unique_ptr<TEditorFrame>> Frames;
};

}  // namespace palimpa::test
