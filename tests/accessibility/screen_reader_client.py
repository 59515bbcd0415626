#!/usr/bin/python3
"""Reads the running Tovrelo through AT-SPI as a screen reader does.

Screen readers on Linux (Orca among them) are built on the same library,
pyatspi: they find the application on the accessibility bus, follow the
focus and the events it sends, and read names, roles, tables and texts. This
client does that while it drives the program with real key presses through
the X server, and fails at the first thing that a screen reader could not
read. What it read is printed as a transcript.

Usage: screen_reader_client.py MAIN_WINDOW_ID DATA_FOLDER TRANSCRIPT
"""

import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

DEADLINE_SECONDS = 60


class Failure(Exception):
    pass


class Transcript:
    def __init__(self, path):
        self.file = open(path, "w", encoding="utf-8")

    def say(self, text):
        print(text, flush=True)
        self.file.write(text + "\n")
        self.file.flush()


class Events:
    """Every event of the kinds a screen reader follows, kept in order."""

    KINDS = (
        "focus:",
        "object:state-changed:focused",
        "object:state-changed:selected",
        "object:selection-changed",
        "object:property-change:accessible-name",
        "object:text-changed",
        "window:activate",
    )

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.KINDS)

    def on_event(self, event):
        try:
            name = event.source.name
            role = event.source.getRoleName()
        except Exception:  # the source may be gone already
            name, role = None, None
        self.seen.append((event.type, event.detail1, role, name))

    def since(self, start):
        return self.seen[start:]

    def mark(self):
        return len(self.seen)


def pump(seconds=0.05):
    """Lets the events that arrived reach the listener."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(description, probe, seconds=DEADLINE_SECONDS):
    """Polls until probe() gives something true and gives it back."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        try:
            found = probe()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
    raise Failure("timed out waiting for " + description)


def check(description, condition):
    if not condition:
        raise Failure(description)


class Keyboard:
    """Key presses through the X server, to the main window as a user types."""

    def __init__(self, window):
        self.window = window

    def focus_main(self):
        subprocess.run(["xdotool", "windowfocus", self.window], check=True)
        time.sleep(0.3)

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)
        pump(0.3)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)
        pump(0.3)


def find(root, role, name=None):
    def matches(accessible):
        return (accessible is not None and accessible.getRole() == role
                and (name is None or accessible.name == name))
    return pyatspi.findDescendant(root, matches)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def key_bindings(item):
    action = item.queryAction()
    return action.getKeyBinding(0) if action.nActions > 0 else ""


def catalogue_descriptions(data_folder):
    descriptions = set()
    with open(data_folder + "/Drivers.lst", encoding="utf-8") as drivers:
        for line in drivers:
            short_name, _, description = line.rstrip("\r\n").partition("=")
            descriptions.add(description)
    return descriptions


def focused_names(events, role):
    return [name for kind, detail, source_role, name in events
            if kind.startswith("object:state-changed:focused") and detail == 1
            and source_role == role]


