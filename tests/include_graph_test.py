#!/usr/bin/env python3
"""Checks the include graph of the sources against the layering rules.

- The stand-in host (its library host/lib and its command host/tesk) includes, of src/, only the boundary folders (src/*/iface/),
  src/platform and src/util, besides its own headers and the embedded data headers.
- The boundary folders include nothing but each other and src/platform: what the host sees of
  them must not pull in the module's concrete classes.
- src/values does not include the concrete classes of src/formats (only its interfaces).
- The units of src/platform (a header with its source) include each other without a cycle.

Usage: include_graph_test.py SOURCE_DIR. Prints one line per violation and exits 1 when there
is any.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def sources(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".h", ".cpp", ".inc")):
                yield os.path.join(root, name)


def is_boundary(inc):
    parts = inc.split("/")
    return len(parts) >= 3 and parts[1] == "iface"


def check_host(src, host_dirs, errors):
    own = {name for d in host_dirs for name in os.listdir(d)}
    for path in (p for d in host_dirs for p in sources(d)):
        for inc in includes(path):
            if inc in own or inc.startswith("embedded/"):
                continue
            if is_boundary(inc) or inc.startswith(("platform/", "util/")):
                continue
            errors.append(f"{os.path.relpath(path, src + '/..')}: includes {inc}, not a boundary header")


def check_boundary(src, errors):
    for layer in sorted(os.listdir(src)):
        iface = os.path.join(src, layer, "iface")
        if not os.path.isdir(iface):
            continue
        for path in sources(iface):
            for inc in includes(path):
                if not (is_boundary(inc) or inc.startswith("platform/")):
                    errors.append(f"src/{os.path.relpath(path, src)}: boundary header includes {inc}")


def check_values(src, errors):
    for path in sources(os.path.join(src, "values")):
        for inc in includes(path):
            if not inc.startswith("formats/"):
                continue
            # The interfaces of the formats layer begin with "I" followed by a capital letter.
            name = os.path.basename(inc)
            if re.match(r"I[A-Z]", name):
                continue
            errors.append(f"src/{os.path.relpath(path, src)}: includes the concrete class {inc}")


def check_platform(src, errors):
    platform = os.path.join(src, "platform")
    graph = {}
    for path in sources(platform):
        unit = os.path.splitext(os.path.basename(path))[0]
        edges = graph.setdefault(unit, set())
        for inc in includes(path):
            if inc.startswith("platform/"):
                other = os.path.splitext(os.path.basename(inc))[0]
                if other != unit:
                    edges.add(other)
    state = {}

    def visit(unit, trail):
        state[unit] = "open"
        for other in sorted(graph.get(unit, ())):
            if state.get(other) == "open":
                cycle = trail[trail.index(other):] + [other]
                errors.append("src/platform: include cycle " + " -> ".join(cycle))
            elif other not in state:
                visit(other, trail + [other])
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit, [unit])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    src = os.path.join(root, "src")
    errors = []
    check_host(src, [os.path.join(root, "host", "lib"), os.path.join(root, "host", "tesk")], errors)
    check_boundary(src, errors)
    check_values(src, errors)
    check_platform(src, errors)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
