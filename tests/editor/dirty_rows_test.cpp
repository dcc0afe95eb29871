// Repainting what a command changed: which rows the editor asks its host to
// refresh after each kind of change, that only those rows are painted again,
// and that the picture then equals a whole repaint.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor_internals.h"
#include "editor_rig.h"
#include "paint_qt_app.h"
#include "paint_rig.h"

namespace palimpa {
namespace {

// The rows (16 pixels each from the top) that the host was asked to
// refresh, as "first-last" per request; "all" for the whole client area.
std::string AskedRows(const TManualControlHost& AHost) {
  std::string s;
  for (const TRect& r : AHost.InvalidRects) {
    if (!s.empty()) s += ' ';
    if (r == AHost.ClientRect()) {
      s += "all";
    } else if (r.Left == 0 && r.Right == AHost.ClientWidth() && r.Top % 16 == 0) {
      s += std::to_string(r.Top / 16) + "-" + std::to_string((r.Bottom - 1) / 16);
    } else {
      s += "cells";  // the carets' cells, asked for before the command
    }
  }
  return s;
}

TEST(DirtyRows, EachChangeAsksForItsRows) {
  // Ten short lines in a 20-row view: rows 0-9 show lines 0-9.
  const std::string text = "a0\na1\na2\na3|\na4\na5\na6\na7\na8\na9";
  const struct {
    const char* Name;
    std::string Before;
    int Command;
    std::u16string Text;
    const char* Asked;
  } cases[] = {
      {"typing: its row", text, cCmdTyping, u"x", "cells 3-3"},
      {"caret down: the row left and the row reached", text, cCmdCaretLineDown, u"", "cells 3-4"},
      {"selecting down: both rows", text, cCmdCaretLineDownSel, u"", "cells 3-4"},
      {"carets far apart: two bands", "a0\na1|\na2\na3\na4\na5\na6|\na7", cCmdTyping, u"x", "cells 1-1 6-6"},
      {"a line break: every row from it down", text, cCmdInsertLineBreakEnter, u"", "cells 3-19"},
      {"deleting the line: from it down", text, cCmdDeleteLine, u"", "cells 3-19"},
      {"a line that wraps anew: from it down", "a0\n" + std::string(78, 'w') + "|\na2", cCmdTyping, u"xyz",
       "cells 1-19"},
      {"scrolling: everything", text, cCmdScrollLineDown, u"", "cells all"},
      {"a mode: everything", text, cCmdToggleShowRuler, u"", "cells all"},
      {"with a staple beside the row: the row", text, cCmdTyping, u"x", "cells 3-3"},
      // The staple's left edge follows the indent of the block's first line;
      // its bottom edge may lean onto the row below.
      {"an indent on a stapled block's first line: the staple's rows", "a0\n|a1\na2\na3\na4\na5\na6\na7\na8\na9",
       cCmdTyping, u" ", "cells 1-9"},
      {"a staple's block gains a line: from the new line down", text, cCmdInsertLineBreakEnter, u"", "cells 3-19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorRig rig(80, 20);
    rig.Host.RecordInvalidRects = true;
    SetCaretText(rig.Edit, c.Before);
    if (std::string(c.Name).find("staple") != std::string::npos) rig.Edit.FoldRanges.Add(1, 1, 8, true, "");
    rig.Host.SetFocus();
    rig.Paint();
    rig.Paint();  // the scroll bars settled
    rig.Edit.DoCommand(c.Command, c.Text);
    EXPECT_EQ(c.Asked, AskedRows(rig.Host));
  }
}

// Only the rows asked for are painted again into the picture.
TEST(DirtyRows, OnlyTheChangedRowsArePainted) {
  TEditorRig rig(80, 20);
  SetCaretText(rig.Edit, "a0\na1\na2|\na3\na4");
  rig.Paint();
  auto* picture = dynamic_cast<TRecordingImage*>(rig.Edit.Bitmap());
  ASSERT_NE(nullptr, picture);
  picture->Recorder().Calls.clear();
  rig.Edit.DoCommand(cCmdTyping, u"x");
  rig.Paint();
  std::vector<std::u16string> texts;
  for (const auto& call : picture->Recorder().OfKind(ccTextOutAdvances)) texts.push_back(call.Text);
  EXPECT_EQ((std::vector<std::u16string>{u"a2x", u"un"}), texts);  // the row's text and its line end
  EXPECT_EQ(0u, rig.Edit.PaintFlags & cPaintFlagBitmap);
}

// After any sequence of rows-only repaints the picture is the one a whole
// repaint gives: gutter, current line, selections, unprinted characters,
// wrapped rows, the end of the text, and the carets (shown when focused).
TEST(DirtyRows, PictureEqualsAWholeRepaint) {
  test::PaintTestApplication();
  const struct {
    int Command;
    std::u16string Text;
  } steps[] = {
      {cCmdCaretLineDown, u""},
      {cCmdTyping, u"ab"},
      {cCmdCaretToLineEndSel, u""},
      {cCmdTyping, u"replaced"},
      {cCmdInsertLineBreakEnter, u""},
      {cCmdCaretLineDownSel, u""},
      {cCmdDeleteCharLeftBackspace, u""},
      {cCmdTyping, u" more words to wrap once more"},
      {cCmdDeleteLine, u""},
      {cCmdGoToTextEnd, u""},
      {cCmdDeleteCharLeftBackspace, u""},
  };
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    TPaintRig r(360, 240, true);
    r.Edit.OptShowCurLine = true;
    r.Edit.OptShowCurLineMinimal = false;
    r.Edit.OptNumbersStyle = cNumbersAll;
    r.Edit.SetOptWrapMode(cWrapOn);
    r.SetText(u"first line\n\tsecond\nthird line that is long enough to wrap in this narrow view\nfour\nfive");
    if (focused) r.Host.SetFocus();
    r.Picture();
    int rowsOnlySteps = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      r.Edit.DoCommand(steps[i].Command, steps[i].Text);
      if (!(r.Edit.PaintFlags & cPaintFlagBitmap)) ++rowsOnlySteps;
      r.Edit.DoPaint(-1);
      auto* img = dynamic_cast<TQtImage*>(r.Edit.Bitmap());
      ASSERT_NE(nullptr, img);
      // The carets come back on the next step's rows; the whole repaint
      // below shows none.
      EXPECT_EQ(focused, TextViewOf(r.Edit).CaretsDrawn());
      if (TextViewOf(r.Edit).CaretsDrawn()) r.Edit.DoPaintCarets(img->Canvas(), false);
      const QImage rowsOnly = img->Image().copy(0, 0, r.Host.ClientWidth(), r.Host.ClientHeight());
      EXPECT_EQ(r.Picture(), rowsOnly);
      // Shown again, as the user saw them before the next key.
      if (focused) r.Edit.DoPaintCarets(img->Canvas(), false);
    }
    EXPECT_GE(rowsOnlySteps, 8);
  }
}

// A composition in progress is drawn over the caret's row; a rows-only
// repaint of that row keeps it (and it leaves the row the caret left).
TEST(DirtyRows, TheCompositionSurvivesARowsOnlyRepaint) {
  test::PaintTestApplication();
  TPaintRig r(360, 240, true);
  r.SetText(u"first line\nsecond line\nthird line");
  r.Picture();
  r.Edit.ImeComposition(u"kana", false);
  const QImage composing = r.Picture();
  for (const int command : {cCmdCaretLineDown, cCmdCaretCharRight}) {
    r.Edit.DoCommand(command, u"");
    ASSERT_EQ(0u, r.Edit.PaintFlags & cPaintFlagBitmap);
    r.Edit.DoPaint(-1);
    auto* img = dynamic_cast<TQtImage*>(r.Edit.Bitmap());
    ASSERT_NE(nullptr, img);
    const QImage rowsOnly = img->Image().copy(0, 0, r.Host.ClientWidth(), r.Host.ClientHeight());
    EXPECT_EQ(r.Picture(), rowsOnly);
  }
  r.Edit.ImeComposition(u"", false);
  EXPECT_NE(composing, r.Picture());
}

}  // namespace
}  // namespace palimpa
