#!/usr/bin/env python3
"""THIRD-PARTY-NOTICES.txt names every object and archive member that Grelk.exe's link map shows
linked in from the toolchain. Import libraries' stubs (kernel32, user32, msvcrt's imports...)
carry no code and are not listed.

Usage: check_notices.py Grelk.map THIRD-PARTY-NOTICES.txt
"""
import os
import re
import sys

IMPORT_STUB = re.compile(r"^lib\w+?(s\d{5}|_defs\d{5}|h|t|_defh|_deft)\.o$")
MEMBER_PREFIX = re.compile(r"^(lib64_lib\w+?_a-|libwinpthread_la-)")


def linked(map_text):
    """{archive or object: set of member short names}, from the map's list of archive members
    pulled in (before the discarded sections) and its LOAD lines of toolchain objects."""
    head = map_text.split("Discarded input sections")[0]
    found = {}
    for archive, member in re.findall(r"^(/\S+?\.a)\(([^)]+)\)", head, re.M):
        if IMPORT_STUB.match(member):
            continue
        name = MEMBER_PREFIX.sub("", member)[: -len(".o")]
        found.setdefault(os.path.basename(archive), set()).add(name)
    for obj in re.findall(r"^LOAD (/usr/\S+\.o)$", map_text, re.M):
        found.setdefault(os.path.basename(obj), set())
    return found


def named(notices, word):
    """Whether the notices name word, alone or through a listed prefix such as eh_*."""
    if re.search(r"(?<![\w.+-])" + re.escape(word) + r"(?![\w+-])", notices):
        return True
    return any(word.startswith(p) for p in re.findall(r"([\w-]+)\*", notices))


def main():
    map_path, notices_path = sys.argv[1:3]
    with open(map_path, encoding="utf-8", errors="replace") as f:
        found = linked(f.read())
    with open(notices_path, encoding="utf-8") as f:
        notices = f.read()
    if not found:
        print(f"{map_path}: no toolchain archive or object found; is it a link map?")
        return 1
    missing = []
    for archive in sorted(found):
        if not named(notices, archive):
            missing.append(archive)
        missing += [f"{archive}({m})" for m in sorted(found[archive]) if not named(notices, m)]
    if missing:
        print("linked into Grelk.exe but not named in THIRD-PARTY-NOTICES.txt:")
        for m in missing:
            print("  " + m)
        return 1
    count = sum(len(v) for v in found.values())
    print(f"THIRD-PARTY-NOTICES.txt names all {len(found)} archives and objects and {count} members linked in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
