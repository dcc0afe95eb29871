// Bodies of listbox_proc, tree_proc and canvas_proc.
#include "plugins/host/api_controls.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "app/picture_files.h"
#include "app/settings/misc_helpers.h"
#include "platform/base/canvas.h"
#include "platform/base/tree_view.h"
#include "plugins/engine/handle_registry.h"
#include "text/utf_convert.h"
#include "widgets/listbox.h"

namespace palimpa {

namespace {

// ---- Results ----

PyObject* Str16(std::u16string_view AText) {
  // An explicit order also makes Python keep a leading byte order mark as a character; with 0 it
  // would be taken as a hint and dropped.
  int order = -1;  // the units as they lie in memory
  // Lone surrogates pass through, so no text is unreadable.
  return Py().PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(AText.data()),
                                    static_cast<Py_ssize_t>(AText.size() * sizeof(char16_t)), "surrogatepass", &order);
}

PyObject* Int(long long AValue) { return Py().PyLong_FromLongLong(AValue); }

// A tuple of new references; nullptr (the error set) when any is missing.
PyObject* Tuple(std::initializer_list<PyObject*> AItems) {
  PyObject* t = Py().PyTuple_New(static_cast<Py_ssize_t>(AItems.size()));
  Py_ssize_t i = 0;
  bool whole = t != nullptr;
  // Each reference handed in is used up here: PyTuple_SetItem takes it over, and without a tuple
  // it is released. Callers can therefore build the items inside the call and need no clean-up
  // when one of them fails.
  for (PyObject* item : AItems) {
    if (!item) {
      whole = false;
      continue;
    }
    if (t)
      Py().PyTuple_SetItem(t, i, item);
    else
      Py().Py_DecRef(item);
    ++i;
  }
  if (whole) return t;
  if (t) Py().Py_DecRef(t);
  return nullptr;
}

PyObject* Bool(bool AValue) { return Py().PyBool_FromLong(AValue ? 1 : 0); }

// ---- List boxes ----

// Tags are kept in 32 bits and read back unsigned: -1 reads 4294967295.
intptr_t StoredTag(int64_t ATag) { return static_cast<intptr_t>(static_cast<uint32_t>(ATag)); }
// The step through 32 unsigned bits keeps the result from turning negative where intptr_t is 32
// bits wide. Larger tags lose their upper bits: 5000000000 reads back as 705032704.
long long ReadTag(intptr_t AData) { return static_cast<long long>(static_cast<uint32_t>(AData)); }

// The row count follows the lines; the list shows the change.
void Changed(TKwListbox& AList) {
  // The list keeps its row count apart from Items, so code that adds or removes lines has to call
  // this before it uses ItemCount.
  AList.SetItemCount(static_cast<int>(AList.Items.size()));
  AList.Invalidate();
}

// Edits the list's own items in place. The count and the validity of the index are taken before
// any change, so a case that alters the list must ask it again afterwards. An index out of range
// changes nothing and gives None, not a Python error.
PyObject* ListboxProc(TKwListbox& AList, int AAction, int AIndex, const char* AText, int64_t ATag) {
  std::vector<TKwListboxItem>& items = AList.Items;
  const int count = static_cast<int>(items.size());
  const bool valid = AIndex >= 0 && AIndex < count;
  switch (AAction) {
    case 0:
      return Int(count);
    case 1:
      // Only -1 appends. With three lines, 0 to 2 insert before that line, -1 adds a fourth, and 3
      // is ignored.
      if (AIndex == -1 || valid) {
        items.insert(AIndex == -1 ? items.end() : items.begin() + AIndex, {Utf8ToUtf16(AText), StoredTag(ATag)});
        Changed(AList);
      }
      break;
    case 2:
      if (valid) {
        items.erase(items.begin() + AIndex);
        Changed(AList);
        if (AList.ItemIndex() >= AList.ItemCount()) AList.SetItemIndex(AList.ItemCount() - 1);
      }
      break;
    case 3:
      // The top goes back first: a list without lines takes no top line.
      AList.SetItemTop(0);
      items.clear();
      Changed(AList);
      AList.SetItemIndex(-1);
      break;
    case 4:
      if (!valid) break;
      return Tuple(
          {Str16(items[static_cast<size_t>(AIndex)].Text), Int(ReadTag(items[static_cast<size_t>(AIndex)].Data))});
    case 5:
      if (valid) {
        // Text and tag are replaced together, so a script that wants to change one must pass the
        // other's present value along.
        items[static_cast<size_t>(AIndex)] = {Utf8ToUtf16(AText), StoredTag(ATag)};
        Changed(AList);
      }
      break;
    case 10:
      return Int(AList.ItemIndex());
    case 11:
      if (valid) AList.SetItemIndex(AIndex);
      break;
    case 14:
      return Int(AList.ItemTop());
    case 15:
      if (valid) AList.SetItemTop(AIndex);
      break;
    default:
      break;
  }
  return Py().NewNone();
}

// ---- Trees ----

// A node as plug-ins hold it: the tree's own handle, which never names
// another node once its node is gone.
int64_t NodeHandle(TTreeNode ANode) { return static_cast<int64_t>(ANode.Id); }
// The inverse of NodeHandle. Handle 0 becomes the node with Id 0, which TreeProc passes on as the
// top level.
TTreeNode NodeOf(int64_t AHandle) { return TTreeNode{static_cast<uint64_t>(AHandle)}; }

// The loop visits only the direct children of AParent; deeper levels are left to the last argument
// of SetExpanded, which the single-node actions 7 and 9 pass as false.
void FoldAll(TTreeView& ATree, TTreeNode AParent, bool AExpand) {
  TTreeNodes& nodes = ATree.Items();
  for (int i = 0; i < nodes.ChildCount(AParent); ++i) ATree.SetExpanded(nodes.Child(AParent, i), AExpand, true);
}

PyObject* TreeProc(TTreeView& ATree, const TApiTreeRangeOf& ARangeOf, int AAction, int64_t AItem, int AIndex,
                   const char* AText, int AImageIndex) {
  TTreeNodes& nodes = ATree.Items();
  const TTreeNode item = NodeOf(AItem);
  // Item 0 means the top level (or the whole tree); any other item must be live.
  const bool none = AItem == 0;
  // The test comes before the switch, so a handle whose node is gone gives None for every action,
  // even those that do not use the item, such as 11 or 20. Scripts should pass 0 there.
  if (!none && !nodes.Valid(item)) return Py().NewNone();
  switch (AAction) {
    case 1: {
      const int n = nodes.ChildCount(item);
      // A node without children gives None, not an empty list, so a script must test the result
      // before looping over it.
      if (n == 0) break;
      PyObject* list = Py().PyList_New(0);
      if (!list) {
        Py().PyErr_SetString(*Py().PyExc_RuntimeError, "Cannot create new list object");
        return nullptr;
      }
      for (int i = 0; i < n; ++i) {
        const TTreeNode child = nodes.Child(item, i);
        // PyList_Append takes a reference of its own, unlike PyTuple_SetItem, so the pair's
        // reference still has to be released, which TPyRef does at the end of each pass. On
        // failure the half-filled list is released and the Python error passed on.
        TPyRef pair(Tuple({Int(NodeHandle(child)), Str16(nodes.Text(child))}));
        if (!pair.Get() || Py().PyList_Append(list, pair.Get()) != 0) {
          Py().Py_DecRef(list);
          return nullptr;
        }
      }
      return list;
    }
    case 2: {
      // Every negative position is folded into -1 before it reaches the tree.
      const TTreeNode added = nodes.Add(item, Utf8ToUtf16(AText), AIndex >= 0 ? AIndex : -1);
      if (!added) break;
      nodes.SetImages(added, AImageIndex, AImageIndex);
      return Int(NodeHandle(added));
    }
    case 3:
      if (none)
        nodes.Clear();
      else
        nodes.Delete(item);
      break;
    case 4:
      if (!none) nodes.SetText(item, Utf8ToUtf16(AText));
      break;
    case 5:
      if (!none) nodes.SetImages(item, AImageIndex, AImageIndex);
      break;
    case 6:
      if (!none) {
        ATree.SetSelected(item);
        ATree.MakeVisible(item);
      }
      break;
    case 7:
    case 9:
      // The two actions share a body, and the comparison picks the direction: 9 unfolds, 7 folds.
      // The pair 10 and 8 below works the same way.
      if (!none) ATree.SetExpanded(item, AAction == 9, false);
      break;
    case 8:
    case 10:
      if (none)
        FoldAll(ATree, {}, AAction == 10);
      else
        ATree.SetExpanded(item, AAction == 10, true);
      break;
    case 11:
      if (const TTreeNode selected = ATree.Selected()) return Int(NodeHandle(selected));
      break;
    case 12:
      if (none) break;
      return Tuple(
          {Str16(nodes.Text(item)), Int(nodes.IndexOf(item)), Int(nodes.ImageIndex(item)), Int(nodes.Level(item))});
    case 13:
      if (none) break;
      return Int(NodeHandle(nodes.Parent(item)));
    case 14: {
      // Item 0, a tree without a range function and a node without a range all end in the default
      // TApiTreeRange, so the result is a tuple of four numbers, never None.
      const std::optional<TApiTreeRange> r = !none && ARangeOf ? ARangeOf(ATree, item) : std::nullopt;
      const TApiTreeRange range = r.value_or(TApiTreeRange{});
      return Py_RectToTuple(range.X1, range.Y1, range.X2, range.Y2);
    }
    case 20:
      if (!ImageListAddFromFile(ATree.Images(), AText)) return Int(-1);
      ATree.Invalidate();
      // The picture just added is the last one, so its index is the count less one. A file that
      // could not be added gives -1.
      return Int(ATree.Images()->Count() - 1);
    case 21: {
      TImageList* images = ATree.Images();
      if (!images || AImageIndex < 0 || AImageIndex >= images->Count()) return Bool(false);
      images->Delete(AImageIndex);
      ATree.Invalidate();
      return Bool(true);
    }
    case 30: {
      TTreeViewLook look = ATree.Look();
      // Only the text "0" hides the root lines; any other text, the empty one included, shows
      // them. The look is copied, changed and set back so that its other settings stay.
      look.ShowRoot = std::string_view(AText) != "0";
      ATree.SetLook(look);
      break;
    }
    case 31:
      // Actions 31 and 32 are separate calls, so a script that begins an update must also end it,
      // even when its own code fails in between.
      ATree.BeginUpdate();
      break;
    case 32:
      ATree.EndUpdate();
      break;
    default:
      break;
  }
  return Py().NewNone();
}

// ---- Canvases ----

// The class library's pen styles (solid, dash, dot, dash-dot,
// dash-dot-dot, inside frame, pattern, clear) as the canvas draws them:
// every broken style dotted.
TPenStyle PenStyleOf(int AStyle) {
  // Numbers 5 and 6, and any unknown one, fall through to solid.
  switch (AStyle) {
    case 1:
    case 2:
    case 3:
    case 4:
      return psDot;
    case 7:
      return psClear;
    default:
      return psSolid;
  }
}

// The class library's brush styles: 1 is clear; the hatched, image and
// pattern styles fill solid.
TBrushStyle BrushStyleOf(int AStyle) { return AStyle == 1 ? bsClear : bsSolid; }

// The outline of a rectangle with corners rounded by ARadius (both
// directions), clamped to half the rectangle.
std::vector<TPixelPoint> RoundRectPoints(const TRect& ARect, int ARadius) {
  // The halving is done in integers: in a rectangle of 20 by 11 a radius of 8 becomes 5. A
  // negative radius becomes 0, which puts all points of an arc on the corner itself.
  const double r = std::clamp(ARadius, 0, std::min(ARect.Width(), ARect.Height()) / 2);
  constexpr int kSteps = 8;  // per quarter: round to the eye at the radii plug-ins use
  // Right and Bottom are exclusive, so the last pixels inside lie one before them.
  const double right = ARect.Right - 1, bottom = ARect.Bottom - 1;
  // Centre and starting angle of each arc. As y grows downwards, rising angles run clockwise and
  // -90 points up, so the arcs go top right, bottom right, bottom left, top left, and joining the
  // points in order also draws the straight sides.
  const struct {
    double Cx, Cy, From;
  } corners[] = {{right - r, ARect.Top + r, -90},
                 {right - r, bottom - r, 0},
                 {ARect.Left + r, bottom - r, 90},
                 {ARect.Left + r, ARect.Top + r, 180}};
  std::vector<TPixelPoint> points;
  for (const auto& c : corners)
    for (int i = 0; i <= kSteps; ++i) {
      // For the rectangle 0, 0, 100, 50 and radius 10 the first centre is 89, 10; step 4 of 8 is
      // -45 degrees and gives the point 96, 3. Each corner adds nine points, 36 in all.
      const double a = (c.From + 90.0 * i / kSteps) * std::numbers::pi / 180;
      points.push_back({static_cast<int>(std::lround(c.Cx + r * std::cos(a))),
                        static_cast<int>(std::lround(c.Cy + r * std::sin(a)))});
    }
  return points;
}

// The numbers of one canvas_proc call. Some serve more than one purpose: Style is a font, pen or
// brush style, but the corner radius in action 33. X2 and Y2 are the right and bottom edges, not a
// size.
struct TCanvasArgs {
  int Action = 0;
  const char* Text = "";
  int Color = 0, Size = 0, X = 0, Y = 0, X2 = 0, Y2 = 0, Style = 0, P1 = 0, P2 = 0;
  TRect Rect() const { return {X, Y, X2, Y2}; }
};

PyObject* CanvasProc(TCanvas& C, const TCanvasArgs& A) {
  switch (A.Action) {
    case 1: {
      // The font is copied, changed and set back, so what the script leaves out keeps its value:
      // an empty name, a size of 0 or less, a negative colour or style. Colour 0 is black and does
      // count. The pen and brush below follow the same pattern, and the settings hold for later
      // calls.
      TFont f = C.Font();
      if (*A.Text) f.Name = Utf8ToUtf16(A.Text);
      if (A.Size > 0) f.Size = A.Size;
      if (A.Color >= 0) f.Color = static_cast<TColor>(A.Color);
      if (A.Style >= 0) f.Style = IntToFontStyles(A.Style);
      C.SetFont(f);
      break;
    }
    case 2: {
      // End caps and joins (P1, P2) have no counterpart: the canvas draws
      // one-pixel ends.
      TPen p = C.Pen();
      if (A.Size > 0) p.Width = A.Size;
      if (A.Color >= 0) p.Color = static_cast<TColor>(A.Color);
      if (A.Style >= 0) p.Style = PenStyleOf(A.Style);
      C.SetPen(p);
      break;
    }
    case 3: {
      TBrush b = C.Brush();
      if (A.Color >= 0) b.Color = static_cast<TColor>(A.Color);
      if (A.Style >= 0) b.Style = BrushStyleOf(A.Style);
      C.SetBrush(b);
      break;
    }
    case 4:  // the canvas never smooths its shapes: every mode draws the same
      break;
    case 15: {
      // Measured in the canvas's current font, so action 1 has to come before it for the size to
      // fit the text drawn later.
      const TSize s = C.TextExtent(Utf8ToUtf16(A.Text));
      return Tuple({Int(s.cx), Int(s.cy)});
    }
    case 20:
      C.TextOut(A.X, A.Y, Utf8ToUtf16(A.Text));
      break;
    case 21:
      C.Line(A.X, A.Y, A.X2, A.Y2);
      break;
    case 22:
    case 23:
      return Bool(CanvasPaintImageFile(C, A.Text, A.Rect(), A.Action == 23));
    case 24:
      C.SetPixel(A.X, A.Y, static_cast<TColor>(A.Color));
      break;
    case 30:
      C.Rectangle(A.Rect());
      break;
    case 31:
      // The frame takes its colour from the brush, not the pen, so a script sets it with action 3
      // first; action 32 does the same.
      C.FrameRect(A.Rect(), C.Brush().Color);
      break;
    case 32:
      C.FillRect(A.Rect(), C.Brush().Color);
      break;
    case 33: {
      const std::vector<TPixelPoint> points = RoundRectPoints(A.Rect(), A.Style);
      C.Polygon(points);
      break;
    }
    case 35:
      CanvasPolygonFromString(C, A.Text);
      break;
    case 40:
      C.Ellipse(A.Rect());
      break;
    default:
      break;
  }
  return Py().NewNone();
}

}  // namespace

