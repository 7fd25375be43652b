#!/usr/bin/python3
"""What a screen reader finds in the editor window: the real AT-SPI tree of
the running host, and the events an arrow key in the glyph list sends.

    a11y_tree.py tree     names, roles and sizes of the controls
    a11y_tree.py events   Down in Grid1 announces the next file as selected
                          and focused

Exits 0 when all holds, 1 with one line per fault otherwise."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text, file=sys.stderr)


def application(name, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    """Every accessible below node, as (node, role name, name)."""
    found = []
    try:
        found.append((node, node.getRoleName(), node.name))
        count = node.childCount
    except Exception:
        return found
    if depth > 20:
        return found
    for index in range(count):
        child = node.getChildAtIndex(index)
        if child is not None:
            found.extend(walk(child, depth + 1))
    return found


def find(nodes, role, name):
    return [node for node, r, n in nodes if r == role and n == name]


def one(nodes, role, name):
    matches = find(nodes, role, name)
    if len(matches) < 1:
        fault("no %s named %r" % (role, name))
        return None
    return matches[0]


def check_tree(app):
    nodes = walk(app)
    for bar in ["Glyph list commands", "Favourite list commands", "Paint editor commands", "Tools", "Color"]:
        one(nodes, "tool bar", bar)
    if [n for _, r, n in nodes if r == "tool bar" and n.startswith("DockBar")]:
        fault("a toolbar is still called DockBar...")
    tools = ["Draw freehand", "Draw line", "Draw rectangle", "Draw roundet rectangle", "Draw circle",
             "Fill area", "Spray", "Get Color", "Rubber", "Select area"]
    for tool in tools:
        one(nodes, "radio button", tool)
    for hint in ["Ok", "Cancel", "Change directory", "Add to favourite list", "Paint-Editor", "Options",
                 "Zoom in", "Zoom out", "Save bitmap as...", "Edit Bitmap from Button", "Save bitmap from button",
                 "Up", "Down", "Delete entry", "Clear list", "Clear all", "New", "Load bitmap", "Save bitmap",
                 "Copy to clipboard", "Paste from clipboard", "Cut to clipboard", "Undo (1x)"]:
        one(nodes, "push button", hint)
    one(nodes, "check box", "Grid")
    one(nodes, "push button", "Test, enabled look")
    one(nodes, "push button", "Test, disabled look")
    if [n for node, r, n in nodes if r == "push button" and n == ""]:
        fault("a push button has no name")

    grid = one(nodes, "list", "Glyph files")
    if grid is not None:
        names = [grid.getChildAtIndex(i).name for i in range(grid.childCount)]
        if names != ["a_first.bmp", "b_second.bmp", "c_third.bmp"]:
            fault("Grid1 lists %r" % names)
    one(nodes, "list", "Favourite files")

    for name, size in [("From Bitmap-List", (16, 16)), ("From Button", (0, 0)), ("Preview", None),
                       ("Picture", None)]:
        image = one(nodes, "image", name)
        if image is None:
            continue
        # Qt's bridge offers no image interface: the size is in the
        # description, "W x H pixels".
        words = image.description.split()
        if len(words) < 4 or words[1] != "x" or not words[3].startswith("pixels"):
            fault("%s has no size in its description: %r" % (name, image.description))
        elif size is not None and (int(words[0]), int(words[2])) != size:
            fault("%s is read as %r, not %r" % (name, image.description, size))

    colours = one(nodes, "list", "Colors")
    if colours is not None:
        names = [colours.getChildAtIndex(i).name for i in range(colours.childCount)]
        expected = ["Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
                    "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"]
        if names != expected:
            fault("the colour grid lists %r" % names)
        else:
            if colours.getChildAtIndex(0).description != "drawing colour":
                fault("Black is not read as the drawing colour")
            if colours.getChildAtIndex(15).description != "background colour":
                fault("White is not read as the background colour")

    status = [n for _, r, n in nodes if r == "status bar"]
    if not any(n.startswith("X: ") for n in status):
        fault("no status text with the painter's position: %r" % status)


def check_events(app, window):
    nodes = walk(app)
    grid = one(nodes, "list", "Glyph files")
    if grid is None:
        return
    heard = []

    def listen(event):
        try:
            heard.append((event.type, event.source.name, event.detail1))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:selected", "object:state-changed:focused")
    grid.queryComponent().grabFocus()

    def press():
        subprocess.run(["xdotool", "key", "--window", window, "Down"], check=False)
        return False

    GLib.timeout_add(1500, press)
    GLib.timeout_add(4500, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    said = [(kind, name) for kind, name, on in heard if on == 1 and name == "b_second.bmp"]
    for kind in ["object:state-changed:selected", "object:state-changed:focused"]:
        if (kind, "b_second.bmp") not in said:
            fault("Down in Grid1 did not announce b_second.bmp as %s; heard %r" % (kind.split(":")[-1], heard))


def main():
    mode, window = sys.argv[1], sys.argv[2]
    app = application("pictavo")
    if app is None:
        print("FAULT: the host never showed up in the AT-SPI tree", file=sys.stderr)
        return 1
    if mode == "tree":
        check_tree(app)
    else:
        check_events(app, window)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
