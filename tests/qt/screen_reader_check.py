#!/usr/bin/python3
"""Walks the Qt program's accessibility tree over AT-SPI as a screen reader does: the window, the
buttons and labels, the rules text by its label, the board's table with its 100 named cells and
the clues as headers, the cells' places and the name change a mouse press makes, the focused cell
following the board cursor, the new state a key press announces, and the solved message. Runs
inside a D-Bus session on an X server (screen_reader_check.sh sets both up).

usage: screen_reader_check.py PROGRAM SAVED_GAME
The saved game is the one screen_reader_check.sh writes: one cell, (7, 3), short of solved.
"""

import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# The saved game's grids, columns from the left, each from row 1 down.
SOLUTION = [
    "0000000000",
    "0000000000",
    "0111000000",
    "0000000000",
    "0000000000",
    "0000000000",
    "0010000000",
    "0000000000",
    "0000000000",
    "0000000000",
]
PLAYER = [
    "0000000000",
    "0000000000",
    "0111000000",
    "0000000000",
    "0000200000",
    "0000000000",
    "0000000000",
    "0000000000",
    "0000000000",
    "0000000000",
]
STATES = {"0": "leer", "1": "gefüllt", "2": "markiert"}
BUTTONS = {"Neues Spiel", "Hilfe", "Lösung", "Zwischenstand speichern", "Zwischenstand laden"}

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def clue(cells):
    runs = [len(run) for run in re.split("[^1]+", cells) if run]
    if not runs:
        return "0"
    return "10" if runs == [10] else " ".join(str(run) for run in runs)


def cell_name(column, row, grid):
    return f"Zeile {row}, Spalte {column}, {STATES[grid[column - 1][row - 1]]}"


