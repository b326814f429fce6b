#!/usr/bin/env python3
"""tools/release_readme.py fills in the release's README.txt: every placeholder of the real
template gets its value, the packages stand in a column, the Windows version gets its names, the
lines end as on Windows, and a placeholder without a value stops it."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
TOOL = os.path.join(ROOT, 'tools', 'release_readme.py')
TEMPLATE = os.path.join(ROOT, 'docs', 'release-readme.txt')
ARGUMENTS = ['--version', '9.8.7.6', '--sha256', 'ab' * 32, '--commit', 'c0ffee' * 6 + 'beef',
             '--windows-version', '6.0', '--debian', 'Debian GNU/Linux 13 (trixie)', '--package', 'g++-mingw-w64-x86-64-posix', '12.2.0-14+25.2',
             '--package', 'zip', '3.0-13']


def run(template, arguments):
    return subprocess.run([sys.executable, '-B', TOOL, template] + arguments, capture_output=True)


class ReleaseReadme(unittest.TestCase):
    def test_the_template_filled_in(self):
        result = run(TEMPLATE, ARGUMENTS)
        self.assertEqual(result.returncode, 0, result.stderr)
        data = result.stdout
        self.assertEqual(data.count(b'\n'), data.count(b'\r\n'), 'a line without a Windows line end')
        text = data.decode('utf-8').replace('\r\n', '\n')
        self.assertNotIn('@', text)
        # clang-format off
        expected_lines = [
            'Grelk 9.8.7.6 for 64-bit Windows',
            '    version 6.0: Windows Vista, Windows Server 2008',
            '    ' + 'ab' * 32,
            '    ' + 'c0ffee' * 6 + 'beef',
            '    g++-mingw-w64-x86-64-posix   12.2.0-14+25.2',
            '    zip                          3.0-13',
            'with these packages of Debian GNU/Linux 13 (trixie):',
        ]
        # clang-format on
        lines = text.splitlines()
        for line in expected_lines:
            self.assertIn(line, lines)
        with open(TEMPLATE, encoding='utf-8') as f:
            self.assertEqual(len(lines), len(f.read().splitlines()) + 1, 'two packages on two lines')

    def test_windows_versions_by_name(self):
        # clang-format off
        cases = [
            ('5.2',  'version 5.2: Windows XP Professional x64 Edition, Windows Server 2003'),
            ('6.1',  'version 6.1: Windows 7, Windows Server 2008 R2'),
            ('6.3',  'version 6.3: Windows 8.1, Windows Server 2012 R2'),
            ('10.0', 'version 10.0'),
        ]
        # clang-format on
        with tempfile.TemporaryDirectory() as work:
            template = os.path.join(work, 'template.txt')
            with open(template, 'w') as f:
                f.write('@WINDOWS@\n')
            for version, text in cases:
                with self.subTest(version=version):
                    arguments = list(ARGUMENTS)
                    arguments[arguments.index('--windows-version') + 1] = version
                    result = run(template, arguments)
                    self.assertEqual(result.stdout.decode('utf-8'), text + '\r\n')

    def test_a_placeholder_without_a_value_stops_it(self):
        with tempfile.TemporaryDirectory() as work:
            template = os.path.join(work, 'template.txt')
            with open(template, 'w') as f:
                f.write('Grelk @VERSION@, built on @BUILD_HOST@\n')
            result = run(template, ARGUMENTS)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stdout, b'')
            self.assertIn(b'@BUILD_HOST@ has no value', result.stderr)


if __name__ == '__main__':
    unittest.main()
