"""Palimpa's plug-in support package.

Plug-ins write `from palimpa import *` and get the API module's functions,
the constants its functions take, and `Editor`, an editor named by its handle
(0 the current editor, 1 the other view of the current tab, 10 and up the
tabs in order, anything else an object handle the API gave out). Event
methods receive their editor as an `Editor`.
"""

from palimpa_api import *

# app_path
PATH_EXE_DIR = 0
PATH_SETTINGS_DIR = 1
PATH_DATA_DIR = 2
PATH_PY_DIR = 3
PATH_SESSION_FILE = 4
PATH_LAST_ADDON_DIR = 5
PATH_RECENT_FILES = 6

# ed_get_split / ed_set_split
SPLIT_NONE = 0
SPLIT_HORZ = 1
SPLIT_VERT = 2

# ed_set_caret
CARET_SET_ONE = 0
CARET_ADD = 1
CARET_DELETE_ALL = 2
CARET_SET_INDEX = 100

# ed_markers
MARKERS_GET = 0
MARKERS_ADD = 1
MARKERS_DELETE_ALL = 2
MARKERS_DELETE_LAST = 3

# ed_attr
TEXTATTR_GET = 0
TEXTATTR_ADD = 1
TEXTATTR_DELETE_ALL = 2
TEXTATTR_DELETE_LAST = 3
TEXTATTR_DELETE_BY_TAG = 4

# ed_bookmark
BOOKMARK_GET = 0
BOOKMARK_SET = 1
BOOKMARK_CLEAR = 2
BOOKMARK_CLEAR_ALL = 3
BOOKMARK_SETUP = 4
BOOKMARK_GET_LIST = 5
BOOKMARK_DELETE_HINTS = 6

# ed_gap
GAP_GET_LIST = 0
GAP_MAKE_BITMAP = 1
GAP_ADD = 2
GAP_DELETE = 3
GAP_DELETE_ALL = 4

# ed_folding
FOLDING_GET_LIST = 0
FOLDING_FOLD = 1
FOLDING_UNFOLD = 2
FOLDING_ADD = 3
FOLDING_DELETE = 4
FOLDING_DELETE_ALL = 5
FOLDING_FIND = 6
FOLDING_CHECK_RANGE_INSIDE = 10
FOLDING_CHECK_RANGES_SAME = 11

# ed_get_prop / ed_set_prop
EDPROP_GUTTER_NUM = 1
EDPROP_GUTTER_FOLD = 2
EDPROP_GUTTER_BM = 3
EDPROP_EOL = 4
EDPROP_WRAP = 5
EDPROP_RO = 6
EDPROP_TAB_SPACES = 7
EDPROP_TAB_SIZE = 8
EDPROP_MARGIN = 9
EDPROP_MARGIN_STRING = 10
EDPROP_INSERT = 11
EDPROP_MODIFIED = 12
EDPROP_RULER = 13
EDPROP_LINE_STATE = 14
EDPROP_COLOR = 15
EDPROP_LINE_TOP = 16
EDPROP_ENC = 17
EDPROP_TAB_TITLE = 18
EDPROP_TAB_COLOR = 19
EDPROP_LEXER_FILE = 20
EDPROP_LEXER_POS = 21
EDPROP_LEXER_CARET = 22
EDPROP_INDEX_GROUP = 23
EDPROP_INDEX_TAB = 24
EDPROP_TAG = 25
EDPROP_CARET_SHAPE = 26
EDPROP_CARET_SHAPE_OVR = 27
EDPROP_CARET_SHAPE_RO = 28
EDPROP_CARET_VIRTUAL = 29
EDPROP_UNPRINTED_SHOW = 30
EDPROP_UNPRINTED_SPACES = 31
EDPROP_UNPRINTED_ENDS = 32
EDPROP_UNPRINTED_END_DETAILS = 33
EDPROP_TAB_COLLECT_MARKERS = 35
EDPROP_MACRO_REC = 36
EDPROP_EXPORT_HTML = 37
EDPROP_MARKED_RANGE = 38
EDPROP_VISIBLE_LINES = 40
EDPROP_VISIBLE_COLUMNS = 41
EDPROP_LINE_BOTTOM = 42
EDPROP_PICTURE_INFO = 43
EDPROP_MINIMAP = 44
EDPROP_MICROMAP = 45
EDPROP_LINK_UNDER_POS = 46
EDPROP_CHANGE_COUNT = 47
EDPROP_TAB_ID = 48
EDPROP_COLUMN_LEFT = 49

