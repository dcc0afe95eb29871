// Editor procedures: bookmarks, options, status texts and theme colours.
#include "app/settings/editor_procs.h"

#include <charconv>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/startup_counters.h"
#include "editor/canvas_proc.h"
#include "editor/syn_edit.h"
#include "text/string_settings.h"
#include "text/tabs_indent.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// An enumerated option takes effect only inside its range.
template <class TEnum>
void SetEnum(TEnum& AProperty, int AValue, int AMax) {
  // AMax is the last enumerator and is itself allowed, so a call must be changed when its
  // enumeration grows at the end. The record holds plain integers; without the test a damaged or
  // newer settings value would be cast to an enumerator that does not exist.
  if (AValue >= 0 && AValue <= AMax) AProperty = static_cast<TEnum>(AValue);
}

// A band the gutter does not have comes back as null and is skipped. This only sets the flag, so
// the caller runs Gutter.Update() after the last band.
void SetBandVisible(TKwSynEdit& AEd, int ABand, bool AVisible) {
  if (TKwGutterItem* band = AEd.Gutter.Items(ABand)) band->Visible = AVisible;
}

// Replaces one occurrence at most; a second copy of the same placeholder stays in the text as
// typed.
void ReplaceFirst(std::string& AText, std::string_view AWhat, const std::string& AWith) {
  const size_t p = AText.find(AWhat);
  if (p != std::string::npos) AText.replace(p, AWhat.size(), AWith);
}

void ReplaceEvery(std::string& AText, std::string_view AWhat, const std::string& AWith) {
  // The search goes on behind the inserted text, so a replacement that contained AWhat could not
  // loop forever. With an empty replacement it goes on at the same position, which is where the
  // rest of the text has moved to.
  for (size_t p = AText.find(AWhat); p != std::string::npos; p = AText.find(AWhat, p + AWith.size()))
    AText.replace(p, AWhat.size(), AWith);
}

// Pairs an id with a pointer to a member, so that one table serves applying a theme as well as
// reading and writing a single colour.
struct TThemedColor {
  const char* Id;
  TColor TKwSynEditColors::*Field;
};

// Theme id to editor colour; the last row is themed but has no access by id.
constexpr TThemedColor cThemedColors[] = {
    {"EdTextFont", &TKwSynEditColors::TextFont},
    {"EdTextBg", &TKwSynEditColors::TextBG},
    {"EdSelFont", &TKwSynEditColors::TextSelFont},
    {"EdSelBg", &TKwSynEditColors::TextSelBG},
    {"EdDisableFont", &TKwSynEditColors::TextDisabledFont},
    {"EdDisableBg", &TKwSynEditColors::TextDisabledBG},
    {"EdCaret", &TKwSynEditColors::Caret},
    {"EdMarkers", &TKwSynEditColors::Markers},
    {"EdCurLineBg", &TKwSynEditColors::CurrentLineBG},
    {"EdIndentVLine", &TKwSynEditColors::IndentVertLines},
    {"EdUnprintFont", &TKwSynEditColors::UnprintedFont},
    {"EdUnprintBg", &TKwSynEditColors::UnprintedBG},
    {"EdUnprintHexFont", &TKwSynEditColors::UnprintedHexFont},
    {"EdMinimapBorder", &TKwSynEditColors::MinimapBorder},
    {"EdMinimapSelBg", &TKwSynEditColors::MinimapSelBG},
    {"EdStateChanged", &TKwSynEditColors::StateChanged},
    {"EdStateAdded", &TKwSynEditColors::StateAdded},
    {"EdStateSaved", &TKwSynEditColors::StateSaved},
    {"EdBlockStaple", &TKwSynEditColors::BlockStaple},
    {"EdBlockSepLine", &TKwSynEditColors::BlockSepLine},
    {"EdLinks", &TKwSynEditColors::Links},
    {"EdLockedBg", &TKwSynEditColors::LockedBG},
    {"EdComboArrow", &TKwSynEditColors::ComboboxArrow},
    {"EdComboArrowBg", &TKwSynEditColors::ComboboxArrowBG},
    {"EdFoldMarkLine", &TKwSynEditColors::CollapseLine},
    {"EdFoldMarkFont", &TKwSynEditColors::CollapseMarkFont},
    {"EdFoldMarkBorder", &TKwSynEditColors::CollapseMarkBorder},
    {"EdFoldMarkBg", &TKwSynEditColors::CollapseMarkBG},
    {"EdGutterFont", &TKwSynEditColors::GutterFont},
    {"EdGutterBg", &TKwSynEditColors::GutterBG},
    {"EdGutterCaretFont", &TKwSynEditColors::GutterCaretFont},
    {"EdGutterCaretBg", &TKwSynEditColors::GutterCaretBG},
    {"EdBookmarkBg", &TKwSynEditColors::BookmarkBG},
    {"EdRulerFont", &TKwSynEditColors::RulerFont},
    {"EdRulerBg", &TKwSynEditColors::RulerBG},
    {"EdFoldLine", &TKwSynEditColors::GutterFoldLine},
    {"EdFoldBg", &TKwSynEditColors::GutterFoldBG},
    {"EdFoldPlusLine", &TKwSynEditColors::GutterPlusBorder},
    {"EdFoldPlusBg", &TKwSynEditColors::GutterPlusBG},
    {"EdMarginFixed", &TKwSynEditColors::MarginRight},
    {"EdMarginCaret", &TKwSynEditColors::MarginCaret},
    {"EdMarginUser", &TKwSynEditColors::MarginUser},
    {"EdMarkedRangeBg", &TKwSynEditColors::MarkedLinesBG},
    {"EdBorder", &TKwSynEditColors::BorderLine},
};
// Depends on the row order: a new row that should be reachable by id goes before the last one.
// Added at the end, it would be hidden itself and would open "EdBorder" to callers.
constexpr size_t cColorsById = std::size(cThemedColors) - 1;

