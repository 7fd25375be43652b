#!/usr/bin/python3
"""What a screen reader finds in the editor window: the real AT-SPI tree of
the running host, and the events an arrow key in the glyph list sends.

    a11y_tree.py tree     names, roles and sizes of the controls
    a11y_tree.py events   Down in Grid1 announces the next file as selected
                          and focused
    a11y_tree.py keys     the paint editor from the keyboard: a button Tab
                          reaches shows its hint, Tab reaches the colour
                          grid, whose focus mark shows on the screen,
                          arrows and Space choose the drawing colour,
                          Ctrl++ and Ctrl+0 zoom, Ctrl+PgDn turns the page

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
    favourites = one(nodes, "list", "Favourite files")
    if favourites is not None:
        names = [favourites.getChildAtIndex(i).name for i in range(favourites.childCount)]
        if names != ["c_third.bmp"]:
            fault("Grid2 lists %r" % names)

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
    wanted = ["object:state-changed:selected", "object:state-changed:focused"]

    def said():
        return [kind for kind in wanted if (kind, "b_second.bmp", 1) in heard]

    # Polled, so a loaded machine only makes the run slower: Down once the
    # grid has the focus, then stop once both events are heard.
    state = {"pressed": False, "deadline": time.time() + 30}

    def poll():
        if not state["pressed"] and grid.getState().contains(pyatspi.STATE_FOCUSED):
            subprocess.run(["xdotool", "key", "--window", window, "Down"], check=False)
            state["pressed"] = True
        if len(said()) == len(wanted) or time.time() > state["deadline"]:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(200, poll)
    pyatspi.Registry.start()
    if not state["pressed"]:
        fault("Grid1 never took the focus")
    for kind in wanted:
        if kind not in said():
            fault("Down in Grid1 did not announce b_second.bmp as %s; heard %r" % (kind.split(":")[-1], heard))


def keys(window, *names):
    for name in names:
        subprocess.run(["xdotool", "key", "--window", window, "--clearmodifiers", name], check=False)
        time.sleep(0.3)


def focused(app):
    for node, role, name in walk(app):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        except Exception:
            pass
    return None


def within(seconds, test):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if test():
            return True
        time.sleep(0.3)
    return False


def shot(path):
    subprocess.run(["import", "-window", "root", path], check=True)


def changed_pixels(first, second, box):
    x, y, w, h = box
    crop = "%dx%d+%d+%d" % (w, h, x, y)
    result = subprocess.run(["compare", "-metric", "AE", first + "[" + crop + "]", second + "[" + crop + "]",
                             "null:"], capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def check_keys(app, window, work):
    keys(window, "alt+p")
    nodes = walk(app)
    colours = one(nodes, "list", "Colors")
    picture = one(nodes, "image", "Picture")
    if colours is None or picture is None:
        return
    shot(work + "/unfocused.png")
    # A picture-only button reached by Tab shows its hint at once.
    keys(window, "Tab")
    button = focused(app)
    if button is None or button.getRoleName() != "push button":
        fault("Tab on the paint editor did not reach a button: %r" % (button and button.getRoleName()))
    elif not within(5, lambda: [n for _, r, n in walk(app) if r == "tool tip" and n == button.name]):
        tips = [n for _, r, n in walk(app) if r == "tool tip"]
        fault("the focused %r shows no hint; tool tips: %r" % (button.name, tips))
    for _ in range(30):
        now = focused(app)
        if now is not None and (now.name == "Colors" or (now.parent is not None and now.parent.name == "Colors")):
            break
        keys(window, "Tab")
    else:
        fault("Tab never reached the colour grid")
        return
    keys(window, "Right", "Right")
    green = colours.getChildAtIndex(2)
    box = green.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Both lines of the ring, along most of the cell's edge, once the
    # window has repainted.
    ring = {"pixels": 0}

    def ringed():
        shot(work + "/focused.png")
        ring["pixels"] = changed_pixels(work + "/unfocused.png", work + "/focused.png",
                                        (box.x, box.y, box.width, box.height))
        return ring["pixels"] >= 2 * (box.width + box.height)

    if not within(10, ringed):
        fault("the focus mark on Green changed %d pixels of its %dx%d cell" % (ring["pixels"], box.width, box.height))
    keys(window, "space")
    if not within(5, lambda: green.description == "drawing colour"):
        fault("Space did not make Green the drawing colour: %r" % green.description)
    keys(window, "ctrl+plus")
    if not within(5, lambda: "zoom 2" in picture.description):
        fault("Ctrl++ did not zoom the painter: %r" % picture.description)
    keys(window, "ctrl+plus", "ctrl+0")
    if not within(5, lambda: "zoom 1" in picture.description):
        fault("Ctrl+0 did not zoom the painter out: %r" % picture.description)
    # The tab bar is read by the caption of its current tab.
    def page():
        return [name for node, role, name in walk(app) if role == "page tab list"]
    if page() != ["Paint editor"]:
        fault("Alt+P shows %r, not the paint editor" % page())
    keys(window, "ctrl+Next")
    if not within(5, lambda: page() == ["Glyph list"]):
        fault("Ctrl+PgDn on the last page shows %r, not the glyph list" % page())
    keys(window, "ctrl+Prior")
    if not within(5, lambda: page() == ["Paint editor"]):
        fault("Ctrl+PgUp on the first page shows %r, not the paint editor" % page())


def main():
    mode, window = sys.argv[1], sys.argv[2]
    app = application("pictavo")
    if app is None:
        print("FAULT: the host never showed up in the AT-SPI tree", file=sys.stderr)
        return 1
    if mode == "tree":
        check_tree(app)
    elif mode == "keys":
        check_keys(app, window, sys.argv[3])
    else:
        check_events(app, window)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
