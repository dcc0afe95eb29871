// Bodies of the marker, attribute, bookmark, gap and folding functions.
#include "plugins/host/api_editor_marks.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/host/api_editor_calls.h"
// clang-format on

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/documents/editor_frame.h"
#include "app/settings/editor_procs.h"
#include "app/settings/settings_unit.h"
#include "app/window/main_window.h"
#include "editor/fold_ranges.h"
#include "editor/line_parts.h"
#include "editor/markers.h"
#include "editor/syn_edit.h"
#include "platform/base/image_list.h"
#include "platform/ui/qt_canvas.h"
#include "text/gaps.h"
#include "text/line_store.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Serves five plug-in functions that read and change an editor's markers, text attributes,
// bookmarks, gaps and fold ranges. Run parses the call and finds the editor, the id in the second
// argument picks a case, and the case works on the editor's own lists. One shared object stands
// behind the five functions; between calls it keeps the gap pictures not yet placed, since a
// picture is made first, drawn on, and only then put on a line by its handle. These names are the
// ones unhooked when serving stops, so they must match those hooked up.
constexpr const char* cFunctions[] = {"ed_markers", "ed_attr", "ed_bookmark", "ed_gap", "ed_folding"};

// The ids plug-ins pass as numbers, so their values must not shift. Ids 2 and 3 mean the same for
// markers and attributes, which DeleteMarks relies on.
enum : int { cMarkersGet = 0, cMarkersAdd, cMarkersDeleteAll, cMarkersDeleteLast };
enum : int { cAttrGet = 0, cAttrAdd, cAttrDeleteAll, cAttrDeleteLast, cAttrDeleteByTag };
enum : int {
  cBookmarkGet = 0,
  cBookmarkSet,
  cBookmarkClear,
  cBookmarkClearAll,
  cBookmarkSetup,
  cBookmarkGetList,
  cBookmarkDeleteHints
};
enum : int { cGapGetList = 0, cGapMakeBitmap, cGapAdd, cGapDelete, cGapDeleteAll };
// The numbering jumps from 6 to 10; ids 7 to 9 reach the default case and give None.
enum : int {
  cFoldingGetList = 0,
  cFoldingFold,
  cFoldingUnfold,
  cFoldingAdd,
  cFoldingDelete,
  cFoldingDeleteAll,
  cFoldingFind,
  cFoldingCheckRangeInside = 10,
  cFoldingCheckRangesSame = 11
};

constexpr TColor cGapPictureColor = 0xC0DCC0;

// Columns and lengths of marks stay below this, so that the painter's sums
// of them never overflow; it is far beyond the longest line the editor holds.
constexpr int cMaxMarkColumn = 1 << 30;

// A position a marker, an attribute or a fold range may take: on a line of
// the text, not before its start, with no negative length.
bool IsMarkPlace(const TKwSynEdit& AEditor, int AX, int AY, int ALenX, int ALenY) {
  // Column and length are each at most 2^30 - 1, so their sum is at most 2147483646, one below the
  // largest 32-bit int. The line is checked too, but ALenY has no upper bound here.
  return AEditor.GetStrings().IsIndexValid(AY) && AX >= 0 && AX < cMaxMarkColumn && ALenX >= 0 &&
         ALenX < cMaxMarkColumn && ALenY >= 0;
}

// ARow builds one item's row. An empty list gives None instead of an empty Python list, so
// plug-ins must test for None before looping. A row that fails to build ends the whole call with
// its error.
PyObject* MarkerList(const TKwMarkers& AMarkers, PyObject* (*ARow)(const TKwMarkerItem&)) {
  if (AMarkers.Count() == 0) return Py().NewNone();
  TPyRef list(Py().PyList_New(0));
  if (!list) return nullptr;
  for (int i = 0; i < AMarkers.Count(); ++i)
    if (!AppendTo(list.Get(), ARow(*AMarkers.Items(i)))) return nullptr;
  return list.Release();
}

// Border styles the painter knows; others would be drawn as nothing sound.
TKwLineStyle LineStyle(int AValue) { return TKwLineStyle(std::clamp(AValue, 0, int(cLineStyleWave))); }

