// lexer_proc, tokens, sub-lexer ranges, scans, column conversion and the
// completion pop-up of the API.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "plugins/host/api_lexers.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/documents/editor_frame.h"
#include "app/documents/lexer_names.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/lexer_choice.h"
#include "app/settings/plugin_tables.h"
#include "app/settings/string_helpers.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "editor/completion_popup.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_format.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "plugins/engine/api_handles.h"
#include "plugins/host/api_editor_calls.h"
#include "plugins/host/api_py_values.h"
#include "plugins/host/window_plugins.h"
#include "text/line_store.h"
#include "text/string_items.h"
#include "text/utf_convert.h"
#include "widgets/completion_listbox.h"

namespace palimpa {

namespace {

// Serves the lexer and completion calls of plug-ins through bodies set on the Python module, which
// stay there as long as this object lives. The editor calls turn a handle into an editor, then
// into its tab, and read that tab's adapter; lexer_proc works on the window's lexer library and
// announces its edits there. The completion calls store the list with the caret position before
// they open the shared pop-up, which asks back through FillCompletion and may make the plug-ins
// renew the list. Plug-ins pass the ids below as plain numbers, so the values must stay.
enum : int {
  cLexerGetList = 0,
  cLexerGetEnabled = 1,
  cLexerGetExt = 2,
  cLexerGetLinks = 4,
  cLexerGetStyles = 5,
  cLexerGetComment = 6,
  cLexerGetCommentStream = 7,
  cLexerGetCommentLined = 8,
  cLexerSetName = 10,
  cLexerSetEnabled = 11,
  cLexerSetExt = 12,
  cLexerSetLinks = 13,
  cLexerDetect = 20,
  cLexerDelete = 21,
  cLexerImport = 22,
  cLexerGetStylesComments = 30,
  cLexerGetStylesStrings = 31,
};

constexpr int cTokenUnderPos = 0, cTokenByIndex = 1;
constexpr int cConvertCharToCol = 0, cConvertColToChar = 1, cConvertLineTabsToSpaces = 2;

// The window's editors as the API numbers them.
std::string NamesWithCrLf(std::vector<std::string> ANames) {
  // The last name gets its line end too: "C" and "Pascal" give "C\r\nPascal\r\n", and no names
  // give an empty string.
  std::string r;
  for (const std::string& n : ANames) r += n + "\r\n";
  return r;
}

// Compares byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values, which UTF-8 bytes can be.
bool LessIgnoringCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// A pair of map-file settings, None unless both are set.
PyObject* MapPair(const std::string& ALexer, const char* AKey1, const char* AKey2) {
  const std::string a = GetLexerCommentFromMap(ALexer, AKey1), b = GetLexerCommentFromMap(ALexer, AKey2);
  return a.empty() || b.empty() ? ApiNone() : ApiStrTuple({a, b});
}

// A negative start column is how the callers mark "no token", since they preset both points to -1
// before asking the adapter.
PyObject* TokenTuple(const TPoint& AStart, const TPoint& AEnd, const std::string& AText, const std::string& AStyle) {
  if (AStart.X < 0) return ApiNone();
  return ApiTuple({ApiIntTuple({AStart.X, AStart.Y}), ApiIntTuple({AEnd.X, AEnd.Y}), ApiStr(AText), ApiStr(AStyle)});
}

// Screen columns of a line: each character one column, a tab up to the
// next multiple of the tab size.
int ColumnOfChar(std::u16string_view ALine, int AIndex, int ATabSize) {
  // With tab size 4, index 2 of "a\tb" is column 4: "a" takes one column and the tab adds 4 - 1 %
  // 4 = 3. An index past the end counts one column for each missing character.
  int col = 0;
  for (int i = 0; i < AIndex; ++i) {
    if (i < static_cast<int>(ALine.size()) && ALine[static_cast<size_t>(i)] == u'\t')
      col += ATabSize - col % ATabSize;
    else
      ++col;
  }
  return col;
}

// Finds the character that covers the column, so a column inside a tab gives the tab's index: in
// "a\tb" with tab size 4, columns 1 to 3 give 1 and column 4 gives 2. The loop ends because the
// column grows by at least one per step, past the end of the line too.
int CharOfColumn(std::u16string_view ALine, int AColumn, int ATabSize) {
  int col = 0, i = 0;
  while (true) {
    const int next = i < static_cast<int>(ALine.size()) && ALine[static_cast<size_t>(i)] == u'\t'
                         ? col + ATabSize - col % ATabSize
                         : col + 1;
    if (next > AColumn) return i;
    col = next;
    ++i;
  }
}

// The length built so far is the current column, so with tab size 4 "a\tb" becomes "a", three
// spaces and "b".
std::u16string TabsToSpaces(std::u16string_view ALine, int ATabSize) {
  std::u16string r;
  for (char16_t c : ALine) {
    if (c == u'\t')
      r.append(static_cast<size_t>(ATabSize - static_cast<int>(r.size()) % ATabSize), u' ');
    else
      r += c;
  }
  return r;
}

}  // namespace

TLexerApi::TLexerApi(TPythonModule& AModule, TfmMain& AForm, TWindowPlugins& APlugins)
    : FModule(AModule), FForm(AForm), FPlugins(APlugins) {
  // The window's completion form shows the lists plug-ins give too.
  FForm.EnsureCompletionForm();
  TPythonModule& M = FModule;
  M.SetBody("lexer_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    // By Python's convention a null result means an exception is set; calls that merely find
    // nothing return None instead.
    if (!a.Parse(args, "is:lexer_proc")) return nullptr;
    return LexerProc(a.Int(0), a.Str(1));
  });
  M.SetBody("ed_get_token", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Liii:get_token")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    TEditorFrame* frame = ed ? FForm.FrameOfEditor(*ed) : nullptr;
    if (!frame || !frame->Adapter || !frame->GetLexer()) return ApiNone();
    TPoint start{-1, -1}, end{-1, -1};
    std::string text, style;
    // By position the two numbers are column and line; by index only the first counts. Any other
    // mode leaves start at -1 and so gives None.
    if (a.Int(1) == cTokenUnderPos)
      frame->Adapter->GetTokenPropsAtPos(TPoint{a.Int(2), a.Int(3)}, start, end, text, style);
    else if (a.Int(1) == cTokenByIndex)
      frame->Adapter->GetTokenProps(a.Int(2), start, end, text, style);
    return TokenTuple(start, end, text, style);
  });
  M.SetBody("ed_get_sublexer_ranges", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "L:get_sublexer_ranges")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    TEditorFrame* frame = ed ? FForm.FrameOfEditor(*ed) : nullptr;
    if (!frame || !frame->Adapter || !frame->GetLexer()) return ApiNone();
    const int n = frame->Adapter->GetSublexerRangeCount();
    if (n < 1) return ApiNone();
    std::string r;
    for (int i = 0; i < n; ++i) {
      TPoint p1, p2;
      std::string name;
      if (!frame->Adapter->GetSublexerRange(i, p1, p2, name)) continue;
      // Each range reads "x1,y1,x2,y2,name;", for example "0,3,10,7,CSS;". A range the adapter
      // cannot give is left out.
      r += std::to_string(p1.X) + "," + std::to_string(p1.Y) + "," + std::to_string(p2.X) + "," + std::to_string(p2.Y) +
           "," + name + ";";
    }
    return ApiStr(r);
  });
  M.SetBody("ed_lexer_scan", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Li:lexer_scan")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    TEditorFrame* frame = ed ? FForm.FrameOfEditor(*ed) : nullptr;
    const int line = a.Int(1);
    // The editor needs no check of its own: a frame is only looked up for an editor that was
    // found.
    if (frame && frame->Adapter && frame->GetLexer() && line >= 0 && line < ed->GetStrings().Count())
      frame->Adapter->ParseUpToLine(line, true);
    return ApiNone();
  });
  M.SetBody("ed_convert", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Liiis:convert")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    const int x = a.Int(2), y = a.Int(3);
    if (!ed || x < 0 || y < 0 || y >= ed->GetStrings().Count()) return ApiNone();
    // The column functions take remainders by the tab size, so it must not be 0.
    const int tab = std::max(1, ed->OptTabSize());
    const std::u16string line = ed->GetStrings().GetLine(y);
    switch (a.Int(1)) {
      case cConvertCharToCol:
        return ApiIntTuple({ColumnOfChar(line, x, tab), y});
      case cConvertColToChar:
        return ApiIntTuple({CharOfColumn(line, x, tab), y});
      case cConvertLineTabsToSpaces:
        // Expands the text passed in, not line y of the editor, yet y must still name an existing
        // line to get this far.
        return ApiStr16(TabsToSpaces(Utf8ToUtf16(a.Str(4)), tab));
      default:
        return ApiNone();
    }
  });
  M.SetBody("ed_complete", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Lsiiii:complete")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    if (!ed) return ApiNone();
    // Stored before the pop-up opens, because its fill callback reads the list from FCompletion.
    StoreCompletion(*ed, a.Str(1), a.Int(2), a.Int(3));
    const bool alt = a.Int(5) != 0;
    // The flag swaps the colours of the first two columns, and the last argument below changes
    // with it from 1 to 0. The two must stay in step.
    CompletionOps.ColumnColors[0] = GetAppColor(alt ? "ListFont" : "ListCompletePrefix");
    CompletionOps.ColumnColors[1] = GetAppColor(alt ? "ListCompletePrefix" : "ListFont");
    ShowCompletionListbox(
        *ed, [this](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { FillCompletion(E, T, L, R); },
        nullptr, "_", a.Int(4), alt ? 0 : 1);
    return ApiNone();
  });
  M.SetBody("ed_complete_alt", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Lssii:complete_alt")) return nullptr;
    TKwSynEdit* ed = Editor(a.Long(0));
    if (!ed) return ApiNone();
    StoreCompletion(*ed, a.Str(1), a.Int(3), 0);
    CompletionOps.ColumnColors[0] = GetAppColor("ListCompletePrefix");
    CompletionOps.ColumnColors[1] = GetAppColor("ListFont");
    // Unlike ed_complete, this passes a result callback, so the chosen row goes to SnippetChosen,
    // and the plug-in's own id stands where ed_complete passes "_".
    ShowCompletionListbox(
        *ed, [this](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { FillCompletion(E, T, L, R); },
        [this](TKwCompletionPopup&, const std::string& AId, int AIndex) { SnippetChosen(AId, AIndex); }, a.Str(2),
        a.Int(4), 1);
    return ApiNone();
  });
}

