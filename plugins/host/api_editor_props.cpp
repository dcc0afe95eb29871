// Bodies of the property, save and split functions.
#include "plugins/host/api_editor_props.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/host/api_editor_calls.h"
// clang-format on

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/documents/editor_frame.h"
#include "app/settings/editor_procs.h"
#include "app/settings/lexer_choice.h"
#include "app/settings/misc_helpers.h"
#include "app/window/main_window.h"
#include "editor/gutter.h"
#include "editor/html_export.h"
#include "editor/syn_edit.h"
#include "platform/base/code_pages.h"
#include "text/line_store.h"
#include "text/utf_convert.h"
#include "widgets/groups.h"
#include "widgets/pages.h"

namespace palimpa {

namespace {

// Answers plug-ins that read or write one property of an editor or its tab by number, save the
// tab, or read and set its split view. Each Python function is a body that passes its arguments
// and a format to Run, which calls back with the editor and the parsed values. Reads and writes
// try the same three places in turn: the plain boolean fields, the editor itself, then the tab
// that holds it. The bodies share one object, which also keeps the plug-ins' tag texts. This list
// is what the stop function clears, so a name served below must also stand here.
constexpr const char* cFunctions[] = {"ed_get_prop", "ed_set_prop", "ed_save", "ed_get_split", "ed_set_split"};

// Plug-ins pass these numbers, so an entry put in the middle would shift the ones after it. Each
// unnumbered entry is one more than the last: cPropUnprintedEndDetails is 33, and the explicit 35
// and 40 leave 34 and 39 unassigned. An unassigned number reads as None and sets nothing.
enum : int {
  cPropGutterNum = 1,
  cPropGutterFold,
  cPropGutterBm,
  cPropEol,
  cPropWrap,
  cPropRo,
  cPropTabSpaces,
  cPropTabSize,
  cPropMargin,
  cPropMarginString,
  cPropInsert,
  cPropModified,
  cPropRuler,
  cPropLineState,
  cPropColor,
  cPropLineTop,
  cPropEnc,
  cPropTabTitle,
  cPropTabColor,
  cPropLexerFile,
  cPropLexerPos,
  cPropLexerCaret,
  cPropIndexGroup,
  cPropIndexTab,
  cPropTag,
  cPropCaretShape,
  cPropCaretShapeOvr,
  cPropCaretShapeRo,
  cPropCaretVirtual,
  cPropUnprintedShow,
  cPropUnprintedSpaces,
  cPropUnprintedEnds,
  cPropUnprintedEndDetails,
  cPropTabCollectMarkers = 35,
  cPropMacroRec,
  cPropExportHtml,
  cPropMarkedRange,
  cPropVisibleLines = 40,
  cPropVisibleColumns,
  cPropLineBottom,
  cPropPictureInfo,
  cPropMinimap,
  cPropMicromap,
  cPropLinkUnderPos,
  cPropChangeCount,
  cPropTabId,
  cPropColumnLeft,
};

// SetSplit checks its mode against the first and the last of these, so they have to stay
// consecutive.
enum : int { cSplitNone = 0, cSplitHorz, cSplitVert };

// A decimal integer, the whole text; ADefault when it is not one.
int64_t Decimal(std::string_view AText, int64_t ADefault) {
  // from_chars takes a leading minus but no plus sign and no spaces, and stops at the first
  // character that is no digit. "12a" therefore ends before the end of the text and gives
  // ADefault, as do an empty text and a number too large for 64 bits.
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), v);
  return ec == std::errc() && end == AText.data() + AText.size() && !AText.empty() ? v : ADefault;
}

int DecimalInt(std::string_view AText, int ADefault) {
  // Parsed in 64 bits first, so that a number out of int's range gives the default instead of
  // wrapping: "3000000000" gives ADefault.
  const int64_t v = Decimal(AText, ADefault);
  return v >= INT32_MIN && v <= INT32_MAX ? int(v) : ADefault;
}

// Cuts the text at its first comma: the piece before it (all of it when
// there is none), the rest after it.
std::string_view CutItem(std::string_view& AText) {
  // "3,7" gives "3" and leaves "7"; "3" gives "3" and leaves nothing. Without a comma the rest is
  // set to empty explicitly, because npos + 1 wraps to 0 and would leave the whole text in place.
  const size_t comma = AText.find(',');
  const std::string_view item = AText.substr(0, comma);
  AText = comma == std::string_view::npos ? std::string_view() : AText.substr(comma + 1);
  return item;
}