// The style sits in the item's general-purpose pointer, so the cast is checked: an item with no
// style, or with some other object there, gives null.
const TKwLinePart* AttrStyle(const TKwMarkerItem& AItem) {
  const auto* part = dynamic_cast<const TKwLinePartClass*>(AItem.Ptr.get());
  return part ? &part->Data : nullptr;
}

// The 14 values stand in the order of ed_attr's arguments 2 to 15, so a row read here can be
// passed back to add the same attribute. Keep the two orders in step. An item without a style
// shows the defaults of an empty line part.
PyObject* AttrRow(const TKwMarkerItem& AItem) {
  const TKwLinePart none{};
  const TKwLinePart& p = AttrStyle(AItem) ? *AttrStyle(AItem) : none;
  return IntList({AItem.Tag, AItem.PosX, AItem.PosY, AItem.LenX, p.ColorFont, p.ColorBG, p.ColorBorder, p.FontBold,
                  p.FontItalic, p.FontStrikeOut, p.BorderLeft, p.BorderRight, p.BorderDown, p.BorderUp});
}

// The tag comes last here, while adding a marker takes it third, before the lengths; a row cannot
// be passed back as it stands.
PyObject* MarkerRow(const TKwMarkerItem& AItem) {
  return IntList({AItem.PosX, AItem.PosY, AItem.LenX, AItem.LenY, AItem.Tag});
}

// Gap calls take 64-bit numbers because handles and tags need them. Lines and sizes are tested
// here before being narrowed: 4294967296 cut to 32 bits would be 0 and would name the first line.
bool FitsInt(int64_t AValue) {
  return AValue >= std::numeric_limits<int32_t>::min() && AValue <= std::numeric_limits<int32_t>::max();
}

// A picture made for a gap. Its own handle and its canvas's are entered
// while it lives, so they name nothing once its gap (or its editor) freed it.
class TGapPicture final : public TQtImage {
 public:
  // The image base is built before the handles are entered, so they name a finished picture. On
  // destruction the tokens, being members, go before the base, so no handle outlasts the canvas it
  // names.
  TGapPicture(THandleRegistry& AHandles, int AWidth, int AHeight) : TQtImage(AWidth, AHeight) {
    Canvas().FillRect(TRect{0, 0, AWidth, AHeight}, cGapPictureColor);
    FSelf = AHandles.Register(THandleKind::Bitmap, static_cast<TBitmap*>(this));
    FCanvas = AHandles.Register(THandleKind::Canvas, &Canvas());
  }
  int64_t Handle() const { return FSelf.Id(); }
  int64_t CanvasHandle() const { return FCanvas.Id(); }

 private:
  THandleToken FSelf, FCanvas;
};

// One object serves the five functions. It works on the editor it is handed per call and keeps no
// pointer to it; pending pictures remember their editor by handle instead.
class TEditorMarksApi : public TApiEditorCalls {
 public:
  // The deleting ids markers and attributes share (and deleting by tag of
  // attributes), then the repaint; None also for an unknown id.
  PyObject* DeleteMarks(TKwSynEdit& AEd, TKwMarkers& AMarks, int AId, bool AByTag, int ATag) {
    // The ids are compared with the marker constants only, so the build stops if the attribute
    // constants ever take other values.
    static_assert(int(cMarkersDeleteAll) == int(cAttrDeleteAll) && int(cMarkersDeleteLast) == int(cAttrDeleteLast));
    if (AId == cMarkersDeleteAll)
      AMarks.Clear();
    else if (AId == cMarkersDeleteLast && AMarks.Count() > 0)
      AMarks.Delete(AMarks.Count() - 1);
    else if (AByTag && AId == cAttrDeleteByTag)
      AMarks.DeleteWithTag(ATag);
    else if (AId != cMarkersDeleteLast)
      return Py().NewNone();
    RepaintEditor(AEd);
    return Py().NewNone();
  }

  TEditorMarksApi(TfmMain& AForm, THandleRegistry& AHandles, TApiEditorHandleOf AHandleOf)
      : TApiEditorCalls(AForm, AHandles, std::move(AHandleOf)), FRegistry(AHandles) {}

