"""The display: a private Xvfb, and whether a display answers."""
import os
import select
import subprocess
import time

from .session import indented


def answers(session, display):
    """Whether the X display `display` answers within 10 s."""
    env = dict(os.environ, DISPLAY=display)
    return session.call(['timeout', '10', 'xdpyinfo'], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL) == 0


def start_xvfb(session):
    """A private X server on a free display, sized so the dialog fits with room to spare, and kept
    as it is when its last client leaves (-noreset: a reset would refuse clients for a moment);
    DISPLAY names it. Fails with Xvfb's own output if it ends or names no display within 10 s."""
    session.stage('starting a private Xvfb')
    log = session.tmp_file('xvfb.log')
    read, write = os.pipe()
    with open(log, 'w') as out:
        xvfb = session.spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', '1600x1200x24', '-nolisten', 'tcp',
                              '-noreset'], stdout=out, stderr=out, pass_fds=(write,))
    os.close(write)
    display = b''
    deadline = time.monotonic() + 10
    with os.fdopen(read, 'rb') as named:
        while not display.endswith(b'\n') and time.monotonic() < deadline:
            if select.select([named], [], [], 0.1)[0]:
                got = os.read(named.fileno(), 64)
                if not got:
                    break  # Xvfb ended
                display += got
    if not display.strip() or not xvfb.running():
        reason = 'named no display within 10 s' if xvfb.running() else 'ended'
        session.say(f'Xvfb did not start: it {reason}; its output:')
        with open(log, encoding='utf-8', errors='replace') as f:
            indented(f.read())
        session.fail()
    os.environ['DISPLAY'] = ':' + display.decode().strip()
    session.say(f'Xvfb on {os.environ["DISPLAY"]}')
    return xvfb
