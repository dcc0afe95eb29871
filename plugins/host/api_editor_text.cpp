// Bodies of the editor text, caret and selection functions.
#include "plugins/host/api_editor_text.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/host/api_editor_calls.h"
// clang-format on

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/documents/editor_frame.h"
#include "app/documents/text_commands.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "editor/syn_edit.h"
#include "plugins/engine/api_handles.h"
#include "text/line_store.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Lets plug-ins read and change an editor's text, carets and selection, hold its painting, focus
// it and send it commands. Each body passes its arguments to Run, which calls back with the editor
// and the parsed values, and the work is then done on the editor or its line store. Plug-in text
// comes in as UTF-8 and is edited as UTF-16. Bodies that edit text end in Refresh with true, those
// that move carets or selection with false. Nothing about an editor is kept here between calls.
// This list is what the stop function clears, so it must name each function served below.
constexpr const char* cFunctions[] = {
    "ed_get_text_sel",
    "ed_get_text_line",
    "ed_get_text_substr",
    "ed_get_line_count",
    "ed_set_text_all",
    "ed_set_text_line",
    "ed_insert",
    "ed_delete",
    "ed_get_filename",
    "ed_get_carets",
    "ed_set_caret",
    "ed_get_sel_mode",
    "ed_get_sel_rect",
    "ed_get_sel_lines",
    "ed_set_sel_rect",
    "ed_lock",
    "ed_unlock",
    "ed_focus",
    "ed_cmd",
};

// What the last argument of ed_set_caret means: 0 to 2 are operations, and 100 upwards picks an
// existing caret, so 103 is the caret at index 3. Values between 2 and 100, and negative ones, are
// refused by the body.
constexpr int cCaretSetOne = 0;
constexpr int cCaretAdd = 1;
constexpr int cCaretDeleteAll = 2;
constexpr int cCaretSetIndex = 100;

// A line's text straight from its stored UTF-8 bytes; through UTF-16 when
// they are not strict UTF-8.
PyObject* StrOfLine(const TKwStrings& AStrings, int ALine) {
  const std::string_view bytes = AStrings.GetLineUtf8(ALine);
  // Python decodes strictly here and answers null with an exception set when the bytes are
  // malformed.
  if (PyObject* s = Py().PyUnicode_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()))) return s;
  // The exception must be cleared before a value is returned, or Python would report an error for
  // a call that succeeded.
  Py().PyErr_Clear();
  return StrFromUtf16(AStrings.GetLine(ALine));
}

// The editor's text may contain no line break: CR and LF become "_".
std::u16string OneLine(const char* AText) {
  // Each character is replaced on its own, so "a\r\nb" becomes "a__b" and the length stays the
  // same.
  std::u16string s = Utf8ToUtf16(AText);
  for (char16_t& c : s)
    if (c == u'\r' || c == u'\n') c = u'_';
  return s;
}

// Adds the operations that need the form, to find an editor's tab or to run an application
// command. The functions after it work on the editor alone.
class TEditorTextApi : public TApiEditorCalls {
 public:
  using TApiEditorCalls::TApiEditorCalls;

  // The editor's tab made the current one, then the editor focused.
  void Focus(TKwSynEdit& AEditor) {
    // An editor that belongs to no tab is just focused.
    if (TEditorFrame* frame = Form().FrameOfEditor(AEditor)) {
      Form().SetFrame(*frame);
      frame->SetActiveEditor(AEditor);
    }
    EditorFocus(AEditor);
    Refresh(AEditor, false);
  }

  // Application commands that wait for the command timer act on the current
  // tab, at once; any other code goes through the editor, whose owner sees
  // it first.
  void Command(TKwSynEdit& AEditor, int ACode, std::u16string_view AText) {
    // On this branch neither AEditor nor AText is used: the form gets the bare code.
    if (IsCommandNeedTimer(ACode)) {
      Form().DoCommand(ACode);
    } else {
      AEditor.DoCommand(ACode, AText);
      AEditor.Update();
    }
    Form().UpdateStatus();
  }

  std::string FileName(TKwSynEdit& AEditor) {
    // An editor without a tab has no file, which plug-ins see as an empty name.
    TEditorFrame* frame = Form().FrameOfEditor(AEditor);
    return frame ? frame->FileName : std::string();
  }
};

