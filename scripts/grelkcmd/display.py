"""The display: a private Xvfb, whether a display answers, and the scale a desktop publishes."""
import os
import select
import subprocess
import time

from .paths import BOUNDS
from .session import indented

import grelkenv  # noqa: E402 (tools/, on the path since paths.py)


def answers(session, display):
    """Whether the X display `display` answers (a display that hangs is given the bound 'start')."""
    env = dict(session.env, DISPLAY=display)
    return session.call(['timeout', str(BOUNDS['start']), 'xdpyinfo'], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL) == 0


def desktop_dpi(session, setting=None):
    """The scale of the desktop that DISPLAY names, in dots per inch (grelkenv.desktop_dpi): the
    checked GRELK_DPI `setting` if given, else the X resources' Xft.dpi, else the X screen's
    resolution, else 96. Says where it came from."""
    if setting:
        resources = screen = ''
    else:
        resources = session.capture(['timeout', str(BOUNDS['start']), 'xrdb', '-query'], stderr=subprocess.DEVNULL)[1]
        screen = session.capture(['timeout', str(BOUNDS['start']), 'xdpyinfo'], stderr=subprocess.DEVNULL)[1]
    dpi, source = grelkenv.desktop_dpi(str(setting or ''), resources, screen)
    session.say(f"the desktop's scale: {dpi} dpi ({source})")
    return dpi


def start_xvfb(session, dpi=96):
    """A private X server on a free display, sized so the dialog fits with room to spare at the
    scale `dpi`, which its screen publishes as its resolution too, and kept as it is when its last
    client leaves (-noreset: a reset would refuse clients for a moment); DISPLAY names it. Fails
    with Xvfb's own output if it ends or names no display within the bound 'start'."""
    session.stage('starting a private Xvfb')
    log = session.tmp_file('xvfb.log')
    read, write = os.pipe()
    size = f'{1600 * dpi // 96}x{1200 * dpi // 96}x24'
    with open(log, 'w') as out:
        xvfb = session.spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', size, '-dpi', str(dpi), '-nolisten',
                              'tcp', '-noreset'], stdout=out, stderr=out, pass_fds=(write,))
    os.close(write)
    display = b''
    deadline = time.monotonic() + BOUNDS['start']
    with os.fdopen(read, 'rb') as named:
        while not display.endswith(b'\n') and time.monotonic() < deadline:
            if select.select([named], [], [], 0.1)[0]:
                got = os.read(named.fileno(), 64)
                if not got:
                    break  # Xvfb ended
                display += got
    if not display.strip() or not xvfb.running():
        reason = f"named no display within {BOUNDS['start']} s" if xvfb.running() else 'ended'
        session.say(f'Xvfb did not start: it {reason}; its output:')
        with open(log, encoding='utf-8', errors='replace') as f:
            indented(f.read())
        session.fail()
    session.env['DISPLAY'] = ':' + display.decode().strip()
    session.say(f'Xvfb on {session.env["DISPLAY"]}')
    return xvfb