  PyObject* Markers(TKwSynEdit& AEd, int AId, int AX, int AY, int ATag, int ALenX, int ALenY) {
    TKwMarkers& m = AEd.Markers;
    switch (AId) {
      case cMarkersGet:
        return MarkerList(m, MarkerRow);
      case cMarkersAdd:
        // Checked before anything is added, so a refused position raises ValueError and leaves the
        // list as it was.
        if (!IsMarkPlace(AEd, AX, AY, ALenX, ALenY)) return RaiseValueError("marker position is outside the text");
        m.Add(AX, AY, ATag, ALenX, ALenY);
        RepaintEditor(AEd);
        // The new number of markers, not the index of the added one.
        return Py().PyLong_FromLong(m.Count());
      default:
        return DeleteMarks(AEd, m, AId, false, 0);
    }
  }

  PyObject* Attr(TKwSynEdit& AEd, const TApiArgs& a) {
    TKwMarkers& m = AEd.Attribs;
    // Argument 0 is the editor handle that Run has already used, so the id is argument 1. The
    // other arguments are read only when adding.
    const int id = a.Int(1), tag = a.Int(2);
    switch (id) {
      case cAttrGet:
        return MarkerList(m, AttrRow);
      case cAttrAdd: {
        const int x = a.Int(3), y = a.Int(4), len = a.Int(5);
        // Attributes lie on one line, so the height is 0 both here and when added.
        if (!IsMarkPlace(AEd, x, y, len, 0)) return RaiseValueError("attribute position is outside the text");
        auto style = std::make_unique<TKwLinePartClass>();
        TKwLinePart& p = style->Data;
        p.ColorFont = TColor(a.Int(6));
        p.ColorBG = TColor(a.Int(7));
        p.ColorBorder = TColor(a.Int(8));
        p.FontBold = a.Int(9) != 0;
        p.FontItalic = a.Int(10) != 0;
        p.FontStrikeOut = a.Int(11) != 0;
        p.BorderLeft = LineStyle(a.Int(12));
        p.BorderRight = LineStyle(a.Int(13));
        p.BorderDown = LineStyle(a.Int(14));
        p.BorderUp = LineStyle(a.Int(15));
        // The list takes the style over; p refers into it and must not be used after this line.
        m.Add(x, y, tag, len, 0, std::move(style));
        RepaintEditor(AEd);
        return Py().PyLong_FromLong(m.Count());
      }
      default:
        return DeleteMarks(AEd, m, id, true, tag);
    }
  }

  PyObject* Bookmark(TKwSynEdit& AEd, int AId, int ALine, int AKind, int AColor, const char* AText) {
    // The kind is also an index into the bookmark setup table, so it is forced into 1 to 255: 0
    // becomes 1 and 300 becomes 255.
    const int kind = std::clamp(AKind, 1, 255);
    TKwStrings& st = AEd.GetStrings();
    // Starts as None, which is the answer of cases that only act. Cases break rather than return,
    // so that they reach the shared repaint below; only a failure while building the list leaves
    // early.
    TPyRef result(Py().NewNone());
    switch (AId) {
      case cBookmarkGet:
        // A line outside the text answers 0, the same as a line without a bookmark.
        result = TPyRef(Py().PyLong_FromLong(st.IsIndexValid(ALine) ? st.GetLineBookmark(ALine) : 0));
        break;
      case cBookmarkSet:
        EditorBookmarkSet(AEd, ALine, kind, cBookmarkOpSet, Utf8ToUtf16(AText));
        break;
      case cBookmarkClear: {
        EditorBookmarkSet(AEd, ALine, kind, cBookmarkOpClear, {});
        // The hint goes with its bookmark.
        const TKwCaretItem* caret = AEd.Carets.Items(0);
        // Line -1 stands for the line of the first caret. With no caret it stays -1.
        st.SetLineHint(ALine != -1 ? ALine : caret ? caret->PosY : -1, {});
        break;
      }
      case cBookmarkClearAll:
        EditorBookmarkClearAll(AEd);
        break;
      case cBookmarkSetup:
        AppBookmarkSetup[size_t(kind)].Color = TColor(AColor);
        // An empty or unreadable file name stores -1, so the kind then has a colour but no
        // picture.
        AppBookmarkSetup[size_t(kind)].ImageIndex = AddBookmarkPicture(AText);
        break;
      case cBookmarkGetList: {
        TPyRef list(Py().PyList_New(0));
        if (!list) return nullptr;
        bool any = false;
        for (int32_t i = 0; i < st.Count(); ++i)
          if (st.GetLineBookmark(i) > 0) {
            if (!AppendTo(list.Get(), Py().PyLong_FromLong(i))) return nullptr;
            any = true;
          }
        // Line indexes come in ascending order; without a bookmark the result stays None rather
        // than an empty list.
        if (any) result = std::move(list);
        break;
      }
      case cBookmarkDeleteHints:
        st.ClearHints();
        break;
      default:
        break;
    }
    // The tab repainted as after a text change (the gutter and the micromap
    // show bookmarks), though the text stays as it was.
    if (TEditorFrame* frame = Form().FrameOfEditor(AEd))
      Form().UpdateFrame(*frame, true);
    else
      AEd.Update();
    Form().UpdateStatus();
    return result.Release();
  }