// "x,y" with a default for each piece that is no number.
TPoint PosOfText(std::string_view AText, int ADefault) {
  // Cutting x leaves the y piece at the front of AText for the next line. "5" gives 5 and
  // ADefault, and anything after a second comma is ignored.
  const int x = DecimalInt(CutItem(AText), ADefault);
  return TPoint{x, DecimalInt(CutItem(AText), ADefault)};
}

// An encoding the program can write: a name of its own or a code page the
// converter knows. A document given another name could not be saved.
bool IsEncodingName(std::string_view AName) {
  static constexpr std::string_view cNames[] = {
      "ANSI", "UTF-8", "UTF-8 with BOM", "UTF-16 LE", "UTF-16 LE with BOM", "UTF-16 BE", "UTF-16 BE with BOM"};
  // The program's own names must match exactly, case included. For other names a code page of 0
  // means the converter does not know it.
  return std::find(std::begin(cNames), std::end(cNames), AName) != std::end(cNames) || CodePageFromName(AName) != 0;
}

// The right margin and the extra margins stay within this many columns: the
// painter's pixel sums of a column further out would overflow.
constexpr int cMaxMarginColumn = 1000000;

// The extra margins' text without the numbers past cMaxMarginColumn.
std::string MarginsInReach(std::string_view AText) {
  // "80 2000000 100" becomes "80 100". A piece that is no number counts as 0 here and is passed on
  // as it stands.
  std::string kept;
  while (!AText.empty()) {
    const size_t space = AText.find(' ');
    const std::string_view piece = AText.substr(0, space);
    AText = space == std::string_view::npos ? std::string_view() : AText.substr(space + 1);
    if (Decimal(piece, 0) > cMaxMarginColumn) continue;
    if (!kept.empty()) kept += ' ';
    kept += piece;
  }
  return kept;
}

PyObject* Bool(bool AValue) { return Py().PyBool_FromLong(AValue); }
// Takes a long long so that a colour using all 32 unsigned bits stays positive in Python.
PyObject* Int(long long AValue) { return Py().PyLong_FromLongLong(AValue); }

// Relies on the enumeration running from 0 to ALast without holes: -5 gives the first value, and a
// number past the end gives ALast.
template <typename TEnum>
TEnum Clamped(int AValue, TEnum ALast) {
  return TEnum(std::clamp(AValue, 0, int(ALast)));
}

// Any id but the first two selects the bookmarks band, so callers pass just the three gutter ids.
// They also check the result for null before using it.
TKwGutterItem* Band(TKwSynEdit& AEd, int AId) {
  const int band = AId == cPropGutterNum    ? GutterBandNumbers
                   : AId == cPropGutterFold ? GutterBandFolding
                                            : GutterBandBookmarks;
  return AEd.Gutter.Items(band);
}

// An editor's own options that are a plain boolean field.
bool* BoolOption(TKwSynEdit& AEd, int AId) {
  // Get reads and Set writes through the returned pointer, so one case here serves both
  // directions. Null means the id is not such a field and the caller goes on to its own switch. An
  // option whose change needs more than a stored value belongs in that switch instead.
  switch (AId) {
    case cPropTabSpaces:
      return &AEd.OptTabSpaces;
    case cPropRuler:
      return &AEd.OptRulerVisible;
    case cPropCaretVirtual:
      return &AEd.OptCaretVirtual;
    case cPropUnprintedShow:
      return &AEd.OptUnprintedVisible;
    case cPropUnprintedSpaces:
      return &AEd.OptUnprintedSpaces;
    case cPropUnprintedEnds:
      return &AEd.OptUnprintedEnds;
    case cPropUnprintedEndDetails:
      return &AEd.OptUnprintedEndsDetails;
    default:
      return nullptr;
  }
}

// One object serves all five functions, because the tags written by one call must be found by a
// later one. The form, Run and Refresh come from the base class.
class TEditorPropsApi : public TApiEditorCalls {
 public:
  using TApiEditorCalls::TApiEditorCalls;

