# Cases of the marker, attribute, bookmark, gap and folding functions, run
# against the current editor of an offscreen window. run() answers
# "N passed, N failed", followed by one line per failed case.
import os
import sys

import palimpa_api as api
from palimpa import *

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from api_case_runner import RAISES, raised, run_cases  # noqa: E402

ed = Editor(0)
TEXT = 'zero\none\ntwo\nthree\nfour\nfive\nsix'


def reset():
    ed.set_text_all(TEXT)
    ed.set_caret(0, 2, -1, -1, CARET_SET_ONE)
    ed.markers(MARKERS_DELETE_ALL, 0, 0, 0, 0, 0)
    ed.attr(TEXTATTR_DELETE_ALL, *[0] * 14)
    ed.bookmark(BOOKMARK_CLEAR_ALL, 0, 0, 0, '')
    ed.gap(GAP_DELETE_ALL, 0, 0, 0)
    ed.folding(FOLDING_DELETE_ALL, 0, 0, 0, 0, 0, '')


def attr(id, tag=0, x=0, y=0, n=0, border=0):
    return ed.attr(id, tag, x, y, n, 0x112233, 0x445566, 0x778899, 1, 0, 1, border, 0, 0, 0)


def markers():
    return ed.markers(MARKERS_GET, 0, 0, 0, 0, 0)


def gap_with_picture(line, w, h, tag):
    bitmap, _canvas = ed.gap(GAP_MAKE_BITMAP, w, h, 0)
    return ed.gap(GAP_ADD, line, bitmap, tag)


def gaps():
    return ed.gap(GAP_GET_LIST, 0, 0, 0)


def fold(id, index=0, x=0, y=0, y2=0, staple=0, hint=''):
    return ed.folding(id, index, x, y, y2, staple, hint)


def folds():
    return fold(FOLDING_GET_LIST)


def seq(*steps):
    """The result of the last step; the steps run in order."""
    return steps[-1]


def picture_given_twice():
    bitmap, _canvas = ed.gap(GAP_MAKE_BITMAP, 10, 10, 0)
    return ed.gap(GAP_ADD, 1, bitmap, 0), ed.gap(GAP_ADD, 2, bitmap, 0)


def bookmarks():
    return ed.bookmark(BOOKMARK_GET_LIST, 0, 0, 0, '')


