// Procedures the application applies to one editor from outside it:
// bookmarks on lines, an option record copied into the editor's properties,
// the status texts of the caret and the selection, and the theme's editor
// colours. They keep no state; each ends with one repaint of the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

class TKwSynEdit;
struct TEditorOps;

// ---- Bookmarks (kinds 1..255 stored per line, 0 = none) ----
inline constexpr int cBookmarkOpClear = 0;
inline constexpr int cBookmarkOpSet = 1;
inline constexpr int cBookmarkOpToggle = 2;
// ALine -1: the first caret's line; a line outside the text does nothing.
void EditorBookmarkSet(TKwSynEdit& AEd, int ALine, int AKind, int AOp, const std::u16string& AHint);
void EditorBookmarkInvertAll(TKwSynEdit& AEd);
void EditorBookmarkClearAll(TKwSynEdit& AEd);
// From the first caret's line to the next (or previous) line with a
// bookmark, wrapping around; nothing when only the caret's line has one.
void EditorBookmarkGotoNext(TKwSynEdit& AEd, bool ANext);

// ---- Options ----
// Copies the record into the editor and the settings all editors share.
// Enumerated options outside their range leave the property as it was.
// Without AApplyViewOps the per-document choices (wrap mode and the four
// unprinted-character switches) are kept.
void EditorApplyOps(TKwSynEdit& AEd, const TEditorOps& AOps, bool AApplyViewOps);

// ---- Status texts ----
inline constexpr int cSelKindNone = 0;
inline constexpr int cSelKindSmall = 1;   // within one line
inline constexpr int cSelKindStream = 2;  // over several lines
inline constexpr int cSelKindColumn = 3;
inline constexpr int cSelKindCarets = 4;
int EditorGetSelectionKind(const TKwSynEdit& AEd);
// Lines of the column block, or the sum over the selecting carets (a
// selection ending at column 0 does not count that line).
int EditorGetSelLinesCount(const TKwSynEdit& AEd);
// Replaces the first "{x}", "{y}", "{y2}", "{yb}", "{ye}", "{count}",
// "{carets}", "{cols}", "{sel}", "{xx}" (lines and columns from 1); empty
// without carets.
std::string EditorFormatStatus(const TKwSynEdit& AEd, std::string_view ATemplate);
// Replaces every "{tab}" (the tab size) and "{_}" ("_" when Tab inserts spaces).
std::string EditorFormatTabsize(const TKwSynEdit& AEd, std::string_view ATemplate);

// Removes the coloured ranges plug-ins added.
void EditorClearAttribs(TKwSynEdit& AEd);

// ---- Colours ----
// Copies the current theme's editor colours into the editor.
void EditorApplyTheme(TKwSynEdit& AEd);
// One colour of the editor's own set by theme id; setting an unknown id
// does nothing, getting one gives -1.
void EditorSetColorById(TKwSynEdit& AEd, std::string_view AId, uint32_t AColor);
int64_t EditorGetColorById(const TKwSynEdit& AEd, std::string_view AId);

}  // namespace palimpa
