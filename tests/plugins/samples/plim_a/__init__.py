# A sample plug-in for the host's tests: commands that edit, quit and close
# their tab, and event handlers that answer, stop and record their calls.
from palimpa import *
import plim_calls


class Command:
    made = 0

    def __init__(self):
        Command.made += 1

    def run(self, *args):
        plim_calls.CALLS.append(("a.run", args))
        ed.set_text_all("a\nb")
        ed.insert(5, 0, "z")

    def quit(self):
        raise SystemExit(3)

    def close_tab(self):
        ed.cmd(2514, "")
        ed.insert(0, 0, "after close")

    def on_key(self, ed_self, key, state):
        plim_calls.CALLS.append(("a.on_key", ed_self.h, key, state))
        return False if key == 27 else None

    def on_open(self, ed_self):
        plim_calls.CALLS.append(("a.on_open",))

    def on_save_pre(self, ed_self):
        plim_calls.CALLS.append(("a.on_save_pre",))
        return False

    def on_complete(self, ed_self):
        plim_calls.CALLS.append(("a.on_complete",))
        return True

    def on_snippet(self, ed_self, a, b):
        plim_calls.CALLS.append(("a.on_snippet", a, b))
        return True

    def on_change(self, ed_self):
        plim_calls.CALLS.append(("a.on_change",))
