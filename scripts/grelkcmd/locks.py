"""One command at a time per build folder and per Wine prefix, with flock. The lock's file names
the command that holds it (its PID and start time, its name, since when); a waiting command names
that holder only while it is alive and is that command, and a command that ends cleanly empties
the file, so that text left there names a command that was killed. Which process holds a lock the
kernel knows (/proc/locks): a holder whose line is not in the file (it has taken the lock and not
written it yet, or another program holds the lock) is named by its PID and command line.
"""
import fcntl
import os
import time

from .processes import start_time


# The kernel's table of the locks held, flock and fcntl alike (a test points it at none).
LOCKS_TABLE = '/proc/locks'


class LockTimeout(Exception):
    pass


def lock_holder(path):
    """The PID of another process that holds a lock on the file at `path`, as the kernel lists it
    ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:5529613 0 EOF", a waiter's line with "->" after the
    number, an open file description's lock with PID -1); None if none does, or the table or the
    file cannot be read."""
    try:
        st = os.stat(path)
        with open(LOCKS_TABLE, encoding='ascii', errors='replace') as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    where = f'{os.major(st.st_dev):02x}:{os.minor(st.st_dev):02x}:{st.st_ino}'
    for line in lines:
        fields = line.split()
        if len(fields) >= 6 and fields[1] != '->' and fields[5] == where:
            try:
                pid = int(fields[4])
            except ValueError:
                continue
            if pid > 0 and pid != os.getpid():
                return pid
    return None


def command_line(pid, most=100):
    """The command line of process `pid` as one line of at most `most` characters ('' if it has ended)."""
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            words = f.read().decode(errors='replace').split('\0')
    except OSError:
        return ''
    line = ' '.join(' '.join(words).split())
    return line if len(line) <= most else line[:most - 3] + '...'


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

    def _holder(self, fd):
        """Who holds the lock: the file's line if the process it names holds it, else the holder the
        kernel names (its PID and command line), else 'which one is not known'; None if the lock is
        free by then (its holder let it go while it was asked about, and is taken now)."""
        named = live_holder(self._read())
        pid = lock_holder(self.path)
        if self._try(fd):
            return None
        if pid is None or (named and named.startswith(f'pid {pid},')):
            return named or 'which one is not known'
        return f'pid {pid}, {command_line(pid) or "ended since"}'

    def take(self, name, seconds, say):
        """Holds the lock, waiting up to `seconds` for another holder; raises LockTimeout after."""
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        fd = os.open(self.path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o644)
        try:
            holder = None if self._try(fd) else self._holder(fd)
            if holder:
                say(f'waiting for {self.what}: another command holds it ({holder}); waiting up to {seconds} s')
                deadline = time.monotonic() + seconds
                while not self._try(fd):
                    if time.monotonic() >= deadline:
                        holder = self._holder(fd)
                        if holder:
                            raise LockTimeout(f'gave up after {seconds} s: {self.what} is still in use ({holder}).')
                        break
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