# (name, action, expected result); the actions run on TEXT after reset().
CASES = [
    # Markers
    ('markers in insertion order',
     lambda: seq(ed.markers(MARKERS_ADD, 3, 1, 5, 2, 0), ed.markers(MARKERS_ADD, 1, 0, 6, 0, 1), markers()),
     [[3, 1, 2, 0, 5], [1, 0, 0, 1, 6]]),
    ('marker count', lambda: seq(ed.markers(MARKERS_ADD, 0, 0, 0, 0, 0), ed.markers(MARKERS_ADD, 1, 1, 0, 0, 0)), 2),
    ('last marker deleted',
     lambda: seq(ed.markers(MARKERS_ADD, 3, 1, 5, 2, 0), ed.markers(MARKERS_ADD, 1, 0, 6, 0, 0),
                 ed.markers(MARKERS_DELETE_LAST, 0, 0, 0, 0, 0), markers()), [[3, 1, 2, 0, 5]]),
    ('no markers', lambda: markers(), None),
    ('last of no markers', lambda: seq(ed.markers(MARKERS_DELETE_LAST, 0, 0, 0, 0, 0), markers()), None),
    ('all markers deleted',
     lambda: seq(ed.markers(MARKERS_ADD, 0, 0, 0, 0, 0), ed.markers(MARKERS_DELETE_ALL, 0, 0, 0, 0, 0), markers()),
     None),
    ('marker past the last line', lambda: ed.markers(MARKERS_ADD, 0, 7, 0, 0, 0), RAISES),
    ('marker before the first line', lambda: ed.markers(MARKERS_ADD, 0, -1, 0, 0, 0), RAISES),
    ('marker at a negative column', lambda: ed.markers(MARKERS_ADD, -2, 0, 0, 0, 0), RAISES),
    ('marker of negative length', lambda: ed.markers(MARKERS_ADD, 0, 0, 0, -1, 0), RAISES),
    ('marker column too far out', lambda: ed.markers(MARKERS_ADD, 1 << 30, 0, 0, 0, 0), RAISES),
    ('marker length too far out', lambda: ed.markers(MARKERS_ADD, 0, 0, 0, 1 << 30, 0), RAISES),
    ('refused marker leaves the list', lambda: seq(ed.markers(MARKERS_ADD, 1, 1, 0, 0, 0),
                                                   raised(lambda: ed.markers(MARKERS_ADD, 0, 99, 0, 0, 0)),
                                                   markers()), [[1, 1, 0, 0, 0]]),
    ('unknown marker id', lambda: seq(ed.markers(MARKERS_ADD, 1, 1, 0, 0, 0), ed.markers(4, 0, 0, 0, 0, 0),
                                      ed.markers(-1, 0, 0, 0, 0, 0), markers()), [[1, 1, 0, 0, 0]]),
    # Attributes
    ('attribute read back whole', lambda: seq(attr(TEXTATTR_ADD, 9, 1, 2, 3, 2), attr(TEXTATTR_GET)),
     [[9, 1, 2, 3, 0x112233, 0x445566, 0x778899, 1, 0, 1, 2, 0, 0, 0]]),
    ('attributes of one tag deleted',
     lambda: seq(attr(TEXTATTR_ADD, 7, 0, 0, 1), attr(TEXTATTR_ADD, 8, 0, 1, 1), attr(TEXTATTR_ADD, 7, 0, 2, 1),
                 attr(TEXTATTR_DELETE_BY_TAG, 7), [row[:3] for row in attr(TEXTATTR_GET)]), [[8, 0, 1]]),
    ('attribute count', lambda: seq(attr(TEXTATTR_ADD, 1), attr(TEXTATTR_ADD, 2)), 2),
    ('last attribute deleted', lambda: seq(attr(TEXTATTR_ADD, 1), attr(TEXTATTR_ADD, 2), attr(TEXTATTR_DELETE_LAST),
                                           [row[0] for row in attr(TEXTATTR_GET)]), [1]),
    ('all attributes deleted', lambda: seq(attr(TEXTATTR_ADD, 1), attr(TEXTATTR_DELETE_ALL), attr(TEXTATTR_GET)),
     None),
    ('border style past the last is the last', lambda: seq(attr(TEXTATTR_ADD, border=40), attr(TEXTATTR_GET)[0][10]),
     6),
    ('attribute off the text', lambda: attr(TEXTATTR_ADD, 0, 0, 50, 1), RAISES),
    ('attribute of negative length', lambda: attr(TEXTATTR_ADD, 0, 0, 0, -4), RAISES),
    ('attribute too far out', lambda: (raised(lambda: attr(TEXTATTR_ADD, 0, 1 << 30, 0, 1)),
                                       raised(lambda: attr(TEXTATTR_ADD, 0, 0, 0, 1 << 30)), attr(TEXTATTR_GET)),
     ('attribute position is outside the text',) * 2 + (None,)),
    ('unknown attribute id', lambda: seq(attr(TEXTATTR_ADD, 1), attr(5), len(attr(TEXTATTR_GET))), 1),
    # Bookmarks
    ('kind above 255 stored as 255',
     lambda: seq(ed.bookmark(BOOKMARK_SET, 1, 300, 0, 'hint'), ed.bookmark(BOOKMARK_GET, 1, 0, 0, '')), 255),
    ('kind 0 stored as 1', lambda: seq(ed.bookmark(BOOKMARK_SET, 1, 0, 0, ''), ed.bookmark(BOOKMARK_GET, 1, 0, 0, '')),
     1),
    ('line -1 is the caret line', lambda: seq(ed.bookmark(BOOKMARK_SET, -1, 3, 0, ''), bookmarks()), [2]),
    ('bookmark list ascending',
     lambda: seq(ed.bookmark(BOOKMARK_SET, 5, 1, 0, ''), ed.bookmark(BOOKMARK_SET, 0, 2, 0, ''), bookmarks()), [0, 5]),
    ('no bookmarks', lambda: bookmarks(), None),
    ('bookmark off the text does nothing', lambda: seq(ed.bookmark(BOOKMARK_SET, 70, 1, 0, ''), bookmarks()), None),
    ('kind of a line off the text', lambda: (ed.bookmark(BOOKMARK_GET, 70, 0, 0, ''),
                                              ed.bookmark(BOOKMARK_GET, -9, 0, 0, '')), (0, 0)),
    ('bookmark cleared', lambda: seq(ed.bookmark(BOOKMARK_SET, 1, 1, 0, ''), ed.bookmark(BOOKMARK_SET, 3, 1, 0, ''),
                                     ed.bookmark(BOOKMARK_CLEAR, 1, 0, 0, ''), bookmarks()), [3]),
    ('all bookmarks cleared', lambda: seq(ed.bookmark(BOOKMARK_SET, 1, 1, 0, ''),
                                          ed.bookmark(BOOKMARK_CLEAR_ALL, 0, 0, 0, ''), bookmarks()), None),
    ('hints deleted, kinds kept', lambda: seq(ed.bookmark(BOOKMARK_SET, 4, 6, 0, 'why'),
                                              ed.bookmark(BOOKMARK_DELETE_HINTS, 0, 0, 0, ''),
                                              ed.bookmark(BOOKMARK_GET, 4, 0, 0, '')), 6),
    ('picture that cannot be read', lambda: ed.bookmark(BOOKMARK_SETUP, 0, 40, 0xFF, '/no/such/picture.png'), None),
    ('unknown bookmark id', lambda: (ed.bookmark(7, 0, 1, 0, ''), ed.bookmark(-1, 0, 1, 0, ''), bookmarks()),
     (None, None, None)),
    # Gaps
    ('picture clamped to 500 high is too high for a gap', lambda: (gap_with_picture(1, 5, 9000, 0), gaps()),
     (False, None)),
    ('gap with its picture', lambda: seq(gap_with_picture(1, 100, 20, 77), gaps()), [(1, 77, 100, 20)]),
    ('largest picture fits', lambda: seq(gap_with_picture(0, 2500, 498, 1), gaps()), [(0, 1, 2000, 498)]),
    ('smallest picture, 64-bit tag', lambda: seq(gap_with_picture(2, 5, -3, 1 << 40), gaps()), [(2, 1 << 40, 8, 8)]),
    ('second gap on a line replaces the first',
     lambda: seq(gap_with_picture(3, 10, 10, 1), gap_with_picture(3, 20, 20, 2), gaps()), [(3, 2, 20, 20)]),
    ('gap off the text', lambda: gap_with_picture(7, 10, 10, 0), False),
    ('gap on a line beyond 32 bits', lambda: gap_with_picture(1 << 32, 10, 10, 0), False),
    ('picture handle that is no picture', lambda: (ed.gap(GAP_ADD, 1, 12345, 0), ed.gap(GAP_ADD, 1, ed.h, 0)),
     (False, False)),
    ('picture given twice', lambda: picture_given_twice(), (True, False)),
    ('gaps of a line range, last below first',
     lambda: seq(gap_with_picture(2, 10, 10, 2), gap_with_picture(5, 10, 10, 5), ed.gap(GAP_DELETE, 5, 2, 0),
                 [g[0] for g in gaps()]), [2]),
    ('gaps of a line range', lambda: seq(gap_with_picture(1, 10, 10, 0), gap_with_picture(2, 10, 10, 0),
                                         gap_with_picture(4, 10, 10, 0), ed.gap(GAP_DELETE, 1, 3, 0),
                                         [g[0] for g in gaps()]), [4]),
    ('all gaps deleted', lambda: seq(gap_with_picture(1, 10, 10, 0), ed.gap(GAP_DELETE_ALL, 0, 0, 0), gaps()), None),
    ('picture size beyond 32 bits', lambda: ed.gap(GAP_MAKE_BITMAP, 1 << 33, 10, 0), None),
    ('unknown gap id', lambda: (ed.gap(5, 0, 0, 0), ed.gap(-1, 0, 0, 0)), (None, None)),
    # Folding
    ('range x counted from 0', lambda: seq(fold(FOLDING_ADD, -1, 4, 0, 2), folds()), [(0, 2, 4, False, False)]),
    ('range appended and inserted first',
     lambda: seq(fold(FOLDING_ADD, -1, 0, 1, 3, 0), fold(FOLDING_ADD, 0, 0, 1, 3, 1), fold(FOLDING_ADD, -1, 2, 1, 3, 0),
                 [(r[2], r[3]) for r in folds()]), [(0, True), (0, False), (2, False)]),
    ('range ending before it starts', lambda: (fold(FOLDING_ADD, -1, 0, 3, 1), folds()), (False, None)),
    ('range off the text', lambda: (fold(FOLDING_ADD, -1, 0, 2, 7), fold(FOLDING_ADD, -1, 0, -1, 2)), (False, False)),
    ('range at a negative column', lambda: fold(FOLDING_ADD, -1, -1, 0, 2), False),
    ('range column too far out', lambda: fold(FOLDING_ADD, -1, (1 << 31) - 1, 0, 2), False),
    ('range folded and unfolded',
     lambda: seq(fold(FOLDING_ADD, -1, 0, 1, 4), fold(FOLDING_FOLD, 0), (folds()[0][4], fold(FOLDING_UNFOLD, 0),
                                                                        folds()[0][4])), (True, None, False)),
    ('fold of no range', lambda: seq(fold(FOLDING_ADD, -1, 0, 1, 4), fold(FOLDING_FOLD, 3), folds()[0][4]), False),
    ('range found at its first line',
     lambda: seq(fold(FOLDING_ADD, -1, 0, 0, 5), fold(FOLDING_ADD, -1, 0, 2, 3),
                 (fold(FOLDING_FIND, y=2), fold(FOLDING_FIND, y=4), fold(FOLDING_FIND, y=99))), (1, None, None)),
    ('range inside another', lambda: seq(fold(FOLDING_ADD, -1, 0, 0, 5), fold(FOLDING_ADD, -1, 0, 2, 3),
                                         (fold(FOLDING_CHECK_RANGE_INSIDE, 1, 0), fold(FOLDING_CHECK_RANGE_INSIDE, 0, 1),
                                          fold(FOLDING_CHECK_RANGE_INSIDE, 1, 9))), (True, False, False)),
    ('ranges the same', lambda: seq(fold(FOLDING_ADD, -1, 0, 1, 4), fold(FOLDING_ADD, -1, 0, 1, 5),
                                    (fold(FOLDING_CHECK_RANGES_SAME, 0, 1), fold(FOLDING_CHECK_RANGES_SAME, 0, -1))),
     (True, False)),
    ('range deleted', lambda: seq(fold(FOLDING_ADD, -1, 0, 0, 5), fold(FOLDING_ADD, -1, 0, 2, 3),
                                  fold(FOLDING_DELETE, 0), fold(FOLDING_DELETE, 8), folds()), [(2, 3, 0, False, False)]),
    ('all ranges deleted', lambda: seq(fold(FOLDING_ADD, -1, 0, 0, 5), fold(FOLDING_DELETE_ALL), folds()), None),
    ('unknown folding id', lambda: (fold(7), fold(-1)), (None, None)),
    # Handles that name no editor
    ('unknown handle', lambda: (api.ed_markers(987654, MARKERS_ADD, 0, 0, 0, 0, 0), api.ed_attr(987654, 1, *[0] * 14),
                                api.ed_bookmark(5, BOOKMARK_GET_LIST, 0, 0, 0, ''),
                                api.ed_gap(987654, GAP_MAKE_BITMAP, 8, 8, 0),
                                api.ed_folding(987654, FOLDING_ADD, -1, 0, 0, 1, 0, '')), (None,) * 5),
]


# One argument too few: the interpreter's TypeError names the function.
ARGUMENT_COUNTS = [
    ('markers', lambda: api.ed_markers(0, 0, 0, 0, 0, 0)),
    ('attr', lambda: api.ed_attr(0, 0, *[0] * 13)),
    ('bookmark', lambda: api.ed_bookmark(0, 0, 0, 0, 0)),
    ('gap', lambda: api.ed_gap(0, 0, 0, 0)),
    ('folding', lambda: api.ed_folding(0, 0, 0, 0, 0, 0, 0)),
]


def run():
    return run_cases(CASES, reset, ARGUMENT_COUNTS)
