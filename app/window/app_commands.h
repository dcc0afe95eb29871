// The application commands: their codes, the names the command list and the
// key files use, their built-in hotkeys, the order they enter the key map,
// and which of them wait for the command timer or may be recorded.
#pragma once

#include <span>
#include <string_view>

#include "app/settings/plugin_tables.h"

namespace palimpa {

// Gives the application commands their numeric codes and declares the table and the questions
// asked about them. A TAppCommand row ties a code to a name and a hotkey; InitKeymapApp feeds the
// rows to the key map, and FindAppCommand leads from a code back to its row. The remaining
// functions sort codes by how they run, whether they may be recorded and whom they belong to.
// Codes are plain ints shared with the editor, the lexers and the plug-ins, so their ranges must
// stay apart.
class TKwKeymap;

// Codes of the editor's range end below this; macro-only codes sit here.
inline constexpr int cmd_MacroMouseMoveCaret = 2490;
// 2490 to 2492 lie just below 2500, the lowest code of the enum.
inline constexpr int cmd_MacroMouseEndSelect = 2491;
inline constexpr int cmd_MacroFindAction = 2492;
// Follows cmd_HelpIssues (2706) but is declared outside the enum, so 2707 is already taken when a
// new help command needs a number.
inline constexpr int cmd_HelpHotkeys = 2707;
// From here to 6398 there are 399 codes before cmd_LexerNone.
inline constexpr int cmd_FirstLexerCommand = 6000;
inline constexpr int cmd_LexerNone = 6399;
// Together with cmd_FirstLexerCommand this spans 6000 to 6799; a new application command needs a
// number outside that block.
inline constexpr int cmd_LastPluginCommand = 6799;

// The fixed type int lets these values be passed as the int codes of the functions below without a
// cast. The lines go by subject and not by number, and the language accepts two names with one
// value, so search the whole list and the constants above before choosing a number. The values lie
// between 2500 and 2820, with gaps.
enum : int {
  cmd_FileNewFile = 2500,
  cmd_FileOpenFile = 2501,
  // 2507 comes after cmd_FileQuitProgram (2506), so the two open commands are not neighbours by
  // number.
  cmd_FileOpenFileIgnorePlugins = 2507,
  cmd_FileSaveFile = 2502,
  cmd_FileSaveFileAs = 2503,
  cmd_FileSaveAllTabs = 2504,
  cmd_FileReopen = 2505,
  cmd_FileCloseTab = 2510,
  cmd_FileCloseAllTabs = 2513,
  cmd_FileCloseOtherTabsThisGroup = 2511,
  cmd_FileCloseOtherTabsAllGroups = 2512,
  cmd_FileCloseTabDeleteFile = 2514,
  cmd_FileQuitProgram = 2506,
  cmd_FileExportToHtml = 2515,
  cmd_SettingsReload_ApplyConfig = 2529,
  cmd_SettingsClearRecentFilesHistory = 2520,
  cmd_SettingsOpenDefaultConfig = 2521,
  cmd_SettingsOpenUserConfig = 2522,
  cmd_SettingsOpenLexerOverrideConfig = 2523,
  cmd_SettingsOpenFileTypesConfig = 2524,
  cmd_SettingsSelectFontText = 2525,
  cmd_SettingsSelectFontUi = 2526,
  cmd_SettingsSelectFontOutputPanel = 2527,
  cmd_PluginsResetPythonPlugins = 2543,
  cmd_PluginsRunLastCommandPlugin = 2545,
  cmd_PluginsRescanPythonPluginsInfFiles = 2551,
  cmd_UiToggleFullScreenMode = 2528,
  cmd_UiToggleSidePanel = 2533,
  cmd_UiToggleBottomPanel = 2534,
  cmd_UiToggleFind_ReplaceDialog = 2538,
  cmd_UiToggleToolbar = 2541,
  cmd_UiToggleStatusbar = 2542,
  cmd_UiShowSidePanel = 2546,
  cmd_UiShowSidePanelSyntaxTree = 2547,
  cmd_UiHideSidePanel = 2548,
  cmd_UiShowBottomPanelConsole = 2535,
  cmd_UiShowBottomPanelOutput = 2536,
  cmd_UiShowBottomPanelValidate = 2537,
  // Not next to the other bottom panel pages: 2535 to 2537 are followed by
  // cmd_UiToggleFind_ReplaceDialog at 2538, so a range test over 2535 to 2539 would include that
  // dialog.
  cmd_UiShowBottomPanelSearchResults = 2539,
  cmd_UiSwitchActiveTabToNext = 2578,
  cmd_UiSwitchActiveTabToPrevious = 2579,
  cmd_DialogSaveTabs = 2549,
  cmd_DialogCommandList = 2582,
  cmd_DialogGoToLine = 2580,
  cmd_DialogGoToBookmark = 2581,
  cmd_DialogLexerProperties = 2530,
  cmd_DialogLexerLibrary = 2531,
  cmd_DialogLexerStylesMap = 2550,
  cmd_DialogRestoreLexerStyles = 2540,
  cmd_DialogConfigUiTheme = 2552,
  cmd_DialogConfigSyntaxTheme = 2553,
  cmd_DialogCharMap = 2544,
  cmd_DialogFind = 2584,
  cmd_DialogReplace = 2585,
  cmd_FindFirst = 2589,
  cmd_FindNext = 2590,
  cmd_FindPrevious = 2591,
  cmd_FindAllAndSelect = 2596,
  cmd_FindAllAndPlaceMarkers = 2597,
  cmd_FindAllAndPlaceBookmarks = 2598,
  // The word and selection searches, 2592 to 2595, sit between cmd_FindPrevious (2591) and
  // cmd_FindAllAndSelect (2596), although they are listed after both.
  cmd_FindCurrentWordNext = 2592,
  cmd_FindCurrentWordPrevious = 2593,
  cmd_FindCurrentSelectionNext = 2594,
  cmd_FindCurrentSelectionPrevious = 2595,
  cmd_ClipboardCopyCurrentLine = 2650,
  cmd_ClipboardCopyFullFilepath = 2651,
  cmd_ClipboardCopyFilepathOnly = 2652,
  cmd_ClipboardCopyFilenameOnly = 2653,
  cmd_ToggleTabulationKeyUsesSpaces = 2657,
  cmd_ConvertTabsToSpaces = 2658,
  cmd_ConvertSpacesLeadingToTabs = 2659,
  cmd_Groups1Group = 2630,
  cmd_Groups2GroupsVert = 2631,
  cmd_Groups2GroupsHorz = 2632,
  cmd_Groups3GroupsVert = 2633,
  cmd_Groups3GroupsHorz = 2634,
  cmd_Groups1_2GroupsVert = 2635,
  // The one layout below 2630: the others run from 2630 to 2639, so a range test for layouts has
  // to start at 2629.
  cmd_Groups1_2GroupsHorz = 2629,
  cmd_Groups4GroupsVert = 2636,
  cmd_Groups4GroupsHorz = 2637,
  cmd_Groups4GroupsGrid = 2638,
  cmd_Groups6GroupsGrid = 2639,
  cmd_GroupsFocusNextGroup = 2640,
  cmd_GroupsFocusPreviousGroup = 2641,
  cmd_GroupsMoveTabToNextGroup = 2642,
  cmd_GroupsMoveTabToPreviousGroup = 2643,
  cmd_BookmarksToggleOnCurrentLine = 2661,
  cmd_BookmarksGoToNext = 2664,
  cmd_BookmarksGoToPrevious = 2665,
  cmd_BookmarksInverseAllLines = 2662,
  cmd_BookmarksClearAll = 2663,
  cmd_BookmarksPlaceCarets = 2667,
  cmd_BookmarksCopyBookmarkedLinesToClipboard = 2668,
  cmd_BookmarksDeleteBookmarkedLines = 2669,
  cmd_DuplicateLineAdvanced = 2676,
  cmd_SplitTabToggleSplit = 2620,
  cmd_SplitTabToggleHorz_Vert = 2621,
  // The five ratios are consecutive and rise in steps of ten: the first share is 30 + 10 * (code -
  // 2622), so 2624 gives 50 and 2626 gives 70. Keep the order if code computes with it.
  cmd_SplitTab30_70 = 2622,
  cmd_SplitTab40_60 = 2623,
  cmd_SplitTab50_50 = 2624,
  cmd_SplitTab60_40 = 2625,
  cmd_SplitTab70_30 = 2626,
  // The three line end codes run from 2677 to 2679; 2676 just below them is
  // cmd_DuplicateLineAdvanced, which has nothing to do with line ends.
  cmd_ChangeLineEndsWin = 2677,
  cmd_ChangeLineEndsUnix = 2678,
  cmd_ChangeLineEndsMac = 2679,
  cmd_MenuEncodings = 2691,
  cmd_MenuLineEnds = 2692,
  cmd_MenuLexers = 2693,
  cmd_CodeAutoCompletionMenu = 2695,
  cmd_CodeGoToDefinition = 2696,
  cmd_CodeShowFunctionHint = 2697,
  cmd_FoldingFoldRangeAtCurrentLine = 2680,
  cmd_FoldingUnfoldRangeAtCurrentLine = 2681,
  cmd_FoldingFold_UnfoldRangeAtCurrentLine = 2682,
  cmd_FoldingEnableFoldingFunctionality = 2684,
  cmd_FoldingDisableFoldingFunctionality = 2685,
  // Lies inside the folding codes, 2680 to 2685, without being one of them, so a range test for
  // folding has to leave out 2683.
  cmd_DeleteNewColorAttribsAddedInPlugins = 2683,
  // First of the encoding codes without reload. Each has a partner with reload exactly 40 higher:
  // 2710 pairs with 2750 and 2738 with 2778. The unused numbers 2727 to 2729 match the gap 2767 to
  // 2769, so an encoding added to one block needs its partner in the other.
  cmd_ChangeEncodingNoReloadAnsi = 2710,
  cmd_ChangeEncodingNoReloadUtf8Bom = 2711,
  cmd_ChangeEncodingNoReloadUtf8NoBom = 2712,
  cmd_ChangeEncodingNoReloadUtf16Le = 2713,
  cmd_ChangeEncodingNoReloadUtf16Be = 2714,
  cmd_ChangeEncodingNoReloadCp1250 = 2715,
  cmd_ChangeEncodingNoReloadCp1251 = 2716,
  cmd_ChangeEncodingNoReloadCp1252 = 2717,
  cmd_ChangeEncodingNoReloadCp1253 = 2718,
  cmd_ChangeEncodingNoReloadCp1254 = 2719,
  cmd_ChangeEncodingNoReloadCp1255 = 2720,
  cmd_ChangeEncodingNoReloadCp1256 = 2721,
  cmd_ChangeEncodingNoReloadCp1257 = 2722,
  cmd_ChangeEncodingNoReloadCp1258 = 2723,
  cmd_ChangeEncodingNoReloadMac = 2724,
  cmd_ChangeEncodingNoReloadIso1 = 2725,
  cmd_ChangeEncodingNoReloadIso2 = 2726,
  cmd_ChangeEncodingNoReloadCp437 = 2730,
  cmd_ChangeEncodingNoReloadCp850 = 2731,
  cmd_ChangeEncodingNoReloadCp852 = 2732,
  cmd_ChangeEncodingNoReloadCp866 = 2733,
  cmd_ChangeEncodingNoReloadCp874 = 2734,
  cmd_ChangeEncodingNoReloadCp932 = 2735,
  cmd_ChangeEncodingNoReloadCp936 = 2736,
  cmd_ChangeEncodingNoReloadCp949 = 2737,
  cmd_ChangeEncodingNoReloadCp950 = 2738,
  // Start of the partner block; subtracting 40 gives the code without reload, as 2764 - 40 = 2724
  // does for Mac.
  cmd_ChangeEncodingReloadAnsi = 2750,
  cmd_ChangeEncodingReloadUtf8Bom = 2751,
  cmd_ChangeEncodingReloadUtf8NoBom = 2752,
  cmd_ChangeEncodingReloadUtf16Le = 2753,
  cmd_ChangeEncodingReloadUtf16Be = 2754,
  cmd_ChangeEncodingReloadCp1250 = 2755,
  cmd_ChangeEncodingReloadCp1251 = 2756,
  cmd_ChangeEncodingReloadCp1252 = 2757,
  cmd_ChangeEncodingReloadCp1253 = 2758,
  cmd_ChangeEncodingReloadCp1254 = 2759,
  cmd_ChangeEncodingReloadCp1255 = 2760,
  cmd_ChangeEncodingReloadCp1256 = 2761,
  cmd_ChangeEncodingReloadCp1257 = 2762,
  cmd_ChangeEncodingReloadCp1258 = 2763,
  cmd_ChangeEncodingReloadMac = 2764,
  cmd_ChangeEncodingReloadIso1 = 2765,
  cmd_ChangeEncodingReloadIso2 = 2766,
  cmd_ChangeEncodingReloadCp437 = 2770,
  cmd_ChangeEncodingReloadCp850 = 2771,
  cmd_ChangeEncodingReloadCp852 = 2772,
  cmd_ChangeEncodingReloadCp866 = 2773,
  cmd_ChangeEncodingReloadCp874 = 2774,
  cmd_ChangeEncodingReloadCp932 = 2775,
  cmd_ChangeEncodingReloadCp936 = 2776,
  cmd_ChangeEncodingReloadCp949 = 2777,
  cmd_ChangeEncodingReloadCp950 = 2778,
  cmd_MarkersDropMarkerAtCaret = 2800,
  cmd_MarkersGoToLastMarkerDonTDelete = 2801,
  cmd_MarkersCollectLastMarkerDelete = 2802,
  cmd_MarkersRemoveAll = 2803,
  cmd_MarkersSwapCaretAndLastMarker = 2804,
  cmd_MacrosStartRecording = 2810,
  cmd_MacrosStopRecording = 2811,
  cmd_MacrosCancelRecording = 2812,
  // Two pairs of open and copy: adding 2 to a caret code gives the right click code, 2806 to 2808
  // and 2807 to 2809. The macro codes start directly after them, at 2810.
  cmd_UrlOpenUrlAt1StCaret = 2806,
  cmd_UrlCopyUrlAt1StCaret = 2807,
  cmd_UrlOpenUrlOfRightClick = 2808,
  cmd_UrlCopyUrlOfRightClick = 2809,
  cmd_TreeSelectNextNode = 2815,
  cmd_TreeSelectPreviousNode = 2816,
  cmd_TreeSelectParentNode = 2817,
  cmd_TreeSelectNextBrotherNode = 2818,
  cmd_TreeSelectPreviousBrotherNode = 2819,
  // The highest value in the enum.
  cmd_TreeUpdateTreePanel = 2820,
  cmd_HelpAbout = 2700,
  cmd_HelpForum = 2701,
  cmd_HelpWiki = 2702,
  cmd_HelpMouseUsage = 2703,
  cmd_HelpChangelog = 2704,
  cmd_HelpLexers = 2705,
  cmd_HelpIssues = 2706,
};

// Both texts are views that own nothing, so the characters behind a row must live as long as the
// row is used, as string literals do. Code is the field to compare by, since numbers are unique
// here while the list order follows the key map.
struct TAppCommand {
  int Code;
  std::string_view Name;
  std::string_view Hotkey;  // empty: none
};

// Every application command in key-map order.
std::span<const TAppCommand> AppCommands();
// The command of the code; null for codes that are not application commands.
const TAppCommand* FindAppCommand(int ACode);

// Adds the application commands to the key map, in table order, each with
// its hotkey (if any) as the first key and no second key.
void InitKeymapApp(TKwKeymap& AKeymap);

// Whether the command runs on the command timer, after the editor has
// finished with the key that started it.
bool IsCommandNeedTimer(int ACode);
// Whether the command may be recorded into a macro.
bool IsCommandForMacros(int ACode);
// Whether the code belongs to the editor (its flag bits included) rather
// than to the application, a lexer or a plug-in.
bool IsEditorCommandCode(int ACode);

}  // namespace palimpa
