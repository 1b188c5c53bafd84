#!/usr/bin/python3
"""An assistive client's view of the Linux launcher, over the session's accessibility bus.

check_accessible_tree.py LAUNCHER_PID REQUEST_LOG XML_REPORT

Finds the launcher's windows by their accessible names, prints each one's tree of painted
controls, checks every control against the table of what the window shows (role, name, and the
"click" action of buttons and links), listens for the focus event of a control a client
focuses, and drives the session through those objects and the page's own ones as an
assistive technology would: the QQ window from the page's QQ link and closed by its close
button, the game window from the page's start button and back through the game page's return
link, then the pair's minimise button and its close button, whose exit question is answered
yes. Each of those steps is one case of the report (GoogleTest's XML layout, which the test
command counts); exit status 0 when all held.
"""
import subprocess
import sys
import time
from xml.sax.saxutils import quoteattr

import pyatspi
from gi.repository import GLib

LAUNCHER_PID = int(sys.argv[1])
REQUEST_LOG = sys.argv[2]
XML_REPORT = sys.argv[3]

BUTTON, LINK, LABEL = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_LABEL
ROLE_NAMES = {BUTTON: "push button", LINK: "link", LABEL: "label"}

# Every control each window paints, as (role, name) in the window's order; buttons and links
# have the one action "click", labels none. A name of None: a label that reads the page's
# title, whatever it is.
LOGIN_WINDOW = "Zemrath 登录"
LOGIN_CONTROLS = [
    (LINK, "官网首页"),
    (LINK, "充值中心"),
    (LINK, "游戏论坛"),
    (LINK, "客服中心"),
    (BUTTON, "最小化"),
    (BUTTON, "关闭"),
]
GAME_WINDOW = "Zemrath - s1"  # the demo page starts server s1
GAME_CONTROLS = [
    (LABEL, None),
    (LINK, "充值中心"),
    (LINK, "官网首页"),
    (LINK, "游戏论坛"),
    (LINK, "客服中心"),
    (BUTTON, "设置"),
    (BUTTON, "最小化到托盘"),
    (BUTTON, "最小化"),
    (BUTTON, "还原"),  # the game window opens maximised: the toggle restores it
    (BUTTON, "关闭"),
]
QQ_WINDOW = "QQ 登录"
QQ_CONTROLS = [
    (LABEL, None),
    (BUTTON, "关闭"),
]

failures = []  # of the step that runs


class StepAborted(Exception):
    pass


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def wait_for(probe, seconds, what):
    """Polls probe until it gives something true, up to seconds; aborts the step otherwise."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # an object that went away while it was read: look again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            failures.append(what)
            print("FAILED: " + what, flush=True)
            dump_everything()
            raise StepAborted(what)
        time.sleep(0.1)


def settle(probe, seconds):
    """Polls probe until it gives nothing (all is well) or seconds pass; gives its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = probe()
        if not answer or time.monotonic() > deadline:
            return answer
        time.sleep(0.1)


def launcher_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == LAUNCHER_PID:
            return app
    return None


def children(node):
    result = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            result.append(child)
    return result


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def window(name):
    """The launcher's top-level window of that accessible name, while it is shown."""
    app = launcher_app()
    if app is None:
        return None
    for frame in children(app):
        if frame.name == name and showing(frame):
            return frame
    return None


def window_names():
    app = launcher_app()
    return [f.name for f in children(app) if showing(f)] if app is not None else []


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def extents(node, coords=pyatspi.DESKTOP_COORDS):
    try:
        return node.queryComponent().getExtents(coords)
    except NotImplementedError:
        return None


def describe(node, depth):
    states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
    keep = [s for s in states if s in ("focusable", "focused", "pressed", "showing", "visible")]
    box = extents(node)
    where = " at %d,%d %dx%d" % (box.x, box.y, box.width, box.height) if box else ""
    acts = actions(node)
    return "%s[%s] %r%s%s {%s}" % ("  " * depth, node.getRoleName(), node.name, where,
                                    " actions=" + ",".join(acts) if acts else "",
                                    " ".join(keep))


def dump(frame, page_depth=2):
    """The window and its direct children; the hosted page only a few levels deep."""
    print(describe(frame, 0), flush=True)

    def walk(node, depth, limit):
        for child in children(node):
            print(describe(child, depth), flush=True)
            if depth < limit:
                walk(child, depth + 1, limit)

    walk(frame, 1, page_depth)


def dump_everything():
    app = launcher_app()
    if app is None:
        print("(the launcher is not on the accessibility bus)", flush=True)
        return
    for frame in children(app):
        dump(frame, 1)


def controls_of(frame):
    """The window's painted controls: the children that are not the hosted page's widgets."""
    return [c for c in children(frame) if c.getRole() in (BUTTON, LINK, LABEL)]


def find_control(frame, role, name):
    for c in controls_of(frame):
        if c.getRole() == role and (c.name == name or (name is None and c.name)):
            return c
    return None