// The bodies and the pop-up's callbacks hold a pointer to this object, so all of them must be
// cleared before it goes.
TLexerApi::~TLexerApi() {
  for (const char* name : {"lexer_proc", "ed_get_token", "ed_get_sublexer_ranges", "ed_lexer_scan", "ed_convert",
                           "ed_complete", "ed_complete_alt"})
    FModule.SetBody(name, {});
  // A pop-up still open asks this object no more.
  TKwCompletionPopup& popup = CompletionPopup();
  if (popup.Shown()) popup.FormClose();
  popup.OnGetProp = nullptr;
  popup.OnResult = nullptr;
}

// Gives null for a handle that leads to no editor, so every caller must check. The API's number is
// first turned into a registry handle, which is then looked up as an editor only.
TKwSynEdit* TLexerApi::Editor(int64_t AHandle) {
  TWindowApiEditors editors(FForm, [this](const TKwSynEdit* E) { return FPlugins.EditorHandle(E); });
  return FPlugins.Handles().Find<TKwSynEdit>(EditorFromApiHandle(AHandle, editors, FPlugins.Handles()),
                                             THandleKind::Editor);
}

void TLexerApi::StoreCompletion(TKwSynEdit& AEditor, const std::string& AText, int ACharsLeft, int ACharsRight) {
  FCompletion.Text = AText;
  FCompletion.CharsLeft = ACharsLeft;
  FCompletion.CharsRight = ACharsRight;
  const TKwCaretItem* caret = AEditor.Carets.Items(0);
  // Without a caret the stored position is -1,-1, which stands on no line, so FillCompletion will
  // not match it.
  FCompletion.Caret = caret ? TPoint{caret->PosX, caret->PosY} : TPoint{-1, -1};
}