// Compares the characters of the id, with case. The result is null for an unknown id and also for
// the last row of the table.
const TThemedColor* ColorById(std::string_view AId) {
  for (size_t i = 0; i < cColorsById; ++i)
    if (cThemedColors[i].Id == AId) return &cThemedColors[i];
  return nullptr;
}

}  // namespace

// ---- Bookmarks ----

void EditorBookmarkSet(TKwSynEdit& AEd, int ALine, int AKind, int AOp, const std::u16string& AHint) {
  TKwStrings& s = AEd.GetStrings();
  if (ALine == -1) {
    // The first caret stands for the editor's position; without carets there is no line to act on.
    const TKwCaretItem* c = AEd.Carets.Items(0);
    if (!c) return;
    ALine = c->PosY;
  }
  // The kind is checked before it is narrowed to 8 bits below: 256 would otherwise become 0, which
  // means no bookmark.
  if (!s.IsIndexValid(ALine) || AKind < 0 || AKind > 255) return;
  // Toggle is turned into one of the other two operations. Only the presence of a bookmark counts,
  // not its kind: toggling with kind 3 on a line that has kind 1 clears it.
  if (AOp == cBookmarkOpToggle) AOp = s.GetLineBookmark(ALine) > 0 ? cBookmarkOpClear : cBookmarkOpSet;
  if (AOp == cBookmarkOpClear) {
    s.SetLineBookmark(ALine, 0);
  } else if (AOp == cBookmarkOpSet) {
    s.SetLineBookmark(ALine, static_cast<uint8_t>(AKind));
    s.SetLineHint(ALine, AHint);
  } else {
    // An unknown operation changes nothing, so it also skips the repaint.
    return;
  }
  AEd.Update();
}

void EditorBookmarkInvertAll(TKwSynEdit& AEd) {
  TKwStrings& s = AEd.GetStrings();
  // Bookmarks come back as kind 1 whatever they were before, so inverting twice does not restore
  // other kinds: 5 becomes 0, then 1.
  for (int32_t i = 0; i < s.Count(); ++i) s.SetLineBookmark(i, s.GetLineBookmark(i) > 0 ? 0 : 1);
  AEd.Update();
}

void EditorBookmarkClearAll(TKwSynEdit& AEd) {
  TKwStrings& s = AEd.GetStrings();
  for (int32_t i = 0; i < s.Count(); ++i)
    if (s.GetLineBookmark(i) != 0) s.SetLineBookmark(i, 0);
  AEd.Update();
}

