// The API's lexer functions: lexer_proc on the window's lexer library, the
// tokens and sub-lexer ranges of a tab's parse, ed_lexer_scan, ed_convert
// between character indexes and screen columns, and the completion pop-up
// filled with a plug-in's items (ed_complete, ed_complete_alt).
#pragma once

#include <memory>
#include <string>

#include "text/text_types.h"

// Python's object type, declared as its headers declare it.
struct _object;
typedef struct _object PyObject;

namespace palimpa {

class TfmMain;
class TKwCompletionPopup;
class TKwSynEdit;
class TPythonModule;
class TWindowPlugins;
struct TKwCharsLeft;
struct TKwCharsRight;
struct TPlatformServices;

// What a plug-in last gave the completion pop-up.
struct TApiCompletionState {
  std::string Text;
  int CharsLeft = 0, CharsRight = 0;
  TPoint Caret{-1, -1};  // the first caret when the list was given
};

class TLexerApi {
 public:
  // The module, the window and its plug-in host outlive it; the bodies are
  // cleared when it goes. The lists show in the window's completion form.
  TLexerApi(TPythonModule& AModule, TfmMain& AForm, TWindowPlugins& APlugins);
  ~TLexerApi();
  TLexerApi(const TLexerApi&) = delete;
  TLexerApi& operator=(const TLexerApi&) = delete;

  const TApiCompletionState& Completion() const { return FCompletion; }
  // The pop-up's fill callback: the stored list while the caret stands where
  // it was given; after a move of one column on that line the plug-ins are
  // asked again (on_complete); anything else gives nothing.
  void FillCompletion(TKwSynEdit& AEditor, std::string& AText, TKwCharsLeft& ALeft, TKwCharsRight& ARight);
  // ed_complete_alt's result: the snippet of line AIndex of the stored list
  // handed to the plug-ins (on_snippet).
  void SnippetChosen(const std::string& ASnippetId, int AIndex);

 private:
  PyObject* LexerProc(int AId, const std::string& AText);
  // Takes every tab off the lexer before it is freed.
  void DeleteLexer(const std::string& AName);
  void StoreCompletion(TKwSynEdit& AEditor, const std::string& AText, int ACharsLeft, int ACharsRight);
  TKwSynEdit* Editor(int64_t AHandle);

  TPythonModule& FModule;
  TfmMain& FForm;
  TWindowPlugins& FPlugins;
  TApiCompletionState FCompletion;
};

}  // namespace palimpa
