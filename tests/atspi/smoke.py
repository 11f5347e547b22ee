"""The game as a screen reader reads it over AT-SPI: the tree read with
pyatspi names every object, shows the piles only during a game and the
button bar as a panel; a move made with the real pointer is told as a
notification. Run inside a D-Bus session of its own (see run beside this
file); starts an X server and the game, and ends both however it ends."""

import os
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

try:
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                     None, None, Gio.DBusCallFlags.NONE, 30000, None)
except GLib.Error as error:
    print("skipped: no accessibility bus (at-spi2-core): " + error.message)
    sys.exit(77)

import pyatspi  # noqa: E402 (connects to the bus found above)

GAME = sys.argv[1]
notes = []


def heard(event):
    if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        notes.append(event.source.name)


def wait_for(what, seconds=30):
    """Serves AT-SPI events until what() gives something true."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        found = what()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what.__doc__)


def walk(obj, path=""):
    """Every object under obj, as (path, role, name)."""
    here = path + "/" + obj.getRoleName()
    yield here, obj.getRole(), obj.name
    for i in range(obj.childCount):
        yield from walk(obj.getChildAtIndex(i), here)


def children(obj, role):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount) if obj.getChildAtIndex(i).getRole() == role]


def piles_of(frame):
    """The piles: panels of cards, named by the pile and its count ("手札、24 枚")."""
    return [p for p in children(frame, pyatspi.ROLE_PANEL) if p.name.endswith(" 枚")]


def check_tree(frame, playing):
    unnamed = [path for path, role, name in walk(frame) if not name]
    assert not unnamed, "objects without a name: %s" % unnamed
    assert not children(frame, pyatspi.ROLE_FILLER), "fillers under the window"
    piles = piles_of(frame)
    bars = [p for p in children(frame, pyatspi.ROLE_PANEL) if not p.name.endswith(" 枚")]
    assert len(bars) == 1 and not children(frame, pyatspi.ROLE_FRAME), "the bar is not one panel"
    assert not children(frame, pyatspi.ROLE_LIST), "piles as lists"
    assert len(piles) == (13 if playing else 0), "%d piles %s a game" % (len(piles), "during" if playing else "between")
    return piles


def start_x_server():
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = server.stdout.readline().decode().strip()
    if not display:
        server.kill()
        raise AssertionError("Xvfb did not start")
    return server, ":" + display


def main():
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    server, display = start_x_server()
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               HOME=home.name, XDG_CONFIG_HOME=home.name, XDG_RUNTIME_DIR=home.name)
    env.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([GAME], env=env)
    try:
        def lantern_window():
            """the game's window on the bus"""
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "lantern" and app.childCount:
                    return app.getChildAtIndex(0)
            return None
        frame = wait_for(lantern_window)
        assert frame.name == "トランプソリテア\u3000ランタン", frame.name
        check_tree(frame, playing=False)
        print("between games: every object named, no piles, the bar a panel")

        bar = [p for p in children(frame, pyatspi.ROLE_PANEL) if not p.name.endswith(" 枚")][0]
        start = [b for b in children(bar, pyatspi.ROLE_PUSH_BUTTON) if b.name.startswith("ゲーム開始")][0]
        start.queryAction().doAction(0)

        def piles_shown():
            """the piles of a game"""
            return len(piles_of(frame)) == 13
        wait_for(piles_shown)
        piles = check_tree(frame, playing=True)
        hand = piles[4]
        assert hand.name == "手札、24 枚", hand.name
        top = hand.getChildAtIndex(hand.childCount - 1)
        card = top.name
        print("during a game: 13 piles, the hand's top card is %s" % card)

        def deal_told():
            """the deal told"""
            return "配りました：手札 24 枚" in notes
        wait_for(deal_told)
        del notes[:]

        # The real pointer clicks the hand: its top card goes to the discard
        # pile and the next one turns up.
        box = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + 8
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)

        def turned_told():
            """a card turned up told"""
            return any(n.endswith(" が表になりました") for n in notes)
        wait_for(turned_told)
        # The press and the release may be handled in one go, and said so.
        hand = piles_of(frame)[4]
        turned = hand.getChildAtIndex(hand.childCount - 1).name
        assert "。".join(notes) == "%s を取りました。%s が表になりました" % (card, turned), notes
        print("heard: %s" % " / ".join(notes))
        note = children(frame, pyatspi.ROLE_NOTIFICATION)
        assert len(note) == 1 and note[0].name == notes[-1], [n.name for n in note]
        check_tree(frame, playing=True)
    finally:
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
        server.terminate()
        server.wait()
    print("ok")


if __name__ == "__main__":
    main()