  // AText is the argument of those properties that need one, such as a line number, a position or
  // a colour's name; the others ignore it.
  PyObject* Get(TKwSynEdit& AEd, int AId, std::string_view AText) {
    if (bool* option = BoolOption(AEd, AId)) return Bool(*option);
    TEditorFrame* frame = Form().FrameOfEditor(AEd);
    switch (AId) {
      case cPropGutterNum:
      case cPropGutterFold:
      case cPropGutterBm: {
        const TKwGutterItem* band = Band(AEd, AId);
        return Bool(band && band->Visible);
      }
      // The same break that ed_get_text_sel and ed_get_text_substr ask for between lines, whatever
      // line ends the document has.
      case cPropEol:
        return StrFromUtf8("\n");
      case cPropWrap:
        return Int(AEd.OptWrapMode());
      case cPropRo:
        return Bool(AEd.ReadOnly());
      case cPropTabSize:
        return Int(AEd.OptTabSize());
      case cPropMargin:
        return Int(AEd.OptMarginRight());
      case cPropMarginString:
        return StrFromUtf8(AEd.OptMarginString());
      case cPropInsert:
        return Bool(!AEd.OverwriteMode);
      case cPropModified:
        return Bool(AEd.Modified());
      case cPropLineState: {
        // A text that is no number becomes -1, which fails the index check below and so gives
        // None.
        const int line = DecimalInt(AText, -1);
        const TKwStrings& st = AEd.GetStrings();
        return st.IsIndexValid(line) ? Int(st.GetLineState(line)) : Py().NewNone();
      }
      case cPropColor: {
        // The lookup answers -1 for a name it does not know. The 64-bit type keeps that apart from
        // every 32-bit colour, white with all bits set included.
        const int64_t color = EditorGetColorById(AEd, AText);
        return color == -1 ? Py().NewNone() : Int(color);
      }
      case cPropLineTop:
        return Int(AEd.LineTop());
      case cPropLexerPos:
      case cPropLexerCaret: {
        if (!frame) return Py().NewNone();
        // Missing pieces count as 0, so an empty text asks for the lexer at the start of the
        // document.
        TPoint pos = PosOfText(AText, 0);
        if (AId == cPropLexerCaret) {
          // The first caret replaces whatever position the text held; with no caret the start of
          // the document is used.
          const TKwCaretItem* c = AEd.Carets.Items(0);
          pos = c ? TPoint{c->PosX, c->PosY} : TPoint{0, 0};
        }
        return StrFromUtf8(frame->LexerNameAtPos(pos));
      }
      case cPropCaretShape:
        return Int(AEd.OptCaretShape());
      case cPropCaretShapeOvr:
        return Int(AEd.OptCaretShapeOvr());
      case cPropCaretShapeRo:
        return Int(AEd.OptCaretShapeRO());
      case cPropMarkedRange: {
        int from = -1, to = -1;
        AEd.GetMarkedLines(from, to);
        return IntTuple({from, to});
      }
      case cPropVisibleLines:
        return Int(AEd.GetVisibleLines());
      case cPropVisibleColumns:
        return Int(AEd.GetVisibleColumns());
      case cPropLineBottom:
        return Int(AEd.LineBottom);
      case cPropMinimap:
        return Bool(AEd.OptMinimapVisible());
      case cPropMicromap:
        return Bool(AEd.OptMicromapVisible());
      case cPropLinkUnderPos: {
        // A missing piece is -1 here, not 0, so an empty text does not ask about the first
        // character.
        const TPoint pos = PosOfText(AText, -1);
        return StrFromUtf16(AEd.GetLinkAtPos(pos.X, pos.Y));
      }
      case cPropChangeCount:
        return Int(AEd.GetStrings().ChangeCount);
      case cPropColumnLeft:
        return Int(AEd.ColumnLeft());
      default:
        // What is left belongs to the tab, so an editor without one has no value for it. Unknown
        // ids end here as well.
        return frame ? GetOfTab(*frame, AId) : Py().NewNone();
    }
  }

