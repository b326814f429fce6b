"""The Wine prefix: one lock per prefix; made once, checked every time against what its registry
and fonts hold (tools/grelkenv.py), its settings written again if any is missing or differs, made
anew if what wineboot wrote is damaged or its making never ended (.grelk-ready is written last);
Wine's processes left in it by a command that was killed named and stopped; Wine started in it,
and every process of it stopped when the command ends.
"""
import filecmp
import os
import shutil
import subprocess
import time

from .paths import BOUNDS, WINE64, WINESERVER
from .session import Failed, indented

import grelkenv  # noqa: E402 (tools/, on the path since paths.py)
from grelkenv import Setting  # noqa: E402

# Registry values the prefix is given.
VALUES = [
    # A crash debugger that cannot start: a process that crashes, or stops at a sanitizer trap,
    # would otherwise start winedbg, which waits for ever without a terminal; now it ends at once
    # with the exception's code (an illegal instruction, 0xC000001D, gives exit status 29).
    Setting('HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug', 'Debugger', 'REG_SZ', 'grelk-no-debugger'),
]
# The scale Wine lays every program out at, in dots per inch, as KEY, NAME and TYPE without its data:
# 96 unless the run command sets another. Wine 8 reads it from HKCU\Control Panel\Desktop's
# LogPixels for every program, whatever DPI awareness it declares, and lays dialogs out at it from
# their dialog units and fonts.
DPI_VALUE = ('HKCU\\Control Panel\\Desktop', 'LogPixels', 'REG_DWORD')
DEFAULT_DPI = 96

# Wine's window settings, (NAME, VALUE) in the X11 Driver key, which holds these and nothing else.
# The tests' prefix: Managed=N removes a ~2 s stall on every hide or destroy of a window without a
# window manager.
X11_DRIVER_KEY = 'HKCU\\Software\\Wine\\X11 Driver'
X11_DRIVER = [('Managed', 'N')]
# The run command's prefix on a real desktop, beside the tests' one: there the window manager
# manages Grelk's window (listed, raised, moved, Grelk's icon), and Decorated=N keeps the frame
# out so that Wine draws Grelk's own caption, whose icon opens Grelk's system menu. Managed
# windows would stall the tests ~2 s per hide or destroy, so the tests keep a prefix of their own.
# UseTakeFocus=N: by default Wine's windows take part in WM_TAKE_FOCUS with "Input: False", and
# some window managers (icewm) then leave the new window without the keyboard; without it, the
# window manager gives the window the X focus when it maps it (openbox, metacity, icewm, fluxbox).
X11_DRIVER_DESKTOP = [('Decorated', 'N'), ('UseTakeFocus', 'N')]
# Fonts copied from fonts-wine into the prefix, which Wine finds only there. Tahoma, which
# "MS Shell Dlg" maps to: without it dialogs are laid out with another face and come out larger
# than on Windows. Marlett, which draws the caption's buttons and the system menu's glyphs:
# without it Wine draws them as letters ("r" for the close button) in whatever font the host offers.
FONTS = ['tahoma.ttf', 'tahomabd.ttf', 'marlett.ttf']
FONT_SOURCE = '/usr/share/wine/fonts'
# What wineboot writes that Grelk's layout rests on: a prefix without it is made anew.
BASE = [Setting('HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes', 'MS Shell Dlg', 'REG_SZ', 'Tahoma')]