void SetTextAll(TKwSynEdit& AEditor, std::u16string_view AText) {
  TKwStrings& st = AEditor.GetStrings();
  // The deletion and the insertion share one group, so a single undo brings the old text back.
  st.BeginUndoGroup();
  try {
    // The carets are reduced to one at the start before the lines go, so that none is left
    // pointing at a line that no longer exists.
    AEditor.DoCaretSingle(0, 0);
    // All lines go as one undo item; the storage keeps its one empty line.
    st.DeleteLines(0, st.Count(), true);
    TPoint shift{}, after{};
    st.InsertText(0, 0, AText, false, shift, after);
  } catch (...) {
    // The group has to be closed on failure too; left open, it would take in later edits that have
    // nothing to do with this one.
    st.EndUndoGroup();
    throw;
  }
  st.EndUndoGroup();
}

void SetTextLine(TKwStrings& AStrings, int ALine, std::u16string_view AText) {
  // -1 appends a line. When the store holds "a" and the empty line after its final break, "b" goes
  // in at index 1 and the empty line stays last. Any other index without a line changes nothing.
  if (ALine == -1) {
    // Before the trailing empty line that a final line break leaves.
    if (AStrings.IsLastLineFake())
      AStrings.InsertLine(AStrings.Count() - 1, AText);
    else
      AStrings.AddLine(AText);
  } else if (AStrings.IsIndexValid(ALine)) {
    AStrings.SetLine(ALine, AText);
    if (AStrings.GetLineEnd(ALine) == cEndNone) AStrings.SetLineEnd(ALine, AStrings.DefaultLineEnd);
  }
}

PyObject* Insert(TKwSynEdit& AEditor, int AX, int AY, std::u16string_view AText) {
  TKwStrings& st = AEditor.GetStrings();
  // Nothing to insert, or no such line: the plug-in gets its own position back.
  if (!st.IsIndexValid(AY) || AX < 0 || AText.empty()) return IntTuple({AX, AY});
  // Starts as the given position, so a read-only text also answers with that; an insertion
  // replaces it with the position after the new text.
  TPoint shift{}, after{AX, AY};
  if (!st.ReadOnly) {
    st.BeginUndoGroup();
    try {
      st.InsertText(AX, AY, AText, false, shift, after);
    } catch (...) {
      st.EndUndoGroup();
      throw;
    }
    st.EndUndoGroup();
  }
  return IntTuple({after.X, after.Y});
}

// ACount is written just when a caret is added. The caller starts it at -1 and takes that to mean
// there is no count to return.
void SetCaret(TKwSynEdit& AEditor, int AX1, int AY1, int AX2, int AY2, int AId, int& ACount) {
  TKwCarets& carets = AEditor.Carets;
  if (AId == cCaretSetOne) {
    // Both the selection and the column block are dropped first, so that neither outlives the move
    // to a single caret.
    AEditor.DoSelectNone();
    AEditor.SelRect = TRect{};
    AEditor.DoCaretSingle(AX1, AY1, AX2, AY2);
    AEditor.DoShowPos(TPoint{AX1, AY1}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert);
  } else if (AId == cCaretAdd) {
    carets.Add(AX1, AY1, AX2, AY2);
    // Sorting can change the index of carets already there, so an index a plug-in read earlier may
    // point at another one. The count is taken afterwards.
    carets.Sort();
    ACount = carets.Count();
  } else if (AId == cCaretDeleteAll) {
    carets.Clear();
  } else if (AId >= cCaretSetIndex) {
    // An index past the last caret gives null, and the call then does nothing.
    TKwCaretItem* c = carets.Items(AId - cCaretSetIndex);
    if (!c) return;
    c->PosX = AX1;
    c->PosY = AY1;
    c->EndX = AX2;
    c->EndY = AY2;
    // The new position may put the caret elsewhere in the order, so a plug-in that moves several
    // should read the list again between calls.
    carets.Sort();
  }
}

}  // namespace

