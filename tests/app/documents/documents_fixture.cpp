// The documents test fixture.
#include "tests/app/documents/documents_fixture.h"

#include <fstream>
#include <sstream>

namespace palimpa::test {

// Builds editor frames on a manual platform, each shown in a host of its own, and owns both until
// TearDown. Frames report plug-in events through a callback into this fixture, so events raised
// while a frame is being destroyed still reach PyCalls. Setup is handed over in NewFrame, so a
// test adjusts it before that call.
void DocumentsTest::SetUp() {
  SettingsTest::SetUp();
  Setup.Services = Platform.Services();
}

void DocumentsTest::TearDown() {
  // The windows go before the frames they show.
  Hosts.clear();
  Frames.clear();
  SettingsTest::TearDown();
}

TEditorFrame& DocumentsTest::NewFrame(int AWidth, int AHeight) {
  auto F = std::make_unique<TEditorFrame>(Setup);
  F->OnPyEvent = [this](TKwSynEdit&, TAppPyEvent AEvent, const std::vector<std::string>& AParams) {
    PyCalls.push_back({AEvent, AParams});
    // The first entry for an event wins; a second one for the same event is not reached.
    for (const auto& [event, answer] : PyAnswers)
      if (event == AEvent) return answer;
    return std::string();
  };
  Hosts.push_back(std::make_unique<TManualControlHost>(*F, AWidth, AHeight));
  F->Resize();
  // The vector holds pointers, so references returned earlier stay valid when it grows.
  Frames.push_back(std::move(F));
  return *Frames.back();
}

int DocumentsTest::CountEvents(TAppPyEvent AEvent) const {
  int n = 0;
  for (const TPyCall& C : PyCalls) n += C.Event == AEvent;
  return n;
}

std::string DocumentsTest::ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> DocumentsTest::TakeBoxes() {
  std::vector<std::string> texts;
  for (const auto& B : Box.Shown) texts.push_back(B.Text);
  Box.Shown.clear();
  return texts;
}

}  // namespace palimpa::test
