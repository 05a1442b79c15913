"""A random child plays the headless game through the driver for a number of simulated minutes,
while the run is checked for crashes, sanitizer reports, error lines, lost or stuck objects and
memory growth. The game records the run's inputs (--record), so a failed run can be played again
exactly with `sunnystreet --replay FILE`."""
import argparse
import json
import os
import random
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from sunny_driver import FRAME, DriverError, Game  # noqa: E402

BUSY_LIMIT = 10.0  # seconds: no animation of the game keeps a thing busy longer
CHECK_EVERY = 3.0  # simulated seconds between checks of every interactable
SANITIZER = re.compile(r"ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:")
POINTERS = [0, 1, 2, 3]  # the mouse and three fingers


def play_volumes(game):
    """Every view's play volume as a world box (lo, hi): views are never turned or scaled."""
    boxes = []
    for found in game.find(component="PlayVolume"):
        seen = game.ok("inspect", id=found["id"])
        fields = next(c for c in seen["components"] if c["type"] == "PlayVolume")["fields"]
        origin = seen["position"]
        boxes.append(([o + c - h / 2 for o, c, h in zip(origin, fields["center"], fields["size"])],
                      [o + c + h / 2 for o, c, h in zip(origin, fields["center"], fields["size"])]))
    return boxes


def inside_any(point, boxes, margin=0.05):
    return any(all(a - margin <= p <= b + margin for p, a, b in zip(point, lo, hi)) for lo, hi in boxes)


class Child:
    """Plays: mostly touches things that can be touched, sometimes anything, anywhere, at any speed."""

    def __init__(self, game, rng):
        self.game = game
        self.rng = rng
        self.width, self.height = game.state()["screen"]
        self.touchables = []
        self.buttons = []
        self.actions = 0

    def look_around(self):
        self.touchables = self.game.find(component="Interactable", active=True)
        self.buttons = (self.game.find(path="HUD/LeftArrow") + self.game.find(path="HUD/RightArrow")
                        + self.game.find(component="DepthButton", active=True))
        # The dock's handle, arrows and faces: characters come up out of it and go back down.
        self.dock = (self.game.find(component="CharacterSelectionDockSlider", active=True)
                     + self.game.find(component="CharacterSelectionArrowTouchDetector", active=True)
                     + self.game.find(component="CharacterSelectionButton", active=True))

    def point_on_screen(self):
        return [self.rng.uniform(0, self.width), self.rng.uniform(0, self.height)]

    def point_anywhere(self):
        """Mostly on screen, sometimes beyond an edge."""
        if self.rng.random() < 0.8:
            return self.point_on_screen()
        return [self.rng.uniform(-0.3, 1.3) * self.width, self.rng.uniform(-0.3, 1.3) * self.height]

    def screen_of(self, objects):
        if not objects:
            return None
        target = self.rng.choice(objects)
        try:
            point = self.game.ok("inspect", id=target["id"]).get("screen")
        except DriverError:
            return None  # gone since the last look
        if not point or not (0 <= point[0] <= self.width and 0 <= point[1] <= self.height):
            return None
        return point

    def start_point(self):
        roll = self.rng.random()
        if roll < 0.7:
            return self.screen_of(self.touchables)
        if roll < 0.85:
            return self.screen_of(self.dock)
        return self.point_on_screen()

    def act(self, state):
        self.actions += 1
        if state["actualPopup"] == "InfoWindow":
            # The question whether to leave the game: a yes would end the run, so the child says no.
            self.game.ok("key", key="back")
            self.game.ok("step", frames=self.rng.randint(1, 60))
            return
        if state["gameState"] == "GameTitle" and self.rng.random() < 0.7:
            self.game.tap_object("HUD/Title/PlayButton")
            self.game.ok("step", frames=self.rng.randint(1, 60))
            return
        roll = self.rng.random()
        if roll < 0.30:
            self.tap()
        elif roll < 0.55:
            self.drag(self.rng.uniform(0.2, 1.5))
        elif roll < 0.70:
            self.drag(self.rng.uniform(0.03, 0.15))  # a flick
        elif roll < 0.78:
            self.fingers()
        elif roll < 0.86:
            self.travel()
        elif roll < 0.89:
            self.game.ok("key", key="back")
        elif roll < 0.93:
            self.burst()
        else:
            self.game.ok("step", frames=self.rng.randint(1, 120))  # watches

    def tap(self):
        point = self.start_point() or self.point_on_screen()
        self.game.ok("tap", x=point[0], y=point[1])
        self.game.ok("step", frames=self.rng.randint(1, 20))

    def drag(self, seconds):
        start = self.start_point() or self.point_on_screen()
        path = [start] + [self.point_anywhere() for _ in range(self.rng.randint(1, 3))]
        self.game.ok("drag", path=path, seconds=seconds)
        self.game.ok("step", frames=self.rng.randint(1, 30))

    def fingers(self):
        """Two or three fingers at once, some of whose releases are lost or doubled."""
        down = self.rng.sample(POINTERS[1:], self.rng.randint(2, 3))
        for pointer in down:
            point = self.start_point() or self.point_on_screen()
            self.game.ok("press", x=point[0], y=point[1], pointer=pointer)
        for _ in range(self.rng.randint(1, 30)):
            for pointer in down:
                if self.rng.random() < 0.5:
                    point = self.point_anywhere()
                    self.game.ok("move", x=point[0], y=point[1], pointer=pointer)
            self.game.ok("step", frames=1)
        for pointer in down:
            if self.rng.random() < 0.15:
                continue  # a release the device never sent
            point = self.point_anywhere()
            for _ in range(2 if self.rng.random() < 0.15 else 1):
                self.game.ok("release", x=point[0], y=point[1], pointer=pointer)
        self.game.ok("step", frames=self.rng.randint(1, 10))

    def travel(self):
        point = self.screen_of(self.buttons)
        if point:
            self.game.ok("tap", x=point[0], y=point[1])
        self.game.ok("step", frames=self.rng.randint(1, 90))

    def burst(self):
        """Several taps inside one frame."""
        for _ in range(self.rng.randint(2, 6)):
            point = self.start_point() or self.point_on_screen()
            self.game.ok("tap", x=point[0], y=point[1])
        self.game.ok("step", frames=1)


