// What the API's editor functions share: the window's editors as the API
// numbers them, a call's arguments parsed and its editor resolved, the
// window refreshed after a change, and Python results of program texts.
#pragma once

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "plugins/engine/api_handles.h"
#include "plugins/host/api_editor_handle.h"

namespace palimpa {

class TEditorFrame;
class TfmMain;
class TKwSynEdit;

// The window's editors as the API numbers them.
class TWindowApiEditors final : public IApiEditors {
 public:
  TWindowApiEditors(TfmMain& AForm, TApiEditorHandleOf AHandleOf) : FForm(AForm), FHandleOf(std::move(AHandleOf)) {}
  int64_t CurrentEditor() override;
  int64_t BrotherEditor() override;
  int FrameCount() override;
  int64_t FrameEditor(int AIndex) override;
  int64_t HandleOf(const TKwSynEdit* AEditor) const { return FHandleOf(AEditor); }

 private:
  TfmMain& FForm;
  TApiEditorHandleOf FHandleOf;
};

class TApiEditorCalls {
 public:
  TApiEditorCalls(TfmMain& AForm, const THandleRegistry& AHandles, TApiEditorHandleOf AHandleOf)
      : FForm(AForm), FHandles(AHandles), FEditors(AForm, std::move(AHandleOf)) {}

  // Parses the arguments and resolves the editor handle (the first); the
  // body runs only for a live editor, else the result is None.
  template <typename TBody>
  PyObject* Run(PyObject* AArgs, std::string_view AFormat, TBody&& ABody) {
    TApiArgs a;
    if (!a.Parse(AArgs, AFormat)) return nullptr;
    TKwSynEdit* ed = FHandles.Find<TKwSynEdit>(EditorFromApiHandle(a.Long(0), FEditors, FHandles), THandleKind::Editor);
    if (!ed) return Py().NewNone();
    return ABody(*ed, a);
  }

  // The tab of the editor repainted (the lexer parses again after a text
  // change), then the status bar; an editor of no tab repaints itself.
  void Refresh(TKwSynEdit& AEditor, bool ATextChanged);
  // The editor repainted, then the status bar.
  void RepaintEditor(TKwSynEdit& AEditor);

  TfmMain& Form() const { return FForm; }
  const THandleRegistry& Handles() const { return FHandles; }
  int64_t HandleOf(const TKwSynEdit& AEditor) const { return FEditors.HandleOf(&AEditor); }

 private:
  TfmMain& FForm;
  const THandleRegistry& FHandles;
  TWindowApiEditors FEditors;
};

// ---- Results (new references; nullptr with a Python error when building fails) ----
// A Python str of UTF-16 text; lone surrogates (bytes of a file that were
// not UTF-8) pass through, so no text is unreadable.
PyObject* StrFromUtf16(std::u16string_view AText);
PyObject* StrFromUtf8(std::string_view AText);
PyObject* IntTuple(std::initializer_list<long long> AValues);
PyObject* IntList(std::initializer_list<long long> AValues);
// Appends a new reference to the list, taking it over; false (the list
// kept as it is) with a Python error set.
bool AppendTo(PyObject* AList, PyObject* AItem);
// A Python error of the given type, then nullptr.
PyObject* RaiseValueError(const char* AText);

}  // namespace palimpa
