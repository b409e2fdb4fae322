#!/usr/bin/python3
# Reads the accessible tree of one program over AT-SPI, as a screen reader
# does (pyatspi, Debian's python3-pyatspi), and writes it as JSON on stdout:
#
#   atspiwalk.py PID                      every window of the program with that
#                                         process id
#   atspiwalk.py PID --menu KEY...        presses the keys (xdotool) and reads the
#                                         popup menu whose entry then takes the
#                                         focus: the toolkit lists no popup among
#                                         the program's windows, so a screen
#                                         reader meets it by its focus event
#   atspiwalk.py PID ROLE NAME ACTION     does ACTION ("Press", "SetFocus") of the
#                                         showing control with that role and name
#                                         (in the active window first), as a
#                                         screen reader's command does
#
# {"windows": [{"name", "role", "nodes": [{"path", "role", "name",
#   "description", "states", "interfaces", "actions", "value", "min", "max",
#   "text", "items", "selected"}]}]}
#
# A combo box also gives the names of the entries of its list and of those
# selected ("items", "selected"), read from the list whether it is open
# or not: that is where a screen reader finds what the box holds.
#
# Only what is showing is read: a hidden control's subtree is left out, as a
# screen reader leaves it out. Exit status 0 with the tree (or the action
# done), 2 when the program is not on the bus (its windows are not
# exported), 3 when pyatspi is missing, 4 when no such control shows.

import json
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    import pyatspi
except Exception as e:  # the package is missing
    print("pyatspi: %s" % e, file=sys.stderr)
    sys.exit(3)

MAX_DEPTH = 40
MAX_NODES = 20000


def states_of(acc):
    try:
        st = acc.getState()
        return sorted(pyatspi.stateToString(s) for s in st.getStates())
    except Exception:
        return []


def node(acc, path):
    n = {
        "path": path,
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "description": acc.description or "",
        "states": states_of(acc),
        "interfaces": sorted(acc.get_interfaces() or []),
        "actions": [],
    }
    if "Action" in n["interfaces"]:
        try:
            a = acc.queryAction()
            n["actions"] = [a.getName(i) for i in range(a.nActions)]
        except Exception:
            pass
    if "Value" in n["interfaces"]:
        try:
            v = acc.queryValue()
            n["value"] = v.currentValue
            n["min"] = v.minimumValue
            n["max"] = v.maximumValue
        except Exception:
            n["value"] = None
    if n["role"] == "combo box":
        items, selected = [], []
        list_items(acc, items, selected)
        n["items"] = items
        n["selected"] = selected
    if "Text" in n["interfaces"]:
        try:
            t = acc.queryText()
            n["text"] = t.getText(0, -1)
        except Exception:
            pass
    return n


ITEM_ROLES = ("list item", "menu item", "table cell", "tree item", "check menu item", "radio menu item")


def list_items(acc, items, selected, depth=0):
    if depth > 4:
        return
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is None:
            continue
        if c.getRoleName() in ITEM_ROLES:
            items.append(c.name or "")
            if "selected" in states_of(c):
                selected.append(c.name or "")
        else:
            list_items(c, items, selected, depth + 1)


def walk(acc, path, out, depth=0):
    if acc is None or depth > MAX_DEPTH or len(out) >= MAX_NODES:
        return
    n = node(acc, path)
    if depth > 0 and "showing" not in n["states"]:
        return
    out.append(n)
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, "%s/%d" % (path, i), out, depth + 1)


def find(acc, role, name, depth=0):
    if acc is None or depth > MAX_DEPTH:
        return None
    if depth > 0 and "showing" not in states_of(acc):
        return None
    if acc.getRoleName() == role and (acc.name or "") == name:
        return acc
    for i in range(acc.childCount):
        hit = find(acc.getChildAtIndex(i), role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def act(app, role, name, action):
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    windows = [w for w in windows if w is not None]
    # The active window first: a modal dialog's control before the one of
    # the window behind it.
    windows.sort(key=lambda w: "active" not in states_of(w))
    for w in windows:
        hit = find(w, role, name)
        if hit is None:
            continue
        a = hit.queryAction()
        for i in range(a.nActions):
            if a.getName(i) == action:
                a.doAction(i)
                return 0
        print("%s \"%s\" has no action %s" % (role, name, action), file=sys.stderr)
        return 4
    print("no %s \"%s\" shows" % (role, name), file=sys.stderr)
    return 4


def menu(pid, keys):
    from gi.repository import GLib

    found = []

    def focused(event):
        try:
            src = event.source
            if event.detail1 and src.get_process_id() == pid and src.getRoleName() in ITEM_ROLES:
                found.append(src.parent)
                pyatspi.Registry.stop()
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    for k in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", k], check=False)
        time.sleep(0.4)
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop())
    if not found:
        pyatspi.Registry.start()
    if not found or found[0] is None:
        print("no menu entry took the focus", file=sys.stderr)
        return 4
    m = found[0]
    nodes = []
    walk(m, "m", nodes)
    json.dump({"windows": [{"name": m.name or "", "role": m.getRoleName(), "states": states_of(m),
                            "nodes": nodes}]}, sys.stdout, ensure_ascii=False)
    return 0


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--menu":
        return menu(int(sys.argv[1]), sys.argv[3:])
    if len(sys.argv) not in (2, 5):
        print("usage: atspiwalk.py PID [ROLE NAME ACTION | --menu KEY...]", file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    app = None
    for a in desktop:
        try:
            if a is not None and a.get_process_id() == pid:
                app = a
                break
        except Exception:
            continue
    if app is None:
        print("no application with process id %d on the accessibility bus" % pid, file=sys.stderr)
        return 2
    if len(sys.argv) == 5:
        return act(app, sys.argv[2], sys.argv[3], sys.argv[4])
    windows = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None:
            continue
        nodes = []
        walk(w, str(i), nodes)
        windows.append({"name": w.name or "", "role": w.getRoleName(),
                        "states": states_of(w), "nodes": nodes})
    json.dump({"application": app.name or "", "windows": windows}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
