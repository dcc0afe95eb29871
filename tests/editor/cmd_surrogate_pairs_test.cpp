// Characters outside the Basic Multilingual Plane (surrogate pairs, two
// UTF-16 units) are whole characters to every command: carets step over
// them, deletions take them whole, text goes in beside them, column
// positions on other lines and rows of wrapped lines never fall between
// their halves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_cases.h"
#include "text/char_boundary.h"
#include "text/utf8_splice.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

TEST(SurrogatePairs, CommandsTakeThePairWhole) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"right steps over it", "a|😀b", cCmdCaretCharRight, "a😀|b"},
                           {"left steps over it", "a😀|b", cCmdCaretCharLeft, "a|😀b"},
                           {"shift+right selects it whole", "a|😀b", cCmdCaretCharRightSel, "a[😀]b"},
                           {"backspace deletes it", "a😀|b", cCmdDeleteCharLeftBackspace, "a|b"},
                           {"delete deletes it", "a|😀b", cCmdDeleteCharRightDelete, "a|b"},
                           // Column 2 is the pair's middle, where a click lands after it too.
                           {"down lands beside it, not inside", "ab|cd\na😀b", cCmdCaretLineDown, "abcd\na😀|b"},
                           {"column carets beside it", "ab|cd\na😀b", cCmdCaretsExtendDownALine, "ab|cd\na|😀b"},
                       });
  // Overwriting one character replaces the pair, not its first half.
  PrepareCase(rig, "a|😀b");
  rig.Edit.OverwriteMode = true;
  rig.Edit.DoCommand(cCmdTyping, u"x");
  EXPECT_EQ("ax|b", GetCaretText(rig.Edit));
}

// The lines of the sweep: a pair between letters, pairs at a line's edges,
// and two lines that a view of 21 columns (rows of 20 cells) wraps at a
// pair: one with the pair across the row's end, one with the pair ending
// the row.
const std::vector<std::u16string> kLines = {
    u"abcd", u"a😀b", u"😀xy😀", u"abcd", u"abcdefghijklmnopqrs😀tuvwxyz", u"abcdefghijklmnopqr😀stuvwxyz"};

// Every command of the key map, typing, overwriting and pasting, from every
// position of every line (beyond the ends too), in views that wrap or not:
// the text never holds half a pair afterwards, and no caret or anchor stands
// inside a pair. A caret put inside a pair from outside (as a plug-in may)
// still never makes an edit split it.
TEST(SurrogatePairs, NoCommandSplitsAPair) {
  struct TCmd {
    std::string Name;
    int Command;
    std::u16string Text;
    std::function<void(TEditorRig&)> Setup;
  };
  const auto columnBlock = [](TEditorRig& r) {
    r.Platform.Clipboard.SetText(u"XY\nZW\n",
                                 {{std::string(cClipboardBlockFormat), std::string(cClipboardBlockPayload)}});
  };
  std::vector<TCmd> commands = {
      {"typing", cCmdTyping, u"x", {}},
      {"typing a pair", cCmdTyping, u"😀", {}},
      {"overwriting", cCmdTyping, u"x", [](TEditorRig& r) { r.Edit.OverwriteMode = true; }},
      {"pasting lines", cCmdClipboardPaste, {}, [](TEditorRig& r) { r.Platform.Clipboard.SetText(u"1😀\n2"); }},
  };
  int rowCount = 0;
  const TKwDefaultKeyRow* rows = DefaultKeyRows(rowCount);
  for (int i = 0; i < rowCount; ++i) commands.push_back({rows[i].Name, rows[i].Command, {}, columnBlock});

  struct {
    const char* name;
    int columns;
    std::function<void(TKwSynEdit&)> setup;
    size_t lines;  // the sweep's starting lines
  } views[] = {
      {"unwrapped", 80, [](TKwSynEdit& e) { e.SetOptWrapMode(cWrapOff); }, 4},
      {"wrapped at a pair", 21, [](TKwSynEdit& e) { e.SetOptWrapMode(cWrapOn); }, kLines.size()},
      {"plain line walk, no virtual space", 80,
       [](TKwSynEdit& e) {
         e.SetOptWrapMode(cWrapOff);
         e.OptKeyUpDownNavigateWrapped = false;
         e.OptCaretVirtual = false;
       },
       4},
  };
  auto insidePair = [](const TKwStrings& s, int X, int Y) {
    return s.IsIndexValid(Y) && IsInsidePair(s.GetLine(Y), X);
  };
  for (const auto& v : views) {
    for (const TCmd& cmd : commands) {
      TEditorRig rig(v.columns);
      TKwSynEdit& e = rig.Edit;
      v.setup(e);
      rig.SetLines(kLines);
      rig.Paint();
      for (size_t y = 0; y < v.lines; ++y) {
        for (int x = 0; x <= static_cast<int>(kLines[y].size()) + 1; ++x) {
          rig.SetLines(kLines);
          e.SelRect = {};
          e.DoCaretSingle(x, static_cast<int>(y));
          if (cmd.Setup) cmd.Setup(rig);
          e.UpdateWrapInfo();
          e.RefreshCaretCoords();
          const bool fromInside = IsInsidePair(kLines[y], x);
          e.DoCommand(cmd.Command, cmd.Text);
          e.OverwriteMode = false;
          const std::string where =
              std::string(v.name) + ", " + cmd.Name + " from (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          const TKwStrings& s = e.GetStrings();
          for (int i = 0; i < s.Count(); ++i)
            ASSERT_FALSE(HasLoneSurrogate(s.GetLine(i))) << where << ": line " << i << " " << Utf16ToUtf8(s.GetLine(i));
          if (fromInside) continue;
          for (int i = 0; i < e.Carets.Count(); ++i) {
            const TKwCaretItem& c = *e.Carets.Items(i);
            ASSERT_FALSE(insidePair(s, c.PosX, c.PosY)) << where << ": caret at " << c.PosX << ", " << c.PosY;
            if (c.HasAnchor()) {
              ASSERT_FALSE(insidePair(s, c.EndX, c.EndY)) << where << ": anchor at " << c.EndX << ", " << c.EndY;
            }
          }
        }
      }
    }
  }
}

// Rows of a wrapped line break beside a pair, never inside it, and End on a
// row that a pair ends stops before the pair.
TEST(SurrogatePairs, WrappedRowsKeepThePairWhole) {
  TEditorRig rig(21);
  rig.Edit.SetOptWrapMode(cWrapOn);
  rig.SetLines({kLines[4], kLines[5]});
  rig.Paint();
  EXPECT_EQ("0:1:19:0:m 0:20:9:0:f 1:1:20:0:m 1:21:8:0:f", rig.Rows());
  RunCommandCases(rig, {{"end of a row ending with a pair", "abcdefghijklmnopqrs😀tuvwxyz\nab|cdefghijklmnopqr😀stuvwxyz",
                         cCmdCaretToLineEnd, "abcdefghijklmnopqrs😀tuvwxyz\nabcdefghijklmnopqr|😀stuvwxyz"}});
}

}  // namespace
}  // namespace palimpa
