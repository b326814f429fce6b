"""One command at a time per build folder and per Wine prefix, with flock. The lock's file names
the command that holds it (its PID and start time, its name, since when); a waiting command names
that holder only while it is alive and is that command, and a command that ends cleanly empties
the file, so that text left there names a command that was killed.
"""
import fcntl
import os
import time

from .processes import start_time


class LockTimeout(Exception):
    pass


def holder_line(name, pid=None):
    pid = pid or os.getpid()
    return f'pid {pid}, {name}, since {time.strftime("%Y-%m-%d %H:%M:%S")}\nstart {start_time(pid)}\n'


def live_holder(text):
    """The first line of a lock file's `text` if the process it names still runs and is the one
    that wrote it (the second line, if any, gives its start time); None otherwise."""
    lines = text.splitlines()
    if not lines or not lines[0].startswith('pid '):
        return None
    try:
        pid = int(lines[0][4:].split(',')[0])
    except ValueError:
        return None
    started = start_time(pid)
    if started is None:
        return None
    if len(lines) > 1 and lines[1].startswith('start ') and lines[1][6:] != str(started):
        return None
    return lines[0]


class Lock:
    def __init__(self, path, what):
        self.path = path
        self.what = what
        self.fd = None
        self.left = ''  # the first line of what the file held when taken: a holder that did not end cleanly

    def _read(self):
        try:
            with open(self.path, encoding='utf-8', errors='replace') as f:
                return f.read()
        except OSError:
            return ''

    def take(self, name, seconds, say):
        """Holds the lock, waiting up to `seconds` for another holder; raises LockTimeout after."""
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        fd = os.open(self.path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o644)
        try:
            if not self._try(fd):
                holder = live_holder(self._read()) or 'which one is not known'
                say(f'waiting for {self.what}: another command holds it ({holder}); waiting up to {seconds} s')
                deadline = time.monotonic() + seconds
                while not self._try(fd):
                    if time.monotonic() >= deadline:
                        holder = live_holder(self._read()) or 'which one is not known'
                        raise LockTimeout(f'gave up after {seconds} s: {self.what} is still in use ({holder}).')
                    time.sleep(0.1)
                say(f'{self.what} is free now')
            self.left = self._read().split('\n')[0]
            os.ftruncate(fd, 0)
            os.pwrite(fd, holder_line(name).encode(), 0)
        except BaseException:
            os.close(fd)
            raise
        self.fd = fd

    @staticmethod
    def _try(fd):
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    def release(self):
        """Lets the lock go, its file emptied: the holder ended cleanly."""
        if self.fd is None:
            return
        try:
            os.ftruncate(self.fd, 0)
        except OSError:
            pass
        os.close(self.fd)
        self.fd = None