  PyObject* Gap(TKwSynEdit& AEd, int AId, int64_t ANum1, int64_t ANum2, int64_t ANum3) {
    // Done first on each gap call, whatever its id, because nothing here is told when an editor
    // closes. A leftover picture therefore lives until the next gap call.
    DropPicturesOfGoneEditors();
    TKwSynGaps& gaps = AEd.GetGaps();
    switch (AId) {
      case cGapGetList: {
        if (gaps.Count() == 0) return Py().NewNone();
        TPyRef list(Py().PyList_New(0));
        if (!list) return nullptr;
        for (int32_t i = 0; i < gaps.Count(); ++i) {
          const TKwSynGapItem& g = *gaps.Items(i);
          const int w = g.Bitmap ? g.Bitmap->Width() : 0, h = g.Bitmap ? g.Bitmap->Height() : 0;
          // The tag goes out as a 64-bit value, as it came in. A gap without a bitmap reports
          // width and height 0.
          if (!AppendTo(list.Get(), Py().Py_BuildValue("(iLii)", g.LineIndex, static_cast<long long>(g.Tag), w, h)))
            return nullptr;
        }
        return list.Release();
      }
      case cGapMakeBitmap: {
        if (!FitsInt(ANum1) || !FitsInt(ANum2)) return Py().NewNone();
        // Sizes are brought into range rather than refused: a width of 5000 becomes 2000 and one
        // of 3 becomes 8. The plug-in can read the true size from the gap list once the picture is
        // placed.
        const int w = std::clamp(int(ANum1), 8, 2000), h = std::clamp(int(ANum2), 8, cGapMaxSize);
        auto picture = std::make_unique<TGapPicture>(FRegistry, w, h);
        const int64_t handle = picture->Handle();
        PyObject* result = IntTuple({handle, picture->CanvasHandle()});
        // The picture is kept only if the plug-in gets its handles; if the tuple fails, the local
        // pointer frees it on return. The key was read beforehand, as the picture is moved away
        // here.
        if (result) FPending[handle] = TPending{HandleOf(AEd), std::move(picture)};
        return result;
      }
      case cGapAdd:
        return Py().PyBool_FromLong(AddGap(AEd, ANum1, ANum2, ANum3));
      case cGapDelete: {
        if (!FitsInt(ANum1) || !FitsInt(ANum2)) return Py().NewNone();
        const int from = int(ANum1), to = std::max(from, int(ANum2));
        if (gaps.DeleteForLineRange(from, to)) AEd.Update();
        return Py().NewNone();
      }
      case cGapDeleteAll:
        gaps.Clear();
        AEd.Update();
        return Py().NewNone();
      default:
        return Py().NewNone();
    }
  }