  // The value comes as text whatever its kind. It is read once as a flag and once as a number, and
  // each case takes the reading it needs. Ids that can just be read, such as cPropLineBottom, fall
  // through to SetOfTab and change nothing there.
  void Set(TKwSynEdit& AEd, int AId, std::string_view AText) {
    // Anything but "0" switches on, an empty text included.
    const bool flag = AText != "0";
    const int number = DecimalInt(AText, 0);
    if (bool* option = BoolOption(AEd, AId)) {
      *option = flag;
      return;
    }
    TEditorFrame* frame = Form().FrameOfEditor(AEd);
    switch (AId) {
      case cPropGutterNum:
      case cPropGutterFold:
      case cPropGutterBm:
        // An editor may lack the band, in which case nothing is switched.
        if (TKwGutterItem* band = Band(AEd, AId)) band->Visible = flag;
        AEd.Update();
        break;
      case cPropWrap:
        // The number comes from a plug-in, so it is brought into range before it is cast to the
        // enumeration.
        AEd.SetOptWrapMode(Clamped(number, cWrapAtMargin));
        break;
      case cPropRo:
        AEd.SetReadOnly(flag);
        break;
      case cPropTabSize:
        AEd.SetOptTabSize(number);
        break;
      case cPropMargin:
        // A margin too far out is pulled back to the limit: "5000000" sets column 1000000. The
        // extra margins in the next case drop such a number instead.
        AEd.SetOptMarginRight(std::min(number, cMaxMarginColumn));
        break;
      case cPropMarginString:
        AEd.SetOptMarginString(MarginsInReach(AText));
        break;
      case cPropInsert:
        AEd.OverwriteMode = !flag;
        break;
      case cPropModified:
        // The flag lives in the line store, so the tab is told separately to bring its own state
        // in line.
        AEd.GetStrings().SetModified(flag);
        if (frame) frame->UpdateModifiedState();
        break;
      case cPropColor: {
        // The text is a colour's name and a decimal value, such as "name,255". Decimal allows 64
        // bits, so the range is checked before the cast; otherwise 4294967296 would be cut down to
        // 0. A missing or unreadable value leaves the colour alone.
        std::string_view rest = AText;
        const std::string_view id = CutItem(rest);
        const int64_t color = Decimal(rest, -1);
        if (color != -1 && color >= 0 && color <= UINT32_MAX) EditorSetColorById(AEd, id, uint32_t(color));
        break;
      }
      case cPropLineTop:
        if (frame) frame->TopLineToRestore = number;
        AEd.SetLineTop(std::max(0, number));
        break;
      case cPropCaretShape:
        AEd.SetOptCaretShape(Clamped(number, cCaretShapeFrameFull));
        break;
      case cPropCaretShapeOvr:
        AEd.SetOptCaretShapeOvr(Clamped(number, cCaretShapeFrameFull));
        break;
      case cPropCaretShapeRo:
        AEd.SetOptCaretShapeRO(Clamped(number, cCaretShapeFrameFull));
        break;
      case cPropExportHtml:
        // An action in the shape of a property: the text holds the export's parameters, not a
        // value to store.
        ExportHtml(AEd, AText);
        break;
      case cPropMarkedRange: {
        // "3,8" passes 3 and 8 as the ends of the range; a missing or unreadable piece is passed
        // as -1.
        const TPoint range = PosOfText(AText, -1);
        AEd.SetMarkedLines(range.X, range.Y);
        break;
      }
      case cPropMinimap:
        AEd.SetOptMinimapVisible(flag);
        break;
      case cPropMicromap:
        AEd.SetOptMicromapVisible(flag);
        break;
      case cPropColumnLeft:
        // As far as the scroll bar goes: the painter's pixel sums of a
        // column further out would overflow.
        AEd.SetColumnLeft(std::clamp(number, 0, std::max(0, AEd.ScrollHorz.NPosLast)));
        break;
      default:
        if (frame) SetOfTab(*frame, AId, AText, flag, number);
        break;
    }
  }

  // ---- Saving and the split view ----
  bool Save(TKwSynEdit& AEd, const std::string& AFileName) {
    TEditorFrame* frame = Form().FrameOfEditor(AEd);
    if (!frame) return false;
    if (!AFileName.empty()) {
      // The new name is set first, since the save at the end is given just the frame. The lexer is
      // then chosen by that name. An empty AFileName skips both and saves the tab as it is.
      frame->SetFileName(AFileName);
      if (const TvdSyntaxManager* lexers = Form().Lexers()) frame->SetLexer(GetLexerForFilename(*lexers, AFileName));
    }
    return Form().DoFileSave(*frame, false);
  }

  PyObject* GetSplit(TKwSynEdit& AEd) {
    TEditorFrame* frame = Form().FrameOfEditor(AEd);
    if (!frame) return Py().NewNone();
    // The direction counts just while the view is split; otherwise the mode is 0 whatever
    // SplitHorz says.
    const int mode = !frame->Splitted() ? cSplitNone : frame->SplitHorz() ? cSplitHorz : cSplitVert;
    // The format must match the arguments' types, an int and a double, because a variadic call
    // does not convert them. The ratio is given even when the view is not split.
    return Py().Py_BuildValue("(id)", mode, frame->SplitPos());
  }

