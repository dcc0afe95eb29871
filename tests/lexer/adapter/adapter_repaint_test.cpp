// Repainting only the rows a change touched in an editor coloured and folded
// by the lexer adapter: after each edit, and again once the background parse
// has handed its results over, the picture painted row by row must be the
// one a whole repaint of the same state gives, pixel for pixel (colours that
// a re-parse changed below the edit, staples, the folding band, fold marks).
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "editor/commands.h"
#include "platform/ui/qt_canvas.h"
#include "tests/editor/paint_qt_app.h"
#include "tests/lexer/adapter/adapter_rig.h"

namespace palimpa::adapter_test {
namespace {

// An editor on Qt pictures with the gutter's folding band and staples, its
// text coloured and folded by the test lexer.
struct TPictureRig {
  TTestClock Clock;
  TManualPlatform Platform;
  TPlatformServices Services;
  TKwSynEdit Edit;
  TManualControlHost Host;
  std::unique_ptr<TvdSyntAnalyzer> Lexer = MakeTestLexer();
  TKwAdapterVandor Adapter{Clock.Factory()};

  TPictureRig() : Services(MakeServices()), Edit(Services), Host(Edit, 420, 330) {
    Edit.Font = TFont{u"DejaVu Sans Mono", 9};
    Edit.OptGutterShowFoldAlways = true;
    Edit.OptNumbersStyle = cNumbersAll;
  }
  ~TPictureRig() { Adapter.AttachEditor(nullptr); }
  TPlatformServices MakeServices() {
    TPlatformServices s = Platform.Services();
    s.Images = TQtImage::Factory();
    return s;
  }
  // What the picture shows now, cut to the control.
  QImage Shown() {
    auto* img = dynamic_cast<TQtImage*>(Edit.Bitmap());
    return img ? img->Image().copy(0, 0, Host.ClientWidth(), Host.ClientHeight()) : QImage();
  }
  // The paint the editor asked for, then whether it equals a whole repaint.
  void ExpectAskedPaintIsWhole(const std::string& AWhen) {
    SCOPED_TRACE(AWhen);
    Edit.DoPaint(-1);
    const QImage asked = Shown();
    Edit.Invalidate();
    Edit.DoPaint(-1);
    EXPECT_TRUE(asked == Shown());
  }
};

TEST(AdapterRepaint, RowsRepaintedAfterEditsEqualAWholeRepaint) {
  test::PaintTestApplication();
  TPictureRig r;
  std::u16string text =
      u"int f() {\n"
      u"  if (a) {\n"
      u"    while (b) {\n"
      u"      b = b - 1;\n"
      u"    }\n"
      u"    g(a, b);\n"
      u"  }\n"
      u"  return a;\n"
      u"}\n"
      u"/* a note */\n"
      u"int c = 2;\n"
      u"{\n"
      u"  c;\n"
      u"}";
  for (int i = 0; i < 12; ++i) text += u"\nint v = " + std::u16string(1, u'0' + i % 10) + u";";
  r.Edit.SetText(text);
  r.Adapter.AttachEditor(&r.Edit);
  r.Adapter.AssignLexer(r.Lexer.get());
  r.Clock.RunUntilIdle();
  r.Edit.Invalidate();
  r.Edit.DoPaint(-1);
  ASSERT_GT(r.Edit.FoldRanges.Count(), 2);

  const struct {
    const char* Name;
    int X, Y;  // the caret first
    int Command;
    std::u16string Text;
  } steps[] = {
      {"typing in a line", 8, 3, cCmdTyping, u"0"},
      {"a comment opened: the rows down to its end recolour, the blocks in it go", 0, 0, cCmdTyping, u"/*"},
      {"the comment closed again", 2, 0, cCmdDeleteCharLeftBackspace, u""},
      {"", 1, 0, cCmdDeleteCharLeftBackspace, u""},
      {"an indent on a stapled block's first line", 0, 1, cCmdTyping, u" "},
      {"an edit inside the stapled blocks", 6, 3, cCmdTyping, u"b"},
      {"a block's closing brace removed", 5, 4, cCmdDeleteCharLeftBackspace, u""},
      {"and typed again", 4, 4, cCmdTyping, u"}"},
      {"a line break inside a block", 4, 12, cCmdInsertLineBreakEnter, u""},
      {"the caret onto a brace: the other brace of the block lights up", 14, 2, cCmdCaretCharRight, u""},
      {"and away again", 3, 5, cCmdCaretCharRight, u""},
  };
  int rowsOnly = 0, parsedRowsOnly = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Name);
    r.Edit.DoCaretSingle(s.X, s.Y);
    r.Edit.Update(false, true);
    r.Edit.DoPaint(-1);
    r.Edit.DoCommand(s.Command, s.Text);
    if (!(r.Edit.PaintFlags & cPaintFlagBitmap)) ++rowsOnly;
    r.ExpectAskedPaintIsWhole("after the command");
    r.Clock.RunUntilIdle();
    if (!(r.Edit.PaintFlags & cPaintFlagBitmap)) ++parsedRowsOnly;
    r.ExpectAskedPaintIsWhole("after the parse");
  }
  // Most steps took the rows-only path (the others are full repaints, which
  // prove nothing here), also when the parse's results changed the fold
  // ranges without folding anything.
  EXPECT_GE(rowsOnly, 9);
  EXPECT_EQ(parsedRowsOnly, static_cast<int>(std::size(steps)));
}

}  // namespace
}  // namespace palimpa::adapter_test
