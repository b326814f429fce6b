#!/usr/bin/env python3
"""The one table of bounds (harness/bounds.txt): each row a name, a whole number of seconds and
what is waited for; the shell's reader gives what Python's does; and every bound that the
commands, the tools and the tests name is in the table, so that a wait on a path seldom taken (a
failure's) cannot stop at a name that is not there."""
import os
import re
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import bounds  # noqa: E402

# Where each language names a bound: Python BOUNDS['name'], shell $(bound name), C++ k<Name>BoundMs.
USES = [
    (re.compile(r"BOUNDS\['([a-z]+)'\]"), ('.py',)),
    (re.compile(r'\$\(bound ([a-z]+)\)'), ('.sh',)),
    (re.compile(r'\bk([A-Z][a-z]+)BoundMs\b'), ('.cpp', '.h')),
]


def tracked():
    out = subprocess.run(['git', '-C', ROOT, 'ls-files', '-z'], capture_output=True, check=True).stdout
    return [name for name in out.decode().split('\0') if name]


class Table(unittest.TestCase):
    def test_rows(self):
        with open(bounds.TABLE, encoding='utf-8') as f:
            rows = [line.split(None, 2) for line in f if line.strip() and not line.startswith('#')]
        self.assertTrue(rows)
        for row in rows:
            with self.subTest(row=row):
                self.assertEqual(len(row), 3, 'a row is NAME SECONDS WHAT')
                self.assertRegex(row[0], r'^[a-z]+$')
                self.assertRegex(row[1], r'^[1-9][0-9]*$')
        self.assertEqual(bounds.BOUNDS, {row[0]: int(row[1]) for row in rows})

    def test_the_shell_reads_what_python_reads(self):
        support = os.path.join(ROOT, 'tests', 'support', 'commands.sh')
        for name, seconds in bounds.BOUNDS.items():
            with self.subTest(name):
                out = subprocess.run(['bash', '-c', f'source "{support}"; bound {name}'], capture_output=True,
                                     text=True)
                self.assertEqual((out.returncode, out.stdout), (0, f'{seconds}\n'), out.stderr)
        out = subprocess.run(['bash', '-c', f'source "{support}"; bound nosuchbound'], capture_output=True, text=True)
        self.assertNotEqual(out.returncode, 0, 'a bound that is not in the table gave ' + repr(out.stdout))

    def test_every_bound_named_is_in_the_table(self):
        named = {}
        for path in tracked():
            if path == 'tests/commands/test_bounds.py':  # its own patterns name no bound
                continue
            for pattern, endings in USES:
                if path.endswith(endings) and os.path.isfile(os.path.join(ROOT, path)):
                    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as f:
                        for name in pattern.findall(f.read()):
                            named.setdefault(name.lower(), set()).add(path)
        self.assertIn('window', named, 'no use of a bound found: the patterns no longer match the code')
        missing = {name: sorted(paths) for name, paths in named.items() if name not in bounds.BOUNDS}
        self.assertEqual(missing, {})


if __name__ == '__main__':
    unittest.main(verbosity=2)
