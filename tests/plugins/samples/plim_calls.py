# Where the sample plug-ins record their calls for the tests to read.
CALLS = []


def echo(*args):
    return repr(args)