def read(window_id, data_folder, transcript):
    say = transcript.say
    events = Events()
    keyboard = Keyboard(window_id)

    app = wait_for("Tovrelo on the accessibility bus", lambda: application("Tovrelo"))
    frame = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Tovrelo"))
    say(f"application {app.name!r}, {frame.getRoleName()} {frame.name!r}")

    box = wait_for("the filter box named Show:", lambda: find(frame, pyatspi.ROLE_TEXT, "Show:"))
    say(f"{box.getRoleName()} {box.name!r}, text {box.queryText().getText(0, -1)!r}")
    label = find(frame, pyatspi.ROLE_LABEL, "Show:")
    check("the label \"Show:\" is there", label is not None)
    labelled = [relation.getTarget(0) for relation in label.getRelationSet()
                if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
    check("the label \"Show:\" is the filter box's label", labelled == [box])
    say(f"{label.getRoleName()} {label.name!r}, label for the {box.getRoleName()}")

    status = find(frame, pyatspi.ROLE_STATUS_BAR)
    check("the status bar is there", status is not None)
    counts = re.compile(r"^(\d+) drivers available, (\d+) displayed\.$")
    first_status = wait_for("the counts in the status bar",
                            lambda: counts.match(status.name) and status.name)
    say(f"{status.getRoleName()} {first_status!r}")

    games = find(frame, pyatspi.ROLE_TABLE, "Games")
    check("the game list is a table named Games", games is not None)
    table = games.queryTable()
    available = int(counts.match(first_status).group(2))
    headers = [table.getColumnDescription(i) for i in range(table.nColumns)]
    say(f"{games.getRoleName()} {games.name!r}: {table.nRows} rows, columns {headers}")
    check(f"the list has a row for each of the {available} games", table.nRows == available)
    check("the columns are Game and Size", headers == ["Game", "Size"])
    header = table.getColumnHeader(1)
    check("the size column's header reads Size", header is not None and header.name == "Size")

    # Typing into the filter box: the rows and the counts change, and the
    # status bar says so.
    keyboard.focus_main()
    start = events.mark()
    keyboard.type("pon")
    filtered = wait_for("the status text after typing \"pon\"",
                        lambda: counts.match(status.name) and status.name != first_status
                        and status.name.endswith(f" {table.nRows} displayed.") and status.name)
    shown = int(counts.match(filtered).group(2))
    check("typing narrowed the list", 0 < shown < available)
    names = [table.getRowDescription(row) for row in range(table.nRows)]
    say(f"typed \"pon\": {box.getRoleName()} reads {box.queryText().getText(0, -1)!r}")
    say(f"{games.getRoleName()} now has {table.nRows} rows: {names}")
    check("every row left holds \"pon\"", all("pon" in name.lower() for name in names))
    wait_for("the status bar's name change event",
             lambda: any(kind == "object:property-change:accessible-name"
                         and role == "status bar" and name == filtered
                         for kind, _, role, name in events.since(start)))
    say(f"event: {status.getRoleName()} renamed {filtered!r}")
    check("typing moved no focus into the list",
          not focused_names(events.since(start), "table cell"))

    # Into the list, first row, then one down: the focus and the selection
    # follow the row, named by its game.
    descriptions = catalogue_descriptions(data_folder)
    keyboard.keys("Tab", "Home")
    first = wait_for("the first row to be selected", lambda: list(table.getSelectedRows()) == [0])
    start = events.mark()
    keyboard.keys("Down")
    wait_for("the second row to be selected", lambda: list(table.getSelectedRows()) == [1])
    row_name = table.getRowDescription(1)
    cell = table.getAccessibleAt(1, 0)
    size = table.getAccessibleAt(1, 1)
    check(f"the selected row's name {row_name!r} is a description from the catalogue",
          row_name in descriptions)
    check("the selected row's game cell is named by it", cell.name == row_name)
    check("the selected row's size reads as text", re.match(r"^\d+(\.\d+)? \w+$", size.name))
    focused = wait_for(f"the focus to move to {row_name!r}",
                       lambda: row_name in focused_names(events.since(start), "table cell"))
    selected = wait_for("the selection event",
                        lambda: any(kind.startswith("object:state-changed:selected")
                                    and detail == 1 and name == row_name
                                    for kind, detail, role, name in events.since(start)))
    check("the selected cell says so", cell.getState().contains(pyatspi.STATE_SELECTED))
    say(f"Down: focus and selection on {cell.getRoleName()} {row_name!r}, size {size.name!r}")
    del first, focused, selected

    # The Game menu, opened from the keyboard: each item by name with its keys.
    start = events.mark()
    keyboard.keys("alt+g")
    menu = wait_for("the Game menu to open",
                    lambda: [m for m in [find(frame, pyatspi.ROLE_MENU_ITEM, "Game")]
                             if m is not None and m.childCount == 1
                             and m.getChildAtIndex(0).getState().contains(pyatspi.STATE_SHOWING)])
    popup = menu[0].getChildAtIndex(0)
    items = []
    for item in popup:
        if item.getRole() == pyatspi.ROLE_SEPARATOR:
            continue
        items.append((item.name, key_bindings(item)))
        if item.name == "System Driver Flag" and item.childCount == 1:
            items += [(sub.name, key_bindings(sub)) for sub in item.getChildAtIndex(0)]
    say(f"Game menu: {items}")
    for expected in [("Run", "Enter"), ("Info", "Ctrl+I"), ("Set", "Insert"),
                     ("Clear", "Delete")]:
        check(f"the Game menu has {expected[0]} with {expected[1]}", expected in items)
    check("the Game menu has Run with", any(name == "Run with" for name, _ in items))
    first_item = wait_for("the focus on the menu's first item",
                          lambda: focused_names(events.since(start), "menu item"))
    say(f"focus on menu item {first_item[-1]!r}")
    keyboard.keys("Escape", "Escape")
    wait_for("the Game menu to close",
             lambda: not popup.getState().contains(pyatspi.STATE_SHOWING))

    # The information window: a dialog read whole, text and picture.
    start = events.mark()
    keyboard.focus_main()
    keyboard.keys("ctrl+i")
    info = wait_for(f"the information window {row_name!r}",
                    lambda: find(app, pyatspi.ROLE_DIALOG, row_name))
    text = wait_for("its text", lambda: [label.name for label in info
                                         if label.getRole() == pyatspi.ROLE_LABEL
                                         and label.name.startswith("Description: ")])
    say(f"{info.getRoleName()} {info.name!r}:")
    for line in text[0].splitlines():
        say(f"    {line}")
    check("the information window tells the game's description",
          f"Description: {row_name}" in text[0].splitlines())
    picture = find(info, pyatspi.ROLE_IMAGE)
    check("the information window's picture is there", picture is not None)
    check("the picture is named by the game", picture.name == row_name)
    say(f"{picture.getRoleName()} {picture.name!r}")
    wait_for("the information window to be activated",
             lambda: any(kind.startswith("window:activate") and name == row_name
                         for kind, _, _, name in events.since(start)))
    say(f"event: {info.getRoleName()} {row_name!r} activated")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the information window to close",
             lambda: find(app, pyatspi.ROLE_DIALOG, row_name) is None)


def main():
    window_id, data_folder, transcript_path = sys.argv[1:4]
    transcript = Transcript(transcript_path)
    try:
        read(window_id, data_folder, transcript)
    except Failure as failure:
        transcript.say(f"FAILED: {failure}")
        return 1
    transcript.say("Everything was read.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
