#!/usr/bin/env python3
"""End-to-end test of the real program: a virtual X display, a real mouse.

It starts its own Xvfb on a display number that Xvfb picks itself, starts
talvic-quadrilo there with TQ_TRACE_FILE set (the window then appends its
controls' places, every handler it runs, the move list's length and the
position after each move to that file), and plays through xdotool:

1. without a display the program and the run command say so and stop at
   once;
2. the white pawn is dragged from e2 to e4 (press, move in steps, release);
   the computer answers for Black and the list shows two lines; "Nuovo"
   empties it again;
3. with "Umano" for Black, two people play the fool's mate: the message
   "Scacco matto!" is shown and its OK button clicked;
4. "Computer" is chosen for White too: the computer plays itself for 40
   half-moves (counted across games, each game's end said if it falls
   short), and a click on the stop button is answered and halts it;
5. in two new runs of the program, "Custom (random)" answers five dragged
   moves, one answer each, with its replies gliding; both runs give the same
   answers;
6. in a new run, Debian's stockfish is listed in "Motore:" after its two own
   entries, chosen there with the keyboard, and answers a dragged move;
   Ctrl+E opens the dialog of the engines;
7. the keyboard and the move list's menu: a move typed on the board and
   played with Enter, the computer's answer, Left and Ctrl+F, and the last
   move highlighted from the menu;
8. at a scale factor of 2 the window shows with sharp pieces and plays a
   dragged move; at 3 on a 1024 x 768 screen, too small for it, the window
   opens at a lower scale with every control on the screen.

Screenshots of the screen go to --out. Every wait is bounded; the processes
it started are ended on the way out. Standard library only.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SQUARE = 40
BORDER = 24


class Failure(Exception):
    pass


class Trace:
    """The lines the window appends to its trace file, read as they come."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self._offset = 0
        self.on_line = None

    def poll(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                f.seek(self._offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        # Only whole lines; a line still being written waits for the next poll.
        end = chunk.rfind("\n") + 1
        self._offset += len(chunk[:end].encode("utf-8"))
        for line in chunk[:end].splitlines():
            self.lines.append(line)
            if self.on_line:
                self.on_line(line)

    def wait_for(self, what, predicate, timeout, since=0):
        """The index of the first line from `since` on that satisfies the
        predicate, waiting up to timeout seconds for it."""
        deadline = time.monotonic() + timeout
        while True:
            self.poll()
            for i in range(since, len(self.lines)):
                if predicate(self.lines[i]):
                    return i
            if time.monotonic() > deadline:
                raise Failure("no %s within %g s; last lines:\n  %s"
                              % (what, timeout, "\n  ".join(self.lines[-8:])))
            time.sleep(0.05)

    def list_lengths(self, since=0):
        return [int(l.split()[1]) for l in self.lines[since:] if l.startswith("list ")]

    def last_position(self):
        for line in reversed(self.lines):
            if line.startswith("position "):
                _, placement, side = line.split()
                return placement, side
        return None, None


class Session:
    def __init__(self, program, out, scale=None, screen="1024x768"):
        self.program = program
        self.out = out
        self.scale = scale
        self.screen = screen
        # Device pixels per pixel of the window, from its trace.
        self.ratio = 1.0
        self.procs = []
        self.workdir = tempfile.mkdtemp(prefix="tq-e2e-")
        self.display = None
        self.trace = Trace(os.path.join(self.workdir, "trace.txt"))
        self.controls = {}
        self.answer_messages = False
        self.program_proc = None
        self.trace.on_line = self._on_line

    # ---- processes ----------------------------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen + "x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise Failure("Xvfb did not start")
            try:
                number += os.read(read_end, 16)
            except BlockingIOError:
                time.sleep(0.05)
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def env(self):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        env["DISPLAY"] = self.display
        env["TQ_TRACE_FILE"] = self.trace.path
        env["XDG_RUNTIME_DIR"] = self.workdir
        # The display options it remembers go here, not to the user's own.
        env["XDG_CONFIG_HOME"] = self.workdir
        env.pop("QT_SCALE_FACTOR", None)
        if self.scale:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        return env

    def start_program(self):
        log = open(os.path.join(self.workdir, "program.log"), "w")
        self.program_proc = subprocess.Popen([self.program], env=self.env(), stdout=log,
                                             stderr=subprocess.STDOUT)
        self.procs.append(self.program_proc)
        self.trace.wait_for("window ready", lambda l: l == "ready", 30)
        time.sleep(0.5)  # the window's first paint reaches the screen
        for line in self.trace.lines:
            if line.startswith("screen "):
                self.ratio = float(line.split()[5])
            if line.startswith("control "):
                _, name, x, y, w, h = line.split()
                self.controls[name] = (int(x), int(y), int(w), int(h))

    def check_alive(self):
        if self.program_proc.poll() is not None:
            raise Failure("the program ended with code %d" % self.program_proc.returncode)

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(5)
        shutil.rmtree(self.workdir, ignore_errors=True)

    def report_failure(self, shot_name):
        """Shows what the failure left behind: a screenshot and the output."""
        try:
            print("screenshot of the failure: %s" % self.screenshot(shot_name))
        except Exception:  # the display may be gone
            pass
        log = os.path.join(self.workdir, "program.log")
        if os.path.exists(log):
            print("program output:\n" + open(log).read()[-2000:])
        if self.program_proc is not None and self.program_proc.poll() is not None:
            print("the program ended with code %d" % self.program_proc.returncode)

    # ---- the mouse and the screen ------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env(), check=True, timeout=10)

    def click_at(self, x, y):
        """A point in the window's own pixels, clicked in the screen's."""
        x, y = round(x * self.ratio), round(y * self.ratio)
        self.xdotool("mousemove", x, y)
        time.sleep(0.05)
        self.xdotool("click", 1)

    def click(self, name):
        x, y, w, h = self.controls[name]
        self.click_at(x + w // 2, y + h // 2)

    def click_radio(self, name):
        """A radio button answers only on its circle and its text."""
        x, y, w, h = self.controls[name]
        self.click_at(x + 8, y + h // 2)

    def _on_line(self, line):
        # A game that ends shows its message box; the test answers it so
        # that the game goes on.
        if self.answer_messages and line.startswith("messagebox "):
            self.answer_message(line)

    def wait_until_no_message(self):
        """Waits until no message box is up (the handler answers each one)."""
        self.trace.poll()
        ends = [i for i, l in enumerate(self.trace.lines) if is_game_end_message(l)]
        if ends:
            self.trace.wait_for("the message closed", lambda l: l == "message closed", 10,
                                ends[-1])

    def wait_for_game_start(self, timeout=5):
        """Waits until a game's message box has just closed, or timeout
        seconds without one (a longer game: a box that comes up at the next
        click is then met by clicking again)."""
        self.wait_until_no_message()
        since = len(self.trace.lines)
        try:
            self.trace.wait_for("a game end", lambda l: l == "message closed", timeout, since)
        except Failure:
            pass

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def answer_message(self, line):
        """Clicks OK in the message box that the trace line places."""
        _, x, y, w, h = line.split()
        self.click_at(int(x) + int(w) // 2, int(y) + int(h) // 2)

    def square_centre(self, name):
        """Screen point of a square's centre, White at the bottom."""
        bx, by, _, _ = self.controls["ChessBrd1"]
        file = ord(name[0]) - ord("a")
        rank = int(name[1])
        return (bx + BORDER + file * SQUARE + SQUARE // 2,
                by + BORDER + (8 - rank) * SQUARE + SQUARE // 2)

    def drag(self, src, dst, steps=12):
        (x0, y0), (x1, y1) = self.square_centre(src), self.square_centre(dst)
        x0, y0, x1, y1 = (round(v * self.ratio) for v in (x0, y0, x1, y1))
        self.xdotool("mousemove", x0, y0)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.04)
        time.sleep(0.1)
        self.xdotool("mouseup", 1)

    def screenshot(self, name):
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-window", "root", path], env=self.env(), check=True,
                       timeout=30)
        return path


def square_index(name):
    """Index of a square in the position string, a8 first."""
    return (8 - int(name[1])) * 8 + ord(name[0]) - ord("a")


def is_game_end_message(line):
    return line.startswith("message ") and line != "message closed"


def describe_games(lines):
    """How each game in these trace lines ended, and after how many moves."""
    ends = []
    moves = 0
    for line in lines:
        if line.startswith("position "):
            moves += 1
        elif is_game_end_message(line):
            ends.append("%s after %d half-moves" % (line[len("message "):], moves))
            moves = 0
    ends.append("the last game under way after %d half-moves" % moves)
    return "games: " + "; ".join(ends)


def same_pixels(first, second, box):
    """How many pixels differ between two screenshots inside box (WxH+X+Y)."""
    done = subprocess.run(["compare", "-metric", "AE", "-extract", box, first, second, "null:"],
                          capture_output=True, text=True, timeout=30)
    return int(float(done.stderr.split()[0]))


def check(condition, message):
    if not condition:
        raise Failure(message)


def test_without_display(program):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=10)
    check(done.returncode != 0, "without a display the program did not fail")
    # In Italian, like the program's other command-line messages.
    check("nessuno schermo grafico" in done.stderr,
          "without a display the program said: %r" % done.stderr)
    print("ok - without a display: %s" % done.stderr.splitlines()[0])
    # The run command stops as early, before it installs or builds anything.
    run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run.sh")
    started = time.monotonic()
    done = subprocess.run(["bash", run], env=env, capture_output=True, text=True, timeout=30)
    check(done.returncode != 0 and "no graphical display" in done.stderr,
          "without a display the run command said: %r" % done.stderr)
    check(time.monotonic() - started < 5, "the run command took its time to give up")
    print("ok - run command without a display: %s" % done.stderr.splitlines()[0])


def test_person_against_computer(s):
    start = len(s.trace.lines)
    s.drag("e2", "e4")
    s.trace.wait_for("move list of one line", lambda l: l.startswith("list 1 "), 15, start)
    s.trace.wait_for("the computer's reply", lambda l: l.startswith("list 2 "), 60, start)
    time.sleep(1.0)  # the reply's glide across the board ends
    s.trace.poll()
    placement, side = s.trace.last_position()
    check(side == "w", "after Black's reply White is not to move")
    check(placement[square_index("e4")] == "P", "no white pawn on e4: " + placement)
    check(placement[square_index("e2")] == ".", "e2 is not empty: " + placement)
    initial_black = "rnbqkbnrpppppppp"
    check(placement[:16] != initial_black or placement[16:32].strip(".") != "",
          "Black has not moved: " + placement)
    lengths = s.trace.list_lengths(start)
    check(lengths[-1] == 2, "the list does not hold two lines: %s" % lengths)
    shot = s.screenshot("e2e-1-reply.png")
    print("ok - e2-e4 dragged, Black answered (%s), list of 2 lines; %s"
          % ([l for l in s.trace.lines if l.startswith("list 2 ")][-1][7:].strip(), shot))

    start = len(s.trace.lines)
    s.click("Buttonnew")
    s.trace.wait_for("the new button's handler", lambda l: l == "handler ButtonnewClick", 10, start)
    s.trace.wait_for("an empty list", lambda l: l == "list 0 ", 10, start)
    time.sleep(0.5)
    shot = s.screenshot("e2e-2-new-game.png")
    print("ok - Nuovo: empty list; %s" % shot)


def test_checkmate_between_two_people(s):
    start = len(s.trace.lines)
    s.click_radio("RadioGroup1.Item0")
    s.trace.wait_for("Black's group handler", lambda l: l == "handler RadioGroup1Click", 10, start)
    for n, (src, dst) in enumerate([("f2", "f3"), ("e7", "e5"), ("g2", "g4"), ("d8", "h4")], 1):
        s.drag(src, dst)
        s.trace.wait_for("move %s-%s in the list" % (src, dst),
                         lambda l, n=n: l.startswith("list %d " % n), 15, start)
    s.trace.wait_for("the mate message", lambda l: l == "message Scacco matto!", 10, start)
    box = s.trace.lines[s.trace.wait_for("the message box", lambda l: l.startswith("messagebox "),
                                         10, start)]
    time.sleep(0.5)
    shot = s.screenshot("e2e-3-mate.png")
    s.answer_message(box)
    s.trace.wait_for("the message closed", lambda l: l == "message closed", 10, start)
    check(s.trace.list_lengths(start)[-1] == 4, "the list lost the finished game")
    print("ok - fool's mate by two people: \"Scacco matto!\" answered with OK; %s" % shot)


def test_computer_plays_itself(s, half_moves_wanted=40):
    s.answer_messages = True
    start = len(s.trace.lines)
    s.click_radio("RadioGroup1.Item1")
    s.click_radio("RadioGroup2.Item1")
    s.trace.wait_for("White's group handler", lambda l: l == "handler RadioGroup2Click", 10, start)
    # Each move writes a position line; games end with a message. The count
    # runs across games, so a short game (a quick repetition, say) still
    # adds its moves, and a computer that stops moving is seen at once.
    last_move = time.monotonic()
    made = 0
    while made < half_moves_wanted:
        s.check_alive()
        s.trace.poll()
        now_made = sum(1 for l in s.trace.lines[start:] if l.startswith("position "))
        if now_made > made:
            made, last_move = now_made, time.monotonic()
        elif time.monotonic() - last_move > 20:
            raise Failure("the computer made no move for 20 s after %d half-moves; %s"
                          % (made, describe_games(s.trace.lines[start:])))
        time.sleep(0.2)
    shot = s.screenshot("e2e-4-self-play.png")
    print("ok - the computer played itself for %d half-moves; %s; %s"
          % (made, describe_games(s.trace.lines[start:]), shot))

    # At this speed the same drawn game of 124 moves repeats about every
    # second, and its modal message box takes any click on the window until
    # it is closed: a stop click that lands while a box is up is lost, as it
    # would be for a person, who closes the box and clicks again. So the test
    # clicks just after a box has closed, when the new game has the most moves
    # to go, and clicks again (a few times at most) only when a game end came
    # between; a click with no game end around it must be answered in 10 s.
    for attempt in range(1, 4):
        s.wait_for_game_start()
        since = len(s.trace.lines)
        s.click("ButtonStop")
        i = s.trace.wait_for("the stop button's handler",
                             lambda l: l == "handler ButtonStopClick" or is_game_end_message(l),
                             10, since)
        if s.trace.lines[i] != "handler ButtonStopClick":
            s.wait_until_no_message()
        if "handler ButtonStopClick" in s.trace.lines[since:]:
            break
        check(attempt < 3, "three stop clicks in a row met a game's message box")
        print("# stop click %d met the message box %r; clicking again"
              % (attempt, s.trace.lines[i]))
    # A move already on its way may still land; after that the game rests.
    time.sleep(2.0)
    s.trace.poll()
    settled = len(s.trace.lines)
    time.sleep(3.0)
    s.trace.poll()
    later = [l for l in s.trace.lines[settled:] if l.startswith(("list ", "position "))]
    check(not later, "the computer went on after the stop: %s" % later)
    s.check_alive()
    shot = s.screenshot("e2e-5-stopped.png")
    print("ok - the stop button was answered and the game rests; %s" % shot)


def choose_random_engine(s):
    """Chooses "Custom (random)" in "Motore:" with the keyboard of its list."""
    start = len(s.trace.lines)
    s.click("ComboBox2")
    time.sleep(0.3)
    # From the list's first entry, whatever engines follow the two own ones.
    s.xdotool("key", "Home", "Down", "Return")
    s.trace.wait_for("the engine list's handler", lambda l: l == "handler ComboBox2Change 1",
                     10, start)


# White's moves against the random engine; the answers are the same in every
# run, so these stay legal.
RANDOM_GAME = [("g1", "f3"), ("b1", "c3"), ("e2", "e3"), ("f1", "e2"), ("e1", "g1")]


def play_against_random_engine(program, out, run):
    """A new run of the program: five dragged moves, each answered once by the
    random engine. Returns Black's answers."""
    s = Session(program, out)
    try:
        s.start_display()
        s.start_program()
        choose_random_engine(s)
        answers = []
        for n, (src, dst) in enumerate(RANDOM_GAME, 1):
            start = len(s.trace.lines)
            s.drag(src, dst)
            s.trace.wait_for("the answer to %s-%s" % (src, dst),
                             lambda l, n=n: l.startswith("list %d " % (2 * n)), 15, start)
            time.sleep(0.3)  # the answer's glide ends
            s.trace.poll()
            s.check_alive()
            lengths = s.trace.list_lengths(start)
            check(lengths == [2 * n - 1, 2 * n],
                  "drop %d got the list lengths %s, not one answer" % (n, lengths))
            placement, side = s.trace.last_position()
            check(side == "w", "after the answer to %s-%s White is not to move" % (src, dst))
            answers.append([l for l in s.trace.lines[start:] if l.startswith("list ")][-1][5:]
                           .split(None, 1)[1].strip())
        shot = s.screenshot("e2e-6-random-%d.png" % run)
        print("ok - run %d: the random engine answered %s; %s" % (run, answers, shot))
        return answers
    except Failure:
        s.report_failure("e2e-random-%d-failure.png" % run)
        raise
    finally:
        s.stop()


def test_random_engine_in_two_runs(program, out):
    first = play_against_random_engine(program, out, 1)
    second = play_against_random_engine(program, out, 2)
    check(first == second, "two runs gave different answers: %s and %s" % (first, second))
    print("ok - both runs got the same random answers")


def test_keyboard_and_menu(s):
    """A person who plays from the keyboard and turns a display option on."""
    s.click_radio("RadioGroup1.Item1")  # the computer plays Black again
    s.click("Buttonnew")
    start = len(s.trace.lines)
    x, y, _, _ = s.controls["ChessBrd1"]
    s.click_at(x + 4, y + 4)  # the board's corner: the focus, no piece
    s.type("d2d4")
    time.sleep(0.3)
    shot = s.screenshot("e2e-9-typed-move.png")
    s.key("Return")
    s.trace.wait_for("the typed move in the list", lambda l: l.startswith("list 1 "), 15, start)
    s.trace.wait_for("the computer's answer", lambda l: l.startswith("list 2 "), 60, start)
    time.sleep(1.0)
    print("ok - d2d4 typed on the board and played with Enter, answered; %s" % shot)

    # The menu of the move list, from the keyboard: "Evidenzia l'ultima
    # mossa" follows the five commands for games and the engines' one.
    lx, ly, lw, lh = s.controls["ListBox1"]
    s.xdotool("mousemove", round((lx + lw // 2) * s.ratio), round((ly + lh // 2) * s.ratio))
    s.xdotool("click", 3)
    time.sleep(0.5)
    s.screenshot("e2e-10-menu.png")
    s.key(*(["Down"] * 7), "Return")
    time.sleep(0.5)
    shot = s.screenshot("e2e-11-last-move.png")
    settings = os.path.join(s.workdir, "talvic-quadrilo", "talvic-quadrilo.conf")
    remembered = open(settings).read() if os.path.exists(settings) else ""
    check("highlightLastMove=true" in remembered,
          "the option was not remembered: %r" % remembered)
    print("ok - \"Evidenzia l'ultima mossa\" chosen from the move list's menu and remembered; %s"
          % shot)

    start = len(s.trace.lines)
    s.click_at(x + 4, y + 4)
    s.key("Left")
    s.trace.wait_for("Left stepping back", lambda l: l == "handler ButtonBackClick", 10, start)
    s.key("ctrl+f")
    s.trace.wait_for("Ctrl+F turning the board",
                     lambda l: l == "handler CheckBoxWhiteOnTopClick", 10, start)
    time.sleep(0.5)
    shot = s.screenshot("e2e-12-keys.png")
    print("ok - Left stepped back and Ctrl+F turned the board; %s" % shot)


def test_scaled(program, out, scale, screen, expect_lower):
    """The window at a scale factor; on a screen too small for it, all of it
    on the screen at a lower scale."""
    s = Session(program, out, scale=scale, screen=screen)
    try:
        s.start_display()
        s.start_program()
        width, height = (int(v) for v in screen.split("x"))
        s.trace.poll()
        check(abs(s.ratio - scale) > 0.01 if expect_lower else abs(s.ratio - scale) < 0.01,
              "at scale %s on %s the window shows at %s" % (scale, screen, s.ratio))
        area = (0, 0, width / s.ratio + 1, height / s.ratio + 1)
        for line in s.trace.lines:
            if line.startswith(("frame ", "control ")):
                f = line.split()
                x, y, w, h = (int(v) for v in f[-4:])
                check(x >= area[0] and y >= area[1] and x + w <= area[2] and y + h <= area[3],
                      "at scale %s %s lies off the %s screen" % (scale, line, screen))
        start = len(s.trace.lines)
        s.drag("e2", "e4")
        s.trace.wait_for("the answer at scale %s" % scale, lambda l: l.startswith("list 2 "), 60,
                         start)
        time.sleep(1.0)
        shot = s.screenshot("e2e-13-scale-%s.png" % scale)
        # After the glide the board shows what a full repaint of it shows
        # (turning it twice repaints it whole): no seam is left where parts
        # of it were repainted at a fractional scale.
        bx, by, bw, bh = s.controls["ChessBrd1"]
        s.click_at(bx + 4, by + 4)
        s.key("ctrl+f", "ctrl+f")
        time.sleep(1.0)
        again = s.screenshot("e2e-14-scale-%s-repainted.png" % scale)
        box = "%dx%d+%d+%d" % (round(bw * s.ratio), round(bh * s.ratio), round(bx * s.ratio),
                               round(by * s.ratio))
        differing = same_pixels(shot, again, box)
        check(differing == 0, "at scale %s %s pixels of the board differ from a full repaint "
                              "of it" % (scale, differing))
        print("ok - scale %s on %s: the window at %.2f device pixels per pixel, all of it on the "
              "screen; e2-e4 dragged and answered, the board as a full repaint shows it; %s"
              % (scale, screen, s.ratio, shot))
    except Failure:
        s.report_failure("e2e-scale-%s-failure.png" % scale)
        raise
    finally:
        s.stop()


def test_stockfish_in_a_new_run(program, out):
    """The engines found on the system are listed after the two own entries;
    stockfish, the first of them, answers a dragged move."""
    s = Session(program, out)
    try:
        s.start_display()
        s.start_program()
        s.trace.wait_for("the engines listed", lambda l: l.startswith("engines listed "), 30)
        engines = [l for l in s.trace.lines if l.startswith("engine ")]
        check(engines and engines[0].startswith("engine Stockfish "),
              "stockfish is not the first engine listed: %s" % engines)
        start = len(s.trace.lines)
        s.click("ComboBox2")
        time.sleep(0.3)
        s.xdotool("key", "Home", "Down", "Down", "Return")
        s.trace.wait_for("the engine list's handler", lambda l: l == "handler ComboBox2Change 2",
                         10, start)
        s.drag("e2", "e4")
        s.trace.wait_for("stockfish's reply", lambda l: l.startswith("list 2 "), 30, start)
        time.sleep(1.0)  # the reply's glide ends
        s.trace.poll()
        placement, side = s.trace.last_position()
        check(side == "w", "after stockfish's reply White is not to move")
        check(not [l for l in s.trace.lines[start:] if l.startswith("message ")],
              "a message came up: %s" % s.trace.lines[start:])
        reply = [l for l in s.trace.lines if l.startswith("list 2 ")][-1][7:].strip()
        shot = s.screenshot("e2e-7-stockfish.png")
        print("ok - %s listed and chosen, it answered %s; %s" % (engines[0][7:], reply, shot))
        s.xdotool("key", "ctrl+e")
        time.sleep(1.0)
        shot = s.screenshot("e2e-8-engine-dialog.png")
        s.xdotool("key", "Escape")
        s.check_alive()
        print("ok - Ctrl+E opened the engines' dialog; %s" % shot)
    except Failure:
        s.report_failure("e2e-stockfish-failure.png")
        raise
    finally:
        s.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            print("missing tool %s: run scripts/deps.sh" % tool)
            return 1

    test_without_display(args.program)
    s = Session(args.program, args.out)
    try:
        s.start_display()
        s.start_program()
        print("ok - window shown at %s on display %s" % (s.controls.get("ChessBrd1"), s.display))
        test_person_against_computer(s)
        test_checkmate_between_two_people(s)
        test_computer_plays_itself(s)
        s.stop()
        test_random_engine_in_two_runs(args.program, args.out)
        test_stockfish_in_a_new_run(args.program, args.out)
        s = Session(args.program, args.out)
        s.start_display()
        s.start_program()
        test_keyboard_and_menu(s)
        s.stop()
        test_scaled(args.program, args.out, 2, "1600x1200", expect_lower=False)
        test_scaled(args.program, args.out, 3, "1024x768", expect_lower=True)
    except Failure as e:
        print("FAILED - %s" % e)
        s.report_failure("e2e-failure.png")
        return 1
    finally:
        s.stop()
    print("e2e: all steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