# app_proc
PROC_GET_CLIP = 0
PROC_SET_CLIP = 1
PROC_GET_COMMAND = 2
PROC_SAVE_SESSION = 3
PROC_LOAD_SESSION = 4
PROC_SET_SESSION = 5
PROC_MENU_CLEAR = 6
PROC_MENU_ADD = 7
PROC_MENU_ENUM = 8
PROC_GET_COMMAND_INITIAL = 9
PROC_SET_EVENTS = 10
PROC_GET_LAST_PLUGIN = 11
PROC_GET_GROUPING = 12
PROC_SET_GROUPING = 13
PROC_EXEC_PYTHON = 14
PROC_EXEC_PLUGIN = 15
PROC_SET_SUBCOMMANDS = 16
PROC_GET_ESCAPE = 17
PROC_SET_ESCAPE = 18
PROC_GET_COMMAND_PLUGIN = 19
PROC_GET_SPLIT = 20
PROC_SET_SPLIT = 21
PROC_GET_FIND_OPTIONS = 22
PROC_SET_FIND_OPTIONS = 23
PROC_SIDEPANEL_ADD = 24
PROC_SIDEPANEL_ACTIVATE = 25
PROC_SIDEPANEL_ENUM = 26
PROC_SIDEPANEL_GET_CONTROL = 27
PROC_SIDEPANEL_REMOVE = 29
PROC_TOOLBAR_ENUM = 30
PROC_TOOLBAR_ADD = 31
PROC_TOOLBAR_DELETE = 32
PROC_TOOLBAR_DELETE_ALL = 33
PROC_TOOLBAR_ICON_ADD = 34
PROC_TOOLBAR_ICON_SET = 35
PROC_TOOLBAR_ICON_GET_SIZE = 36
PROC_TOOLBAR_ICON_SET_SIZE = 38
PROC_GET_LANG = 40
PROC_GET_HOTKEY = 41
PROC_SET_HOTKEY = 42
PROC_GET_KEYSTATE = 43
PROC_GET_FIND_STRINGS = 44
PROC_GET_GUI_HEIGHT = 45
PROC_THEME_UI_GET = 46
PROC_THEME_UI_SET = 47
PROC_THEME_SYNTAX_GET = 48
PROC_THEME_SYNTAX_SET = 49
PROC_HOTKEY_INT_TO_STR = 60
PROC_HOTKEY_STR_TO_INT = 61
PROC_BOTTOMPANEL_ADD = 80
PROC_BOTTOMPANEL_ACTIVATE = 81
PROC_BOTTOMPANEL_ENUM = 82
PROC_BOTTOMPANEL_GET_CONTROL = 83
PROC_BOTTOMPANEL_REMOVE = 84
PROC_SHOW_STATUSBAR_GET = 100
PROC_SHOW_STATUSBAR_SET = 101
PROC_SHOW_TOOLBAR_GET = 102
PROC_SHOW_TOOLBAR_SET = 103
PROC_SHOW_SIDEPANEL_GET = 104
PROC_SHOW_SIDEPANEL_SET = 105
PROC_SHOW_BOTTOMPANEL_GET = 106
PROC_SHOW_BOTTOMPANEL_SET = 107
PROC_SHOW_TABS_GET = 108
PROC_SHOW_TABS_SET = 109
PROC_COORD_WINDOW_GET = 140
PROC_COORD_WINDOW_SET = 141
PROC_COORD_DESKTOP = 142
PROC_COORD_MONITOR = 143
PROC_COORD_MONITOR0 = 144
PROC_COORD_MONITOR1 = 145
PROC_COORD_MONITOR2 = 146
PROC_COORD_MONITOR3 = 147

# lexer_proc
LEXER_GET_LIST = 0
LEXER_GET_ENABLED = 1
LEXER_GET_EXT = 2
LEXER_GET_LINKS = 4
LEXER_GET_STYLES = 5
LEXER_GET_COMMENT = 6
LEXER_GET_COMMENT_STREAM = 7
LEXER_GET_COMMENT_LINED = 8
LEXER_SET_NAME = 10
LEXER_SET_ENABLED = 11
LEXER_SET_EXT = 12
LEXER_SET_LINKS = 13
LEXER_DETECT = 20
LEXER_DELETE = 21
LEXER_IMPORT = 22
LEXER_GET_STYLES_COMMENTS = 30
LEXER_GET_STYLES_STRINGS = 31

# ed_get_token
TOKEN_UNDER_POS = 0
TOKEN_BY_INDEX = 1

# ed_convert
CONVERT_CHAR_TO_COL = 0
CONVERT_COL_TO_CHAR = 1
CONVERT_LINE_TABS_TO_SPACES = 2

