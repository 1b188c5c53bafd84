#!/usr/bin/env python3
"""Prints which product folders include which, and any cycle among them.

Usage: tools/include-graph/include_graph.py [--all]

Reads every .h/.cpp under the product folders and counts the `#include "folder/..."` lines
that point into another folder. With --all, tests/, tools/ and installer/ are read too (as
sources only: they may include anything, nothing includes them). Exits 1 when the product
folders include each other in a circle, so a check can fail on it.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PRODUCT = ["app", "forms", "update", "telemetry", "browser", "ui", "net", "settings", "platform", "res"]
EXTRA = ["tests", "tools", "installer"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def edges(folders, known):
    found = {}
    for folder in folders:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) in known and m.group(1) != folder:
                            key = (folder, m.group(1))
                            found[key] = found.get(key, 0) + 1
    return found


def cycles(found):
    graph = {}
    for a, b in found:
        graph.setdefault(a, set()).add(b)
    out = []
    state = {}

    def visit(node, path):
        state[node] = 1
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                out.append(path[path.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return out


def main():
    known = [f for f in PRODUCT if os.path.isdir(os.path.join(ROOT, f))]
    folders = known + (EXTRA if "--all" in sys.argv else [])
    found = edges(folders, set(known))
    for (a, b), n in sorted(found.items()):
        print(f"{a} -> {b} ({n})")
    loops = cycles(edges(known, set(known)))
    for loop in loops:
        print("cycle: " + " -> ".join(loop))
    if not loops:
        print("no cycle")
    return 1 if loops else 0


if __name__ == "__main__":
    sys.exit(main())
