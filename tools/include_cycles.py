#!/usr/bin/env python3
"""Lists the include loops among the game's files.

A file here is a header together with its source (`door.h` and `door.cpp`): what either includes
is what the file depends on. Two files are in a loop when each reaches the other through such
includes. Loops are listed twice: between files, and between the game's folders (core, town, ...).
With --headers only what headers include counts: the loops every includer pays for.

Usage: tools/include_cycles.py [--headers] [ROOT]   (ROOT defaults to game)
Exits 1 when there is a loop, so a check can use it.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.MULTILINE)


def unit_of(path):
    """game/town/door.cpp and game/town/door.h are one file: game/town/door."""
    return os.path.splitext(path)[0]


def read_graph(repo, root, headers_only=False):
    graph = {}
    for folder, _, names in os.walk(os.path.join(repo, root)):
        for name in names:
            if not name.endswith(".h" if headers_only else (".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), repo)
            with open(os.path.join(repo, path), encoding="utf-8") as f:
                included = INCLUDE.findall(f.read())
            unit = unit_of(path)
            edges = graph.setdefault(unit, set())
            edges.update(unit_of(i) for i in included if unit_of(i) != unit)
    for edges in list(graph.values()):
        for target in edges:
            graph.setdefault(target, set())
    return graph


def loops(graph):
    """The strongly connected parts of more than one node (Tarjan's algorithm, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph[target]))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return sorted(found, key=lambda part: (-len(part), part))


def folder_graph(graph, root):
    def folder(unit):
        rest = os.path.relpath(unit, root)
        return rest.split(os.sep)[0] if os.sep in rest else "."

    folders = {}
    for unit, edges in graph.items():
        own = folder(unit)
        targets = folders.setdefault(own, set())
        targets.update(folder(e) for e in edges if folder(e) != own)
    return folders


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = sys.argv[1:]
    headers_only = "--headers" in args
    args = [a for a in args if a != "--headers"]
    root = args[0] if args else "game"
    graph = read_graph(repo, root, headers_only)
    file_loops = loops(graph)
    folder_loops = loops(folder_graph(graph, root))
    print(f"{len(file_loops)} loops between files of {root}/")
    for part in file_loops:
        print(f"  {len(part)} files: " + " ".join(os.path.relpath(u, root) for u in part))
    print(f"{len(folder_loops)} loops between folders of {root}/")
    for part in folder_loops:
        print("  " + " ".join(part))
    return 1 if file_loops or folder_loops else 0


if __name__ == "__main__":
    sys.exit(main())