void EditorBookmarkGotoNext(TKwSynEdit& AEd, bool ANext) {
  const TKwStrings& s = AEd.GetStrings();
  const TKwCaretItem* c = AEd.Carets.Items(0);
  if (!c || s.Count() == 0) return;
  // The loop below stops without a bookmark only when it meets start again, so start has to be a
  // real line index. In a text of 10 lines a caret at line index 12 starts from 9. The test for an
  // empty text must stay above, since clamp needs an upper bound that is not below 0.
  const int start = std::clamp(c->PosY, 0, s.Count() - 1);
  int n = start;
  for (;;) {
    // Steps with wrapping: in a text of 5 lines, next goes from 4 to 0 and previous from 0 to 4.
    n = ANext ? (n + 1 < s.Count() ? n + 1 : 0) : (n > 0 ? n - 1 : s.Count() - 1);
    // Checked before the bookmark test, so the starting line itself is never a target, and a text
    // of one line ends here at the first step.
    if (n == start) return;
    if (s.GetLineBookmark(n) > 0) break;
  }
  AEd.DoGotoPos(TPoint{0, n}, TPoint{-1, -1}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert, true);
}

// ---- Options ----

void EditorApplyOps(TKwSynEdit& AEd, const TEditorOps& AOps, bool AApplyViewOps) {
  AEd.Font.Name = Utf8ToUtf16(AOps.font_name);
  AEd.Font.Size = AOps.font_size;
  // font_quality: Qt's font matching decides the rendering; nothing to set.
  AEd.SetOptCharSpacingX(AOps.spacing_x);
  AEd.SetOptCharSpacingY(AOps.spacing_y);

  AEd.SetOptTabSize(AOps.tab_size);
  AEd.OptTabSpaces = AOps.tab_spaces;
  // Not a property of AEd but a value shared by all editors: the record applied last decides it
  // for every one of them.
  MaxTabColumn = AOps.tab_max_pos_expanded;

  AEd.OptOverwriteSel = AOps.ovr_sel;
  AEd.OptOverwriteAllowedOnPaste = AOps.ovr_on_paste;
  AEd.OptShowURLs = AOps.links_hilite;
  AEd.SetOptShowURLsRegex(Utf8ToUtf16(AOps.links_regex));

  AEd.OptGutterVisible = AOps.gutter_show;
  SetBandVisible(AEd, GutterBandFolding, AOps.gutter_fold);
  AEd.OptGutterShowFoldAlways = AOps.gutter_fold_always;
  SetEnum(AEd.OptGutterIcons, AOps.gutter_fold_icons, cGutterIconsTriangles);
  SetBandVisible(AEd, GutterBandBookmarks, AOps.gutter_bookmarks);
  SetBandVisible(AEd, GutterBandNumbers, AOps.numbers_show);
  // Comes after the three band switches above; a band shown or hidden later in this function would
  // need another call.
  AEd.Gutter.Update();

  AEd.OptNumbersFontSize = AOps.numbers_font_size;
  SetEnum(AEd.OptNumbersStyle, AOps.numbers_style, cNumbersEach5th);
  AEd.OptNumbersShowCarets = AOps.numbers_for_carets;
  AEd.OptNumbersAlignment = AOps.numbers_center ? taCenter : taRightJustify;

  AEd.OptRulerVisible = AOps.ruler_show;
  AEd.OptRulerFontSize = AOps.ruler_font_size;
  AEd.OptRulerSize = AOps.ruler_size;
  AEd.OptRulerTextIndent = AOps.ruler_text_indent;

  AEd.SetOptMinimapVisible(AOps.minimap_show);
  AEd.OptMinimapShowSelAlways = AOps.minimap_sel_always;
  AEd.OptMinimapShowSelBorder = AOps.minimap_sel_border;
  AEd.OptMinimapCharWidth = AOps.minimap_char_width;
  AEd.OptMinimapAtLeft = AOps.minimap_at_left;
  AEd.SetOptMicromapVisible(AOps.micromap_show);
  AEd.OptMicromapWidth = AOps.micromap_width;

  AEd.SetOptMarginRight(AOps.margin);
  AEd.SetOptMarginString(AOps.margin_string);
  SetEnum(AEd.OptShowStapleStyle, AOps.staples_style, cLineStyleWave);

  if (AApplyViewOps) {
    AEd.OptUnprintedVisible = AOps.unprinted_show;
    AEd.OptUnprintedSpaces = AOps.unprinted_spaces;
    AEd.OptUnprintedEnds = AOps.unprinted_ends;
    AEd.OptUnprintedEndsDetails = AOps.unprinted_end_details;
  }
  // From here the unprinted settings are shared by all editors rather than chosen per document, so
  // they are applied whatever AApplyViewOps says.
  ShowUnprintable = AOps.unprinted_replace_spec;
  {
    // A code that is no hexadecimal number (or lies outside the 16-bit
    // range the editor draws) keeps the character in use.
    unsigned code = 0;
    const std::string& t = AOps.unprinted_replace_to_code;
    // from_chars takes bare digits, with no "0x" and no sign, and the end test demands that the
    // whole text was used. "B7" gives 0xB7, while "0x2E" stops at the "x" and is refused.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code, 16);
    // Zero and the surrogate halves D800 to DFFF are refused too, since a half is no character by
    // itself in UTF-16.
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size() && code > 0 && code <= 0xFFFF &&
        (code < 0xD800 || code > 0xDFFF))
      UnprintableReplacement = static_cast<char16_t>(code);
  }
  OptUnprintedEndArrowOrDot = AOps.unprinted_end_arrow;
  OptUnprintedTabCharLength = AOps.unprinted_tab_len;
  OptUnprintedSpaceDotScale = AOps.unprinted_space_dot_scale;
  OptUnprintedEndDotScale = AOps.unprinted_end_dot_scale;
  OptUnprintedEndFontScale = AOps.unprinted_end_font_scale;
  OptUnprintedTabPointerScale = AOps.unprinted_tab_ptr_scale;

  // Wrapping has a setter instead of a plain field, so SetEnum cannot be used and the range is
  // tested here. The mode belongs to the document's view choices, whereas the wrap indent below is
  // always applied.
  if (AApplyViewOps && AOps.wrap_mode >= 0 && AOps.wrap_mode <= cWrapAtMargin)
    AEd.SetOptWrapMode(static_cast<TKwSynWrapMode>(AOps.wrap_mode));
  AEd.SetOptWrapIndented(AOps.wrap_indented);

  AEd.SetOptUndoLimit(AOps.undo_limit);
  AEd.OptUndoGrouped = AOps.undo_grouped;
  AEd.SetOptUndoAfterSave(AOps.undo_after_save);

  AEd.SetOptCaretBlinkTime(AOps.caret_blink_time);
  AEd.SetOptCaretBlinkEnabled(AOps.caret_blink_en);
  // The last shape is the inclusive limit for all three caret states. Each is tested by itself, so
  // one bad value does not hold back the other two.
  constexpr int cLastShape = cCaretShapeFrameFull;
  if (AOps.caret_shape >= 0 && AOps.caret_shape <= cLastShape)
    AEd.SetOptCaretShape(static_cast<TKwSynCaretShape>(AOps.caret_shape));
  if (AOps.caret_shape_ovr >= 0 && AOps.caret_shape_ovr <= cLastShape)
    AEd.SetOptCaretShapeOvr(static_cast<TKwSynCaretShape>(AOps.caret_shape_ovr));
  if (AOps.caret_shape_ro >= 0 && AOps.caret_shape_ro <= cLastShape)
    AEd.SetOptCaretShapeRO(static_cast<TKwSynCaretShape>(AOps.caret_shape_ro));
  AEd.OptCaretVirtual = AOps.caret_after_end;
  AEd.SetOptCaretManyAllowed(AOps.caret_multi);
  SetEnum(AEd.OptCaretPosAfterPasteColumn, AOps.caret_after_paste_column, cPasteCaretColumnRight);

  AEd.OptShowCurLine = AOps.show_cur_line;
  AEd.OptShowCurLineMinimal = AOps.show_cur_line_minimal;
  AEd.OptShowCurLineOnlyFocused = AOps.show_cur_line_only_focused;
  AEd.OptShowCurColumn = AOps.show_cur_column;
  AEd.OptLastLineOnTop = AOps.show_last_line_on_top;
  AEd.OptShowFullSel = AOps.show_full_sel_bg;
  AEd.OptShowFullHilite = AOps.show_full_syntax_bg;
  AEd.OptShowScrollHint = AOps.show_hint_on_vert_scroll;

  AEd.OptCopyLinesIfNoSel = AOps.copy_line_if_no_sel;
  AEd.OptCutLinesIfNoSel = AOps.cut_line_if_no_sel;
  AEd.OptSavingTrimSpaces = AOps.saving_trim_spaces;
  AEd.OptSavingForceFinalEol = AOps.saving_force_final_eol;

  AEd.OptWordChars = AOps.word_chars;
  // Shared by all editors, unlike the word characters above, which belong to this one.
  ExtraSpecialChars = AOps.hex_chars;
  SetEnum(AEd.OptFoldStyle, AOps.fold_style, cFoldFromNextLine);

  AEd.OptAutoIndent = AOps.indent_auto;
  SetEnum(AEd.OptAutoIndentKind, AOps.indent_kind, cIndentTabsOnly);
  AEd.OptIndentSize = AOps.indent_size;
  AEd.OptIndentKeepsAlign = AOps.unindent_keeps_align;

  AEd.OptMouse2ClickDragSelectsWords = AOps.mouse_2click_drag_select_words;
  AEd.OptMouseDragDrop = AOps.mouse_drag_drop;
  // mouse_drag_drop_focus_target: the drop target takes the focus through
  // the platform's drag manager, which has no switch for it yet.
  AEd.OptMouseNiceScroll = AOps.mouse_browser_scroll;
  AEd.OptMouseRightClickMovesCaret = AOps.mouse_rt_click_moves_caret;
  AEd.OptMouseEnableColumnSelection = AOps.mouse_column_selection;
  AEd.OptMouseHideCursorOnType = AOps.mouse_hide_cursor;
  AEd.OptMouseGutterClickSelectsLine = AOps.mouse_gutter_click_sel;
  AEd.OptMouseWheelWithCtrlChangeSize = AOps.mouse_wheel_zoom;

  AEd.OptKeyBackspaceUnindent = AOps.key_bksp_unindent;
  AEd.OptKeyTabIndents = AOps.key_tab_indents_sel;
  AEd.OptKeyHomeToNonSpace = AOps.key_home_to_nonspace;
  AEd.OptKeyHomeEndNavigateWrapped = AOps.key_home_end_nav_wrapped;
  AEd.OptKeyEndToNonSpace = AOps.key_end_to_nonspace;
  AEd.OptKeyPageKeepsRelativePos = AOps.key_page_keeps_rel_pos;
  SetEnum(AEd.OptKeyPageUpDownSize, AOps.key_page_size, cPageSizeHalf);
  AEd.OptKeyUpDownKeepColumn = AOps.key_up_down_keeps_column;
  AEd.OptKeyUpDownNavigateWrapped = AOps.key_up_down_nav_wrapped;
  AEd.OptKeyLeftRightSwapSel = AOps.key_left_right_swap_sel;
  AEd.OptKeyLeftRightSwapSelAndSelect = AOps.key_left_right_swap_sel_and_select;

  // Dropped before the repaint, so that the editor is not drawn from highlighting cached under the
  // earlier options.
  AEd.InvalidateHiliteCache();
  AEd.Update(true);
}

