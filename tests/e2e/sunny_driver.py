"""A small client for the game driver: starts the game with --automation and talks JSON lines."""
import json
import os
import subprocess
import sys
import tempfile


class DriverError(AssertionError):
    pass


class Game:
    def __init__(self, binary, *args, data_dir=None, env=None):
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="sunny-e2e-")
        cmd = [binary, "--automation", "--data-dir", self.data_dir, *args]
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, env=full_env)

    def ask(self, cmd, **args):
        request = dict(cmd=cmd, **args)
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            err = self.proc.stderr.read()
            raise DriverError(f"the game stopped answering after {request}: {err[-2000:]}")
        return json.loads(line)

    def ok(self, cmd, **args):
        answer = self.ask(cmd, **args)
        if not answer.get("ok"):
            raise DriverError(f"{cmd} {args} failed: {answer.get('error')}")
        return answer

    def find_one(self, **query):
        objects = self.ok("find", **query)["objects"]
        if len(objects) != 1:
            raise DriverError(f"expected one object for {query}, found {objects}")
        return objects[0]

    def inspect_path(self, path):
        return self.ok("inspect", id=self.find_one(path=path)["id"])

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


def binary_from_argv():
    if len(sys.argv) < 2:
        sys.exit("usage: TEST.py PATH-TO-sunnystreet")
    return sys.argv[1]
