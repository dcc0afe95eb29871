// The editor and an input method through the Qt control host: the text an
// input method reads around the caret (surrounding text, cursor and anchor)
// and commits that replace a range relative to the caret before inserting,
// each one edit that one undo takes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "paint_qt_app.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

// Puts an editor in a Qt widget and sends that widget the events an input method would send. Query
// reads one property through a query event, and Commit sends text with a range to replace; both
// are handled before sendEvent returns, so results can be checked at once. The tests set text and
// carets from a marked string with SetCaretText, send events, and compare the answers or the
// marked string read back with GetCaretText.
struct TImeEditor {
  TImeEditor() : App(test::PaintTestApplication()) {
    Edit = std::make_unique<TKwSynEdit>(Platform.Services());
    Host = Platform.CreateHost(*Edit);
    Widget = TQtPlatform::HostWidget(*Host);
    Widget->setGeometry(0, 0, 400, 200);
  }
  // The host was created on Edit and has to go before it. The order of the members below gives the
  // same result, so Host should stay declared after Edit.
  ~TImeEditor() { Host.reset(); }

  QVariant Query(Qt::InputMethodQuery AQuery) {
    QInputMethodQueryEvent q(AQuery);
    QApplication::sendEvent(Widget, &q);
    return q.value(AQuery);
  }
  // AStart counts from the caret, negative meaning before it, and ALength is the number of UTF-16
  // units to remove. Zero for both inserts without replacing.
  void Commit(const std::u16string& AText, int AStart, int ALength) {
    QInputMethodEvent e;
    e.setCommitString(QString::fromStdU16String(AText), AStart, ALength);
    QApplication::sendEvent(Widget, &e);
  }

  // Members are initialised in the order they are declared, and Qt needs its application object
  // before a widget is made, so this one comes first.
  QApplication& App;
  TQtPlatform Platform;
  std::unique_ptr<TKwSynEdit> Edit;
  std::unique_ptr<TControlHost> Host;
  // Borrowed from Host, not owned here.
  QWidget* Widget = nullptr;
};

// Positions count from the start of the caret's line, not of the text, and are held within that
// line: an anchor on a line above becomes 0, one below becomes the line's length, and a caret past
// the end moves back to it. The selected text is cut to the line in the same way.
TEST(InputMethod, SurroundingTextIsTheCaretLineAroundTheCaret) {
  struct TCase {
    const char* Name;
    const char* Before;
    const char* Text;  // the surrounding text
    int Cursor, Anchor;
    const char* Selected;
  };
  // In the marked strings | is a caret without a selection, ] the caret end of a selection and [
  // its anchor; each ~ is a column past the line's end.
  const TCase cases[] = {
      {"caret alone", "one\nab|c def", "abc def", 2, 2, ""},
      {"selection on the line", "one\nab]c d[ef", "abc def", 2, 5, "c d"},
      {"anchor on a line above", "o[ne\nabc d]ef", "abc def", 5, 0, "abc d"},
      {"anchor on a line below", "one\nab]c def\ng[h", "abc def", 2, 7, "c def"},
      {"caret beyond the line end", "one\nab~~|", "ab", 2, 2, ""},
      {"empty line", "one\n|", "", 0, 0, ""},
  };
  TImeEditor ime;
  for (const TCase& c : cases) {
    SetCaretText(*ime.Edit, c.Before);
    EXPECT_EQ(QString::fromUtf8(c.Text), ime.Query(Qt::ImSurroundingText).toString()) << c.Name;
    EXPECT_EQ(c.Cursor, ime.Query(Qt::ImCursorPosition).toInt()) << c.Name;
    EXPECT_EQ(c.Anchor, ime.Query(Qt::ImAnchorPosition).toInt()) << c.Name;
    EXPECT_EQ(QString::fromUtf8(c.Selected), ime.Query(Qt::ImCurrentSelection).toString()) << c.Name;
    const QString text = QString::fromUtf8(c.Text);
    EXPECT_EQ(text.left(c.Cursor), ime.Query(Qt::ImTextBeforeCursor).toString()) << c.Name;
    EXPECT_EQ(text.mid(c.Cursor), ime.Query(Qt::ImTextAfterCursor).toString()) << c.Name;
  }
  EXPECT_TRUE(ime.Query(Qt::ImHints).toInt() & Qt::ImhMultiLine);
}