// ---- Status texts ----

int EditorGetSelLinesCount(const TKwSynEdit& AEd) {
  // Both edges of the block are inclusive: rows 3 to 5 are 5 - 3 + 1 = 3 lines.
  if (!AEd.IsSelRectEmpty()) return AEd.SelRect.Bottom - AEd.SelRect.Top + 1;
  int n = 0;
  for (int i = 0; i < AEd.Carets.Count(); ++i) {
    const TKwCaretItem* c = AEd.Carets.Items(i);
    if (!c->IsSelection()) continue;
    int from = -1, to = -1;
    c->GetSelLines(from, to, false);
    if (from >= 0 && to >= from) n += to - from + 1;
  }
  return n;
}

int EditorGetSelectionKind(const TKwSynEdit& AEd) {
  // The order of the tests matters: a column block wins over the number of carets, and several
  // carets count as such even when none of them selects.
  if (!AEd.IsSelRectEmpty()) return cSelKindColumn;
  if (AEd.Carets.Count() >= 2) return cSelKindCarets;
  if (!AEd.Carets.IsSelection()) return cSelKindNone;
  int from = -1, to = -1;
  AEd.Carets.Items(0)->GetSelLines(from, to, false);
  return from < to ? cSelKindStream : cSelKindSmall;
}