class Prefix:
    def __init__(self, session, path, x11_driver=None, dpi=DEFAULT_DPI):
        self.session = session
        self.path = path
        self.x11_driver = x11_driver or X11_DRIVER
        self.dpi = dpi
        self.lock = None
        self.left = ''  # the holder named in the lock's file: a command that did not end
        self.wine_started = False
        self.log = None

    @property
    def env(self):
        return dict(self.session.env, WINEPREFIX=self.path)

    # What it holds -------------------------------------------------------------------------
    @property
    def values(self):
        """The registry values it holds outside the X11 Driver key, its scale with them."""
        return VALUES + [Setting(*DPI_VALUE, self.dpi)]

    def check(self):
        """(status, faults) of grelkenv.check: 0 nothing missing, 1 some of the settings, 2 what
        wineboot made."""
        values = self.values + [Setting(X11_DRIVER_KEY, name, 'REG_SZ', data) for name, data in self.x11_driver]
        return grelkenv.check(self.path, values, [X11_DRIVER_KEY], BASE,
                              [os.path.join(FONT_SOURCE, font) for font in FONTS])

    # Steps of the set-up -------------------------------------------------------------------
    def logged(self, what, argv):
        """A step of the set-up, its output kept in the set-up log (session.step), with Wine's
        errors on: shown only if the step fails, they say why (with errors off, a reg add that
        Wine could not start ended with 1 and said nothing)."""
        self.session.step(argv, what, log=self.log, where=self.path, status=1,
                          env=dict(self.env, WINEDEBUG='-all,err+all'))

    # The prefix ----------------------------------------------------------------------------
    def hold(self):
        if self.lock is None:
            self.lock = self.session.lock(self.path + '.lock', f'the Wine prefix {self.path}')
            self.left = self.lock.left

    def let_go(self):
        if self.lock:
            self.session.unlock(self.lock)
            self.lock = None

    def clear(self):
        """Wine processes may serve the prefix while no command holds its lock: those of a command
        that was killed before it could stop them (the lock's file still names it), which are
        stopped and then named, those stopped and no others (a wineserver may end by itself
        meanwhile); or ones started outside the project's commands, which are waited for (the bound
        'foreign') and then left, naming them, since stopping them is not the command's to do."""
        if self.left:
            stopped = grelkenv.stop(self.path)
            if stopped:
                self.session.say(f'left running in {self.path} by a command that did not end ({self.left}):',
                                 ' '.join(f'{pid} {name}' for pid, name in stopped) + '; stopped them')
            return
        left = grelkenv.prefix_processes(self.path)
        if not left:
            return
        named = ' '.join(f'{pid} {name}' for pid, name in left)
        self.session.say(f'Wine processes that no command of this project started serve {self.path}: {named};',
                         f"waiting up to {BOUNDS['foreign']} s for them to end")
        deadline = time.monotonic() + BOUNDS['foreign']
        while time.monotonic() < deadline:
            time.sleep(0.5)
            if not grelkenv.prefix_processes(self.path):
                return
        self.session.fail(f'they still run: let them end (WINEPREFIX={self.path} {WINESERVER} -k stops them all),',
                          'then run again')

    def stop_wine(self):
        """Every process of the prefix: its wineserver's, and whatever else still serves it."""
        if not self.wine_started:
            return
        subprocess.run([WINESERVER, '-k'], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        grelkenv.stop(self.path)
        self.wine_started = False

    def ensure(self, copy_of=None):
        """The prefix checked, and its settings written or it made anew where they are not what
        they should be; `copy_of` a prefix at rest, it is made a copy of that first."""
        self.hold()
        self.clear()
        self.log = self.session.tmp_file('setup.log')
        open(self.log, 'a').close()
        self.wine_started = True  # from here on, the command's end stops every process of the prefix
        self.session.at_end.append(self.stop_wine)
        if copy_of:
            self.copy(copy_of, self.path)
        ready = os.path.join(self.path, '.grelk-ready')
        making = os.path.join(self.path, '.grelk-making')
        status = 2
        if os.path.isfile(ready):
            status, faults = self.check()
            if status == 0:
                return
            if status == 2:
                self.session.say(f'the Wine prefix {self.path} is damaged, and is made anew:')
            else:
                self.session.say(f'the Wine prefix {self.path} lacks some of its settings, which are written again:')
            indented('\n'.join(faults))
        elif os.path.exists(self.path) and not os.path.exists(making) and os.listdir(self.path):
            self.session.fail(f'{self.path} holds files, but no command of this project made a Wine prefix there:',
                              'move it away, or name another folder in GRELK_WINEPREFIX')
        if status == 2:
            self.session.stage(f'making the Wine prefix {self.path} (about 20 s, once)')
            shutil.rmtree(self.path, ignore_errors=True)
            os.makedirs(self.path, exist_ok=True)
            open(making, 'w').close()
            self.logged('making the Wine prefix (wineboot)', [WINE64, 'wineboot', '-u'])
            self.logged("making the Wine prefix (waiting for its wineserver to save it)", [WINESERVER, '-w'])
        self.session.stage("writing the Wine prefix's settings")
        # A wineserver of the set-up's own, so that what it says (a registry it cannot save when
        # it ends) goes to the set-up log. Persistent, and ended only after the last step: one
        # with a timeout may be ending just as a step starts on a loaded machine, and that step
        # fails ("ShellExecuteEx failed: Internal error", seen with -p5 beside two busy loops).
        self.logged('starting a wineserver for the set-up', [WINESERVER, '-p'])
        self.session.call([WINE64, 'reg', 'delete', X11_DRIVER_KEY, '/f'], env=self.env,  # absent at first
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for name, data in self.x11_driver:
            self.logged(f'writing {X11_DRIVER_KEY}\\{name}',
                        [WINE64, 'reg', 'add', X11_DRIVER_KEY, '/v', name, '/t', 'REG_SZ', '/d', data, '/f'])
        for key, name, kind, data in self.values:
            self.logged(f'writing {key}\\{name}',
                        [WINE64, 'reg', 'add', key, '/v', name, '/t', kind, '/d', str(data), '/f'])
        self.logged("saving the prefix's registry (ending its wineserver)", [WINESERVER, '-k'])
        self.logged("saving the prefix's registry (waiting for its wineserver to end)", [WINESERVER, '-w'])
        fonts = os.path.join(self.path, 'drive_c', 'windows', 'Fonts')
        for font in FONTS:
            source = os.path.join(FONT_SOURCE, font)
            target = os.path.join(fonts, font)
            if not (os.path.exists(target) and filecmp.cmp(source, target, shallow=False)):
                self.logged(f'copying {font} into the prefix', ['cp', source, fonts + '/'])
        status, faults = self.check()
        if status != 0:
            self.session.say(f'the Wine prefix {self.path} still lacks its settings after they were written:')
            indented('\n'.join(faults))
            self.session.say('what the set-up printed:')
            with open(self.log, encoding='utf-8', errors='replace') as f:
                self.session.tail_and_space(f.read(), self.path)
            raise Failed(1)
        if not os.path.isfile(ready):
            with open(ready, 'w') as f:
                f.write(f'made by {self.session.name}, {time.strftime("%Y-%m-%d %H:%M:%S")}\n')
        if os.path.exists(making):
            os.remove(making)

    def copy(self, source, target):
        """The prefix `source`, at rest (no wineserver, its registry saved), copied whole to
        `target`, replacing what was there: the tests copy their own prefixes from such a copy
        rather than each making one."""
        partial = target + '.partial'
        shutil.rmtree(partial, ignore_errors=True)
        self.session.stage(f'copying the Wine prefix {source} to {target}, for the tests')
        self.logged(f'copying the Wine prefix to {partial}', ['cp', '-a', '--reflink=auto', source, partial])
        shutil.rmtree(target, ignore_errors=True)
        os.rename(partial, target)

    def start_wine(self, warmup_exe, seed=None):
        """The prefix's wineserver, persistent, so that it does not end and start again between
        tests; then one quiet GUI process held open, so that Wine's desktop process neither
        inherits the caller's output nor exits and restarts between tests (each restart costs a
        test about 1.2 s). With `seed`, the prefix is first copied there (copy)."""
        self.session.env['WINEPREFIX'] = self.path
        self.ensure()
        if seed:
            self.copy(self.path, seed)
        self.session.stage('starting Wine')
        # It returns once the server is up, and fails if another one serves the prefix: one that
        # started since clear() looked, and is not this command's to stop.
        try:
            self.logged(f'starting the wineserver for {self.path}', [WINESERVER, '-p'])
        except Failed:
            self.wine_started = False
            raise
        # The tests start only once Wine's desktop process is up, not after a fixed pause: on a
        # new prefix, a suite started while it was still coming up once ended with status 1.
        ready = self.session.tmp_file('desktop-up')
        log = self.session.tmp_file('warmup.log')
        with open(log, 'w') as out:
            warmup = self.session.spawn([WINE64, warmup_exe, 'Z:' + ready.replace('/', '\\')], stdout=out, stderr=out)
        deadline = time.monotonic() + BOUNDS['start']
        while not os.path.exists(ready):
            if not warmup.running() or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        else:
            return
        if warmup.running():
            self.session.say(f"Wine's desktop process did not come up within {BOUNDS['start']} s for {self.path};",
                             "the warm-up's output:")
        else:
            self.session.say(f"Wine's desktop process did not come up for {self.path}:",
                             f'the warm-up (wine_warmup.exe) ended with exit status {warmup.wait()}; its output:')
        with open(log, encoding='utf-8', errors='replace') as f:
            indented(f.read())
        raise Failed(1)