class Watch:
    """What the run has seen go wrong."""

    def __init__(self):
        self.error_lines = []
        self.volumes = []
        self.outside = {}  # path -> position, seen outside every play volume at the last check
        self.lost = {}  # path -> (position, time), outside at two checks in a row (no way home took it)
        self.busy_since = {}  # path -> time busy was first seen
        self.unplaced = {}  # character path -> in no room's list and not on the dock at the last check
        self.homeless = set()  # characters unplaced at two checks in a row
        self.stuck = set()
        self.rss = []  # (simulated seconds, kB)

    def read_log(self, game):
        game.drain("log")  # the driver keeps lines until drained; the log file below has them all

    def check_objects(self, game, now):
        for found in game.find(component="Interactable", active=True):
            try:
                seen = game.ok("inspect", id=found["id"])
            except DriverError:
                continue
            path = seen["path"]
            if "/View/Pivot_" in path:
                continue  # worn or held by a character: busy and out of reach by design, it moves with them
            kinds = {c["type"] for c in seen["components"]}
            if "Character" not in kinds and not inside_any(seen["position"], self.volumes):
                if path in self.outside:
                    self.lost.setdefault(path, (seen["position"], now))
                self.outside[path] = seen["position"]
            else:
                self.outside.pop(path, None)
            busy = any(c["type"] == "Interactable" and c["fields"].get("isBusy") for c in seen["components"])
            if not busy:
                self.busy_since.pop(path, None)
            elif now - self.busy_since.setdefault(path, now) > BUSY_LIMIT:
                self.stuck.add(path)

    def check_characters(self, game):
        """Every character is in a room's list or parked on its dock button."""
        listed = set()
        for room in game.find(component="RoomController"):
            listed.update(p for p in game.fields(room["path"], "RoomController")["RoomCharacters"] if p)
        buttons = [b["path"] + "/" for b in game.find(component="CharacterSelectionButton")]
        for character in game.find(component="Character"):
            path = character["path"]
            if path in listed or any(path.startswith(b) for b in buttons):
                self.unplaced.pop(path, None)
            elif path in self.unplaced:
                self.homeless.add(path)
            else:
                self.unplaced[path] = True

    def sample_memory(self, game, now):
        try:
            with open(f"/proc/{game.proc.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        self.rss.append((now, int(line.split()[1])))
        except OSError:
            pass

    def memory_grew(self, minutes):
        """Whether resident memory kept rising over the second half of the run (beyond noise)."""
        half = [kb for t, kb in self.rss if t >= minutes * 30]
        if len(half) < 4:
            return False
        first, last = half[0], max(half[len(half) * 3 // 4:])
        return last > first * 1.05 + 4096


def play(binary, minutes, seed, extra_args, log_path, replay_path):
    rng = random.Random(seed)
    with open(log_path, "w") as log_file:
        game = Game(binary, "--headless", "--seed", str(seed), "--record", replay_path, *extra_args,
                    stderr=log_file)
    watch = Watch()
    child = None
    crashed = False
    now = 0.0
    try:
        game.start_playing()
        watch.volumes = play_volumes(game)
        child = Child(game, rng)
        child.look_around()
        next_check = 0.0
        while True:
            state = game.state()
            now = state["time"]
            if now >= minutes * 60:
                break
            child.act(state)
            watch.read_log(game)
            if now >= next_check:
                child.look_around()
                watch.check_objects(game, now)
                watch.check_characters(game)
                watch.sample_memory(game, now)
                next_check = now + CHECK_EVERY
        game.close()
    except (DriverError, BrokenPipeError, json.JSONDecodeError) as e:
        crashed = True
        print(f"soak: the game stopped: {str(e)[:500]}", file=sys.stderr)
    finally:
        if game.proc.poll() is None:
            game.proc.kill()
    crashed = crashed or (game.proc.returncode not in (0, None))
    with open(log_path) as log_file:
        lines = log_file.readlines()
    # From the log file, so lines written while the game booted, before the driver listened, count.
    watch.error_lines = [line.rstrip() for line in lines if line.startswith("[error]")]
    sanitizer = [line for line in lines if SANITIZER.search(line)]
    return watch, child.actions if child else 0, crashed, sanitizer, now


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("binary")
    parser.add_argument("--minutes", type=float, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default=None, help="folder for the log and the replay file")
    parser.add_argument("--no-memory-check", action="store_true",
                        help="under the sanitizers: their allocator keeps freed memory, so resident memory grows")
    options, extra = parser.parse_known_args()
    out = options.out or tempfile.mkdtemp(prefix="sunny-soak-")
    os.makedirs(out, exist_ok=True)
    log_path = os.path.join(out, f"soak-{options.seed}.log")
    replay_path = os.path.join(out, f"soak-{options.seed}.replay")
    watch, actions, crashed, sanitizer, reached = play(options.binary, options.minutes, options.seed, extra,
                                                       log_path, replay_path)

    for line in watch.error_lines[:20]:
        print(f"soak: error line: {line}")
    for line in sanitizer[:20]:
        print(f"soak: sanitizer: {line.rstrip()}")
    for path, (position, seen_at) in sorted(watch.lost.items()):
        print(f"soak: lost {path} at {position}, {seen_at:.0f} simulated seconds in")
    for path in sorted(watch.stuck):
        print(f"soak: busy longer than {BUSY_LIMIT:g} s: {path}")
    for path in sorted(watch.homeless):
        print(f"soak: character in no room's list and not on the dock: {path}")
    grew = not options.no_memory_check and watch.memory_grew(options.minutes)
    if grew:
        print(f"soak: resident memory grew over the second half: {watch.rss[len(watch.rss) // 2:]}")
    crashes = 1 if crashed or sanitizer else 0
    errors = len(watch.error_lines)
    lost = len(watch.lost) + len(watch.stuck) + len(watch.homeless)
    failed = crashes or errors or lost or grew
    if failed:
        print(f"soak: replay with: {options.binary} --replay {replay_path}  (log {log_path})")
    else:
        os.remove(replay_path)
    print(f"soak: {reached / 60:.1f} simulated minutes, {actions} actions, {crashes} crashes, "
          f"{errors} error lines, {lost} lost objects")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
