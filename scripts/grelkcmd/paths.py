"""Where things are: the checkout, the build folders, Wine, and the environment every program a
command starts gets."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, 'tools'))  # the tools the driver uses, put on the path here only
from bounds import BOUNDS  # noqa: E402 (the bounds of every wait: harness/bounds.txt)
from grelkenv import WINE64, WINESERVER  # noqa: E402,F401 (where Wine is, named once)


class Paths:
    def __init__(self, arguments):
        self.build = arguments.get('GRELK_BUILD') or os.path.join(ROOT, 'build')
        self.win = os.path.join(self.build, 'win')
        self.native = os.path.join(self.build, 'native')
        self.win_checked = os.path.join(self.build, 'win-ubsan')
        # GRELK_WINEPREFIX puts the Wine prefix elsewhere (the tests that start the run command use it).
        self.own_prefix = arguments.get('GRELK_WINEPREFIX')
        self.prefix = self.own_prefix or os.path.join(self.build, 'wineprefix')
        self.desktop_prefix = self.own_prefix or os.path.join(self.build, 'wineprefix-desktop')
        # A copy of the tests' prefix that the test command makes for the tests that need a
        # prefix of their own (tests/commands): they copy it rather than each make one.
        self.prefix_seed = os.path.join(self.build, 'wineprefix-seed')


def environment(paths, environ):
    """The environment of every program the command starts, made once from the caller's `environ`
    (session.env; a command changes it there, never in os.environ)."""
    env = dict(environ)
    env['GRELK_BUILD'] = paths.build
    env['WINEPREFIX'] = paths.prefix
    env['WINEDEBUG'] = env.get('WINEDEBUG') or '-all,err+module,err+virtual'
    env['WINEDLLOVERRIDES'] = 'mscoree,mshtml='
    # Wine finds a program by its Unix path only in a UTF-8 locale: without one, a checkout in a
    # folder named with a letter outside ASCII ("grelk ü") fails with c0000135. C.UTF-8 whatever
    # the caller's, so that Wine's own texts (the message boxes' buttons) are the ones the tests
    # expect.
    env['LC_ALL'] = 'C.UTF-8'
    env.pop('LANGUAGE', None)
    # Python's byte-code caches would land in the source tree (bench/__pycache__).
    env['PYTHONDONTWRITEBYTECODE'] = '1'
    # Wine 10's wineserver aborts ("free(): invalid pointer") whenever TMPDIR is set, in any
    # prefix: the command keeps the caller's TMPDIR for its own temporary folder (Session.tmp)
    # and hands TMPDIR to no program it starts, but as GRELK_TMPDIR to the commands it starts.
    if env.get('TMPDIR'):
        env['GRELK_TMPDIR'] = env.pop('TMPDIR')
    return env
