#!/usr/bin/env python3
"""The small process between the driver and every program it starts, so that the program and
everything it starts in turn die with the driver, however the driver ends.

    guard.py PARENT-PID -- PROGRAM [ARGUMENT...]

The driver starts it in a session of its own (setsid). It asks the kernel for SIGTERM when the
driver dies (PR_SET_PDEATHSIG, also after a kill -9), runs PROGRAM as its child in that session,
and ends with PROGRAM's exit status. On SIGTERM (the driver died, or stops it) it stops every
process of its session: TERM, then KILL those still there after a grace period. The session, not
the process group: ninja starts each compiler in a process group of its own, in its session.
Daemons that leave the session (a wineserver) are stopped through their prefix instead.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
GRACE_SECONDS = 5.0


def session_members(sid, proc='/proc'):
    """The PIDs of the processes in session `sid` (field 6 of /proc/PID/stat), but this one."""
    found = []
    for entry in os.listdir(proc):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f'{proc}/{entry}/stat', 'rb') as f:
                stat = f.read()
        except OSError:
            continue  # ended meanwhile
        # The name in parentheses may hold spaces: the fields start after its last ')'.
        fields = stat[stat.rindex(b')') + 2:].split()
        if int(fields[3]) == sid and fields[0] != b'Z':
            found.append(int(entry))
    return found


def stop_session(sid, grace=GRACE_SECONDS):
    """TERM to every process of session `sid`; KILL to those still there after `grace` seconds;
    returns once none is left (or 5 s after the KILL). A PID cannot be given anew while it still
    names a session, so no other process is ever signalled."""
    for signum, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        members = session_members(sid)
        if not members:
            return
        for pid in members:
            try:
                os.kill(pid, signum)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + wait
        while session_members(sid) and time.monotonic() < deadline:
            time.sleep(0.05)


class Stop(BaseException):
    pass


def _stop(signum, frame):
    raise Stop()


def main(argv):
    parent = int(argv[0])
    program = argv[2:]
    for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(signum, _stop)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    try:
        if os.getppid() != parent:  # the driver died before the request took effect
            raise Stop()
        try:
            child = subprocess.Popen(program, close_fds=False)
        except OSError as error:
            print(f'{program[0]}: {error.strerror}', file=sys.stderr)
            return 127
        status = child.wait()
        return 128 - status if status < 0 else status
    except Stop:
        for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(signum, signal.SIG_IGN)
        stop_session(os.getsid(0))
        return 143


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
