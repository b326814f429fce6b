"""What every command does around its work, once for all of them: says what it does now (its
stage), ends on INT, TERM or HUP with 130, 143 or 129 naming that stage, starts programs through
the guard and stops all of them when it ends however it ends, holds its locks, and keeps a
temporary folder that is removed at the end, or by the next command if this one was killed.
"""
import os
import re
import shutil
import signal
import subprocess
import sys

from .locks import Lock, LockTimeout
from .paths import BOUNDS
from .processes import Child, start_time

SIGNALS = {signal.SIGINT: 130, signal.SIGTERM: 143, signal.SIGHUP: 129}


class Failed(Exception):
    """Ends the command with `status`; what went wrong has been said."""

    def __init__(self, status=1):
        super().__init__(status)
        self.status = status


class Interrupted(BaseException):
    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum
        self.name = signal.Signals(signum).name
        self.status = SIGNALS[signum]


def say(*lines):
    for line in lines:
        print(f'== {line}', file=sys.stderr, flush=True)


def indented(text, file=sys.stderr):
    for line in text.splitlines():
        print(f'   {line}', file=file)
    file.flush()


def free_space(path):
    """df's lines for the file system that holds `path` (or its nearest existing folder)."""
    while path and not os.path.exists(path):
        path = os.path.dirname(path)
    result = subprocess.run(['df', '-h', path or '/'], capture_output=True, text=True)
    return (result.stdout + result.stderr).rstrip('\n')


# Temporary folders: grelk.PID-START in the temporary folder, so that the next command can tell
# those of a command that no longer runs, and removes them.
TMP_NAME = re.compile(r'grelk\.([0-9]+)-([0-9]+)')


def remove_dead_tmps(base):
    try:
        names = os.listdir(base)
    except OSError:
        return
    for name in names:
        match = TMP_NAME.fullmatch(name)
        if match and str(start_time(int(match.group(1)))) != match.group(2):
            shutil.rmtree(os.path.join(base, name), ignore_errors=True)


