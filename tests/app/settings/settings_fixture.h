// A portable program folder in a temporary folder for the settings tests:
// the folders of the run point there, the option records hold their
// defaults, message boxes are answered by a script and recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/message_box.h"
#include "tests/support/temp_folder.h"

namespace palimpa::test {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file below the settings folder.
  std::string WriteSetting(const std::string& AName, const std::string& AContent);

  TTempFolder Dir;
  TScriptedMessageBox Box;
};

}  // namespace palimpa::test
