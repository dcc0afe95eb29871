// The completion popup's form over an editor: headless for what it hands to
// the popup (keys, characters, clicks, losing the keyboard, the
// description), and on Qt offscreen for a picture of it over real text.
#include "widgets/completion_listbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <filesystem>

#include "editor/completion_providers.h"
#include "platform/base/recording_canvas.h"
#include "platform/ui/qt_platform.h"
#include "tests/editor/editor_rig.h"
#include "tests/support/qt_test_app.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

struct TFormRig {
  TEditorRig Rig;
  TFormKwSynEditComplete Form{CompletionPopup(), Rig.Platform.Services()};

  TFormRig() {
    Rig.SetLines({u"int ab"});
    Rig.Edit.DoCaretSingle(6, 0);
    Rig.Paint();
  }
  ~TFormRig() { CompletionPopup().FormClose(); }

  void Open() {
    ShowCompletionListbox(
        Rig.Edit,
        [](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) {
          std::u16string word;
          EditorGetCurrentWord(E, u"", word, L, R);
          if (word.size() <= 3) T = "v|abc||\tthe first\nv|abd||\tthe second\nv|abe";
        },
        {}, "", 0, 1);
  }
  TManualControlHost& FormHost() { return *static_cast<TManualControlHost*>(Form.Host()); }
  TManualControlHost& ListHost() { return *static_cast<TManualControlHost*>(Form.List.Host()); }
  std::u16string Line() const { return Rig.Edit.GetStrings().GetLine(0); }
  bool Key(uint16_t AKey) {
    Form.KeyDown(AKey, 0);
    return AKey == 0;
  }
  bool Type(std::string AChar) {
    Form.UTF8KeyPress(AChar);
    return AChar.empty();
  }
};

TEST(CompletionForm, OpensBelowTheCaretWithTheKeyboardAndGivesItBack) {
  TFormRig R;
  R.Open();
  ASSERT_NE(R.Form.Host(), nullptr);
  EXPECT_EQ(R.Form.Host()->ParentHost(), R.Rig.Edit.Host());
  EXPECT_TRUE(R.Form.Visible());
  // Two cells of 8 pixels back from the caret, one 16-pixel line down.
  EXPECT_EQ(R.Form.BoundsRect(), (TRect{32, 16, 32 + CompletionOps.FormWidth, 16 + CompletionOps.FormHeight}));
  EXPECT_EQ(R.Form.List.BoundsRect(), (TRect{4, 4, CompletionOps.FormWidth - 4, CompletionOps.FormHeight - 4}));
  EXPECT_TRUE(R.FormHost().Focused());
  EXPECT_EQ(R.Form.List.ItemCount(), 3);
  EXPECT_TRUE(R.Key(VK_DOWN));
  EXPECT_EQ(R.Form.List.ItemIndex(), 1);
  EXPECT_TRUE(R.Key(VK_RETURN));
  EXPECT_EQ(R.Line(), u"int abd");
  EXPECT_FALSE(R.Form.Visible());
  EXPECT_TRUE(R.Rig.Host.Focused());
}

TEST(CompletionForm, StaysInsideTheEditorNearItsBottomAndRightEdges) {
  struct Case {
    int Line, Column;
    TPixelPoint Want;
  } cases[] = {
      // 80 x 20 cells of 8 x 16 pixels; the form is 500 x 200.
      {18, 6, {32, 18 * 16 - 200}},  // below would end past 320: above the line
      {2, 6, {32, 3 * 16}},          // room below: below
      {0, 76, {640 - 500, 16}},      // moved left to end at the right edge
  };
  for (const Case& c : cases) {
    TFormRig R;
    std::vector<std::u16string> lines(20, u"");
    lines[c.Line] = std::u16string(c.Column - 2, u' ') + u"ab";
    R.Rig.SetLines(lines);
    R.Rig.Edit.DoCaretSingle(c.Column, c.Line);
    R.Rig.Paint();
    R.Open();
    EXPECT_EQ(R.Form.BoundsRect(), (TRect{c.Want.X, c.Want.Y, c.Want.X + 500, c.Want.Y + 200})) << c.Line;
  }
}

TEST(CompletionForm, MovesToTheNextEditorWhenItsEditorGoes) {
  TManualPlatform platform;
  TFormKwSynEditComplete form(CompletionPopup(), platform.Services());
  const auto provider = [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "abc"; };
  auto first = std::make_unique<TEditorRig>();
  ShowCompletionListbox(first->Edit, provider, {}, "", 0);
  ASSERT_TRUE(form.Visible());
  first.reset();
  EXPECT_FALSE(CompletionPopup().Shown());
  EXPECT_EQ(form.Host(), nullptr);
  TEditorRig second;
  ShowCompletionListbox(second.Edit, provider, {}, "", 0);
  ASSERT_NE(form.Host(), nullptr);
  EXPECT_EQ(form.Host()->ParentHost(), second.Edit.Host());
  EXPECT_TRUE(form.Visible());
  CompletionPopup().FormClose();
}

TEST(CompletionForm, TypedCharactersGoToTheTextButDeleteDoesNot) {
  TFormRig R;
  R.Open();
  EXPECT_FALSE(R.Type("\x7F"));  // what the Delete key may carry
  EXPECT_EQ(R.Line(), u"int ab");
  EXPECT_TRUE(R.Type("c"));
  EXPECT_EQ(R.Line(), u"int abc");
  EXPECT_TRUE(R.Type("\b"));
  EXPECT_TRUE(R.Type("\b"));
  EXPECT_EQ(R.Line(), u"int a");
  EXPECT_TRUE(R.Form.Visible());
  // The provider offers nothing for a longer word: the form goes.
  EXPECT_TRUE(R.Type("x"));
  EXPECT_TRUE(R.Type("y"));
  EXPECT_TRUE(R.Type("z"));
  EXPECT_EQ(R.Line(), u"int axyz");
  EXPECT_FALSE(R.Form.Visible());
}

