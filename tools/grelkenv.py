"""What the commands (scripts/grelkcmd) and the tests need to know about a Wine prefix and cannot
ask Wine: which processes serve it and stopping them (prefix_processes, stop), whether it holds
the settings the project gives it (check: 0 if nothing is missing, 1 if only the project's own
settings are missing or differ, 2 if what wineboot made is damaged, a registry file missing or cut
off or a base value missing: then the prefix must be made anew), and the scale in dots per inch
that the desktop asks programs to draw at (desktop_dpi: GRELK_DPI's value, else the X resources'
Xft.dpi, else the X screen's resolution to the nearest step of 24 (25 %), else 96; never below 96
nor above 480). Where Wine is: WINE64 and WINESERVER.

A Wine process serves PREFIX when its executable is one of Wine's (in the folder of
/usr/lib/wine/wine64's target) and its environment names PREFIX as WINEPREFIX. Every process
started in a prefix inherits that variable, and the wineserver too.
"""

import filecmp
from collections import namedtuple
import os
import re
import select
import signal
import time

WINE64 = '/usr/lib/wine/wine64'
WINESERVER = '/usr/lib/wine/wineserver'
WINE_DIR = os.path.dirname(os.path.realpath(WINE64))


# Processes ------------------------------------------------------------------------------------

def _read(path, mode='rb'):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError:  # gone meanwhile, or not ours to read
        return None


def serves(pid, prefix, wine_dir=WINE_DIR, proc='/proc'):
    """Whether process `pid` is a Wine process whose WINEPREFIX is `prefix`."""
    try:
        exe = os.path.realpath(os.readlink(f'{proc}/{pid}/exe'))
    except OSError:
        return False
    if os.path.dirname(exe) != wine_dir:
        return False
    environ = _read(f'{proc}/{pid}/environ')
    if environ is None:
        return False
    wanted = b'WINEPREFIX=' + os.fsencode(prefix)
    return wanted in environ.split(b'\0')


def prefix_processes(prefix, wine_dir=WINE_DIR, proc='/proc'):
    """[(pid, name)] of the Wine processes serving `prefix`, but this process and its parent."""
    prefix = os.path.realpath(prefix)
    found = []
    for entry in os.listdir(proc):
        if not entry.isdigit():
            continue
        pid = int(entry)
        if pid in (os.getpid(), os.getppid()) or not serves(pid, prefix, wine_dir, proc):
            continue
        name = (_read(f'{proc}/{pid}/comm', 'r') or '?').strip()
        found.append((pid, name))
    return sorted(found)


def stop(prefix, wine_dir=WINE_DIR, grace=5.0, rounds=5):
    """Stops the Wine processes serving `prefix`: TERM, and KILL for those still there after
    `grace` seconds; then looks again, since a process that was being started as its wineserver
    went may come up on a server of its own, up to `rounds` times. Returns [(pid, name)] of those
    stopped."""
    stopped = []
    for _ in range(rounds):
        found = _stop_once(prefix, wine_dir, grace)
        if not found:
            break
        stopped += found
        time.sleep(0.2)
    return stopped


def _stop_once(prefix, wine_dir, grace):
    """One round of stop(). Each process is held by a pidfd and checked again through it, so
    that a PID that a new process took meanwhile is never signalled."""
    held = []
    for pid, name in prefix_processes(prefix, wine_dir):
        try:
            fd = os.pidfd_open(pid)
        except OSError:
            continue  # ended already
        if serves(pid, os.path.realpath(prefix), wine_dir):  # still that process, not a new one
            held.append((pid, name, fd))
        else:
            os.close(fd)
    for _, _, fd in held:
        _signal(fd, signal.SIGTERM)
        _signal(fd, signal.SIGCONT)  # a stopped process takes its TERM only once it runs again
    deadline = time.monotonic() + grace
    for _, _, fd in held:
        # A pidfd turns readable when its process ends.
        if not select.select([fd], [], [], max(0.0, deadline - time.monotonic()))[0]:
            _signal(fd, signal.SIGKILL)
    for _, _, fd in held:
        select.select([fd], [], [], 5.0)
        os.close(fd)
    return [(pid, name) for pid, name, _ in held]


