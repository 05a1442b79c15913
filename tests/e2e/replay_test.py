"""A recorded run played again ends in the same state: same seed, same inputs, same hash."""
import json
import os
import subprocess
import sys
import tempfile

from sunny_driver import Game, binary_from_argv


def main():
    binary = binary_from_argv()
    folder = tempfile.mkdtemp(prefix="sunny-replay-")
    recording = os.path.join(folder, "run.replay")
    with Game(binary, "--headless", "--seed", "42", "--size", "1280x720", "--record", recording) as game:
        game.start_playing()
        game.ok("drag", path=[[640, 200], [900, 500], [300, 650]], seconds=0.4)
        game.ok("press", x=500, y=300, pointer=1)
        game.ok("press", x=700, y=300, pointer=2)
        game.ok("step", frames=5)
        game.ok("move", x=520, y=340, pointer=1)
        game.ok("release", x=520, y=340, pointer=1)
        game.ok("release", x=700, y=300, pointer=2)
        game.travel("HUD/RightArrow", lambda s: s["isChangingLocation"])
        game.ok("tap", x=640, y=360)
        game.ok("key", key="back")
        game.ok("step", seconds=2)
        game.inspect_path("HUD/RightArrow")  # a query: not recorded
        recorded = game.ok("hash")["hash"]

    with open(recording) as lines:
        header = json.loads(lines.readline())
        commands = [json.loads(line)["cmd"] for line in lines]
    assert header["seed"] == 42 and header["size"] == [1280, 720], header
    assert "inspect" not in commands and "state" not in commands, commands
    assert {"step", "drag", "press", "move", "release", "tap", "key"} <= set(commands), commands

    for attempt in range(2):
        replay = subprocess.run([binary, "--replay", recording, "--data-dir", tempfile.mkdtemp(dir=folder)],
                                capture_output=True, text=True, timeout=120)
        assert replay.returncode == 0, replay.stderr[-2000:]
        answer = json.loads(replay.stdout.strip().splitlines()[-1])
        assert answer["refused"] == 0, answer
        assert answer["replayed"] == len(commands), answer
        assert answer["hash"] == recorded, f"replay {attempt}: {answer['hash']} != {recorded}"

    broken = os.path.join(folder, "broken.replay")
    with open(broken, "w") as out:
        out.write('{"seed": 1}\n{"cmd": "inspect", "id": 1}\n')
    refused = subprocess.run([binary, "--replay", broken], capture_output=True, text=True, timeout=60)
    assert refused.returncode != 0 and "broken.replay:2: not a recorded command" in refused.stderr, refused.stderr
    print("replay_test: ok")


if __name__ == "__main__":
    sys.exit(main())