void TLexerApi::FillCompletion(TKwSynEdit& AEditor, std::string& AText, TKwCharsLeft& ALeft, TKwCharsRight& ARight) {
  // Emptied first, so that each early return below leaves the pop-up without a list.
  AText.clear();
  ALeft.Value = ARight.Value = 0;
  const TKwCaretItem* caret = AEditor.Carets.Items(0);
  if (!caret) return;
  auto give = [&] {
    AText = FCompletion.Text;
    ALeft.Value = FCompletion.CharsLeft;
    ARight.Value = FCompletion.CharsRight;
  };
  if (caret->PosX == FCompletion.Caret.X && caret->PosY == FCompletion.Caret.Y) {
    give();
    return;
  }
  if (caret->PosY != FCompletion.Caret.Y || std::abs(caret->PosX - FCompletion.Caret.X) != 1) return;
  // One character typed or deleted: the plug-ins make the list again.
  const int before = FCompletion.CharsLeft;
  FPlugins.DoPyEvent(&AEditor, cEventOnComplete, {});
  // A plug-in that answers calls ed_complete again, which overwrites FCompletion, and the changed
  // count is the sign of that. If 3 characters stood left of the caret and one was typed, the new
  // list says 4 and is given; with no answer the count stays 3 and the list stays empty.
  if (std::abs(FCompletion.CharsLeft - before) == 1) give();
}