  void SetSplit(TKwSynEdit& AEd, int AMode, double ARatio) {
    TEditorFrame* frame = Form().FrameOfEditor(AEd);
    if (!frame) return;
    // A mode outside 0 to 2 leaves the split as it is, but the ratio below is still applied. Mode
    // 0 does not touch the direction, so the frame keeps the one it had.
    if (AMode >= cSplitNone && AMode <= cSplitVert) {
      frame->SetSplitted(AMode != cSplitNone);
      if (AMode != cSplitNone) frame->SetSplitHorz(AMode == cSplitHorz);
    }
    // The ratio sizes the second editor: one that is no number keeps the
    // old one, others are kept inside the tab.
    if (!std::isnan(ARatio)) frame->SetSplitPos(std::clamp(ARatio, 0.0, 1.0));
    Form().UpdateFrame(*frame, false);
  }

 private:
  PyObject* GetOfTab(TEditorFrame& AFrame, int AId) {
    switch (AId) {
      case cPropEnc:
        return StrFromUtf8(AFrame.GetEncodingName());
      case cPropTabTitle:
        return StrFromUtf8(AFrame.TabCaption);
      case cPropTabColor:
        return Int(AFrame.TabColor);
      case cPropLexerFile:
        return StrFromUtf8(AFrame.GetLexerName());
      case cPropIndexGroup:
      case cPropIndexTab: {
        int group = -1, tab = -1;
        // A frame that no tab shows answers -1 for both ids, not None.
        if (!GetFrameGroupAndTab(Form(), AFrame, group, tab)) return Int(-1);
        // Groups are counted from 1 inside the program and from 0 by plug-ins, so group 1 is
        // reported as 0. The tab index starts at 0 on both sides.
        return Int(AId == cPropIndexGroup ? group - 1 : tab);
      }
      case cPropTag: {
        // Looked up with find, because operator[] would add an empty entry for each tab that is
        // merely asked about. A tab without a tag reads as an empty text.
        const auto it = FTags.find(AFrame.TabId);
        return StrFromUtf8(it == FTags.end() ? std::string() : it->second);
      }
      case cPropTabCollectMarkers:
        return Bool(AFrame.TabKeyJumpsToMarker());
      case cPropMacroRec:
        return Bool(AFrame.MacroRecord);
      case cPropPictureInfo: {
        if (AFrame.IsText()) return Py().NewNone();
        const TPixelPoint size = AFrame.GetPictureSize();
        // Gives the file name, width and height. Python copies the C string, so the pointer is
        // needed just for this call.
        return Py().Py_BuildValue("(sii)", AFrame.PictureFileName.c_str(), size.X, size.Y);
      }
      case cPropTabId:
        return Int(AFrame.TabId);
      default:
        return Py().NewNone();
    }
  }

  void SetOfTab(TEditorFrame& AFrame, int AId, std::string_view AText, bool AFlag, int ANumber) {
    switch (AId) {
      case cPropEnc:
        // An unknown name is dropped without a word to the plug-in, and the tab keeps its
        // encoding.
        if (IsEncodingName(AText)) AFrame.SetEncodingName(std::string(AText));
        break;
      case cPropTabTitle:
        AFrame.SetTabCaption(std::string(AText));
        AFrame.TabCaptionFromApi = true;
        break;
      case cPropTabColor:
        AFrame.SetTabColor(uint32_t(ANumber));
        break;
      case cPropLexerFile:
        AFrame.SetLexerByName(std::string(AText));
        break;
      case cPropIndexGroup:
        MoveToGroup(AFrame, ANumber);
        break;
      case cPropIndexTab:
        MoveInGroup(AFrame, ANumber);
        break;
      case cPropTag:
        FTags[AFrame.TabId] = std::string(AText);
        break;
      case cPropTabCollectMarkers:
        AFrame.TabKeyCollectMarkers = AFlag;
        break;
      default:
        break;
    }
  }

