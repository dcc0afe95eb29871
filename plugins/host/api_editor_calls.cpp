// The editor resolution and the results the API's editor functions share.
#include "plugins/host/api_editor_calls.h"

#include <vector>

#include "app/documents/editor_frame.h"
#include "app/window/main_window.h"
#include "editor/syn_edit.h"
#include "plugins/host/api_py_values.h"

namespace palimpa {

// Answers which editors the window has, repaints after a change, and builds Python results. The
// lookups turn window editors into registry handles, with 0 where there is no frame to ask. The
// result builders pass ownership along: a half-built list belongs to a local reference until it is
// released to the caller, so an early return frees it and leaves Python's error standing.
int64_t TWindowApiEditors::CurrentEditor() { return FHandleOf(FForm.CurrentEditor()); }

int64_t TWindowApiEditors::BrotherEditor() {
  TEditorFrame* frame = FForm.CurrentFrame();
  return frame ? FHandleOf(&frame->EditorBrother()) : 0;
}

int TWindowApiEditors::FrameCount() { return static_cast<int>(FForm.Frames().size()); }

int64_t TWindowApiEditors::FrameEditor(int AIndex) {
  const std::vector<TEditorFrame*> frames = FForm.Frames();
  // With three tabs the indexes 0 to 2 name an editor; -1 and 3 give 0.
  return AIndex >= 0 && AIndex < static_cast<int>(frames.size()) ? FHandleOf(&frames[AIndex]->Editor()) : 0;
}

void TApiEditorCalls::Refresh(TKwSynEdit& AEditor, bool ATextChanged) {
  if (ATextChanged) AEditor.DoEventChange();
  if (TEditorFrame* frame = FForm.FrameOfEditor(AEditor))
    FForm.UpdateFrame(*frame, ATextChanged);
  else
    AEditor.Update();
  FForm.UpdateStatus();
}

void TApiEditorCalls::RepaintEditor(TKwSynEdit& AEditor) {
  AEditor.Update();
  FForm.UpdateStatus();
}

PyObject* StrFromUtf16(std::u16string_view AText) { return ApiStr16(AText); }

PyObject* StrFromUtf8(std::string_view AText) {
  return Py().PyUnicode_FromStringAndSize(AText.data(), static_cast<Py_ssize_t>(AText.size()));
}

PyObject* IntTuple(std::initializer_list<long long> AValues) { return ApiIntTuple(AValues); }

PyObject* IntList(std::initializer_list<long long> AValues) {
  TPyRef list(Py().PyList_New(0));
  if (!list) return nullptr;
  for (long long v : AValues)
    if (!AppendTo(list.Get(), Py().PyLong_FromLongLong(v))) return nullptr;
  return list.Release();
}

bool AppendTo(PyObject* AList, PyObject* AItem) {
  // PyList_Append takes a reference of its own, so ours is dropped on leaving. A null item, from a
  // failed conversion, counts as failure, which lets callers pass a conversion's result straight
  // in.
  TPyRef item(AItem);
  return item && Py().PyList_Append(AList, item.Get()) == 0;
}

PyObject* RaiseValueError(const char* AText) {
  Py().PyErr_SetString(*Py().PyExc_ValueError, AText);
  return nullptr;
}

}  // namespace palimpa