void TLexerApi::SnippetChosen(const std::string& ASnippetId, int AIndex) {
  // Works on a copy, since taking items consumes the string and the stored list must stay whole.
  std::string rest = FCompletion.Text;
  std::string line;
  for (int i = 0; i <= AIndex; ++i) {
    // A row past the stored lines names no snippet.
    if (rest.empty()) return;
    line = TakeNextItem(rest, "\n");
  }
  if (AIndex < 0) return;
  // The first two tab-separated columns are dropped and the rest of the row is the snippet:
  // "func\tname\tbody" leaves "body".
  TakeNextItem(line, "\t");
  TakeNextItem(line, "\t");
  TKwSynEdit* ed = FForm.CurrentEditor();
  FPlugins.DoPyEvent(ed, cEventOnSnippet, {StrToPythonLiteral(ASnippetId), StrToPythonLiteral(line)});
}

void TLexerApi::DeleteLexer(const std::string& AName) {
  TvdSyntaxManager* library = FForm.LexerLibrary();
  TvdSyntAnalyzer* target = FindLexerByName(library, AName);
  if (!target) return;
  // Its tabs go without a lexer first, so no adapter parses with the freed
  // definition. Lexers that name it as a sub-lexer drop the link as it goes,
  // and their parses with it.
  for (TEditorFrame* frame : FForm.Frames())
    if (frame->GetLexer() == target) frame->SetLexer(nullptr);
  // Only a TLibSyntAnalyzer can be taken out of the library; a target of another type stays there,
  // though its tabs have lost it.
  if (auto* lib = dynamic_cast<TLibSyntAnalyzer*>(target)) library->RemoveAnalyzer(lib);
}