  // Groups 0 to 5 as plug-ins count them; a group the layout does not show
  // takes no tab (it would be out of the user's reach).
  void MoveToGroup(TEditorFrame& AFrame, int AGroup) {
    int group = -1, tab = -1;
    TKwGroups& groups = Form().Groups();
    const int target = AGroup + 1;
    // The lookup stands first because it fills in group, which the last test compares. With three
    // groups shown, a plug-in's group 2 is target 3 and is taken, while its group 3 is target 4
    // and is ignored. A tab already in the target group stays where it is.
    if (!GetFrameGroupAndTab(Form(), AFrame, group, tab) || target < 1 || target > groups.PagesVisibleCount() ||
        target == group)
      return;
    groups.MoveTab(groups.Pages(group), tab, groups.Pages(target), -1, true);
    // The focus of the layout follows the moved tab, and the caption is updated after that.
    groups.PagesCurrent = &groups.Pages(target);
    Form().UpdateCaption();
  }

  void MoveInGroup(TEditorFrame& AFrame, int AIndex) {
    int group = -1, tab = -1;
    if (!GetFrameGroupAndTab(Form(), AFrame, group, tab)) return;
    TKwTabs& tabs = Form().Groups().Pages(group).Tabs;
    // An index that is not in the group, or the one the tab already has, moves nothing.
    if (AIndex != tab && tabs.IsIndexOk(AIndex)) tabs.MoveTab(tab, AIndex, true);
  }

  void ExportHtml(TKwSynEdit& AEd, std::string_view AParams) {
    const TExportHtmlParams p = ParseExportHtmlParams(AParams);
    const TKwHtmlExportResult done =
        EditorExportToHtml(AEd, p.FileName, p.Title, p.FontName, p.FontSize, p.WithNumbers, p.ColorBg, p.ColorNumbers);
    // The plug-in gets None from ed_set_prop either way, so a failed export shows in the status
    // bar and not as an exception.
    if (!done) Form().MsgStatus(done.Error);
  }

  // The plug-ins' tag texts by tab id (ids are never given twice in a run).
  std::map<int, std::string> FTags;
};

}  // namespace

// Both outputs come straight from the search and are meaningful just when this returns true.
bool GetFrameGroupAndTab(TfmMain& AForm, const TEditorFrame& AFrame, int& AGroup, int& ATab) {
  AForm.Groups().PagesAndTabIndexOfControl(&AFrame, AGroup, ATab);
  return AGroup >= 1 && ATab >= 0;
}

void ServeEditorPropsApi(TPythonModule& AModule, TfmMain& AForm, const THandleRegistry& AHandles,
                         TApiEditorHandleOf AHandleOf) {
  // Each body holds a share of this object, so it lives until the last of them is replaced. The
  // inner callbacks take a plain reference, which holds because the body that runs them keeps its
  // share meanwhile.
  auto api = std::make_shared<TEditorPropsApi>(AForm, AHandles, std::move(AHandleOf));
  using TArgs = const TApiArgs;
  AModule.SetBody("ed_get_prop", [api](PyObject* args) {
    // The format reads a 64-bit handle, an int and a string; the part after the colon names the
    // function in Python's error messages. Arguments are numbered from the handle at 0, so the
    // property id is 1 and the text 2.
    return api->Run(args, "Lis:get_prop",
                    [&api = *api](TKwSynEdit& ed, TArgs& a) { return api.Get(ed, a.Int(1), a.Str(2)); });
  });
  AModule.SetBody("ed_set_prop", [api](PyObject* args) {
    return api->Run(args, "Lis:set_prop", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      api.Set(ed, a.Int(1), a.Str(2));
      // Whatever the id: the tab repainted, the status bar refreshed.
      api.Refresh(ed, false);
      return Py().NewNone();
    });
  });
  AModule.SetBody("ed_save", [api](PyObject* args) {
    return api->Run(args, "Ls:save", [&api = *api](TKwSynEdit& ed, TArgs& a) { return Bool(api.Save(ed, a.Str(1))); });
  });
  AModule.SetBody("ed_get_split", [api](PyObject* args) {
    return api->Run(args, "L:get_split", [&api = *api](TKwSynEdit& ed, TArgs&) { return api.GetSplit(ed); });
  });
  AModule.SetBody("ed_set_split", [api](PyObject* args) {
    return api->Run(args, "Lid:set_split", [&api = *api](TKwSynEdit& ed, TArgs& a) -> PyObject* {
      api.SetSplit(ed, a.Int(1), a.Double(2));
      return Py().NewNone();
    });
  });
}

void StopServingEditorPropsApi(TPythonModule& AModule) {
  // An empty body releases its share of the common object. Once the last one goes, the tags go
  // too, so serving the functions again starts without them.
  for (const char* name : cFunctions) AModule.SetBody(name, {});
}

}  // namespace palimpa
