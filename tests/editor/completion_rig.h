// An editor holding one text with its caret at "|", for the completion tests,
// and a readable form of provider answers: the insertion marker as "^", the
// tab as "~" and each entry's closing CR as a line end.
#pragma once

#include <string>

#include "editor/completion_popup.h"
#include "tests/editor/editor_rig.h"
#include "text/utf_convert.h"

namespace palimpa::test {

struct TCompletionRig : TEditorRig {
  // AText: lines separated by "\n", one "|" where the caret goes.
  explicit TCompletionRig(const std::string& AText = "|") : TEditorRig(80, 20) { SetText(AText); }

  void SetText(const std::string& AText) {
    std::u16string text = Utf8ToUtf16(AText);
    int x = 0, y = 0;
    const size_t bar = text.find(u'|');
    if (bar != std::u16string::npos) {
      for (size_t i = 0; i < bar; ++i) {
        if (text[i] == u'\n') {
          ++y;
          x = 0;
        } else {
          ++x;
        }
      }
      text.erase(bar, 1);
    }
    Edit.GetStrings().SetLinesFromUtf16(text);
    Edit.Update(true, true);
    Edit.DoCaretSingle(x, y);
  }

  // The text with "|" at the first caret.
  std::string Text() const {
    std::string out;
    const TKwCaretItem* caret = Edit.Carets.Items(0);
    for (int i = 0; i < Edit.GetStrings().Count(); ++i) {
      std::u16string line = Edit.GetStrings().GetLine(i);
      if (caret && caret->PosY == i) line.insert(std::min<size_t>(caret->PosX, line.size()), u"|");
      out += (i ? "\n" : "") + Utf16ToUtf8(line);
    }
    return out;
  }
};

inline std::string Readable(std::string_view AText) {
  std::string out;
  for (char c : AText) {
    if (c == '\x01')
      out += '^';
    else if (c == '\t')
      out += '~';
    else if (c == '\r')
      out += '\n';
    else
      out += c;
  }
  return out;
}

}  // namespace palimpa::test
