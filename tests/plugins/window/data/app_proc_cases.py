# Cases of app_proc, run in the window's interpreter on an offscreen window
# with one empty tab. report() answers "N passed, N failed" and one line per
# failed case.
import os
import sys

import palimpa_api as api
from palimpa import *

sys.path.insert(0, os.path.dirname(__file__))
import api_case_table as table
from api_case_table import raises_type_error, seq
import plim_calls


def proc(id, text=''):
    return api.app_proc(id, text)



def is_rect(r):
    return isinstance(r, tuple) and len(r) == 4 and all(isinstance(v, int) for v in r) and r[2] >= r[0]


def add_to_top(caption, index=''):
    return proc(PROC_MENU_ADD, 'top;plim_a,run;%s;%s' % (caption, index))


def menu_captions(menu_id):
    text = proc(PROC_MENU_ENUM, menu_id) or ''
    return [line.split('|')[0] for line in text.split('\n') if line]


def toolbar_lines():
    return proc(PROC_TOOLBAR_ENUM).split('\n')[:-1]


# (name, action, expected result)
CASES = [
    ('clipboard round trip', lambda: seq(lambda: proc(PROC_SET_CLIP, 'ab\u00e9\U0001F600'), lambda: proc(PROC_GET_CLIP)),
     'ab\u00e9\U0001F600'),
    ('command of a bad index', lambda: (proc(PROC_GET_COMMAND, '-1'), proc(PROC_GET_COMMAND, 'x'),
                                        proc(PROC_GET_COMMAND, '1000000')), (None, None, None)),
    ('initial command', lambda: [type(v) for v in proc(PROC_GET_COMMAND_INITIAL, '0')], [int, str, str, str]),
    ('initial command of a bad index', lambda: proc(PROC_GET_COMMAND_INITIAL, '-5'), None),
    ('menu item added and listed', lambda: seq(lambda: add_to_top('Probe menu'), lambda: menu_captions('top')[-1]),
     'Probe menu'),
    ('menu item without caption', lambda: add_to_top(''), None),
    ('menu item at index 0 comes first', lambda: seq(lambda: add_to_top('First', '0'), lambda: menu_captions('top')[0]),
     'First'),
    ('unknown menu', lambda: (proc(PROC_MENU_ADD, 'nope;1;x;'), proc(PROC_MENU_ENUM, 'nope'), proc(PROC_MENU_ENUM, 'TOP')),
     (None, None, None)),
    ('item id works as a menu id', lambda: seq(
        lambda: proc(PROC_MENU_ADD, '%s;;Sub item;' % add_to_top('Holder')),
        lambda: menu_captions(proc(PROC_MENU_ENUM, 'top').split('\n')[-2].split('|')[2])), ['Sub item']),
    ('menu cleared by its id', lambda: seq(
        lambda: setattr(plim_calls, 'HOLDER', add_to_top('Holder 2')),
        lambda: proc(PROC_MENU_ADD, plim_calls.HOLDER + ';;x;'),
        lambda: proc(PROC_MENU_CLEAR, plim_calls.HOLDER),
        lambda: proc(PROC_MENU_ENUM, plim_calls.HOLDER)), None),
    ('grouping set and read', lambda: seq(lambda: proc(PROC_SET_GROUPING, '2'), lambda: proc(PROC_GET_GROUPING)), 2),
    ('grouping that is no number is 1', lambda: seq(lambda: proc(PROC_SET_GROUPING, 'six'), lambda: proc(PROC_GET_GROUPING)),
     1),
    ('grouping out of range keeps the mode', lambda: seq(lambda: proc(PROC_SET_GROUPING, '3'),
                                                       lambda: proc(PROC_SET_GROUPING, '12'),
                                                       lambda: proc(PROC_GET_GROUPING)), 3),
    ('grouping back to one', lambda: seq(lambda: proc(PROC_SET_GROUPING, '1'), lambda: proc(PROC_GET_GROUPING)), 1),
    ('python statements run', lambda: seq(lambda: proc(PROC_EXEC_PYTHON, 'import plim_calls\nplim_calls.X = 7'),
                                          lambda: plim_calls.X), 7),
    ('python error answers None', lambda: proc(PROC_EXEC_PYTHON, 'raise ValueError("probe")'), None),
    ('escape flag set only by 1', lambda: (seq(lambda: proc(PROC_SET_ESCAPE, '1'), lambda: proc(PROC_GET_ESCAPE)),
                                           seq(lambda: proc(PROC_SET_ESCAPE, 'true'), lambda: proc(PROC_GET_ESCAPE))),
     (True, False)),
    ('plug-in command entry', lambda: proc(PROC_GET_COMMAND_PLUGIN, '0')[1:4], ('plim_a', 'run', '')),
    ('plug-in command entries outside the table', lambda: (proc(PROC_GET_COMMAND_PLUGIN, '401'),
                                                          proc(PROC_GET_COMMAND_PLUGIN, '-1'),
                                                          proc(PROC_GET_COMMAND_PLUGIN, '400')), (None, None, None)),
    ('splitter of an unknown name', lambda: proc(PROC_GET_SPLIT, 'Q'), (0, 1, 0, 0)),
    ('side splitter is vertical', lambda: proc(PROC_GET_SPLIT, 'L')[0], 1),
    ('bottom splitter moved', lambda: seq(lambda: proc(PROC_SHOW_BOTTOMPANEL_SET, '1'),
                                          lambda: proc(PROC_SET_SPLIT, 'B;150'), lambda: proc(PROC_GET_SPLIT, 'B')[2]),
     150),
    ('negative splitter position ignored', lambda: seq(lambda: proc(PROC_SET_SPLIT, 'B;-5'),
                                                       lambda: proc(PROC_GET_SPLIT, 'B')[2]), 150),
    ('find options in their order', lambda: seq(lambda: proc(PROC_SET_FIND_OPTIONS, 'awrc'),
                                                lambda: proc(PROC_GET_FIND_OPTIONS)), 'crwa'),
    ('find options cleared', lambda: seq(lambda: proc(PROC_SET_FIND_OPTIONS, ''), lambda: proc(PROC_GET_FIND_OPTIONS)), ''),
    ('find strings', lambda: [type(v) for v in proc(PROC_GET_FIND_STRINGS)], [str, str]),
    ('bottom panels listed', lambda: proc(PROC_BOTTOMPANEL_ENUM).split('\n')[:3], ['Console', 'Output', 'Validate']),
    ('bottom panel activated', lambda: (proc(PROC_BOTTOMPANEL_ACTIVATE, 'Output'), proc(PROC_BOTTOMPANEL_ACTIVATE, 'output')),
     (True, False)),
    ('side panels listed without a final line feed', lambda: proc(PROC_SIDEPANEL_ENUM).endswith('\n'), False),
    ('toolbar button added and removed', lambda: seq(
        lambda: setattr(plim_calls, 'N', len(toolbar_lines())),
        lambda: proc(PROC_TOOLBAR_ADD, 'Probe hint;-1;plim_a,run;Probe'),
        lambda: toolbar_lines()[-1]), 'Probe hint;Probe;plim_a,run'),
    ('toolbar icon set on the new button', lambda: seq(
        lambda: proc(PROC_TOOLBAR_ICON_SET, '%d,0' % plim_calls.N), lambda: proc(PROC_TOOLBAR_DELETE, str(plim_calls.N)),
        lambda: len(toolbar_lines()) == plim_calls.N), True),
    ('toolbar delete of a bad index', lambda: seq(lambda: proc(PROC_TOOLBAR_DELETE, '9999'),
                                                  lambda: len(toolbar_lines()) == plim_calls.N), True),
    ('toolbar icon of a missing file', lambda: proc(PROC_TOOLBAR_ICON_ADD, '/nonexistent/x.png'), None),
    ('toolbar icon size', lambda: [type(v) for v in proc(PROC_TOOLBAR_ICON_GET_SIZE)], [int, int]),
    ('hotkey text round trip', lambda: proc(PROC_HOTKEY_INT_TO_STR, proc(PROC_HOTKEY_STR_TO_INT, 'Ctrl+Shift+F5')),
     'Ctrl+Shift+F5'),
    ('hotkey above 65535', lambda: proc(PROC_HOTKEY_INT_TO_STR, '65536'), None),
    ('no shortcut text', lambda: proc(PROC_HOTKEY_STR_TO_INT, 'nonsense'), '0'),
    ('hotkeys of an unknown command', lambda: proc(PROC_GET_HOTKEY, '99999'), ''),
    ('hotkeys set for an unknown command', lambda: proc(PROC_SET_HOTKEY, '99999|F2|'), False),
    ('no key held', lambda: proc(PROC_GET_KEYSTATE), ''),
    ('status bar hidden and shown', lambda: (seq(lambda: proc(PROC_SHOW_STATUSBAR_SET, '0'),
                                                 lambda: proc(PROC_SHOW_STATUSBAR_GET)),
                                             seq(lambda: proc(PROC_SHOW_STATUSBAR_SET, '1'),
                                                 lambda: proc(PROC_SHOW_STATUSBAR_GET))), (False, True)),
    ('toolbar hidden by any text but 1', lambda: (seq(lambda: proc(PROC_SHOW_TOOLBAR_SET, 'yes'),
                                                      lambda: proc(PROC_SHOW_TOOLBAR_GET)),
                                                  seq(lambda: proc(PROC_SHOW_TOOLBAR_SET, '1'),
                                                      lambda: proc(PROC_SHOW_TOOLBAR_GET))), (False, True)),
    ('side panel shown and hidden', lambda: (seq(lambda: proc(PROC_SHOW_SIDEPANEL_SET, '1'),
                                                 lambda: proc(PROC_SHOW_SIDEPANEL_GET)),
                                             seq(lambda: proc(PROC_SHOW_SIDEPANEL_SET, '0'),
                                                 lambda: proc(PROC_SHOW_SIDEPANEL_GET))), (True, False)),
    ('tabs hidden and shown', lambda: (seq(lambda: proc(PROC_SHOW_TABS_SET, '0'), lambda: proc(PROC_SHOW_TABS_GET)),
                                       seq(lambda: proc(PROC_SHOW_TABS_SET, '1'), lambda: proc(PROC_SHOW_TABS_GET))),
     (False, True)),
    ('window bounds set and read', lambda: seq(lambda: proc(PROC_COORD_WINDOW_SET, '10,20,810,620'),
                                               lambda: proc(PROC_COORD_WINDOW_GET)), (10, 20, 810, 620)),
    ('desktop and monitors', lambda: (is_rect(proc(PROC_COORD_DESKTOP)), is_rect(proc(PROC_COORD_MONITOR)),
                                      is_rect(proc(PROC_COORD_MONITOR0)), proc(PROC_COORD_MONITOR3)),
     (True, True, True, None)),
    ('control heights', lambda: [type(proc(PROC_GET_GUI_HEIGHT, k)) for k in ('label', 'combo', 'combo_ro', 'edit',
                                                                               'spinedit', 'check', 'radio')],
     [int] * 7),
    ('button heights as in dialogs', lambda: (proc(PROC_GET_GUI_HEIGHT, 'button'), proc(PROC_GET_GUI_HEIGHT, 'checkbutton'),
                                              proc(PROC_GET_GUI_HEIGHT, 'memo')), (23, 23, None)),
    ('built-in language', lambda: proc(PROC_GET_LANG), ''),
    ('toolbar icon size set, and the default for non-numbers', lambda: (
        proc(PROC_TOOLBAR_ICON_SET_SIZE, '24,20'), proc(PROC_TOOLBAR_ICON_GET_SIZE),
        proc(PROC_TOOLBAR_ICON_SET_SIZE, 'a,b'), proc(PROC_TOOLBAR_ICON_GET_SIZE)),
     (None, (24, 20), None, (16, 16))),
    ('themes named, then back to the defaults', lambda: (
        proc(PROC_THEME_UI_GET), proc(PROC_THEME_SYNTAX_GET),
        proc(PROC_THEME_UI_SET, 'probe ui'), proc(PROC_THEME_SYNTAX_SET, 'probe syntax'),
        proc(PROC_THEME_UI_GET), proc(PROC_THEME_SYNTAX_GET),
        proc(PROC_THEME_UI_SET, ''), proc(PROC_THEME_UI_GET), proc(PROC_THEME_SYNTAX_GET)),
     ('', '', None, None, 'probe ui', 'probe syntax', None, '', '')),
    ('side panel added', lambda: (proc(PROC_SIDEPANEL_ADD, 'Probe side,-1,listbox'),
                                  proc(PROC_SIDEPANEL_ENUM).split('\n')[-1],
                                  type(proc(PROC_SIDEPANEL_GET_CONTROL, 'Probe side'))), (True, 'Probe side', int)),
    ('side panel refused', lambda: [proc(PROC_SIDEPANEL_ADD, t) for t in ('Probe side,-1,tree', 'Tree,0,tree',
                                                                           'Other,0,grid', 'Other,0,')],
     [False] * 4),
    ('bottom tree panel placed first', lambda: (proc(PROC_BOTTOMPANEL_ADD, 'Probe tree,0,tree'),
                                                proc(PROC_BOTTOMPANEL_ENUM).split('\n')[0]), (True, 'Probe tree')),
    ('panel controls are distinct', lambda: proc(PROC_BOTTOMPANEL_GET_CONTROL, 'Probe tree') !=
     proc(PROC_SIDEPANEL_GET_CONTROL, 'Probe side'), True),
    ('no control for an unknown panel', lambda: (proc(PROC_SIDEPANEL_GET_CONTROL, 'Nope'),
                                                 proc(PROC_BOTTOMPANEL_GET_CONTROL, 'Console')), (None, None)),
    ('panel removed', lambda: (proc(PROC_SIDEPANEL_REMOVE, 'Probe side'), 'Probe side' in proc(PROC_SIDEPANEL_ENUM),
                               proc(PROC_SIDEPANEL_GET_CONTROL, 'Probe side'), proc(PROC_SIDEPANEL_REMOVE, 'Probe side')),
     (True, False, None, False)),
    ('removed caption taken again', lambda: seq(lambda: proc(PROC_SIDEPANEL_ADD, 'Probe side,,tree'),
                                                lambda: proc(PROC_SIDEPANEL_REMOVE, 'Probe side')), True),
    ('built-in tabs are not removed', lambda: (proc(PROC_BOTTOMPANEL_REMOVE, 'Console'), proc(PROC_SIDEPANEL_REMOVE, 'Tree'),
                                               proc(PROC_BOTTOMPANEL_ENUM).split('\n')[1:4]),
     (False, False, ['Console', 'Output', 'Validate'])),
    ('own tabs stay behind a panel put first', lambda: (proc(PROC_BOTTOMPANEL_REMOVE, 'Validate'),
                                                       proc(PROC_BOTTOMPANEL_ENUM).split('\n')[1:4]),
     (False, ['Console', 'Output', 'Validate'])),
    ('a panel sharing an own caption goes alone', lambda: (proc(PROC_BOTTOMPANEL_ADD, 'Output,-1,listbox'),
                                                          proc(PROC_BOTTOMPANEL_REMOVE, 'Output'),
                                                          proc(PROC_BOTTOMPANEL_ENUM).split('\n')),
     (True, True, ['Probe tree', 'Console', 'Output', 'Validate'])),
    ('ids outside the table', lambda: [proc(i, '1') for i in (-1, 28, 37, 39, 50, 62, 85, 110, 139, 148, 100000)],
     [None] * 11),
]


CASES.append(('too few arguments', lambda: raises_type_error(lambda: api.app_proc(1), 'app_proc'), True))
CASES.append(('text of the wrong type', lambda: raises_type_error(lambda: api.app_proc(1, 2), 'app_proc'), True))


def report():
    return table.report(CASES)