std::string EditorFormatStatus(const TKwSynEdit& AEd, std::string_view ATemplate) {
  const TKwCarets& carets = AEd.Carets;
  // Everything below dereferences the first and last caret, so this test has to stay first.
  if (carets.Count() == 0) return {};
  const TKwCaretItem& first = *carets.Items(0);
  const TKwCaretItem& last = *carets.Items(carets.Count() - 1);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool selected = false;
  first.GetRange(x1, y1, x2, y2, selected);
  // Stays 0 unless there is a column block, or a single caret whose selection lies within one
  // line. The latter counts characters, not screen columns: from 4 to 9 gives 5.
  int cols = 0;
  if (!AEd.IsSelRectEmpty())
    cols = AEd.SelRect.Right - AEd.SelRect.Left;
  else if (carets.Count() == 1 && selected && y1 == y2)
    cols = x2 - x1;

  // The inserted values are plain numbers, so none can form a new placeholder. The closing brace
  // is part of each search, which keeps "{y}" from matching inside "{y2}" or "{yb}".
  std::string r(ATemplate);
  ReplaceFirst(r, "{x}", std::to_string(first.PosX + 1));
  ReplaceFirst(r, "{y}", std::to_string(first.PosY + 1));
  ReplaceFirst(r, "{y2}", std::to_string(last.PosY + 1));
  // Without a selection this falls back to the caret's line, while "{ye}" below gives 0. A
  // selection over line indexes 2 to 4 shows 3 and 5; a bare caret at index 2 shows 3 and 0.
  ReplaceFirst(r, "{yb}", std::to_string((selected ? y1 : first.PosY) + 1));
  ReplaceFirst(r, "{ye}", std::to_string(selected ? y2 + 1 : 0));
  ReplaceFirst(r, "{count}", std::to_string(AEd.GetStrings().Count()));
  ReplaceFirst(r, "{carets}", std::to_string(carets.Count()));
  ReplaceFirst(r, "{cols}", std::to_string(cols));
  // The two that cost a walk are computed only when asked for.
  if (r.find("{sel}") != std::string::npos) ReplaceFirst(r, "{sel}", std::to_string(EditorGetSelLinesCount(AEd)));
  // Unlike "{x}", this counts screen columns with tabs expanded: just after a leading tab of size
  // 4, "{x}" is 2 and "{xx}" is 5. When the caret's line is outside the text, the placeholder is
  // left as it is.
  if (r.find("{xx}") != std::string::npos && AEd.GetStrings().IsIndexValid(first.PosY)) {
    const std::u16string line = AEd.GetStrings().GetLine(first.PosY);
    ReplaceFirst(r, "{xx}", std::to_string(CharIndexToColumn(line, first.PosX, AEd.OptTabSize()) + 1));
  }
  return r;
}

