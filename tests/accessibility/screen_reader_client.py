#!/usr/bin/python3
"""Reads the running Tovrelo through AT-SPI as a screen reader does.

Screen readers on Linux (Orca among them) are built on pyatspi: they find
the application on the accessibility bus, follow the focus and the events it
sends, and read names, roles, tables and texts. This client does that while
it drives the program with real key presses through the X server, and fails
at the first thing a screen reader could not read. What it read is printed
and written to the transcript.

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
# The counts lead the status text; a capture of MAME's machines may follow them.
COUNTS = re.compile(r"^(\d+) drivers available, (\d+) displayed\.")
SIZE = re.compile(r"^\d+(\.\d+)? \w+$")


class Failure(Exception):
    pass


def check(description, condition):
    if not condition:
        raise Failure(description)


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
    """Polls until probe() gives something true, and gives it back."""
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


class Events:
    """Every event of the kinds a screen reader follows, in order, each as
    (kind, detail, role, name) of its source when it arrived."""

    KINDS = (
        "focus:",
        "object:state-changed:focused",
        "object:state-changed:selected",
        "object:property-change:accessible-name",
        "window:activate",
    )

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.KINDS)

    def on_event(self, event):
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception:  # the source may be gone already
            role, name = None, None
        self.seen.append((event.type, event.detail1, role, name))

    def mark(self):
        return len(self.seen)

    def since(self, start, kind, role=None):
        """The names of the sources of the events of a kind since a mark;
        for a state change, of those that turned it on."""
        return [name for seen_kind, detail, seen_role, name in self.seen[start:]
                if seen_kind.startswith(kind) and (role is None or seen_role == role)
                and (not kind.startswith("object:state-changed") or detail == 1)]


class Keyboard:
    """Key presses through the X server, as a user types them."""

    def __init__(self, main_window):
        self.main_window = main_window

    @staticmethod
    def focus(window):
        # On a loaded machine the X server may refuse the focus for a moment.
        for _ in range(5):
            if subprocess.run(["xdotool", "windowfocus", window]).returncode == 0:
                time.sleep(0.3)
                return
            time.sleep(1)
        raise Failure(f"the window {window} cannot be given the focus")

    def focus_main(self):
        self.focus(self.main_window)

    def focus_named(self, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^" + re.escape(title) + "$"],
                               capture_output=True, text=True).stdout.split()
        check(f"a window named {title!r} is shown", found)
        self.focus(found[0])

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)
        pump(0.3)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)
        pump(0.3)


def find(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda accessible: accessible is not None and accessible.getRole() == role
        and (name is None or accessible.name == name))


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def key_binding(item):
    action = item.queryAction()
    return action.getKeyBinding(0) if action.nActions > 0 else ""


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def catalogue_descriptions(data_folder):
    with open(data_folder + "/Drivers.lst", encoding="utf-8") as drivers:
        return {line.rstrip("\r\n").partition("=")[2] for line in drivers}


class ScreenReader:
    def __init__(self, main_window, data_folder, transcript):
        self.data_folder = data_folder
        self.say = transcript.say
        self.events = Events()
        self.keyboard = Keyboard(main_window)

    def find_tovrelo(self):
        self.app = wait_for("Tovrelo on the accessibility bus", lambda: application("Tovrelo"))
        self.frame = wait_for("the main window",
                              lambda: find(self.app, pyatspi.ROLE_FRAME, "Tovrelo"))
        self.say(f"application {self.app.name!r}, {self.frame.getRoleName()} {self.frame.name!r}")

    def read_filter_box(self):
        self.box = wait_for("the filter box named Show:",
                            lambda: find(self.frame, pyatspi.ROLE_TEXT, "Show:"))
        self.say(f"{self.box.getRoleName()} {self.box.name!r} holds {text_of(self.box)!r}")
        label = find(self.frame, pyatspi.ROLE_LABEL, "Show:")
        check("the label Show: is there", label is not None)
        labelled = [relation.getTarget(0) for relation in label.getRelationSet()
                    if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
        check("the label Show: is the filter box's label", labelled == [self.box])
        self.say(f"{label.getRoleName()} {label.name!r}, label for the {self.box.getRoleName()}")

    def read_list(self):
        self.status = find(self.frame, pyatspi.ROLE_STATUS_BAR)
        check("the status bar is there", self.status is not None)
        self.first_status = wait_for("the counts in the status bar",
                                     lambda: COUNTS.match(self.status.name) and self.status.name)
        self.say(f"{self.status.getRoleName()} {self.first_status!r}")
        self.games = find(self.frame, pyatspi.ROLE_TABLE, "Games")
        check("the game list is a table named Games", self.games is not None)
        self.table = self.games.queryTable()
        columns = [self.table.getColumnDescription(i) for i in range(self.table.nColumns)]
        self.say(f"{self.games.getRoleName()} {self.games.name!r}: {self.table.nRows} rows, "
                 f"columns {columns}")
        shown = int(COUNTS.match(self.first_status).group(2))
        check(f"the list has a row for each of the {shown} games", self.table.nRows == shown)
        check("the columns are Game and Size", columns == ["Game", "Size"])
        header = self.table.getColumnHeader(1)
        check("the size column's header reads Size", header is not None and header.name == "Size")

    def type_into_filter(self, text):
        """The rows and the counts change, and the status bar says so."""
        self.keyboard.focus_main()
        start = self.events.mark()
        self.keyboard.type(text)
        status = wait_for(
            f"the status text after typing {text!r}",
            lambda: COUNTS.match(self.status.name)
            and COUNTS.match(self.status.name).group(0) != COUNTS.match(self.first_status).group(0)
            and int(COUNTS.match(self.status.name).group(2)) == self.table.nRows
            and self.status.name)
        shown = int(COUNTS.match(status).group(2))
        check("typing narrowed the list", 0 < shown < int(COUNTS.match(self.first_status).group(2)))
        names = [self.table.getRowDescription(row) for row in range(self.table.nRows)]
        self.say(f"typed {text!r}: {self.box.getRoleName()} {self.box.name!r} holds "
                 f"{text_of(self.box)!r}")
        self.say(f"{self.games.getRoleName()} now has {self.table.nRows} rows: {names}")
        check(f"every row left holds {text!r}", all(text in name.lower() for name in names))
        counts = COUNTS.match(status).group(0)
        wait_for("the status bar's name change event",
                 lambda: any(name.startswith(counts) for name in self.events.since(
                     start, "object:property-change:accessible-name", "status bar")))
        self.say(f"event: {self.status.getRoleName()} renamed {status!r}")
        check("typing moved no focus into the list",
              not self.events.since(start, "object:state-changed:focused", "table cell"))

    def move_down_the_list(self):
        """The focus and the selection follow the row, named by its game."""
        self.keyboard.keys("Tab", "Home")
        wait_for("the first row to be selected", lambda: list(self.table.getSelectedRows()) == [0])
        start = self.events.mark()
        self.keyboard.keys("Down")
        wait_for("the second row to be selected",
                 lambda: list(self.table.getSelectedRows()) == [1])
        self.row_name = self.table.getRowDescription(1)
        game, size = self.table.getAccessibleAt(1, 0), self.table.getAccessibleAt(1, 1)
        check(f"the selected row's name {self.row_name!r} is a description from the catalogue",
              self.row_name in catalogue_descriptions(self.data_folder))
        check("the selected row's game cell is named by it", game.name == self.row_name)
        # A size is read from the disk away from the window, so it may come a
        # moment after its row.
        wait_for("the selected row's size to read as a size",
                 lambda: SIZE.match(self.table.getAccessibleAt(1, 1).name))
        size = self.table.getAccessibleAt(1, 1)
        wait_for(f"the focus to move to {self.row_name!r}",
                 lambda: self.row_name in self.events.since(
                     start, "object:state-changed:focused", "table cell"))
        wait_for(f"the selection of {self.row_name!r} to be announced",
                 lambda: self.row_name in self.events.since(
                     start, "object:state-changed:selected", "table cell"))
        check("the selected cell says so", game.getState().contains(pyatspi.STATE_SELECTED))
        self.say(f"Down: focus and selection on {game.getRoleName()} {self.row_name!r}, "
                 f"size {size.name!r}")

    def read_game_menu(self):
        """Each item by name with its keys, as the menu opens from the keyboard."""
        start = self.events.mark()
        self.keyboard.keys("alt+g")
        game = find(self.frame, pyatspi.ROLE_MENU_ITEM, "Game")
        check("the menu bar has Game", game is not None and game.childCount == 1)
        popup = game.getChildAtIndex(0)
        wait_for("the Game menu to open",
                 lambda: popup.getState().contains(pyatspi.STATE_SHOWING))
        items = []
        for item in popup:
            if item.getRole() != pyatspi.ROLE_SEPARATOR:
                items.append((item.name, key_binding(item)))
            if item.name == "System Driver Flag" and item.childCount == 1:
                items += [(sub.name, key_binding(sub)) for sub in item.getChildAtIndex(0)]
        self.say(f"Game menu: {items}")
        for name, keys in [("Run", "Enter"), ("Info", "Ctrl+I"), ("Set", "Insert"),
                           ("Clear", "Delete")]:
            check(f"the Game menu has {name} with {keys}", (name, keys) in items)
        check("the Game menu has Run with", any(name == "Run with" for name, _ in items))
        focused = wait_for("the focus on the menu's first item",
                           lambda: self.events.since(start, "object:state-changed:focused",
                                                     "menu item"))
        self.say(f"focus on menu item {focused[-1]!r}")
        self.keyboard.keys("Escape", "Escape")
        wait_for("the Game menu to close",
                 lambda: not popup.getState().contains(pyatspi.STATE_SHOWING))

    def read_information_window(self):
        """A dialog read whole: its text and its picture, named by the game."""
        start = self.events.mark()
        self.keyboard.focus_main()
        self.keyboard.keys("ctrl+i")
        info = wait_for(f"the information window {self.row_name!r}",
                        lambda: find(self.app, pyatspi.ROLE_DIALOG, self.row_name))
        text = wait_for("its text", lambda: [label.name for label in info
                                             if label.getRole() == pyatspi.ROLE_LABEL
                                             and label.name.startswith("Description: ")])[0]
        self.say(f"{info.getRoleName()} {info.name!r}:")
        for line in text.splitlines():
            self.say(f"    {line}")
        check("the information window tells the game's description",
              f"Description: {self.row_name}" in text.splitlines())
        picture = find(info, pyatspi.ROLE_IMAGE)
        check("the information window shows a picture", picture is not None)
        check("the picture is named by the game", picture.name == self.row_name)
        self.say(f"{picture.getRoleName()} {picture.name!r}")
        wait_for("the information window to be activated",
                 lambda: self.row_name in self.events.since(start, "window:activate"))
        self.say(f"event: {info.getRoleName()} {self.row_name!r} activated")
        self.keyboard.focus_named(self.row_name)
        self.keyboard.keys("Escape")
        wait_for("the information window to close",
                 lambda: find(self.app, pyatspi.ROLE_DIALOG, self.row_name) is None)


class Transcript:
    def __init__(self, path):
        self.file = open(path, "w", encoding="utf-8")

    def say(self, text):
        print(text, flush=True)
        self.file.write(text + "\n")
        self.file.flush()


def main():
    main_window, data_folder, transcript_path = sys.argv[1:4]
    transcript = Transcript(transcript_path)
    reader = ScreenReader(main_window, data_folder, transcript)
    try:
        reader.find_tovrelo()
        reader.read_filter_box()
        reader.read_list()
        reader.type_into_filter("pon")
        reader.move_down_the_list()
        reader.read_game_menu()
        reader.read_information_window()
    except Failure as failure:
        transcript.say(f"FAILED: {failure}")
        return 1
    transcript.say("Everything was read.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
