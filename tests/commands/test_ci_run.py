#!/usr/bin/env python3
""".ci/run, with stand-ins for the two commands it runs (the test command here and in the Debian 13
root): both run whatever the first ends with; it fails when either fails, also one that ends 0
without its closing line or with failures in it; its closing line adds up both. With
GRELK_CI_DEBIAN13=0 only the test command here runs."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


class CiRun(unittest.TestCase):
    def run_ci(self, here, root, debian13=None):
        """.ci/run in a tree whose scripts/test.sh and scripts/debian13.sh print their line and
        end with their status, each (line, status); returns (status, closing line, output)."""
        with tempfile.TemporaryDirectory() as work:
            os.makedirs(os.path.join(work, '.ci'))
            os.makedirs(os.path.join(work, 'scripts'))
            shutil.copy2(os.path.join(ROOT, '.ci', 'run'), os.path.join(work, '.ci', 'run'))
            ran = os.path.join(work, 'ran')
            for name, (line, status) in (('test', here), ('debian13', root)):
                path = os.path.join(work, 'scripts', name + '.sh')
                with open(path, 'w') as f:
                    f.write(f'#!/bin/sh\necho {name} >>{ran}\necho "== output of {name}"\n'
                            + (f'echo "{line}"\n' if line else '') + f'exit {status}\n')
                os.chmod(path, 0o755)
            env = {k: v for k, v in os.environ.items() if k != 'GRELK_CI_DEBIAN13'}
            if debian13:
                env['GRELK_CI_DEBIAN13'] = debian13
            result = subprocess.run([os.path.join(work, '.ci', 'run')], capture_output=True,
                                    text=True, timeout=60, env=env)
            with open(ran) as f:
                self.assertEqual(f.read().split(), ['test'] if debian13 == '0' else ['test', 'debian13'],
                                 'the commands that ran')
        return result.returncode, result.stdout.splitlines()[-1], result.stdout + result.stderr

    def test_the_verdict_and_the_closing_line(self):
        ok12 = ('tests: 120 passed, 0 failed, 0 skipped', 0)
        ok13 = ('tests: 119 passed, 0 failed, 1 skipped', 0)
        # clang-format off
        cases = [
            ('both pass',                    ok12, ok13,                                         0, 'tests: 239 passed, 0 failed, 1 skipped'),
            ('Debian 12 fails',              ('tests: 118 passed, 2 failed, 0 skipped', 1), ok13, 1, 'tests: 237 passed, 2 failed, 1 skipped'),
            ('Debian 13 fails',              ok12, ('tests: 118 passed, 1 failed, 1 skipped', 1), 1, 'tests: 238 passed, 1 failed, 1 skipped'),
            ('a line without skipped',       ('tests: 5 passed, 0 failed', 0), ok13,             0, 'tests: 124 passed, 0 failed, 1 skipped'),
            ('no closing line, status 0',    ok12, ('', 0),                                      1, 'tests: 120 passed, 1 failed, 0 skipped'),
            ('no closing line, status 2',    ('', 2), ok13,                                      1, 'tests: 119 passed, 1 failed, 1 skipped'),
            ('fails with 0 failed counted',  ok12, ('tests: 119 passed, 0 failed, 1 skipped', 1), 1, 'tests: 239 passed, 1 failed, 1 skipped'),
        ]
        # clang-format on
        for name, here, root, status, closing in cases:
            for setting in (None, '1'):
                with self.subTest(name, GRELK_CI_DEBIAN13=setting):
                    got_status, got_closing, output = self.run_ci(here, root, debian13=setting)
                    self.assertEqual(got_status, status, output)
                    self.assertEqual(got_closing, closing, output)

    def test_without_the_debian_13_half(self):
        failing13 = ('tests: 1 passed, 5 failed, 0 skipped', 1)
        status, closing, output = self.run_ci(('tests: 120 passed, 0 failed, 0 skipped', 0), failing13,
                                              debian13='0')
        self.assertEqual(status, 0, output)
        self.assertEqual(closing, 'tests: 120 passed, 0 failed, 0 skipped', output)


if __name__ == '__main__':
    unittest.main()