def pump(seconds, until=lambda: False):
    """Lets the events in (the listeners run from the loop) until the condition holds."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.05)
    return until()


def descendants(root, limit=2000):
    found, queue = [], [root]
    while queue and len(found) < limit:
        node = queue.pop(0)
        found.append(node)
        try:
            queue.extend(child for child in node if child is not None)
        except Exception:  # an object that went away while walking
            pass
    return found


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "zellbild":
            return app
    return None


def key(name):
    """A key pressed on the keyboard: it goes to the window with the input focus."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def main():
    program, saved_game = sys.argv[1:3]
    events = []

    def on_event(event):
        events.append((event.type, event.source))

    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:state-changed:focused", "focus:"
    )
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program, saved_game], env=environment)
    try:
        app = None
        pump(60, lambda: find_application() is not None)
        app = find_application()
        if not check(app is not None, "the program is on the accessibility bus as 'zellbild'"):
            return
        frames = [child for child in app if child is not None and child.name == "Zellbild"]
        if not check(bool(frames), "its window 'Zellbild'"):
            return
        window = frames[0]
        check(window.getRole() == pyatspi.ROLE_FRAME, "the window is a frame")

        # The board's table appears once the loaded game is in place: its headers are the clues.
        def table_ready():
            tables = [node for node in descendants(window) if node.getRole() == pyatspi.ROLE_TABLE]
            if not tables:
                return None
            table = tables[0].queryTable()
            header = table.getColumnHeader(2)
            return tables[0] if header is not None and header.name == "Spalte 3: 3" else None

        pump(60, lambda: table_ready() is not None)
        board = table_ready()
        if not check(board is not None, "a table with the loaded game's clues as headers"):
            return
        nodes = descendants(window)
        buttons = {node.name for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        check(BUTTONS <= buttons, f"the five buttons by name (found {sorted(buttons)})")
        labels = [node.name for node in nodes if node.getRole() == pyatspi.ROLE_LABEL]
        check("Züge 5" in labels, f"the move count as text 'Züge 5' (labels {labels})")
        check(
            any(re.fullmatch(r"\d\d:\d\d:\d\d", label) for label in labels),
            "the clock as text hh:mm:ss",
        )
        rules = [
            node
            for node in nodes
            if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
            and "Ziel es ist" in node.queryText().getText(0, -1)
        ]
        check(
            len(rules) == 1 and rules[0].name == "Regeln",
            f"the rules text named 'Regeln' ({[node.name for node in rules]})",
        )
        check(board.name == "Spielfeld", f"the table's name 'Spielfeld' ({board.name!r})")
        table = board.queryTable()
        check((table.nRows, table.nColumns) == (10, 10), "10 rows and 10 columns")

        names_right = headers_right = True
        for row in range(1, 11):
            header = table.getRowHeader(row - 1)
            expected = f"Zeile {row}: " + clue("".join(column[row - 1] for column in SOLUTION))
            headers_right &= header is not None and header.name == expected
            for column in range(1, 11):
                cell = table.getAccessibleAt(row - 1, column - 1)
                names_right &= cell is not None and cell.name == cell_name(column, row, PLAYER)
                names_right &= cell is not None and cell.getRole() == pyatspi.ROLE_TABLE_CELL
        for column in range(1, 11):
            header = table.getColumnHeader(column - 1)
            expected = f"Spalte {column}: " + clue(SOLUTION[column - 1])
            headers_right &= header is not None and header.name == expected
        check(names_right, "the 100 cells are table cells named 'Zeile r, Spalte c, state'")
        check(headers_right, "each column's and row's clue is its header, 'Zeile 3: 1 1'")

        def focused_cell():
            for row in range(10):
                for column in range(10):
                    cell = table.getAccessibleAt(row, column)
                    if cell.getState().contains(pyatspi.STATE_FOCUSED):
                        return (column + 1, row + 1)
            return None

        check(focused_cell() is None, "no cell is focused before an arrow key")

        def renamed(name):
            return any(
                kind.startswith("object:property-change:accessible-name")
                and source is not None
                and source.name == name
                for kind, source in events
            )

        # A right click in the middle of cell (1, 1), where the screen reader says it is.
        extents = table.getAccessibleAt(0, 0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        check(extents.width > 10 and extents.height > 10, f"cell (1, 1) has a place ({extents})")
        subprocess.run(
            [
                "xdotool",
                "mousemove",
                str(extents.x + extents.width // 2),
                str(extents.y + extents.height // 2),
                "click",
                "3",
            ],
            check=True,
        )
        marked = "Zeile 1, Spalte 1, markiert"
        check(pump(60, lambda: renamed(marked)), f"a click renames the cell: {marked!r}")
        PLAYER[0] = "2" + PLAYER[0][1:]
        window_id = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Zellbild$"],
            check=True,
            capture_output=True,
            text=True,
        ).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
        check(
            pump(60, lambda: window.getState().contains(pyatspi.STATE_ACTIVE)),
            "the window is the active one",
        )
        key("Right")
        pump(60, lambda: focused_cell() == (1, 1))
        check(focused_cell() == (1, 1), "the first arrow focuses cell (1, 1)")
        for _ in range(6):
            key("Right")
        key("Down")
        key("Down")

        # An event is sent before the answers to the questions asked after it, but the listener
        # sees it only once the loop has run again: the waits ask for both.
        def focus_event_for(name):
            return any(
                kind.startswith("object:state-changed:focused")
                and source is not None
                and source.name == name
                for kind, source in events
            )

        pump(60, lambda: focused_cell() == (7, 3) and focus_event_for(cell_name(7, 3, PLAYER)))
        check(focused_cell() == (7, 3), "the focused cell follows the cursor to (7, 3)")
        check(
            focus_event_for(cell_name(7, 3, PLAYER)),
            "a focus event for the cell 'Zeile 3, Spalte 7, leer'",
        )

        del events[:]
        key("space")
        solved_name = "Zeile 3, Spalte 7, gefüllt"

        def solved_box():
            try:
                for child in app:
                    if child is None or child == window:
                        continue
                    for node in descendants(child, 200):
                        if node.name.startswith("Zellbild gelöst! "):
                            return child, node.name
            except GLib.Error:  # the box went away while it was being read
                pass
            return None

        pump(60, lambda: solved_box() is not None and focus_event_for(solved_name))
        check(
            table.getAccessibleAt(2, 6).name == solved_name,
            f"Space fills the cell: its name is now {solved_name!r}",
        )
        # The screen reader presents the object that takes the focus: the pressed cell comes
        # again as a new object with its new name.
        check(focus_event_for(solved_name), f"a focus event says the new state: {solved_name!r}")
        labels = [node.name for node in descendants(window) if node.getRole() == pyatspi.ROLE_LABEL]
        check("Züge 7" in labels, f"the press counts as a move: 'Züge 7' (labels {labels})")
        box = solved_box()
        if check(box is not None, "the solved message is on the bus"):
            dialog, text = box
            check(
                re.fullmatch(r"Zellbild gelöst! -?\d+ Punkte", text) is not None,
                f"it says {text!r}",
            )
            check(
                dialog.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG),
                f"as a dialog ({dialog.getRoleName()})",
            )
            print(f"     a screen reader reads: {dialog.name!r} {dialog.getRoleName()}, {text!r}")
        key("Return")
        check(pump(60, lambda: solved_box() is None), "Enter closes the solved message")
        check(
            pump(60, lambda: focused_cell() == (7, 3)), "then the focus is back on the pressed cell"
        )

        # The program ends through the menu's command as a screen reader invokes it. (Not with
        # Esc: Qt's bridge keeps a copy of each key until the accessibility bus has answered for
        # it, and a key that ends the program leaves that copy to the leak check.)
        commands = [
            node
            for node in descendants(window)
            if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == "Beenden"
        ]
        if check(bool(commands), "the menu's command 'Beenden'"):
            action = commands[0].queryAction()
            check(action.nActions > 0 and action.doAction(0), "'Beenden' is invoked")
        try:
            process.wait(60)
            check(
                process.returncode == 0, f"the program ends and exits with 0 ({process.returncode})"
            )
        except subprocess.TimeoutExpired:
            check(False, "the program ends")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


if __name__ == "__main__":
    main()
    if failures:
        print(f"{len(failures)} screen-reader check(s) failed", file=sys.stderr)
        sys.exit(1)