  PyObject* Folding(TKwSynEdit& AEd, const TApiArgs& a) {
    TKwSynRanges& ranges = AEd.FoldRanges;
    const int id = a.Int(1), index = a.Int(2), x = a.Int(3), y = a.Int(4), y2 = a.Int(5);
    switch (id) {
      case cFoldingGetList: {
        if (ranges.Count() == 0) return Py().NewNone();
        TPyRef list(Py().PyList_New(0));
        if (!list) return nullptr;
        for (const TKwSynRange& r : ranges.All())
          if (!AppendTo(list.Get(),
                        Py().Py_BuildValue("(iiiNN)", r.Y, r.Y2, r.X - 1, Py().PyBool_FromLong(r.WithStaple),
                                           Py().PyBool_FromLong(r.Folded))))
            return nullptr;
        return list.Release();
      }
      case cFoldingFold:
      case cFoldingUnfold:
        // An index out of range is ignored without an error.
        if (ranges.IsIndexValid(index)) {
          if (id == cFoldingFold)
            AEd.DoRangeFold(index);
          else
            AEd.DoRangeUnfold(index);
          AEd.Update();
        }
        return Py().NewNone();
      case cFoldingAdd:
        return Py().PyBool_FromLong(AddRange(AEd, index, x, y, y2, a.Int(6) != 0, a.Str(7)));
      case cFoldingDelete:
        if (ranges.IsIndexValid(index)) {
          // Lines a folded range hid would stay hidden with no range to open them.
          if (ranges.Items(index).Folded) AEd.DoRangeUnfold(index);
          ranges.Delete(index);
          AEd.Update(true);
        }
        return Py().NewNone();
      case cFoldingDeleteAll:
        // Ranges are opened before they are cleared, for the same reason as in the single delete:
        // the hidden lines need their range to be shown again.
        AEd.DoFoldAllRanges(false);
        ranges.Clear();
        AEd.Update(true);
        return Py().NewNone();
      case cFoldingFind: {
        const int found = AEd.GetStrings().IsIndexValid(y) ? ranges.FindRangeWithPlusAtLine(y) : -1;
        // Index 0 is a real find, so only negative results become None.
        return found >= 0 ? Py().PyLong_FromLong(found) : Py().NewNone();
      }
      case cFoldingCheckRangeInside:
      case cFoldingCheckRangesSame: {
        // The second index comes in item_x.
        if (!ranges.IsIndexValid(index) || !ranges.IsIndexValid(x)) return Py().PyBool_FromLong(0);
        const TKwSynRange &r1 = ranges.Items(index), &r2 = ranges.Items(x);
        return Py().PyBool_FromLong(id == cFoldingCheckRangeInside ? TKwSynRanges::IsRangeInsideOther(r1, r2)
                                                                   : TKwSynRanges::IsRangesSame(r1, r2));
      }
      default:
        return Py().NewNone();
    }
  }

 private:
  // A picture made but not yet placed, with the handle of the editor it was made for. The entry
  // owns the picture until a gap takes it.
  struct TPending {
    int64_t Editor = 0;
    std::unique_ptr<TGapPicture> Picture;
  };

  // Pictures never placed go with the editor they were made for.
  void DropPicturesOfGoneEditors() {
    std::erase_if(FPending, [this](const auto& p) { return !Handles().IsLive(p.second.Editor, THandleKind::Editor); });
  }

  // Tells the plug-in True only when the picture is on the line. A bad line returns before the
  // picture is looked up, so it stays pending and can be tried again.
  bool AddGap(TKwSynEdit& AEd, int64_t ALine, int64_t APicture, int64_t ATag) {
    TKwSynGaps& gaps = AEd.GetGaps();
    if (!FitsInt(ALine) || !AEd.GetStrings().IsIndexValid(int(ALine))) return false;
    const auto it = FPending.find(APicture);
    if (it == FPending.end()) return false;
    // Taken out of the map before the entry is erased, or the erase would free it. From here its
    // handle is no longer pending, so a second add with the same handle gives False.
    std::unique_ptr<TGapPicture> picture = std::move(it->second.Picture);
    FPending.erase(it);
    const int line = int(ALine);
    // The line's earlier gap goes first, so the new one replaces it.
    gaps.DeleteForLineRange(line, line);
    // Read before the picture is moved into the list. The gap is two higher than its picture: 30
    // gives 32.
    const int size = picture->Height() + 2;
    // A picture the list refuses is freed with its handles.
    if (!gaps.Add(line, size, std::move(picture), ATag)) return false;
    AEd.OptLastLineOnTop = true;
    AEd.Update();
    return true;
  }