def check_window(title, table):
    frame = wait_for(lambda: window(title), 20, "no window named %r (shown: %r)" %
                     (title, window_names()))
    # Its controls are there once the form has laid them out.
    wait_for(lambda: all(find_control(frame, r, n) for r, n in table), 10,
             "the controls of %r are not all there" % title)
    print("--- %s" % title, flush=True)
    dump(frame)
    # Exactly the table's controls are on show, in its order (the visual and Tab order).
    shown = [(c.getRole(), c.name) for c in controls_of(frame) if showing(c)]
    check(len(shown) == len(table) and
          all(r == er and (n == en or (en is None and n)) for (r, n), (er, en) in zip(shown, table)),
          "%s shows %r" % (title, [(ROLE_NAMES.get(r, r), n) for r, n in shown]))
    for role, name in table:
        control = find_control(frame, role, name)
        if not check(control is not None, "%s: no %s %r" % (title, ROLE_NAMES[role], name)):
            continue
        want = [] if role == LABEL else ["click"]
        check(actions(control) == want, "%s: %r has actions %r" % (title, name, actions(control)))

    # Each rectangle is where the control is painted: its place in the window, from the window's
    # place on the display, inside the window. A window that was just placed may be reported
    # at its old place for a moment: the two sides agree once it has settled.
    def misplaced():
        size = extents(frame)
        frame_box = None
        for wid in visible_windows_of_size(size.width, size.height):
            frame_box = window_geometry(wid)
        if frame_box is None:
            return ["no window of %dx%d on the display" % (size.width, size.height)]
        wrong = []
        for role, name in table:
            control = find_control(frame, role, name)
            box = extents(control) if control is not None else None
            inner = extents(control, pyatspi.WINDOW_COORDS) if control is not None else None
            if not (box is not None and inner is not None and box.width > 0 and
                    box.height > 0 and box.x == frame_box.x + inner.x and
                    box.y == frame_box.y + inner.y and
                    box.x + box.width <= frame_box.x + frame_box.width and
                    box.y + box.height <= frame_box.y + frame_box.height):
                wrong.append("%r at %r (%r in the window), the window at %r" %
                             (name, box, inner, frame_box))
        return wrong

    wrong = settle(misplaced, 10)
    check(not wrong, "%s: controls outside their window: %s (the display shows %r)" %
          (title, "; ".join(wrong or []), shown_windows()))
    return frame


def click(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("click", "press", "jump", "activate"):
            return action.doAction(i)
    return action.doAction(0)


def find_in_page(frame, roles, name_part, depth=25):
    """A node of the hosted page (searched below the window's own widgets) by role and name."""
    stack = [(c, 1) for c in children(frame) if c.getRole() not in (BUTTON, LINK, LABEL)]
    while stack:
        node, d = stack.pop()
        if node.getRole() in roles and name_part in (node.name or ""):
            return node
        if d < depth:
            stack.extend((c, d + 1) for c in children(node))
    return None


def requested(part):
    try:
        with open(REQUEST_LOG, encoding="utf-8", errors="replace") as f:
            return part in f.read()
    except OSError:
        return False


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return "[%d, %d, %d, %d]" % (self.x, self.y, self.width, self.height)


def window_geometry(wid):
    geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                         capture_output=True, text=True).stdout
    f = dict(line.split("=", 1) for line in geo.split() if "=" in line)
    try:
        return Box(int(f["X"]), int(f["Y"]), int(f["WIDTH"]), int(f["HEIGHT"]))
    except (KeyError, ValueError):
        return None


def shown_windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zemrath$"],
                         capture_output=True, text=True).stdout.split()
    return [window_geometry(wid) for wid in out]


