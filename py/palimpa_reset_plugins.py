# Run by "plugins: reset python plugins": forgets the command objects and the
# imported plug-in modules, so the next command or event of each plug-in
# imports it afresh and makes a new command object. The support package
# "palimpa" stays as it is.

def _reset_plugins(folder):
    import os
    import sys
    main = sys.modules["__main__"].__dict__
    for name in [n for n in main if n.startswith("_plimcmd_")]:
        del main[name]
    root = os.path.join(os.path.normcase(os.path.abspath(folder)), "")
    for name, module in list(sys.modules.items()):
        if name == "palimpa" or name.startswith("palimpa."):
            continue
        path = getattr(module, "__file__", None)
        if path and os.path.normcase(os.path.abspath(path)).startswith(root):
            del sys.modules[name]
