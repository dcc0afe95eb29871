// The main window in-process on the offscreen platform: a portable base
// folder, the command-line files injected (read as the program reads its
// command line), message boxes, file dialogs and the save-tabs question
// scripted (a box nobody expected fails the test).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/app_paths.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/command_line.h"
#include "app/window/main_window.h"
#include "app/window/save_tabs.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/qt_test_app.h"

namespace palimpa::test {

// Answers with the next scripted button and remembers the rows it saw.
class TScriptedSaveTabs final : public TSaveTabsDialog {
 public:
  std::deque<TSaveTabsAnswer> Answers;
  std::vector<std::string> Rows;
  bool OfferedKeep = false;
  int Uncheck = -1;  // a row the user unchecks
  TSaveTabsAnswer Execute(std::vector<TSaveTabsRow>& ARows, bool AOfferKeep) override {
    EXPECT_FALSE(Answers.empty()) << "unexpected save-tabs question";
    OfferedKeep = AOfferKeep;
    Rows.clear();
    for (const TSaveTabsRow& r : ARows) Rows.push_back(r.Caption);
    if (Uncheck >= 0 && Uncheck < int(ARows.size())) ARows[size_t(Uncheck)].Checked = false;
    if (Answers.empty()) return TSaveTabsAnswer::Cancel;
    const TSaveTabsAnswer a = Answers.front();
    Answers.pop_front();
    return a;
  }
};

// A save dialog that answers with the next scripted name ("" cancels).
class TScriptedSaveDialog final : public TFrameSaveDialog {
 public:
  explicit TScriptedSaveDialog(std::deque<std::string>& ANames) : FNames(ANames) {}
  bool Execute() override {
    EXPECT_FALSE(FNames.empty()) << "unexpected save dialog";
    if (FNames.empty()) return false;
    FileName = FNames.front();
    FNames.pop_front();
    return !FileName.empty();
  }

 private:
  std::deque<std::string>& FNames;
};

// Runs AWork on the next modal dialog once its loop runs.
inline void OnNextModal(std::function<void(QWidget*)> AWork) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, AWork] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    AWork(modal);
  });
  poll->start(0);
}

class MainWindow : public WindowSettingsTest {
 protected:
  void TearDown() override {
    Form.reset();
    EXPECT_TRUE(SaveNames.empty()) << "save dialogs not shown";
    WindowSettingsTest::TearDown();
  }
  TfmMain& Open(std::vector<std::string> AFiles = {}, bool AReadOnly = false) {
    Form.reset();
    TMainWindowSetup setup;
    setup.Files = std::move(AFiles);
    setup.ReadOnly = AReadOnly;
    setup.SaveTabs = &SaveTabs;
    setup.SessionFilename = SessionPath();
    setup.HistoryFilename = Dir.Path("settings/history.json");
    setup.SaveDialog = [this] { return std::make_unique<TScriptedSaveDialog>(SaveNames); };
    setup.OpenDialog = [this](const std::string& AFolder) {
      OpenDialogFolders.push_back(AFolder);
      return OpenNames;
    };
    Form = std::make_unique<TfmMain>(Qt, setup);
    Form->resize(900, 600);
    if (BeforeShow) BeforeShow(*Form);
    Form->show();
    Pump();
    return *Form;
  }
  // Runs the commands waiting on the command timer now.
  static void RunDeferredCommands(TfmMain& W) {
    auto* timer = W.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    timer->setInterval(0);
    timer->start();
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Untitled tabs are numbered through the whole run.
  static std::string Unnumbered(const std::string& AText) {
    std::string r = AText;
    for (size_t at = r.find("Untitled"); at != std::string::npos; at = r.find("Untitled", at + 1)) {
      size_t end = at + 8;
      while (end < r.size() && r[end] >= '0' && r[end] <= '9') ++end;
      r.erase(at + 8, end - at - 8);
    }
    return r;
  }
  // Each tab as "group:caption", a "*" for unsaved text.
  std::string Tabs() {
    std::string r;
    for (TEditorFrame* F : Form->Frames()) {
      if (!r.empty()) r += " ";
      r += std::to_string(Form->GroupOfFrame(*F)) + ":" + F->TabCaption + (F->Modified ? "*" : "");
    }
    return Unnumbered(r);
  }
  std::string SessionPath() const { return Dir.Path("settings/history session.json"); }
  std::string SessionText() const { return TTempFolder::Read(SessionPath()); }
  static void Type(TEditorFrame& F, const std::u16string& AText) { F.Editor().DoCommand(150, AText); }

  QApplication& App = TestApplication();
  TQtPlatform Qt;
  TScriptedSaveTabs SaveTabs;
  std::deque<std::string> SaveNames;
  std::vector<std::string> OpenNames;
  std::vector<std::string> OpenDialogFolders;  // where each open dialog started
  std::unique_ptr<TfmMain> Form;
  // Runs on the window after it is made, before it first shows.
  std::function<void(TfmMain&)> BeforeShow;
};

}  // namespace palimpa::test
