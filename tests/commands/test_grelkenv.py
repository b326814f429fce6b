#!/usr/bin/env python3
"""tools/grelkenv.py, which the commands ask what a Wine prefix holds and which processes serve it:
its reading of Wine's registry files (and of files cut off), its verdict on a prefix made here
file by file, which processes of a /proc made here it counts as serving a prefix, stopping real
processes, one of which ignores TERM, and the desktop's scale read from what X tools print (the
window-manager test reads it from real X servers)."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import grelkenv  # noqa: E402
from grelkenv import Setting  # noqa: E402

# A registry file as Wine writes one: keys with their escaped backslashes, a string with escapes,
# a DWORD, a hex value over two lines, a default value, and a key named with a bracket.
SYSTEM_REG = r'''WINE REGISTRY Version 2
;; All keys relative to REGISTRY\\Machine

#arch=win64

[Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug] 1797357813
#time=1dd8cbe9948e0ae
"Auto"="1"
"Debugger"="grelk-no-debugger"

[Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes] 1797357800
#time=1dd8cbe91c9d68a
"MS Shell Dlg"="Tahoma"
"Path \"quoted\""="C:\\windows\\x\xe9"
"Size"=dword:0000002a
"Link"=hex(6):5c,00,52,00,65,00,67,00,69,00,73,00,74,00,72,00,79,00,5c,00,4d,00,\
  61,00,63,00
@="default"

[Software\\Odd\]Name] 1797357800
"Weight"=dword:ffffffff
'''

USER_REG = r'''WINE REGISTRY Version 2
;; All keys relative to REGISTRY\\User\\S-1-5-21-0-0-0-1000

#arch=win64

[Software\\Wine\\X11 Driver] 1797357813
#time=1dd8cbe992e4b7c
"Managed"="N"
'''

AEDEBUG = 'HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug'
SUBSTITUTES = 'HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes'
X11 = 'HKCU\\Software\\Wine\\X11 Driver'


class ReadingRegistryFiles(unittest.TestCase):
    def test_values_of_each_kind(self):
        keys = grelkenv.parse_reg(SYSTEM_REG)
        aedebug = 'software\\microsoft\\windows nt\\currentversion\\aedebug'
        substitutes = 'software\\microsoft\\windows nt\\currentversion\\fontsubstitutes'
        # clang-format off
        cases = [
            (aedebug,            'debugger',         ('REG_SZ', 'grelk-no-debugger')),
            (substitutes,        'ms shell dlg',     ('REG_SZ', 'Tahoma')),
            (substitutes,        'path "quoted"',    ('REG_SZ', 'C:\\windows\\x\xe9')),
            (substitutes,        'size',             ('REG_DWORD', 42)),
            (substitutes,        '',                 ('REG_SZ', 'default')),
            ('software\\odd]name', 'weight',         ('REG_DWORD', 0xFFFFFFFF)),
        ]
        # clang-format on
        for key, name, value in cases:
            with self.subTest(key=key, name=name):
                self.assertEqual(keys[key][name], value)
        # The hex value's second line is no value of its own.
        self.assertEqual(sorted(keys[substitutes]), ['', 'link', 'ms shell dlg', 'path "quoted"', 'size'])

    def test_a_file_cut_off_or_not_a_registry_file_is_damaged(self):
        # clang-format off
        cases = [
            ('cut in the middle of a line',   SYSTEM_REG[:SYSTEM_REG.index('Tahoma') + 3]),
            ('cut inside a hex value',        SYSTEM_REG[:SYSTEM_REG.index('  61,00')]),
            ('cut after a string began',      SYSTEM_REG[:SYSTEM_REG.index('Tahoma')] + '\n'),
            ('empty',                         ''),
            ('another format',                'REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n'),
        ]
        # clang-format on
        for what, text in cases:
            with self.subTest(what):
                with self.assertRaises(grelkenv.Damaged):
                    grelkenv.parse_reg(text)

    def test_a_file_cut_at_a_line_end_reads_as_far_as_it_goes(self):
        cut = SYSTEM_REG[:SYSTEM_REG.index('[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Font')]
        keys = grelkenv.parse_reg(cut)
        self.assertNotIn('software\\microsoft\\windows nt\\currentversion\\fontsubstitutes', keys)


class CheckingAPrefix(unittest.TestCase):
    """A prefix made here: the two registry files and a Fonts folder, with two 'fonts' of the
    project's in another folder standing in for /usr/share/wine/fonts."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.prefix = os.path.join(self.work.name, 'prefix')
        self.fonts = os.path.join(self.prefix, 'drive_c', 'windows', 'Fonts')
        self.sources = os.path.join(self.work.name, 'share')
        os.makedirs(self.fonts)
        os.makedirs(self.sources)
        self.write('system.reg', SYSTEM_REG)
        self.write('user.reg', USER_REG)
        for name, data in (('tahoma.ttf', b'tahoma'), ('marlett.ttf', b'marlett')):
            with open(os.path.join(self.sources, name), 'wb') as f:
                f.write(data)
            shutil.copy(os.path.join(self.sources, name), self.fonts)

    def tearDown(self):
        self.work.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.prefix, name), 'w', encoding='utf-8') as f:
            f.write(text)

    def check(self, **changes):
        wanted = dict(values=[Setting(AEDEBUG, 'Debugger', 'REG_SZ', 'grelk-no-debugger'),
                              Setting(X11, 'Managed', 'REG_SZ', 'N'), Setting(SUBSTITUTES, 'Size', 'REG_DWORD', 42)],
                      only=[X11], base=[Setting(SUBSTITUTES, 'MS Shell Dlg', 'REG_SZ', 'Tahoma')],
                      fonts=[os.path.join(self.sources, n) for n in ('tahoma.ttf', 'marlett.ttf')])
        wanted.update(changes)
        return grelkenv.check(self.prefix, **wanted)

    def test_a_prefix_that_holds_its_settings(self):
        self.assertEqual(self.check(), (0, []))

    def test_what_is_wrong_and_whether_the_prefix_is_made_anew(self):
        def edit(name, old, new):
            return lambda: self.write(name, (SYSTEM_REG if name == 'system.reg' else USER_REG).replace(old, new))

        def remove(*parts):
            return lambda: os.remove(os.path.join(self.prefix, *parts))

        def overwrite(*parts):
            def change():
                with open(os.path.join(self.prefix, *parts), 'wb') as f:
                    f.write(b'other')
            return change

        # what, the damage, the status, what the one line names
        # clang-format off
        cases = [
            ('a setting missing',      edit('user.reg', '"Managed"="N"\n', ''),         1, 'Managed is missing'),
            ('a setting changed',      edit('user.reg', '"Managed"="N"', '"Managed"="Y"'), 1, 'Managed is "Y", not "N"'),
            ('a DWORD changed',        edit('system.reg', 'dword:0000002a', 'dword:0000002b'), 1, 'Size is 0x2b, not 0x2a'),
            ('the key not ours alone', edit('user.reg', '"Managed"="N"', '"Managed"="N"\n"Decorated"="N"'),
                                                                                        1, 'decorated is set'),
            ('the whole key gone',     edit('user.reg', '[Software\\\\Wine\\\\X11 Driver]', '[Software\\\\Other]'),
                                                                                        1, 'Managed is missing'),
            ('a font missing',         remove('drive_c', 'windows', 'Fonts', 'marlett.ttf'), 1, 'marlett.ttf is missing'),
            ('a font replaced',        overwrite('drive_c', 'windows', 'Fonts', 'tahoma.ttf'), 1, 'tahoma.ttf differs'),
            ("wineboot's value gone",  edit('system.reg', '"MS Shell Dlg"="Tahoma"\n', ''), 2, 'MS Shell Dlg is missing'),
            ('system.reg missing',     remove('system.reg'),                                2, 'system.reg is missing'),
            ('user.reg missing',       remove('user.reg'),                                  2, 'user.reg is missing'),
            ('system.reg cut in half', lambda: self.write('system.reg', SYSTEM_REG[:len(SYSTEM_REG) // 2]),
                                                                                        2, 'system.reg is damaged'),
        ]
        # clang-format on
        for what, damage, status, named in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()  # a prefix of its own for each case
                damage()
                got, faults = self.check()
                self.assertEqual(got, status, faults)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(named, faults[0])

    def test_a_missing_font_is_the_projects_own_setting(self):
        os.remove(os.path.join(self.fonts, 'tahoma.ttf'))
        got = grelkenv.check(self.prefix, [Setting(X11, 'Managed', 'REG_SZ', 'N')], [X11], [],
                             [os.path.join(self.sources, 'tahoma.ttf')])
        self.assertEqual(got, (1, ['fonts: tahoma.ttf is missing']))


class FindingAPrefixsProcesses(unittest.TestCase):
    """A /proc made here: each process a folder with its executable, environment and name."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.proc = os.path.join(self.work.name, 'proc')
        self.wine = os.path.join(self.work.name, 'wine')
        self.other = os.path.join(self.work.name, 'bin')
        self.prefix = os.path.join(self.work.name, 'prefix')
        for folder in (self.proc, self.wine, self.other, self.prefix):
            os.mkdir(folder)
        for folder, name in ((self.wine, 'wine64'), (self.wine, 'wineserver64'), (self.other, 'bash')):
            open(os.path.join(folder, name), 'w').close()

    def tearDown(self):
        self.work.cleanup()

    def process(self, pid, exe, environ, name='x'):
        folder = os.path.join(self.proc, str(pid))
        os.mkdir(folder)
        if exe:
            os.symlink(exe, os.path.join(folder, 'exe'))
        with open(os.path.join(folder, 'environ'), 'wb') as f:
            f.write(b'\0'.join(e.encode() for e in environ) + b'\0')
        with open(os.path.join(folder, 'comm'), 'w') as f:
            f.write(name + '\n')

    def test_only_wine_processes_of_that_prefix(self):
        wine64, server, bash = (os.path.join(self.wine, 'wine64'), os.path.join(self.wine, 'wineserver64'),
                                os.path.join(self.other, 'bash'))
        mine = 'WINEPREFIX=' + self.prefix
        # pid, executable, environment, name, whether it serves the prefix
        # clang-format off
        cases = [
            (101, server, ['HOME=/root', mine],                      'wineserver64',   True),
            (102, wine64, [mine, 'DISPLAY=:3'],                      'winedevice.exe', True),
            (103, bash,   [mine],                                    'bash',           False),  # a shell that exported it
            (104, wine64, ['WINEPREFIX=' + self.prefix + '-desktop'], 'explorer.exe',  False),  # another prefix
            (105, wine64, ['WINEPREFIX=' + self.prefix + '/'],       'services.exe',   False),  # not the same text
            (106, wine64, ['OLD_WINEPREFIX=' + self.prefix],         'Grelk.exe',      False),
            (107, None,   [mine],                                    'gone',           False),  # no executable to read
        ]
        # clang-format on
        for pid, exe, environ, name, _ in cases:
            self.process(pid, exe, environ, name)
        os.mkdir(os.path.join(self.proc, 'self'))
        found = grelkenv.prefix_processes(self.prefix, wine_dir=self.wine, proc=self.proc)
        self.assertEqual(found, [(pid, name) for pid, _, _, name, serves in cases if serves])


class StoppingAPrefixsProcesses(unittest.TestCase):
    """Real processes: sleep standing in for Wine's (its folder passed as Wine's), each with a
    WINEPREFIX; one of them ignores TERM and must be killed, one is stopped (SIGSTOP, as a leftover
    that must not end by itself before it is looked for) and still ends by its TERM, one of
    another prefix stays."""

    def start(self, prefix, ignore_term=False):
        env = dict(os.environ, WINEPREFIX=prefix)
        process = subprocess.Popen(['sleep', '60'], env=env, preexec_fn=(
            (lambda: signal.signal(signal.SIGTERM, signal.SIG_IGN)) if ignore_term else None))
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def test_term_then_kill_and_no_other_prefix(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        prefix, other = os.path.join(work.name, 'prefix'), os.path.join(work.name, 'other')
        polite, stubborn, bystander = self.start(prefix), self.start(prefix, ignore_term=True), self.start(other)
        frozen = self.start(prefix)
        sleep_dir = os.path.dirname(os.path.realpath(shutil.which('sleep')))
        deadline = time.monotonic() + 20
        while len(grelkenv.prefix_processes(prefix, wine_dir=sleep_dir)) < 3:
            self.assertLess(time.monotonic(), deadline, 'the three processes did not exec sleep within 20 s')
            time.sleep(0.02)
        os.kill(frozen.pid, signal.SIGSTOP)

        start = time.monotonic()
        stopped = grelkenv.stop(prefix, wine_dir=sleep_dir, grace=0.5)
        took = time.monotonic() - start

        self.assertEqual(sorted(pid for pid, _ in stopped), sorted([polite.pid, stubborn.pid, frozen.pid]))
        self.assertEqual(polite.wait(timeout=5), -signal.SIGTERM)
        self.assertEqual(frozen.wait(timeout=5), -signal.SIGTERM)
        self.assertEqual(stubborn.wait(timeout=5), -signal.SIGKILL)
        self.assertIsNone(bystander.poll())
        self.assertLess(took, 5)
        self.assertEqual(grelkenv.prefix_processes(prefix, wine_dir=sleep_dir), [])


class TheDesktopsScale(unittest.TestCase):
    """desktop-dpi: GRELK_DPI, else Xft.dpi, else the X screen's resolution, else 96."""

    XDPYINFO = ('name of display:    :5\nscreen #0:\n  dimensions:    3840x2160 pixels (508x286 millimeters)\n'
                '  resolution:    %s dots per inch\n  depths (7):    24, 1, 4, 8, 15, 16, 32\n')

    def test_where_the_scale_comes_from(self):
        resources = 'Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t%s\n'
        # GRELK_DPI, xrdb -query's output, xdpyinfo's, the scale, where it came from
        # clang-format off
        cases = [
            ('',    resources % '192',  self.XDPYINFO % '144x144', 192, 'Xft.dpi'),
            ('',    resources % '144',  '',                        144, 'Xft.dpi'),
            ('',    resources % '120.4', '',                       120, 'Xft.dpi'),     # GNOME's text scaling
            ('',    resources % '110',  '',                        110, 'Xft.dpi'),     # as the desktop says it
            ('',    resources % '72',   '',                         96, 'Xft.dpi'),     # never below 96
            ('',    resources % '9600', '',                        480, 'Xft.dpi'),     # nor above 480
            ('',    resources % 'big',  self.XDPYINFO % '144x144', 144, 'X screen'),   # no number
            ('',    'Xft.dpix:\t192\n', self.XDPYINFO % '144x144', 144, 'X screen'),  # another resource
            ('',    '',                 self.XDPYINFO % '144x144', 144, 'X screen'),
            ('',    '',                 self.XDPYINFO % '100x100',  96, 'X screen'),   # Xvfb's own: a step
            ('',    '',                 self.XDPYINFO % '110x110', 120, 'X screen'),
            ('',    '',                 self.XDPYINFO % '200x180', 192, 'X screen'),   # across
            ('',    '',                 self.XDPYINFO % '75x75',    96, 'X screen'),
            ('',    '',                 '',                         96, 'neither'),
            ('',    '',                 'xdpyinfo:  unable to open display ":9".\n', 96, 'neither'),
            ('168', resources % '192',  self.XDPYINFO % '144x144', 168, 'GRELK_DPI'),
            ('96',  resources % '192',  '',                         96, 'GRELK_DPI'),  # back to 96 by hand
        ]
        # clang-format on
        for setting, xrdb, xdpyinfo, dpi, source in cases:
            with self.subTest(setting=setting, xrdb=xrdb, xdpyinfo=xdpyinfo):
                got, said = grelkenv.desktop_dpi(setting, xrdb, xdpyinfo)
                self.assertEqual(got, dpi)
                self.assertIn(source, said)

    def test_grelk_dpi_is_a_whole_number_from_96_to_480(self):
        for text in ('96', '97', '144', '480'):
            with self.subTest(text):
                self.assertEqual(grelkenv.dpi_setting(text), int(text))
        for text in ('95', '481', '0', '-144', '+144', '0144', '144.0', '1e2', ' 144', '144 ', 'high', '14400'):
            with self.subTest(text):
                with self.assertRaisesRegex(ValueError, re.escape(f"GRELK_DPI takes a whole number from 96 to 480, not '{text}'")):
                    grelkenv.dpi_setting(text)


if __name__ == '__main__':
    unittest.main()