class Session:
    def __init__(self, command, env=None):
        self.command = command
        self.name = f'{command}.sh'
        self.stage_text = None
        self.children = []
        self.locks = []
        self.at_end = []  # callables, run last first when the command ends
        self._tmp = None
        self.lock_seconds = BOUNDS['lock']
        # The environment of every program it starts, built once (paths.environment); the
        # command's steps change it here, and os.environ stays the caller's.
        self.env = dict(env if env is not None else os.environ)

    # Saying what it does ------------------------------------------------------------------
    def say(self, *lines):
        say(*lines)

    def stage(self, text):
        self.stage_text = text
        say(text)

    def fail(self, *lines, status=1):
        say(*lines)
        raise Failed(status)

    # Starting programs ---------------------------------------------------------------------
    def spawn(self, argv, env=None, **kwargs):
        child = Child(argv, env=self.env if env is None else env, **kwargs)
        self.children.append(child)
        return child

    def call(self, argv, **kwargs):
        """Runs a program to its end; its exit status."""
        return self.spawn(argv, **kwargs).wait()

    def step(self, argv, what=None, log=None, where=None, show=False, status=None, env=None):
        """Runs a step to its end and returns its standard output. Its output goes to `log`
        (appended; default a file of its own), or with `show` to the terminal as it comes (its
        standard output to standard error, since a command's standard output is its result). One
        that fails ends the command (with `status`, default the step's own), saying the step
        (`what`, else the stage) and its exit status, its output's last lines unless they were
        shown, and the free space where it works (`where`, default the temporary folder). The one
        way a command runs a step that must succeed."""
        log = log or self.tmp_file('step.log')
        with open(log, 'a', encoding='utf-8', errors='replace') as out, \
                open(self.tmp_file('step.out'), 'w+', encoding='utf-8', errors='replace', newline='') as stdout:
            out.write('$ ' + ' '.join(str(a) for a in argv) + '\n')
            out.flush()
            start = out.tell()
            if show:
                child = self.spawn(argv, stdout=subprocess.PIPE, env=env)
                text = ''
                for line in child.popen.stdout:
                    sys.stderr.buffer.write(line)
                    sys.stderr.flush()
                    text += line.decode('utf-8', 'replace')
                code = child.wait()
            else:
                code = self.call(argv, stdout=stdout, stderr=out, env=env)
                stdout.seek(0)
                text = stdout.read()
        if code != 0:
            tail = None
            if not show:
                with open(log, encoding='utf-8', errors='replace') as f:
                    f.seek(start)
                    tail = f.read() + text
            self.step_failed(what or self.stage_text, argv, code, tail, where, status)
        return text

    def step_failed(self, what, argv, code, output=None, where=None, status=None):
        """Ends the command for a step that failed: the step and its exit status, the last lines
        of its `output` (None: they were shown as they came), and the free space at `where`."""
        say(f'{what} failed ({os.path.basename(str(argv[0]))} ended with exit status {code})'
            + ('' if output is None else '; its command line and its last output:'))
        if output is not None:
            indented('$ ' + ' '.join(str(a) for a in argv))
        self.tail_and_space(output, where)
        raise Failed(code if status is None else status)

    def tail_and_space(self, output, where=None):
        """The last lines of `output` (if any), then the free space at `where`."""
        if output is not None:
            indented('\n'.join(output.splitlines()[-40:]))
        where = where or self.tmp
        say(f'the file system of {where}:')
        indented(free_space(where))

    def capture(self, argv, **kwargs):
        """(exit status, standard output) of a program run to its end, which may fail."""
        with open(self.tmp_file('output'), 'w+') as out:
            status = self.call(argv, stdout=out, **kwargs)
            out.seek(0)
            return status, out.read()

    # Locks ---------------------------------------------------------------------------------
    def lock(self, path, what):
        lock = Lock(path, what)
        try:
            lock.take(self.name, self.lock_seconds, say)
        except LockTimeout as timeout:
            self.fail(str(timeout), 'Run the command again once that one has ended, or give it another build folder',
                      '(GRELK_BUILD=...); GRELK_LOCK_SECONDS sets how long to wait.')
        except OSError as error:
            say(f'cannot write to {path} ({error.strerror}):')
            indented(free_space(path))
            raise Failed(1)
        self.locks.append(lock)
        return lock

    def unlock(self, lock):
        lock.release()
        self.locks.remove(lock)

    # The temporary folder ------------------------------------------------------------------
    @property
    def tmp(self):
        if self._tmp is None:
            # The caller's TMPDIR; under another command, the TMPDIR of the command above.
            base = os.environ.get('TMPDIR') or os.environ.get('GRELK_TMPDIR') or '/tmp'
            remove_dead_tmps(base)
            path = os.path.join(base, f'grelk.{os.getpid()}-{start_time(os.getpid())}')
            os.makedirs(path)
            self._tmp = path
        return self._tmp

    def tmp_file(self, name):
        return os.path.join(self.tmp, name)

    # The end -------------------------------------------------------------------------------
    def close(self):
        """Stops everything the command started, the last started first (a client before its X
        server), then what it registered to do at the end; lets its locks go; removes its
        temporary folder. Nothing here may fail: what goes wrong is said, and the rest still done."""
        for child in reversed(self.children):
            try:
                child.stop()
            except Exception as error:
                say(f'while stopping {" ".join(child.argv[:2])}: {error}')
        self.children = []
        for action in reversed(self.at_end):
            try:
                action()
            except Exception as error:
                say(f'while stopping: {error}')
        self.at_end = []
        for lock in reversed(self.locks):
            lock.release()
        self.locks = []
        if self._tmp:
            shutil.rmtree(self._tmp, ignore_errors=True)
            self._tmp = None


def _interrupt(signum, frame):
    raise Interrupted(signum)


def run(command, work, arguments, env=None):
    """Runs `work(session, arguments)` as the command, every program it starts in `env`, and
    returns its exit status."""
    session = Session(command, env)
    session.lock_seconds = arguments.get('GRELK_LOCK_SECONDS', BOUNDS['lock'])
    interrupted = None
    try:
        status = work(session, arguments) or 0
    except Failed as failed:
        status = failed.status
    except Interrupted as interrupt:
        interrupted = interrupt
        status = interrupt.status
    finally:
        for signum in SIGNALS:  # a second Ctrl+C must not cut the stopping short
            signal.signal(signum, signal.SIG_IGN)
        session.close()
    if interrupted:
        # Last, once what it stopped has had its say.
        while_ = f' while {session.stage_text}' if session.stage_text else ''
        say(f'interrupted by {interrupted.name}{while_}; everything this command started is stopped')
    return status


def catch_signals():
    for signum in SIGNALS:
        signal.signal(signum, _interrupt)