// Runs in two stages. The first switch holds the ids that do not need the named lexer to exist;
// the second holds the getters, reached only once it was found. A missing library, an unknown id
// or, for a getter, an unknown lexer gives None.
PyObject* TLexerApi::LexerProc(int AId, const std::string& AText) {
  TvdSyntaxManager* library = FForm.LexerLibrary();
  if (!library) return ApiNone();
  // Splits at the first ";" only: "Pascal;pas;inc" gives the name "Pascal" and the value
  // "pas;inc".
  std::string rest = AText;
  const std::string item1 = TakeNextItem(rest, ";");
  const std::string item2 = rest;
  TvdSyntAnalyzer* lexer = FindLexerByName(library, item1);
  auto changed = [&](bool AMenus) {
    // The library dialog and the lexer menus see the change.
    library->SetModified(true);
    library->Change();
    if (AMenus) FForm.Menus().UpdateMenuLexers();
  };
  switch (AId) {
    case cLexerGetList: {
      std::vector<std::string> names;
      // Disabled lexers are listed as well, as nothing here checks Internal().
      for (int i = 0; i < library->AnalyzerCount(); ++i) names.push_back(library->Analyzers(i)->LexerName());
      std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
      return ApiStr(NamesWithCrLf(names));
    }
    case cLexerDetect: {
      const TvdSyntAnalyzer* found = GetLexerForFilename(*library, item1);
      return found ? ApiStr(found->LexerName()) : ApiNone();
    }
    case cLexerImport: {
      if (!std::filesystem::is_regular_file(item1)) return ApiNone();
      // The file is loaded into a lexer already in the library, so a failed load has to take that
      // lexer out again.
      TLibSyntAnalyzer* added = library->AddAnalyzer();
      try {
        added->LoadFromFile(item1);
      } catch (const std::exception& e) {
        // The empty lexer the failed file leaves is of no use to anyone.
        library->RemoveAnalyzer(added);
        FPlugins.ConsoleAddLine("lexer_proc: " + item1 + ": " + e.what());
        changed(true);
        return ApiNone();
      }
      library->ResolveSubLexerLinks();
      changed(true);
      return ApiStr(added->LexerName());
    }
    case cLexerSetName:
    case cLexerSetEnabled:
    case cLexerSetExt:
    case cLexerSetLinks:
    case cLexerDelete:
      // These mark the library changed even for an unknown lexer.
      if (lexer) {
        if (AId == cLexerSetName) lexer->SetLexerName(item2);
        // Any value other than "0" enables the lexer, an empty one included.
        if (AId == cLexerSetEnabled) lexer->SetInternal(item2 == "0");
        if (AId == cLexerSetExt) lexer->SetExtentions(item2);
        if (AId == cLexerSetLinks) {
          std::string links = item2;
          TvdSubAnalyzerRules& rules = lexer->SubAnalyzers();
          // Links go to the rules by position: "A|B" sets the first two, and the rules after the
          // last name keep what they had.
          for (int i = 0; i < rules.Count() && !links.empty(); ++i)
            rules.Items(i)->SetSyntAnalyzer(FindLexerByName(library, TakeNextItem(links, "|")));
        }
        // The lexer pointer may dangle after this, so nothing below may use it in this case.
        if (AId == cLexerDelete) DeleteLexer(item1);
      }
      // Extensions and links do not refresh the lexer menus; a new name, enabling and deleting do.
      changed(AId != cLexerSetExt && AId != cLexerSetLinks);
      return ApiNone();
    default:
      break;
  }
  if (!lexer) return ApiNone();
  switch (AId) {
    case cLexerGetEnabled:
      return ApiBool(!lexer->Internal());
    case cLexerGetExt:
      return ApiStr(lexer->Extentions());
    case cLexerGetLinks: {
      std::vector<std::string> names;
      const TvdSubAnalyzerRules& rules = lexer->SubAnalyzers();
      // Rules without a lexer are skipped, so the names may be fewer than the rules and need not
      // match their positions.
      for (int i = 0; i < rules.Count(); ++i)
        if (const TvdSyntAnalyzer* sub = rules.Items(i)->SyntAnalyzer()) names.push_back(sub->LexerName());
      return ApiStr(NamesWithCrLf(names));
    }
    case cLexerGetStyles: {
      std::vector<std::string> names;
      for (int i = 0; i < lexer->Formats().Count(); ++i) names.push_back(lexer->Formats().Items(i)->DisplayName());
      return ApiStr(NamesWithCrLf(names));
    }
    case cLexerGetComment:
      return ApiStr16(lexer->LineComment());
    case cLexerGetCommentStream:
      return MapPair(lexer->LexerName(), "str1", "str2");
    case cLexerGetCommentLined:
      return MapPair(lexer->LexerName(), "full1", "full2");
    case cLexerGetStylesComments:
      // An unset entry comes back as an empty string here, where the pairs above give None.
      return ApiStr(GetLexerCommentFromMap(lexer->LexerName(), "styles_cmt"));
    case cLexerGetStylesStrings:
      return ApiStr(GetLexerCommentFromMap(lexer->LexerName(), "styles_str"));
    default:
      return ApiNone();
  }
}

}  // namespace palimpa
