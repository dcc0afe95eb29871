# Cases of listbox_proc and tree_proc on a list box and a tree the test
# entered in the window's handle registry. The test gives their handles (LB,
# TREE), a handle whose object is gone (STALE) and picture files (PNG, JPG).
# run() answers "N passed, N failed", followed by one line per failed case.
import palimpa_api as api


def lb(action, index=0, text='', tag=0, h=None):
    return api.listbox_proc(LB if h is None else h, action, index, text, tag)


def lines():
    return [lb(4, i) for i in range(lb(0))]


def lb_setup(*texts):
    lb(3)
    for i, t in enumerate(texts):
        lb(1, -1, t, i)


def tree(action, item=0, index=-1, text='', image=-1, h=None):
    return api.tree_proc(TREE if h is None else h, action, item, index, text, image)


def tree_setup():
    """a (b, c), d; answers the handles."""
    tree(3)
    a = tree(2, 0, -1, 'a', 1)
    b = tree(2, a, -1, 'b', 2)
    c = tree(2, a, -1, 'c', 3)
    d = tree(2, 0, -1, 'd', 4)
    return a, b, c, d


def children(item=0):
    got = tree(1, item)
    return None if got is None else [t for _, t in got]


def after(*steps):
    """Runs the steps; answers the last one's result."""
    r = None
    for s in steps:
        r = s()
    return r


# (name, set-up, action, expected result)
LISTBOX = [
    ('count', lambda: lb_setup('a', 'b'), lambda: lb(0), 2),
    ('append', lambda: lb_setup('a'), lambda: after(lambda: lb(1, -1, 'z', 9), lines),
     [('a', 0), ('z', 9)]),
    ('insert before a line', lambda: lb_setup('a', 'b'), lambda: after(lambda: lb(1, 0, 'x', 5), lines),
     [('x', 5), ('a', 0), ('b', 1)]),
    ('add at the end index adds nothing', lambda: lb_setup('a', 'b', 'c'),
     lambda: after(lambda: lb(1, 3, 'x'), lambda: lb(1, 5, 'y'), lambda: lb(1, -2, 'z'), lambda: lb(0)), 3),
    ('read past the end', lambda: lb_setup('a'), lambda: (lb(4, 1), lb(4, -1)), (None, None)),
    ('read an empty list', lambda: lb_setup(), lambda: lb(4, 0), None),
    ('tags read unsigned', lambda: lb_setup(),
     lambda: after(lambda: lb(1, -1, 'a', 4294967295), lambda: lb(1, -1, 'b', -1), lambda: lb(1, -1, 'c', 2 ** 32 + 5),
                   lambda: [t for _, t in lines()]), [4294967295, 4294967295, 5]),
    ('text beyond the BMP', lambda: lb_setup(), lambda: after(lambda: lb(1, -1, 'x\U0001F600y'), lambda: lb(4, 0)),
     ('x\U0001F600y', 0)),
    ('replace', lambda: lb_setup('a', 'b'), lambda: after(lambda: lb(5, 1, 'B', 7), lambda: lb(5, 2, 'C'), lines),
     [('a', 0), ('B', 7)]),
    ('delete the only line', lambda: lb_setup('a'), lambda: after(lambda: lb(11, 0), lambda: lb(2, 0),
                                                                  lambda: (lb(0), lb(10))), (0, -1)),
    ('delete the selected last line', lambda: lb_setup('a', 'b', 'c'),
     lambda: after(lambda: lb(11, 2), lambda: lb(2, 2), lambda: (lines(), lb(10))), ([('a', 0), ('b', 1)], 1)),
    ('delete out of range', lambda: lb_setup('a'), lambda: after(lambda: lb(2, 1), lambda: lb(2, -1), lambda: lb(0)), 1),
    ('delete all', lambda: lb_setup('a', 'b', 'c'),
     lambda: after(lambda: lb(11, 2), lambda: lb(15, 1), lambda: lb(3), lambda: (lb(0), lb(10), lb(14))), (0, -1, 0)),
    ('select', lambda: lb_setup('a', 'b'), lambda: after(lambda: lb(11, 1), lambda: lb(11, 5), lambda: lb(10)), 1),
    ('top line', lambda: lb_setup(*'abcdef'), lambda: after(lambda: lb(15, 3), lambda: lb(15, 9), lambda: lb(14)), 3),
    ('unknown action', lambda: lb_setup('a'), lambda: (lb(6), lb(99), lb(0)), (None, None, 1)),
    ('handle 0', lambda: lb_setup('a'), lambda: [lb(a, 0, 'x', 0, 0) for a in (0, 1, 4, 10)], [None] * 4),
    ('a gone list box', lambda: lb_setup('a'), lambda: (lb(0, h=STALE), lb(1, -1, 'x', h=STALE), lb(0)), (None, None, 1)),
    ('a tree is no list box', lambda: lb_setup('a'), lambda: lb(0, h=TREE), None),
]