def visible_windows_of_size(width, height):
    """The launcher's windows on show with that size (all carry the product's title)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zemrath$"],
                         capture_output=True, text=True).stdout.split()
    found = []
    for wid in out:
        box = window_geometry(wid)
        if box is not None and box.width == width and box.height == height:
            found.append(wid)
    return found


def alive():
    try:
        with open("/proc/%d/stat" % LAUNCHER_PID) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


class Session:
    """The steps, in order; each leaves the launcher where the next one starts."""

    def login_window(self):
        wait_for(launcher_app, 30, "the launcher is not on the accessibility bus")
        self.login = check_window(LOGIN_WINDOW, LOGIN_CONTROLS)
        names = window_names()
        check(len(names) == len(set(names)), "two windows share a name: %r" % names)

    def focus_events(self):
        # A client moves the focus to a control; it, and every listener, hear of it.
        heard = []

        def on_focus(event):
            if event.detail1 == 1:
                heard.append(event.source.name)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        try:
            service = find_control(self.login, LINK, "客服中心")
            check(service.queryComponent().grabFocus(), "客服中心 refused the focus")
            context = GLib.MainContext.default()

            def heard_it():
                while context.iteration(False):
                    pass
                return "客服中心" in heard

            wait_for(heard_it, 10, "no focus event for 客服中心 (heard %r)" % heard)
            check(service.getState().contains(pyatspi.STATE_FOCUSED), "客服中心 is not focused")
            check(not find_control(self.login, BUTTON, "关闭").getState().contains(
                pyatspi.STATE_FOCUSED), "关闭 is focused too")
        finally:
            pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")

    def qq_window(self):
        # The page's own tree is still there under the window: its QQ link opens the QQ window.
        link = wait_for(lambda: find_in_page(self.login, (LINK, BUTTON), "QQ"), 20,
                        "the login page's QQ link is not reachable")
        click(link)
        qq = check_window(QQ_WINDOW, QQ_CONTROLS)
        close = find_control(qq, BUTTON, "关闭")
        click(close)
        wait_for(lambda: window(QQ_WINDOW) is None, 10, "the QQ window's 关闭 did not close it")
        # A client that kept the button's object after its window went gets no answer that
        # reaches the gone window: it is defunct, or gone from the bus.
        try:
            gone = close.getState().contains(pyatspi.STATE_DEFUNCT) or not close.name
            actions(close)
        except Exception:
            gone = True
        check(gone, "the closed QQ window's 关闭 still answers as a live control")
        check(alive(), "the launcher ended when a client asked the closed window's control")

    def game_window(self):
        start = wait_for(lambda: find_in_page(self.login, (BUTTON, LINK), "进入游戏"), 10,
                         "the login page's start button is not reachable")
        click(start)
        wait_for(lambda: requested("wd_server=s1&wd_entergame=1"), 15,
                 "the start button did not reach the platform")
        game = check_window(GAME_WINDOW, GAME_CONTROLS)
        back = wait_for(lambda: find_in_page(game, (LINK, BUTTON), "返回登录"), 20,
                        "the game page's return link is not reachable")
        click(back)
        wait_for(lambda: window(GAME_WINDOW) is None and window(LOGIN_WINDOW), 15,
                 "the game window did not give way to the login window")
        self.login = check_window(LOGIN_WINDOW, LOGIN_CONTROLS)

    def minimise(self):
        # The pair leaves the screen, as a click on the button makes it.
        wait_for(lambda: visible_windows_of_size(1266, 814), 10, "the pair is not on the screen")
        click(find_control(self.login, BUTTON, "最小化"))
        wait_for(lambda: not visible_windows_of_size(1266, 814), 10,
                 "the pair is still on the screen after 最小化")
        print("--- 最小化: the pair is off the screen", flush=True)

    def close_asks_and_quits(self):
        click(find_control(self.login, BUTTON, "关闭"))
        app = launcher_app()

        def question():
            for node in children(app):
                if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(node):
                    return node
            return None

        box = wait_for(question, 10, "关闭 asked no exit question")
        print("--- the exit question", flush=True)
        dump(box, 3)
        check(box.name == "提示", "the exit question is called %r" % box.name)
        yes = wait_for(lambda: find_below(box, BUTTON, ("是", "Yes", "_Yes")), 5,
                       "the question has no yes button")
        click(yes)
        wait_for(lambda: not alive(), 15, "the launcher did not quit after the question's yes")
        print("--- the launcher has quit", flush=True)


def find_below(node, role, names, depth=8):
    stack = [(c, 1) for c in children(node)]
    while stack:
        n, d = stack.pop()
        if n.getRole() == role and n.name in names:
            return n
        if d < depth:
            stack.extend((c, d + 1) for c in children(n))
    return None


STEPS = ["login_window", "focus_events", "qq_window", "game_window", "minimise", "close_asks_and_quits"]


def main():
    session = Session()
    results = []
    aborted = False
    for step in STEPS:
        failures.clear()
        started = time.monotonic()
        if aborted:
            failures.append("not run: an earlier step failed")
        else:
            print("=== %s" % step, flush=True)
            try:
                getattr(session, step)()
            except StepAborted:
                aborted = True
        results.append((step, list(failures), time.monotonic() - started))
    failed = sum(1 for _, f, _ in results if f)
    with open(XML_REPORT, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<testsuites tests="%d" failures="%d" disabled="0" errors="0" '
                  'name="accessibility_e2e">\n' % (len(results), failed))
        out.write('  <testsuite name="AccessibleTree" tests="%d" failures="%d">\n' %
                  (len(results), failed))
        for step, fails, seconds in results:
            out.write('    <testcase name="%s" time="%.3f"' % (step, seconds))
            if not fails:
                out.write(" />\n")
                continue
            out.write(">\n")
            for f in fails:
                out.write("      <failure message=%s />\n" % quoteattr(f))
            out.write("    </testcase>\n")
        out.write("  </testsuite>\n</testsuites>\n")
    print("%d of %d steps passed" % (len(results) - failed, len(results)), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