TEST(CompletionForm, AClickChoosesTheRowUnderThePointerOrTheSelectedOne) {
  for (const int y : {CompletionOps.ItemHeight * 2 + 3, 1000}) {
    TFormRig R;
    R.Open();
    R.Key(VK_DOWN);
    R.ListHost().MousePos = {10, y};
    R.Form.List.Click();
    EXPECT_EQ(R.Line(), y < 100 ? u"int abe" : u"int abd") << y;
    EXPECT_FALSE(R.Form.Visible());
  }
}

TEST(CompletionForm, LosingTheKeyboardClosesWithoutTakingItBack) {
  TFormRig R;
  R.Open();
  R.FormHost().KillFocus();
  EXPECT_FALSE(CompletionPopup().Shown());
  EXPECT_FALSE(R.Form.Visible());
  EXPECT_FALSE(R.Rig.Host.Focused());
  EXPECT_EQ(R.Line(), u"int ab");
}

TEST(CompletionForm, TheSelectedRowsDescriptionStandsBesideTheForm) {
  TFormRig R;
  R.Open();
  TRecordingCanvas canvas;
  R.ListHost().PaintTo(canvas);
  EXPECT_EQ(R.FormHost().ShownHint, u"the first");
  EXPECT_EQ(R.FormHost().ShownHintPos, (TPixelPoint{R.Form.ClientWidth(), 0}));
  EXPECT_EQ(R.FormHost().ShownHintMaxWidth, CompletionOps.HintWidth);
  R.Key(VK_END);
  R.ListHost().PaintTo(canvas);
  EXPECT_EQ(R.FormHost().ShownHint, u"");  // the last row has none
  R.Key(VK_ESCAPE);
  EXPECT_EQ(R.FormHost().ShownHint, u"");
}

// An editor in a Qt window holding AText with the caret at (AX, AY), and
// the popup's form; the C++ word list opens over it.
struct TQtFormRig {
  QApplication& App = test::TestApplication();
  TQtPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  std::unique_ptr<TControlHost> Host;
  QWidget* Window = nullptr;
  std::unique_ptr<TFormKwSynEditComplete> Form;

  TQtFormRig(const std::u16string& AText, int AX, int AY) {
    Edit.Font = {u"DejaVu Sans Mono", 10};
    Host = Platform.CreateHost(Edit);
    Window = TQtPlatform::HostWidget(*Host);
    Window->resize(640, 360);
    Edit.GetStrings().SetLinesFromUtf16(AText);
    Window->show();
    QApplication::processEvents();
    Edit.DoCaretSingle(AX, AY);
    Edit.Update(true, true);
    QApplication::processEvents();
    Form = std::make_unique<TFormKwSynEditComplete>(CompletionPopup(), Platform.Services());
    ShowCompletionTolvik(Edit, std::string(PALIMPA_SOURCE_DIR) + "/data/autocomplete/C++.acp", false, false);
    QApplication::processEvents();
  }
  ~TQtFormRig() {
    CompletionPopup().FormClose();
    Form.reset();
    Host.reset();
  }
  QWidget* FormWidget() const { return TQtPlatform::HostWidget(*Form->Host()); }
  void Press(int AKey, const QString& AText) {
    QKeyEvent down(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(FormWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(FormWidget(), &up);
  }
};

// A picture for review (written next to the test binary, not compared): the
// C++ word list open over a few lines of C++ in DejaVu Sans Mono.
TEST(CompletionFormQt, PictureOverAnEditor) {
  TQtFormRig R(u"#include <vector>\n\nint main() {\n  std::vector<int> v{3, 1, 2};\n  s\n  return 0;\n}\n", 3, 4);
  ASSERT_TRUE(CompletionPopup().Shown());
  EXPECT_GE(CompletionPopup().ItemCount(), 2);
  EXPECT_TRUE(R.FormWidget()->isVisible());
  const QImage picture = R.Window->grab().toImage();
  picture.save("completion-popup.png");
  // The border of the form is the popup's background.
  const TRect b = R.Form->BoundsRect();
  EXPECT_EQ(picture.pixelColor(b.Left + 1, b.Top + 1), QColor(224, 224, 224));
  CompletionPopup().FormClose();
  EXPECT_FALSE(R.FormWidget()->isVisible());
}

// Real key events of the platform reach the form in the editor's window:
// a letter is typed and refilters, Delete (whose text is DEL) types nothing,
// Down and Enter choose.
TEST(CompletionFormQt, PlatformKeysReachThePopup) {
  TQtFormRig R(u"s", 1, 0);
  ASSERT_TRUE(CompletionPopup().Shown());
  R.Press(Qt::Key_I, "i");
  R.Press(Qt::Key_Delete, QString(QChar(0x7F)));
  EXPECT_EQ(R.Edit.GetStrings().GetLine(0), u"si");
  ASSERT_TRUE(CompletionPopup().Shown());
  const std::string second = CompletionColumn(CompletionPopup().SList.at(1), '|', 1);
  R.Press(Qt::Key_Down, "");
  R.Press(Qt::Key_Return, "\r");
  EXPECT_EQ(Utf16ToUtf8(R.Edit.GetStrings().GetLine(0)).substr(0, second.size()), second);
  EXPECT_FALSE(CompletionPopup().Shown());
}

}  // namespace
}  // namespace palimpa