TREE_CASES = [
    ('top level in order', tree_setup, lambda: children(), ['a', 'd']),
    ('children of a node', tree_setup, lambda: children(tree(1)[0][0]), ['b', 'c']),
    ('a leaf has no children', tree_setup, lambda: children(tree(1, tree(1)[0][0])[0][0]), None),
    ('handles are those added', lambda: None,
     lambda: (lambda h: [x for x, _ in tree(1)] == [h[0], h[3]])(tree_setup()), True),
    ('added first among its brothers', lambda: None,
     lambda: (lambda h: after(lambda: tree(2, h[0], 0, 'first'), lambda: children(h[0])))(tree_setup()),
     ['first', 'b', 'c']),
    ('node info', lambda: None, lambda: (lambda h: (tree(12, h[2]), tree(12, h[3])))(tree_setup()),
     (('c', 1, 3, 1), ('d', 1, 4, 0))),
    ('info and parent of item 0', tree_setup, lambda: (tree(12, 0), tree(13, 0)), (None, None)),
    ('parents', lambda: None, lambda: (lambda h: (tree(13, h[1]) == h[0], tree(13, h[3])))(tree_setup()), (True, 0)),
    ('text and image set', lambda: None,
     lambda: (lambda h: after(lambda: tree(4, h[1], 0, 'B'), lambda: tree(5, h[1], 0, '', 7),
                              lambda: tree(4, 0, 0, 'none'), lambda: tree(12, h[1])))(tree_setup()), ('B', 0, 7, 1)),
    ('deleted with its children', lambda: None,
     lambda: (lambda h: after(lambda: tree(3, h[0]), lambda: (children(), tree(12, h[1]), tree(12, h[0]))))(
         tree_setup()), (['d'], None, None)),
    ('a deleted node changes nothing', lambda: None,
     lambda: (lambda h: after(lambda: tree(3, h[3]), lambda: tree(4, h[3], 0, 'x'), lambda: tree(2, h[3], -1, 'y'),
                              lambda: tree(6, h[3]), lambda: (children(), tree(11))))(tree_setup()), (['a'], None)),
    ('all deleted', tree_setup, lambda: after(lambda: tree(3), lambda: tree(1)), None),
    ('selected', lambda: None, lambda: (lambda h: after(lambda: tree(6, h[2]), lambda: tree(11) == h[2]))(tree_setup()),
     True),
    ('no range of its own', lambda: None, lambda: (lambda h: tree(14, h[0]))(tree_setup()), (-1, -1, -1, -1)),
    ('pictures', tree_setup, lambda: (tree(20, 0, 0, PNG), tree(20, 0, 0, JPG), tree(20, 0, 0, PNG + '.missing'),
                                      tree(21, 0, 0, '', 5), tree(21, 0, 0, '', 0), tree(21, 0, 0, '', 0)),
     (0, -1, -1, False, True, False)),
    ('a gone tree', tree_setup, lambda: (tree(1, h=STALE), tree(2, 0, -1, 'x', h=STALE), children()),
     (None, None, ['a', 'd'])),
    ('a list box is no tree', tree_setup, lambda: tree(1, h=LB), None),
    ('an unknown node handle', tree_setup, lambda: (tree(12, 12345), tree(1, -7), tree(2, 99, -1, 'x'), children()),
     (None, None, None, ['a', 'd'])),
    ('unknown action', tree_setup, lambda: tree(99), None),
]


def type_error(f):
    """The message of the TypeError f raises; None when it raises none."""
    try:
        f()
    except TypeError as e:
        return str(e)
    return None


def run():
    passed, failed = 0, []
    for group, cases in (('listbox', LISTBOX), ('tree', TREE_CASES)):
        for name, setup, action, expected in cases:
            try:
                setup()
                got = action()
                ok, detail = got == expected, repr(got)
            except Exception as e:
                ok, detail = False, 'raised %r' % e
            passed += ok
            if not ok:
                failed.append('%s %s: %s' % (group, name, detail))
    # One argument too few names the function.
    for name, f in (('listbox_proc', lambda: api.listbox_proc(LB, 0, 0, '')),
                    ('tree_proc', lambda: api.tree_proc(TREE, 1, 0, 0, '')),
                    ('canvas_proc', lambda: api.canvas_proc(0, 1, '', 0))):
        msg = type_error(f)
        passed += bool(msg and name in msg)
        if not (msg and name in msg):
            failed.append('%s argument count: %r' % (name, msg))
    return '\n'.join(['%d passed, %d failed' % (passed, len(failed))] + failed)