# app_log
APPLOG_CLEAR = 0
APPLOG_ADD = 1
APPLOG_SET_PANEL = 2
APPLOG_SET_REGEX = 3
APPLOG_SET_LINE_ID = 4
APPLOG_SET_COL_ID = 5
APPLOG_SET_NAME_ID = 6
APPLOG_SET_FILENAME = 7
APPLOG_SET_ZEROBASE = 8
APPLOG_GET_LINES = 9
APPLOG_GET_LINEINDEX = 10
APPLOG_SET_LINEINDEX = 11
APPLOG_PANEL_ADD = 12
APPLOG_PANEL_DELETE = 13
APPLOG_PANEL_FOCUS = 14
APPLOG_CONSOLE_CLEAR = 20
APPLOG_CONSOLE_ADD = 21
APPLOG_CONSOLE_GET_HISTORY = 22
APPLOG_CONSOLE_GET_TEXT = 23


class Editor:
    """One editor, named by its handle; every ed_* function as a method."""

    def __init__(self, handle):
        self.h = handle

    def __eq__(self, other):
        return isinstance(other, Editor) and other.h == self.h

    def __hash__(self):
        return hash(self.h)

    def __repr__(self):
        return "Editor(%d)" % self.h

    def get_carets(self):
        return ed_get_carets(self.h)

    def set_caret(self, x1, y1, x2, y2, id):
        return ed_set_caret(self.h, x1, y1, x2, y2, id)

    def get_sel_mode(self):
        return ed_get_sel_mode(self.h)

    def get_sel_rect(self):
        return ed_get_sel_rect(self.h)

    def get_sel_lines(self):
        return ed_get_sel_lines(self.h)

    def set_sel_rect(self, x1, y1, x2, y2):
        return ed_set_sel_rect(self.h, x1, y1, x2, y2)

    def set_text_all(self, text):
        return ed_set_text_all(self.h, text)

    def get_text_sel(self):
        return ed_get_text_sel(self.h)

    def get_text_line(self, line):
        return ed_get_text_line(self.h, line)

    def set_text_line(self, line, text):
        return ed_set_text_line(self.h, line, text)

    def get_text_substr(self, x1, y1, x2, y2):
        return ed_get_text_substr(self.h, x1, y1, x2, y2)

    def get_line_count(self):
        return ed_get_line_count(self.h)

    def delete(self, x1, y1, x2, y2):
        return ed_delete(self.h, x1, y1, x2, y2)

    def insert(self, x, y, text):
        return ed_insert(self.h, x, y, text)

    def get_filename(self):
        return ed_get_filename(self.h)

    def get_split(self):
        return ed_get_split(self.h)

    def set_split(self, mode, ratio):
        return ed_set_split(self.h, mode, ratio)

    def get_prop(self, id, text):
        return ed_get_prop(self.h, id, text)

    def set_prop(self, id, text):
        return ed_set_prop(self.h, id, text)

    def folding(self, id, index, item_x, item_y, item_y2, item_staple, item_hint):
        return ed_folding(self.h, id, index, item_x, item_y, item_y2, item_staple, item_hint)

    def get_sublexer_ranges(self):
        return ed_get_sublexer_ranges(self.h)

    def get_token(self, id, index_or_x, y):
        return ed_get_token(self.h, id, index_or_x, y)

    def save(self, filename):
        return ed_save(self.h, filename)

    def cmd(self, code, text):
        return ed_cmd(self.h, code, text)

    def lock(self):
        return ed_lock(self.h)

    def unlock(self):
        return ed_unlock(self.h)

    def bookmark(self, id, line, kind, color, text):
        return ed_bookmark(self.h, id, line, kind, color, text)

    def focus(self):
        return ed_focus(self.h)

    def complete(self, text, chars_left, chars_right, selected, alt_order):
        return ed_complete(self.h, text, chars_left, chars_right, selected, alt_order)

    def complete_alt(self, text, snippet_id, chars_left, selected):
        return ed_complete_alt(self.h, text, snippet_id, chars_left, selected)

    def convert(self, id, x, y, text):
        return ed_convert(self.h, id, x, y, text)

    def markers(self, id, x, y, tag, len_x, len_y):
        return ed_markers(self.h, id, x, y, tag, len_x, len_y)

    def attr(self, id, tag, x, y, len, color_font, color_bg, color_border, font_bold, font_italic,
             font_strikeout, border_left, border_right, border_down, border_up):
        return ed_attr(self.h, id, tag, x, y, len, color_font, color_bg, color_border, font_bold, font_italic,
                       font_strikeout, border_left, border_right, border_down, border_up)

    def gap(self, id, num1, num2, num3):
        return ed_gap(self.h, id, num1, num2, num3)

    def lexer_scan(self, line):
        return ed_lexer_scan(self.h, line)


ed = Editor(0)
ed_bro = Editor(1)
