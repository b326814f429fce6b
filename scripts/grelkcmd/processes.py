"""The one way the commands start a program: through guard.py, in a session of its own, so that
it and everything it starts die with the command however the command ends (guard.py says how).
A Ctrl+C at the terminal reaches the command alone, which then stops what it started in order.
"""
import os
import signal
import subprocess
import sys

from . import guard

GUARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'guard.py')


# Wine's loader is placed at a fixed address, and Linux may put its start-up heap at random over
# the page that Wine must map at 0x7ffe0000: about one start in 8,000 then ends at once with
# exit status 1 ("failed to map the shared user data: c0000018", on Wine's channel err+virtual).
# Wine is started with address randomisation off (setarch -R), which its processes inherit.
NO_RANDOM_ADDRESSES = ['setarch', 'x86_64', '-R']


def without_random_addresses(argv):
    """`argv`, run with address randomisation off if it starts Wine's loader."""
    return NO_RANDOM_ADDRESSES + argv if os.path.basename(argv[0]) == 'wine64' else argv


class Child:
    """A program started through the guard. Its session id is the guard's PID."""

    def __init__(self, argv, stdout=None, stderr=None, pass_fds=(), env=None):
        self.argv = without_random_addresses([str(a) for a in argv])
        self.popen = subprocess.Popen([sys.executable, '-B', '-s', GUARD, str(os.getpid()), '--'] + self.argv,
                                      stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr, pass_fds=pass_fds,
                                      env=env, start_new_session=True)
        self.sid = self.popen.pid

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout=None):
        """The program's exit status (128 + a signal's number); None if `timeout` ran out."""
        try:
            status = self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        return 128 - status if status < 0 else status

    def stop(self, grace=15.0):
        """Stops the program and all of its session: the guard first, which stops the session in
        order; then whatever is left there (what a finished step left running)."""
        if self.running():
            self.popen.send_signal(signal.SIGTERM)
            if self.wait(grace) is None:
                self.popen.kill()
                self.popen.wait()
        guard.stop_session(self.sid, grace=2.0)


def start_time(pid):
    """The start time of process `pid` in clock ticks since boot (field 22 of its stat), which
    tells it from a later process given the same PID; None if there is none."""
    try:
        with open(f'/proc/{pid}/stat', 'rb') as f:
            stat = f.read()
    except OSError:
        return None
    return int(stat[stat.rindex(b')') + 2:].split()[19])
