"""A small client for the game driver: starts the game with --automation and talks JSON lines."""
import json
import os
import subprocess
import sys
import tempfile

FRAME = 1 / 60  # seconds: the headless clock's fixed step


class DriverError(AssertionError):
    pass


class Game:
    def __init__(self, binary, *args, data_dir=None, env=None, stderr=subprocess.PIPE):
        """stderr: where the game's log goes; a long run passes a file, since nobody drains the pipe."""
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="sunny-e2e-")
        cmd = [binary, "--automation", "--data-dir", self.data_dir, *args]
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr,
                                     text=True, env=full_env)

    def ask(self, cmd, **args):
        request = dict(cmd=cmd, **args)
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            err = self.proc.stderr.read() if self.proc.stderr else ""
            raise DriverError(f"the game stopped answering after {request}: {err[-2000:]}")
        return json.loads(line)

    def ok(self, cmd, **args):
        answer = self.ask(cmd, **args)
        if not answer.get("ok"):
            raise DriverError(f"{cmd} {args} failed: {answer.get('error')}")
        return answer

    def find_one(self, **query):
        objects = self.find(**query)
        if len(objects) != 1:
            raise DriverError(f"expected one object for {query}, found {objects}")
        return objects[0]

    def find(self, **query):
        """The objects [{id, path}] the query matches, in scene order."""
        return self.ok("find", **query)["objects"]

    def inspect_path(self, path):
        return self.ok("inspect", id=self.find_one(path=path)["id"])

    def position(self, path):
        """World position of the one object at path."""
        return self.inspect_path(path)["position"]

    def screen(self, path):
        """Screen point (pixels, origin bottom left) of the one object at path."""
        return self.inspect_path(path)["screen"]

    def component(self, path, kind):
        """The object's component of that type: its type, enabled and fields."""
        return component_of(self.inspect_path(path), kind)

    def fields(self, path, kind):
        """The fields of the object's component of that type."""
        return self.component(path, kind)["fields"]

    def state(self):
        return self.ok("state")

    def step_until(self, what, condition, seconds, keep_states=False):
        """Steps one frame at a time until condition(state) holds and returns that state; with
        keep_states, returns it with the list of every state seen on the way, that one last."""
        seen = []
        for _ in range(round(seconds / FRAME)):
            self.ok("step", frames=1)
            now = self.state()
            seen.append(now)
            if condition(now):
                return (now, seen) if keep_states else now
        last = seen[-1] if seen else None
        raise DriverError(f"{what} did not happen within {seconds} s; last state {last}")

    def touch_point(self, path):
        """Where a finger would tap the object: the middle of its touch rectangle, else its screen point."""
        inspected = self.inspect_path(path)
        if inspected.get("touch"):
            x0, y0, x1, y1 = inspected["touch"]
            return (x0 + x1) / 2, (y0 + y1) / 2
        return inspected["screen"]

    def tap_object(self, path):
        """The driver's tap (press and release in one frame) on the middle of the object's touch area."""
        x, y = self.touch_point(path)
        self.ok("tap", x=x, y=y)

    def press_and_release(self, x, y, pointer=None):
        """A tap whose finger stays down for one frame, so the game sees the press before the release."""
        extra = {} if pointer is None else {"pointer": pointer}
        self.ok("press", x=x, y=y, **extra)
        self.ok("step", frames=1)
        self.ok("release", x=x, y=y, **extra)

    def travel(self, button, moved, arrive_within=2):
        """Taps a travel button (an arrow or a depth button), waits up to a second for moved(state) to
        show the move has begun, then for play to resume; returns the state on arrival."""
        self.tap_object(button)
        self.step_until(f"the move by {button}", moved, 1)
        return self.step_until(f"the arrival after {button}", is_playing, arrive_within)

    def go_to_room(self, room):
        """Travels along the street by the HUD arrows until play stands at that room, at the same depth."""
        while (now := self.state()["actualRoom"]) != room:
            arrow = "HUD/LeftArrow" if now > room else "HUD/RightArrow"
            self.travel(arrow, changing_location)

    def start_playing(self, title_within=6, curtain_seconds=3, held_tap=False):
        """From boot: waits for the title, lets the curtain open over it, taps Play (with
        press_and_release when held_tap) and waits for play to begin."""
        self.step_until("the title", lambda s: s["gameState"] == "GameTitle", title_within)
        self.ok("step", seconds=curtain_seconds)
        if held_tap:
            self.press_and_release(*self.screen("HUD/Title/PlayButton"))
        else:
            self.tap_object("HUD/Title/PlayButton")
        # The first Play flies the camera down to the street for six seconds first.
        self.step_until("play", is_playing, 8)

    def drain(self, what):
        """The items of that kind (log, sounds, analytics, urls, messages) since the last drain of it."""
        return self.ok("drain", what=what)["items"]

    def sound_clips(self):
        """Drains the sounds and returns the names of their clips, in the order played."""
        return [s["clip"] for s in self.drain("sounds")]

    def close(self):
        if self.proc.poll() is None:
            try:
                self.ask("quit")
            except (DriverError, BrokenPipeError):
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def component_of(inspected, kind):
    """The component of that type in an inspect answer."""
    return next(c for c in inspected["components"] if c["type"] == kind)


def near(a, b, tolerance):
    """Whether every coordinate of a is within tolerance of b's."""
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def is_playing(state):
    return state["gameState"] == "Playing"


def in_room(room):
    return lambda state: state["actualRoom"] == room


def at_depth(depth):
    return lambda state: state["actualDepth"] == depth


def changing_location(state):
    return state["isChangingLocation"]


def binary_from_argv():
    if len(sys.argv) < 2:
        sys.exit("usage: TEST.py PATH-TO-sunnystreet")
    return sys.argv[1]