TEST(InputMethod, SurroundingTextOfAHugeLineIsAPieceAroundTheCaret) {
  // A minified file's one line of 200,000 units is not handed over whole;
  // a piece edge never splits a surrogate pair.
  TImeEditor ime;
  std::u16string line(200'000, u'x');
  const int caret = 100'000;
  // Two units replace two, so the length stays the same. The pair's low half lands exactly
  // cImeSurroundingUnits before the caret, where the piece would otherwise begin; the piece then
  // starts one unit later.
  line.replace(caret - TKwSynEdit::cImeSurroundingUnits - 1, 2, u"\U0001F600");
  ime.Edit->SetText(line);
  ime.Edit->DoCaretSingle(caret, 0);
  const std::u16string text = ime.Query(Qt::ImSurroundingText).toString().toStdU16String();
  const int cursor = ime.Query(Qt::ImCursorPosition).toInt();
  EXPECT_EQ(TKwSynEdit::cImeSurroundingUnits - 1, cursor);  // the pair's low half is left out
  // The side after the caret is not shortened, so the size is the reduced cursor plus the full
  // cImeSurroundingUnits.
  EXPECT_EQ(static_cast<size_t>(cursor + TKwSynEdit::cImeSurroundingUnits), text.size());
  EXPECT_TRUE(text == line.substr(caret - cursor, text.size()));
}

// Start -4 with length 4 at column 10 of "hello wrld" covers columns 6 to 10, the word itself. A
// range that begins before the line is clipped: at column 2, start -5 and length 4 reach from -3
// to 1, so only the "a" goes.
TEST(InputMethod, CommitReplacesARangeAroundTheCaretAsOneUndoStep) {
  struct TCase {
    const char* Name;
    const char* Before;
    const char16_t* Commit;
    int Start, Length;
    const char* After;
  };
  const TCase cases[] = {
      {"a word before the caret corrected", "hello wrld|", u"world", -4, 4, "hello world|"},
      {"a range over the caret", "ab|cd", u"X", -1, 2, "aX|d"},
      {"a range after the caret", "ab|cd", u"X", 1, 1, "abcX|"},
      {"only removed", "abc|", u"", -1, 1, "ab|"},
      {"a range reaching past the line start", "ab|c", u"X", -5, 4, "X|bc"},
      {"half a surrogate pair takes the pair", "a\xF0\x9F\x98\x80|", u"b", -1, 1, "ab|"},
      {"at every caret", "ab|\ncd|", u"X", -1, 1, "aX|\ncX|"},
      {"carets after it on the line move back", "ab|cd|", u"X", -1, 1, "aX|cX|"},
      {"the selection gives way to the range", "[ab]c", u"X", -1, 1, "aX|c"},
      {"no range: typed as it is", "ab|", u"c", 0, 0, "abc|"},
  };
  for (const TCase& c : cases) {
    // A new editor for each case keeps the undo from reaching into an earlier case.
    TImeEditor ime;
    SetCaretText(*ime.Edit, c.Before);
    ime.Commit(c.Commit, c.Start, c.Length);
    EXPECT_EQ(c.After, GetCaretText(*ime.Edit)) << c.Name;
    ime.Edit->DoCommand(cCmdPerformUndo, u"");
    // A single undo must restore the whole text, both the removed range and the insertion, at
    // every caret. Caret positions after the undo are not compared.
    EXPECT_EQ(StripCarets(c.Before), Utf16ToUtf8(ime.Edit->Text())) << c.Name;
  }
}

TEST(InputMethod, CommitOnAReadOnlyTextChangesNothing) {
  TImeEditor ime;
  SetCaretText(*ime.Edit, "hello wrld|");
  // Set after the text is in place; the marked string read back then shows that neither the text
  // nor the caret moved.
  ime.Edit->GetStrings().ReadOnly = true;
  ime.Commit(u"world", -4, 4);
  EXPECT_EQ("hello wrld|", GetCaretText(*ime.Edit));
}

}  // namespace
}  // namespace palimpa
