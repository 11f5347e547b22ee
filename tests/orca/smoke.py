"""What a blind player hears: the game played by keyboard and pointer
(xdotool) under Orca, whose debug file says what it would have spoken. A
deal, the dealt hand, a hand turned over, an action taken back, the answer
to この局面は勝てるか, the way back from the menu, and the 自動 toggle are
each read back from Orca's speech. Run inside a D-Bus session of its own
(see run beside this file); starts an X server with openbox,
speech-dispatcher on a null audio device, Orca and the game, and ends them
however it ends. Every wait polls with a generous limit: a loaded machine
only makes it slower."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
# The AT-SPI helpers; importing them checks that the session has an accessibility bus.
from smoke import GAME, children, piles_of, pyatspi, start_x_server, wait_for  # noqa: E402

FRAME = "トランプソリテア\u3000ランタン"
LIMIT = 120  # seconds for anything to be heard

# Orca writes its debug file through Python's buffer: line by line here, so
# that what it said is there to read at once.
LAUNCH_ORCA = """
import builtins, runpy, sys
_open = builtins.open
def _lines(file, mode="r", *args, **kwargs):
    if file == sys.argv[-1] and "w" in mode:
        return _open(file, mode, 1)
    return _open(file, mode, *args, **kwargs)
builtins.open = _lines
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("%s", run_name="__main__")
"""


class Orca:
    """Orca in its own home, and what it has said."""

    def __init__(self, env, home):
        self.log = os.path.join(home, "orca-debug.log")
        # Orca refuses to start beside another Orca of the same user, found
        # by pgrep: one in another desktop session on this machine does not
        # concern this private session.
        stubs = os.path.join(home, "bin")
        os.makedirs(stubs)
        with open(os.path.join(stubs, "pgrep"), "w") as stub:
            stub.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(stubs, "pgrep"), 0o755)
        env = dict(env, PATH=stubs + os.pathsep + env["PATH"])
        orca = subprocess.run(["sh", "-c", "command -v orca"], capture_output=True, text=True).stdout.strip()
        self.process = subprocess.Popen(
            [sys.executable, "-c", LAUNCH_ORCA % orca, "--debug", "--debug-file", self.log],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.heard = 0

    def text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every utterance so far, in order."""
        return re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{", self.text())

    def new(self):
        """What was said since the last step began."""
        return self.spoken()[self.heard:]

    def step(self, *keys, env):
        """Presses the keys, as the player does, after marking what was said before."""
        self.heard = len(self.spoken())
        subprocess.run(["xdotool", "key", "--delay", "100", *keys], env=env, check=True)

    def hears(self, what, seconds=LIMIT):
        """Waits until something said since the step began contains what."""
        def said():
            return any(what in line for line in self.new())
        said.__doc__ = "Orca to say %r" % what
        wait_for(said, seconds)
        return self.new()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def chosen(frame):
    """The card or pile that has the focus on the table."""
    for pile in piles_of(frame):
        for item in [pile] + [pile.getChildAtIndex(i) for i in range(pile.childCount)]:
            if item.getState().contains(pyatspi.STATE_FOCUSED):
                return item
    return None


def settle(orca, seconds=3):
    """Waits until Orca has said nothing new for a while (at most LIMIT)."""
    deadline = time.monotonic() + LIMIT
    count, since = len(orca.spoken()), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < seconds:
        time.sleep(0.2)
        if len(orca.spoken()) != count:
            count, since = len(orca.spoken()), time.monotonic()


def report(step, lines):
    print("%s: %s" % (step, " | ".join(lines)))


def main():
    server, display = start_x_server()
    home = tempfile.TemporaryDirectory()
    os.chmod(home.name, 0o700)
    # speech-dispatcher, started by Orca, reads its settings from here: no
    # sound card, so the null device, else it waits for one for ever.
    os.makedirs(os.path.join(home.name, "speech-dispatcher"))
    with open(os.path.join(home.name, "speech-dispatcher", "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
    env = dict(os.environ, DISPLAY=display, HOME=home.name, XDG_CONFIG_HOME=home.name,
               XDG_DATA_HOME=home.name, XDG_CACHE_HOME=home.name, XDG_RUNTIME_DIR=home.name,
               LANG="C.UTF-8", LANGUAGE="", GSETTINGS_BACKEND="memory", QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("WAYLAND_DISPLAY", None)
    processes = [subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    orca = Orca(env, home.name)
    try:
        def listening():
            """Orca to listen to the accessibility bus"""
            return "ORCA: Starting registry" in orca.text()
        wait_for(listening, LIMIT)
        processes.append(subprocess.Popen([GAME], env=env))

        def lantern_window():
            """the game's window on the bus"""
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "lantern" and app.childCount:
                    return app.getChildAtIndex(0)
            return None
        frame = wait_for(lantern_window, LIMIT)
        orca.hears(FRAME)

        # The deal is told with the hand's count.
        orca.step("alt+s", env=env)
        report("deal", orca.hears("配りました：手札 24 枚"))

        # The first key shows the choice, on the hand's top card: the pile
        # and the card said once each, no count of list items.
        orca.step("Down", env=env)
        card = wait_for(lambda: chosen(frame), LIMIT).name
        said = orca.hears(card)
        settle(orca)
        said = orca.new()
        report("the dealt hand", said)
        assert any("手札、24 枚" in line for line in said), said
        assert not any("List with" in line for line in said), said
        assert sum(line.count(card) for line in said) == 1, said

        # Enter on the hand turns its top card over: the card turned up, now
        # chosen, is said once, with its pile.
        orca.step("Return", env=env)
        turned = wait_for(lambda: chosen(frame) if chosen(frame) and chosen(frame).name != card else None, LIMIT).name
        orca.hears(turned)
        settle(orca)
        said = orca.new()
        report("the hand turned over", said)
        assert any("手札、23 枚" in line for line in said), said
        assert sum(line.count(turned) for line in said) == 1, said

        # Taken back.
        orca.step("ctrl+z", env=env)
        report("undo", orca.hears("を元に戻しました"))
        settle(orca)

        # この局面は勝てるか from the table's menu: the answer is spoken,
        # and back on the table Orca names the chosen card, not the window.
        card = chosen(frame).name
        orca.step("shift+F10", env=env)
        settle(orca)
        for _ in range(12):
            orca.step("Down", env=env)
            settle(orca, 1)
            if any("この局面は勝てるか" in line for line in orca.new()):
                break
        else:
            raise AssertionError("この局面は勝てるか not reached in the menu")
        orca.step("Return", env=env)

        def answered():
            """an answer to この局面は勝てるか"""
            return any(a in line for line in orca.new() for a in ("勝てます", "勝てません", "わかりません"))
        wait_for(answered, LIMIT)
        settle(orca)
        said = orca.new()
        report("この局面は勝てるか, and back from the menu", said)
        assert any(card in line for line in said), said
        last_focus = [line for line in said if card in line or FRAME in line][-1]
        assert card in last_focus, said

        # The 自動 toggle: clicked, the change is told; reached by Tab, its
        # state is said, and its change by Space.
        bar = [p for p in children(frame, pyatspi.ROLE_PANEL) if not p.name.endswith(" 枚")][0]
        auto = [b for b in children(bar, pyatspi.ROLE_CHECK_BOX) if b.name == "自動"][0]
        box = auto.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        orca.heard = len(orca.spoken())
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], env=env, check=True)
        orca.hears("自動にしました")
        settle(orca)
        report("自動 clicked", orca.new())
        assert auto.getState().contains(pyatspi.STATE_CHECKED)
        for _ in range(8):
            orca.step("Tab", env=env)
            settle(orca, 1)
            if any(line.startswith("自動") for line in orca.new()):
                break
        else:
            raise AssertionError("自動 not reached by Tab")
        report("自動 reached by Tab", orca.new())
        assert any("自動 check box checked" in line for line in orca.new()), orca.new()
        orca.step("space", env=env)
        orca.hears("not checked")
        settle(orca)
        report("自動 by Space", orca.new())
        assert not auto.getState().contains(pyatspi.STATE_CHECKED)
        assert not any("手動にしました" in line for line in orca.new()), orca.new()

        # Escape gives the keys back to the table; the first key there names
        # the chosen card again (the click had handed the table to the pointer).
        orca.step("Escape", env=env)
        settle(orca)
        orca.step("Down", env=env)
        card = wait_for(lambda: chosen(frame), LIMIT).name
        report("back to the table", orca.hears(card))
    except BaseException:
        print("Orca said last: %s" % " | ".join(orca.spoken()[-40:]))
        try:
            with open(orca.log, encoding="utf-8", errors="replace") as log:
                print("The end of Orca's debug file:\n" + "".join(log.readlines()[-30:]))
        except FileNotFoundError:
            print("Orca wrote no debug file")
        raise
    finally:
        # Where to keep Orca's whole debug file, to read at leisure.
        if os.environ.get("ORCA_SMOKE_LOG") and os.path.exists(orca.log):
            shutil.copyfile(orca.log, os.environ["ORCA_SMOKE_LOG"])
        for process in reversed(processes):
            process.terminate()
        orca.stop()
        for process in processes:
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        server.terminate()
        server.wait()
    print("ok")


if __name__ == "__main__":
    main()
