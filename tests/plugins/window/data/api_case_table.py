# The runner of the API case tables: each case is (name, action, expected);
# the report is "N passed, N failed" and one line per failed case.


def seq(*steps):
    # Runs the steps in turn; the last one's result.
    r = None
    for s in steps:
        r = s()
    return r


def raises_type_error(f, label):
    # True when f raises the TypeError that names the function's label.
    try:
        f()
    except TypeError as e:
        return label in str(e)
    return False


def report(cases, before=None):
    failed = []
    for name, action, want in cases:
        if before:
            before()
        try:
            got = action()
        except Exception as e:
            got = 'raised %r' % e
        if got != want:
            failed.append('%s: got %r, want %r' % (name, got, want))
    return '\n'.join(['%d passed, %d failed' % (len(cases) - len(failed), len(failed))] + failed)