void ServeEditorTextApi(TPythonModule& AModule, TfmMain& AForm, const THandleRegistry& AHandles,
                        TApiEditorHandleOf AHandleOf) {
  auto api = std::make_shared<TEditorTextApi>(AForm, AHandles, std::move(AHandleOf));
  using TArgs = const TApiArgs;

  // ---- Reading ----
  AModule.SetBody("ed_get_text_sel", [api](PyObject* args) {
    return api->Run(args, "L:get_text_sel", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      const TKwCaretItem* c = ed.Carets.Items(0);
      // Just the first caret counts. With no caret, or none of its text selected, the result is an
      // empty text, not None.
      if (!c || !c->IsSelection()) return StrFromUtf16({});
      int x1, y1, x2, y2;
      bool selected = false;
      c->GetRange(x1, y1, x2, y2, selected);
      return StrFromUtf16(ed.GetStrings().GetTextBetween(x1, y1, x2, y2, u"\n"));
    });
  });
  AModule.SetBody("ed_get_text_line", [api](PyObject* args) {
    return api->Run(args, "Li:get_text_line", [](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      const TKwStrings& st = ed.GetStrings();
      return st.IsIndexValid(a.Int(1)) ? StrOfLine(st, a.Int(1)) : Py().NewNone();
    });
  });
  AModule.SetBody("ed_get_text_substr", [api](PyObject* args) {
    return api->Run(args, "Liiii:get_text_substr", [](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      const int x1 = a.Int(1), y1 = a.Int(2), x2 = a.Int(3), y2 = a.Int(4);
      if (y2 < y1 || (y2 == y1 && x2 <= x1)) return StrFromUtf16({});
      return StrFromUtf16(ed.GetStrings().GetTextBetween(x1, y1, x2, y2, u"\n"));
    });
  });
  AModule.SetBody("ed_get_line_count", [api](PyObject* args) {
    return api->Run(args, "L:get_line_count",
                    [](TKwSynEdit& ed, TArgs&) -> PyObject* { return Py().PyLong_FromLong(ed.GetStrings().Count()); });
  });
  AModule.SetBody("ed_get_filename", [api](PyObject* args) {
    return api->Run(args, "L:get_filename", [&api = *api](TKwSynEdit& ed, TArgs&) -> PyObject* {
      const std::string name = api.FileName(ed);
      return Py().PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
    });
  });

  // ---- Changing the text ----
  AModule.SetBody("ed_set_text_all", [api](PyObject* args) {
    return api->Run(args, "Ls:set_text_all", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      // SetTextAll does not check for read-only itself, so the test has to be here.
      if (!ed.ReadOnly()) SetTextAll(ed, Utf8ToUtf16(a.Str(1)));
      api.Refresh(ed, true);
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_set_text_line", [api](PyObject* args) {
    return api->Run(args, "Lis:set_text_line", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      SetTextLine(ed.GetStrings(), a.Int(1), OneLine(a.Str(2)));
      api.Refresh(ed, true);
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_insert", [api](PyObject* args) {
    return api->Run(args, "Liis:insert", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      PyObject* result = Insert(ed, a.Int(1), a.Int(2), Utf8ToUtf16(a.Str(3)));
      api.Refresh(ed, true);
      return result;
    });
  });
  AModule.SetBody("ed_delete", [api](PyObject* args) {
    return api->Run(args, "Liiii:delete", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      TKwStrings& st = ed.GetStrings();
      const int x1 = a.Int(1), y1 = a.Int(2), x2 = a.Int(3), y2 = a.Int(4);
      // Both lines must exist and the end must lie after the start; otherwise the text stays as it
      // is and the plug-in still gets None.
      if (!st.ReadOnly && st.IsIndexValid(y1) && st.IsIndexValid(y2) && (y2 > y1 || (y2 == y1 && x2 > x1))) {
        TPoint shift{}, after{};
        st.DeleteRange(x1, y1, x2, y2, shift, after);
      }
      api.Refresh(ed, true);
      return Py().NewNone();
    });
  });

  // ---- Carets and selection ----
  AModule.SetBody("ed_get_carets", [api](PyObject* args) {
    return api->Run(args, "L:get_carets", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      const TKwCarets& carets = ed.Carets;
      // No carets at all gives None instead of an empty list, as after ed_set_caret with id 2.
      if (carets.Count() == 0) return Py().NewNone();
      PyObject* list = Py().PyList_New(0);
      if (!list) return nullptr;
      for (int i = 0; i < carets.Count(); ++i) {
        const TKwCaretItem& c = *carets.Items(i);
        // PyList_Append takes a reference of its own, so this one is released at the end of each
        // pass.
        TPyRef item(IntTuple({c.PosX, c.PosY, c.EndX, c.EndY}));
        if (!item || Py().PyList_Append(list, item.Get()) != 0) {
          // The list is a bare pointer, unlike the item, and has to be released by hand before the
          // failure is passed on as null.
          Py().Py_DecRef(list);
          return nullptr;
        }
      }
      return list;
    });
  });
  AModule.SetBody("ed_set_caret", [api](PyObject* args) {
    return api->Run(args, "Liiiii:set_caret", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      const int id = a.Int(5);
      // Refused before anything is touched, so the editor is not refreshed either.
      if (id < 0 || (id > cCaretDeleteAll && id < cCaretSetIndex)) return Py().NewNone();
      int count = -1;
      SetCaret(ed, a.Int(1), a.Int(2), a.Int(3), a.Int(4), id, count);
      api.Refresh(ed, false);
      // Adding a caret returns the number of carets; the other operations return None.
      return count >= 0 ? Py().PyLong_FromLong(count) : Py().NewNone();
    });
  });
  AModule.SetBody("ed_get_sel_mode", [api](PyObject* args) {
    return api->Run(args, "L:get_sel_mode", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      // 1 stands for a column block, 0 for an ordinary selection or none.
      return Py().PyLong_FromLong(ed.IsSelRectEmpty() ? 0 : 1);
    });
  });
  AModule.SetBody("ed_get_sel_rect", [api](PyObject* args) {
    return api->Run(args, "L:get_sel_rect", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      const TRect& r = ed.SelRect;
      return IntTuple({r.Left, r.Top, r.Right, r.Bottom});
    });
  });
  AModule.SetBody("ed_get_sel_lines", [api](PyObject* args) {
    return api->Run(args, "L:get_sel_lines", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      // Without a caret both stay -1.
      int from = -1, to = -1;
      if (const TKwCaretItem* c = ed.Carets.Items(0)) c->GetSelLines(from, to, false);
      return IntTuple({from, to});
    });
  });
  AModule.SetBody("ed_set_sel_rect", [api](PyObject* args) {
    return api->Run(args, "Liiii:set_sel_rect", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      // The ordinary selection is cleared first, so that the column block is the one that remains.
      ed.DoSelectNone();
      ed.DoSelectColumnBlock(TPoint{a.Int(1), a.Int(2)}, TPoint{a.Int(3), a.Int(4)});
      api.Refresh(ed, false);
      return Py().NewNone();
    });
  });

  // ---- Painting ----
  AModule.SetBody("ed_lock", [api](PyObject* args) {
    return api->Run(args, "L:lock", [](TKwSynEdit& ed, TArgs&) -> PyObject* {
      // Every ed_lock needs an ed_unlock on the same editor, since nothing here ends the update on
      // the plug-in's behalf.
      ed.BeginUpdate();
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_focus", [api](PyObject* args) {
    return api->Run(args, "L:focus", [&api = *api](TKwSynEdit& ed, TArgs&) -> PyObject* {
      api.Focus(ed);
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_cmd", [api](PyObject* args) {
    return api->Run(args, "Lis:cmd", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      api.Command(ed, a.Int(1), Utf8ToUtf16(a.Str(2)));
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_unlock", [api](PyObject* args) {
    return api->Run(args, "L:unlock", [&api = *api](TKwSynEdit& ed, TArgs&) -> PyObject* {
      // The update is ended first, so that the refresh after it is no longer held back by this
      // lock.
      ed.EndUpdate();
      api.Refresh(ed, false);
      return Py().NewNone();
    });
  });
}

void StopServingEditorTextApi(TPythonModule& AModule) {
  // An empty body lets go of its share of the common object, which is freed with the last one.
  for (const char* name : cFunctions) AModule.SetBody(name, {});
}

}  // namespace palimpa