TControlsApi::TControlsApi(TPythonModule& AModule, const THandleRegistry& AHandles, IApiTestPanel* ATestPanel)
    : FModule(AModule), FHandles(AHandles), FTestPanel(ATestPanel) {
  // The three bodies share a pattern: parse, look up the handle, call the function that does the
  // work. Handles are read with "L" so that 64-bit values fit.
  FModule.SetBody("listbox_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "LiisL:listbox_proc")) return nullptr;
    // The lookup is made anew on each call and names the kind wanted. A handle that yields no list
    // gives None, not an exception.
    TKwListbox* list = FHandles.Find<TKwListbox>(a.Long(0), THandleKind::Listbox);
    if (!list) return Py().NewNone();
    return ListboxProc(*list, a.Int(1), a.Int(2), a.Str(3), a.Long(4));
  });
  FModule.SetBody("tree_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "LiLisi:tree_proc")) return nullptr;
    TTreeView* tree = FHandles.Find<TTreeView>(a.Long(0), THandleKind::Tree);
    if (!tree) return Py().NewNone();
    return TreeProc(*tree, TreeRangeOf, a.Int(1), a.Long(2), a.Int(3), a.Str(4), a.Int(5));
  });
  FModule.SetBody("canvas_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Lisiiiiiiiii:canvas_proc")) return nullptr;
    TCanvasArgs c;
    c.Action = a.Int(1);
    c.Text = a.Str(2);
    // The order must match the nine integers at the end of the format string, which are arguments
    // 3 to 11; a change to one needs the same change in the other.
    int* numbers[] = {&c.Color, &c.Size, &c.X, &c.Y, &c.X2, &c.Y2, &c.Style, &c.P1, &c.P2};
    for (int i = 0; i < 9; ++i) *numbers[i] = a.Int(3 + i);
    // The test panel's own action, whatever the handle.
    if (c.Action == 9) {
      if (!FTestPanel) return Py().NewNone();
      // The height travels in the Size argument and is set before the size is read, so the script
      // gets the panel's size after the change.
      FTestPanel->SetPanelHeight(c.Size);
      const TSize s = FTestPanel->PanelSize();
      return Tuple({Int(s.cx), Int(s.cy)});
    }
    // Handle 0 means the test panel's canvas, which is repainted after each action so that the
    // drawing shows. The result is kept until then.
    if (a.Long(0) == 0) {
      if (!FTestPanel) return Py().NewNone();
      PyObject* r = CanvasProc(FTestPanel->ShownCanvas(), c);
      FTestPanel->Repaint();
      return r;
    }
    TCanvas* canvas = FHandles.Find<TCanvas>(a.Long(0), THandleKind::Canvas);
    if (!canvas) return Py().NewNone();
    return CanvasProc(*canvas, c);
  });
}

// Each body holds this, so all three must be cleared here; a body added to the constructor needs
// its name in this list.
TControlsApi::~TControlsApi() {
  for (const char* name : {"listbox_proc", "tree_proc", "canvas_proc"}) FModule.SetBody(name, {});
}

}  // namespace palimpa