def _signal(fd, signum):
    try:
        signal.pidfd_send_signal(fd, signum)
    except ProcessLookupError:
        pass


# The registry --------------------------------------------------------------------------------

# Which file of the prefix holds a root key's values.
_HIVES = {'HKLM': 'system.reg', 'HKEY_LOCAL_MACHINE': 'system.reg',
          'HKCU': 'user.reg', 'HKEY_CURRENT_USER': 'user.reg'}


class Damaged(Exception):
    """A registry file that is missing or does not read to its end."""


def _unescape(text, end='"'):
    """A string of a .reg file after its opening quote (or bracket): returns (value, the rest
    after its closing `end`)."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == end:
            return ''.join(out), text[i + 1:]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n == 'x':
                j = i + 2
                while j < len(text) and j < i + 6 and text[j] in '0123456789abcdefABCDEF':
                    j += 1
                out.append(chr(int(text[i + 2:j], 16)))
                i = j
                continue
            out.append({'n': '\n', 'r': '\r', 't': '\t', '0': '\0'}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    raise ValueError('a string without its end')


def parse_reg(text):
    """{key: {name: (type, data)}} of a Wine registry file, keys and names in lower case, types
    REG_SZ or REG_DWORD (data as str or int); other types are kept as their raw text. Raises
    Damaged when the file does not read to its end, as when it was cut off."""
    if not text.startswith('WINE REGISTRY Version 2'):
        raise Damaged('it does not start as a Wine registry file')
    if not text.endswith('\n'):
        raise Damaged('it ends in the middle of a line')
    keys, key, pending = {}, None, ''
    for number, line in enumerate(text[:-1].split('\n'), 1):
        line = pending + line
        if line.endswith('\\'):
            pending = line[:-1].rstrip() + ' '  # a long hex value goes on over several lines
            continue
        pending = ''
        try:
            if line.startswith('['):
                name, rest = _unescape(line[1:], ']')
                key = keys.setdefault(name.lower(), {})
            elif key is not None and line[:1] in ('"', '@'):
                if line.startswith('@'):
                    name, rest = '', line[1:]
                else:
                    name, rest = _unescape(line[1:])
                if not rest.startswith('='):
                    raise ValueError('no "=" after the name')
                rest = rest[1:]
                if rest.startswith('"'):
                    value = ('REG_SZ', _unescape(rest[1:])[0])
                elif rest.startswith('dword:'):
                    value = ('REG_DWORD', int(rest[6:], 16))
                else:
                    value = ('raw', rest)
                key[name.lower()] = value
        except ValueError as error:
            raise Damaged(f'line {number} does not read: {error}')
    if pending:
        raise Damaged('it ends in the middle of a value')
    return keys


class RegistryFiles:
    """The registry files of a prefix, read once each."""

    def __init__(self, path):
        self.path = path
        self._hives = {}

    def hive(self, root):
        file = _HIVES.get(root.upper())
        if file is None:
            raise ValueError(f'unknown root key {root}')
        if file not in self._hives:
            text = _read(os.path.join(self.path, file), 'r')
            if text is None:
                raise Damaged(f'{file} is missing')
            try:
                self._hives[file] = parse_reg(text)
            except Damaged as damage:
                raise Damaged(f'{file} is damaged: {damage}')
        return self._hives[file]

    def key(self, path):
        root, _, rest = path.partition('\\')
        return self.hive(root).get(rest.lower())


class Setting(namedtuple('Setting', 'key name kind data')):
    """A registry value the project gives a prefix: KEY, value NAME, its type (REG_SZ or
    REG_DWORD) and its DATA (a string or a number)."""

    def wanted(self):
        """(type, data) as the registry files give them."""
        if self.kind not in ('REG_SZ', 'REG_DWORD'):
            raise ValueError(f'{self}: only REG_SZ and REG_DWORD settings are checked')
        return self.kind, int(self.data) if self.kind == 'REG_DWORD' else self.data


def _shown(value):
    kind, data = value
    return f'{data:#x}' if kind == 'REG_DWORD' else f'"{data}"'


def check(prefix, values=(), only=(), base=(), fonts=()):
    """(status, [what is wrong]) of the prefix against the Settings `values` (and no other value
    in the keys `only`), the Settings `base` that wineboot writes, and the `fonts` (their
    sources) copied in: status 0 if nothing is wrong, 1 if only the project's own are, 2 if what
    wineboot made is."""
    reg = RegistryFiles(prefix)
    ours, made = [], []

    def compare(settings, into):
        for key, name, wanted in ((s.key, s.name, s.wanted()) for s in settings):
            got = (reg.key(key) or {}).get(name.lower())
            if got is None:
                into.append(f'{key}: {name} is missing (wanted {_shown(wanted)})')
            elif got != wanted:
                into.append(f'{key}: {name} is {_shown(got)}, not {_shown(wanted)}')

    try:
        compare(base, made)
        compare(values, ours)
        for key in only:
            named = {v.name.lower() for v in values if v.key == key}
            for name in sorted(set(reg.key(key) or {}) - named):
                ours.append(f'{key}: {name} is set, and only the project\'s values belong there')
    except Damaged as damage:
        made.append(str(damage))
    for source in fonts:
        target = os.path.join(prefix, 'drive_c', 'windows', 'Fonts', os.path.basename(source))
        if not os.path.exists(target):
            ours.append(f'fonts: {os.path.basename(source)} is missing')
        elif not filecmp.cmp(source, target, shallow=False):
            ours.append(f'fonts: {os.path.basename(source)} differs from {source}')
    return (2 if made else 1 if ours else 0), made + ours


# The desktop's scale --------------------------------------------------------------------------

# The scales the commands hand to Wine, in dots per inch: 96 is 100 %; 480, 500 %, is as far as
# any screen goes. The commands check GRELK_DPI with dpi_setting before they do anything
# (scripts/grelkcmd/options.py; tests/commands/test_command_line.py holds them to it).
LOWEST_DPI, HIGHEST_DPI = 96, 480
# Windows offers its scales in steps of 25 %: an X screen's resolution, often measured from the
# monitor's size (Xvfb says 100), is taken to the nearest of them.
DPI_STEP = 24


def dpi_setting(text):
    """GRELK_DPI's value as a number, or ValueError saying what is wrong with it."""
    if not re.fullmatch(r'[1-9][0-9]{0,3}', text) or not LOWEST_DPI <= int(text) <= HIGHEST_DPI:
        raise ValueError(f'GRELK_DPI takes a whole number from {LOWEST_DPI} to {HIGHEST_DPI}, '
                         f'not \'{text}\'')
    return int(text)