std::string EditorFormatTabsize(const TKwSynEdit& AEd, std::string_view ATemplate) {
  std::string r(ATemplate);
  ReplaceEvery(r, "{tab}", std::to_string(AEd.OptTabSize()));
  // The placeholder disappears when Tab inserts a tab character: with size 4, "Tab{_}{tab}"
  // becomes "Tab_4" or "Tab4".
  ReplaceEvery(r, "{_}", AEd.OptTabSpaces ? "_" : "");
  return r;
}

void EditorClearAttribs(TKwSynEdit& AEd) {
  AEd.Attribs.Clear();
  AEd.Update();
}

// ---- Colours ----

void EditorApplyTheme(TKwSynEdit& AEd) {
  ++StartupCounters().EditorThemeApplications;
  // Walks the whole table, including the row that has no access by id. GetAppColor throws for an
  // id the theme lacks, so every id in the table must exist among the theme's colours; a throw
  // would leave the earlier rows copied and skip the repaint.
  for (const TThemedColor& c : cThemedColors) AEd.Colors.*c.Field = GetAppColor(c.Id);
  AEd.InvalidateHiliteCache();
  AEd.Update();
}

// Changes this editor's own set only, not the theme, so the next EditorApplyTheme overwrites it.
void EditorSetColorById(TKwSynEdit& AEd, std::string_view AId, uint32_t AColor) {
  if (const TThemedColor* c = ColorById(AId)) {
    AEd.Colors.*c->Field = AColor;
    AEd.Update();
  }
}

// The result is wider than a colour so that -1 differs from every 32-bit value, the one for no
// colour included.
int64_t EditorGetColorById(const TKwSynEdit& AEd, std::string_view AId) {
  const TThemedColor* c = ColorById(AId);
  return c ? int64_t(AEd.Colors.*c->Field) : -1;
}

}  // namespace palimpa
