#include "platform/base/clipboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/qt_clipboard.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

const std::string kBlockFormat = "Application/X-Zul-KwSynEdit-Block";
const std::string kBlockData("\x00\x10\x00\x00", 4);

// Both clipboards must behave the same: the fake is what unit tests trust.
class ClipboardTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      test::TestApplication();
      Board = std::make_unique<TQtClipboard>();
    } else {
      Board = std::make_unique<TMemoryClipboard>();
    }
    Board->Clear();
  }
  std::unique_ptr<TClipboard> Board;
};

TEST_P(ClipboardTest, TextWithPrivateFormatAndPlainCopyReplacingIt) {
  Board->SetText(u"col\x00E9 1\r\nline 2", {{kBlockFormat, kBlockData}});
  EXPECT_TRUE(Board->HasText());
  EXPECT_EQ(Board->AsText(), u"col\x00E9 1\r\nline 2");
  ASSERT_TRUE(Board->HasFormat(kBlockFormat));
  EXPECT_EQ(Board->FormatData(kBlockFormat), kBlockData);  // embedded zero bytes kept
  EXPECT_FALSE(Board->HasFormat("application/x-zul-kwsynedit-block-other"));

  // A plain copy must not leave the old marker behind.
  Board->SetText(u"plain");
  EXPECT_EQ(Board->AsText(), u"plain");
  EXPECT_FALSE(Board->HasFormat(kBlockFormat));
  EXPECT_EQ(Board->FormatData(kBlockFormat), std::nullopt);

  Board->Clear();
  EXPECT_FALSE(Board->HasText());
  EXPECT_EQ(Board->AsText(), u"");
}

// A text handed over whole is read back in place (with its marker, and by
// whoever asks for the plain text); an empty clipboard reads as empty.
TEST_P(ClipboardTest, TakenTextIsReadWhereItIs) {
  const std::u16string text = u"a\U0001F600b\r\n" + std::u16string(100000, u'x');
  Board->TakeText(std::u16string(text), {{kBlockFormat, kBlockData}});
  std::u16string read;
  Board->ReadText([&](std::u16string_view AText) { read = AText; });
  EXPECT_TRUE(read == text);
  EXPECT_TRUE(Board->AsText() == text);
  EXPECT_TRUE(Board->HasFormat(kBlockFormat));
  Board->Clear();
  bool called = false;
  Board->ReadText([&](std::u16string_view AText) {
    called = true;
    EXPECT_TRUE(AText.empty());
  });
  EXPECT_TRUE(called);
}

INSTANTIATE_TEST_SUITE_P(Clipboards, ClipboardTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& I) {
                           return I.param ? std::string("Qt") : std::string("Memory");
                         });

}  // namespace
}  // namespace palimpa