def xft_dpi(resources):
    """Xft.dpi of `xrdb -query`'s output as a number, or None if it sets none (or no number)."""
    for line in resources.splitlines():
        name, colon, value = line.partition(':')
        if colon and name.strip() == 'Xft.dpi':
            try:
                dpi = float(value.strip())
            except ValueError:
                return None
            return dpi if dpi > 0 else None
    return None


def screen_dpi(xdpyinfo):
    """The first screen's horizontal resolution in xdpyinfo's output, or None."""
    found = re.search(r'^\s*resolution:\s*([0-9]+)x([0-9]+) dots per inch', xdpyinfo, re.MULTILINE)
    return int(found.group(1)) if found and int(found.group(1)) > 0 else None


def desktop_dpi(setting=None, resources='', xdpyinfo=''):
    """(dpi, where it came from): GRELK_DPI's `setting` if given, else Xft.dpi in the X
    `resources`, else the X screen's resolution in `xdpyinfo`'s output to the nearest step,
    else 96; within LOWEST_DPI..HIGHEST_DPI. Raises ValueError for a bad setting."""
    if setting:
        return dpi_setting(setting), 'GRELK_DPI'
    dpi, source = xft_dpi(resources), "the X resources' Xft.dpi"
    if dpi is None:
        dpi, source = screen_dpi(xdpyinfo), "the X screen's resolution"
        if dpi is not None:
            dpi = DPI_STEP * int(dpi / DPI_STEP + 0.5)
    if dpi is None:
        return LOWEST_DPI, 'neither Xft.dpi nor the X screen says more'
    return min(max(int(dpi + 0.5), LOWEST_DPI), HIGHEST_DPI), source