  static bool AddRange(TKwSynEdit& AEd, int AIndex, int AX, int AY, int AY2, bool AStaple, const char* AHint) {
    const TKwStrings& st = AEd.GetStrings();
    // A range may start and end on the same line, but not end above its start. Both lines must
    // exist in the text.
    if (!IsMarkPlace(AEd, AX, AY, 0, 0) || !st.IsIndexValid(AY2) || AY2 < AY) return false;
    TKwSynRanges& ranges = AEd.FoldRanges;
    try {
      // A valid index inserts there and shifts the later ranges on by one, so indexes a plug-in
      // remembers may change. Any other index, such as -1, appends.
      if (ranges.IsIndexValid(AIndex))
        ranges.Insert(AIndex, AX + 1, AY, AY2, AStaple, AHint);
      else
        ranges.Add(AX + 1, AY, AY2, AStaple, AHint);
    } catch (const std::invalid_argument&) {
      return false;
    }
    AEd.Update(true);
    return true;
  }

  // A .png or .bmp picture for the bookmarks' gutter icons: its index in
  // the bookmark pictures, -1 when there is none or it cannot be read.
  static int AddBookmarkPicture(const char* AFileName) {
    const QString name = QString::fromUtf8(AFileName);
    if (name.isEmpty()) return -1;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // The suffix is lowercased first, so PNG passes as png. Other types are turned away before the
    // file is read.
    if (suffix != "png" && suffix != "bmp") return -1;
    QImage image;
    if (!image.load(name)) return -1;
    // The gutter's bookmark cell is this big; a larger picture would paint
    // over the line numbers and the text.
    if (image.width() > cAppBookmarkImageSize || image.height() > cAppBookmarkImageSize)
      image = image.scaled(cAppBookmarkImageSize, cAppBookmarkImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return AppBookmarkImagelist.Add(std::make_shared<TQtImage>(image));
  }

  // The base class gives only read access to the registry; entering new picture handles needs this
  // writable reference.
  THandleRegistry& FRegistry;
  std::map<int64_t, TPending> FPending;  // by picture handle
};

}  // namespace

void ServeEditorMarksApi(TPythonModule& AModule, TfmMain& AForm, THandleRegistry& AHandles,
                         TApiEditorHandleOf AHandleOf) {
  // Each hooked function holds a share of this object, so it lives until the last of them is
  // replaced. The inner lambdas borrow it by reference, which holds because they run within the
  // outer call.
  auto api = std::make_shared<TEditorMarksApi>(AForm, AHandles, std::move(AHandleOf));
  using TArgs = const TApiArgs;
  AModule.SetBody("ed_markers", [api](PyObject* args) {
    return api->Run(args, "Liiiiii:markers", [&api = *api](TKwSynEdit& ed, TArgs& a) {
      return api.Markers(ed, a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Int(5), a.Int(6));
    });
  });
  AModule.SetBody("ed_attr", [api](PyObject* args) {
    // One L for the editor handle, then fifteen ints. The positions here are the indexes the body
    // reads, so a change to the format means changing those too.
    return api->Run(args, "Liiiiiiiiiiiiiii:attr", [&api = *api](TKwSynEdit& ed, TArgs& a) { return api.Attr(ed, a); });
  });
  AModule.SetBody("ed_bookmark", [api](PyObject* args) {
    return api->Run(args, "Liiiis:bookmark", [&api = *api](TKwSynEdit& ed, TArgs& a) {
      return api.Bookmark(ed, a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Str(5));
    });
  });
  AModule.SetBody("ed_gap", [api](PyObject* args) {
    // The three values after the id are 64-bit, since depending on the id they carry a line, a
    // size, a picture handle or a tag.
    return api->Run(args, "LiLLL:gap", [&api = *api](TKwSynEdit& ed, TArgs& a) {
      return api.Gap(ed, a.Int(1), a.Long(2), a.Long(3), a.Long(4));
    });
  });
  AModule.SetBody("ed_folding", [api](PyObject* args) {
    return api->Run(args, "Liiiiiis:folding", [&api = *api](TKwSynEdit& ed, TArgs& a) { return api.Folding(ed, a); });
  });
}

// Emptying the bodies drops the last shares of the object and with it the unplaced pictures and
// their handles. The object refers to the window and the registry, so this must run while both
// still exist.
void StopServingEditorMarksApi(TPythonModule& AModule) {
  for (const char* name : cFunctions) AModule.SetBody(name, {});
}

}  // namespace palimpa
