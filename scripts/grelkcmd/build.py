"""The builds: one lock per build folder, taken by the first build and held until the command
ends (the run command on a desktop lets it go once it has built). A command started beneath one
that holds the build folder (the test command's tests start run commands in the same checkout)
uses that build as it is, neither building nor taking the lock: GRELK_BUILD_HELD, which the
holder passes to what it starts, names the folder it holds. A failed build ends with a line of
the command's own naming the step, and the free space where it builds (a full disk shows there).
"""
import os

from .paths import ROOT

HELD = 'GRELK_BUILD_HELD'

# A second Windows build for the unit tests, every file compiled with UndefinedBehaviorSanitizer
# in trap mode (MinGW has no sanitizer runtime): a failed check stops the test at once with an
# illegal instruction, whose address x86_64-w64-mingw32-addr2line -e <test>.exe <address> turns
# into a source line. Only these suites are built there; Grelk.exe and the benchmarks come from
# the plain build and carry no checks.
UBSAN_TRAP_FLAGS = '-fsanitize=undefined -fsanitize-undefined-trap-on-error -fsanitize=float-cast-overflow -g'
CHECKED_SUITES = ['plot_math_tests', 'graph_tests', 'hostile_data_tests', 'plot_pixels_tests', 'demo_plots_tests',
                  'out_of_memory_tests', 'app_tests']
CHECKED_LABEL = '^(' + '|'.join(CHECKED_SUITES) + ')$'
TOOLCHAIN = os.path.join(ROOT, 'cmake', 'mingw-w64.cmake')


class Builds:
    def __init__(self, session, paths):
        self.session = session
        self.paths = paths
        self.lock = None

    def held_above(self):
        return self.lock is None and self.session.env.get(HELD) == self.paths.build

    def hold(self):
        if self.lock or self.held_above():
            return
        self.lock = self.session.lock(os.path.join(self.paths.build, '.lock'), f'the build folder {self.paths.build}')
        self.session.env[HELD] = self.paths.build

    def let_go(self):
        if self.lock:
            self.session.unlock(self.lock)
            self.lock = None
            self.session.env.pop(HELD, None)

    def cmake(self, what, folder, configure, build, env=None, background=False):
        """Configures `folder` once, then builds it; nothing if a command above built it. In the
        background, the build's output goes to a log and the returned Background says how it
        ended."""
        if self.held_above():
            return None
        self.hold()
        self.session.stage(what)
        if not os.path.isfile(os.path.join(folder, 'build.ninja')):
            self.session.step(['cmake', '-B', folder, '-G', 'Ninja'] + configure, what, where=self.paths.build, env=env)
        argv = ['cmake', '--build', folder] + build
        if not background:
            self.session.step(argv, what, where=self.paths.build, show=True, env=env)
            return None
        log = self.session.tmp_file(os.path.basename(folder) + '-build.log')
        with open(log, 'w') as out:
            return Background(self, what, argv, self.session.spawn(argv, env=env, stdout=out, stderr=out), log)



    def win(self, *targets):
        self.cmake('building Grelk', self.paths.win,
                   ['-S', ROOT, '-DCMAKE_BUILD_TYPE=Release', f'-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}'],
                   ['--target', *targets] if targets else [])

    def native(self, *targets):
        self.cmake('building the plotting maths natively with sanitizers', self.paths.native,
                   ['-S', os.path.join(ROOT, 'tests', 'native'), '-DCMAKE_BUILD_TYPE=Debug'],
                   ['--target', *targets] if targets else [], env=dict(self.session.env, CC='clang', CXX='clang++'))

    def win_checked(self, background=False):
        return self.cmake('building the unit tests with undefined-behaviour traps', self.paths.win_checked,
                          ['-S', ROOT, '-DCMAKE_BUILD_TYPE=Release', f'-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}',
                           f'-DCMAKE_CXX_FLAGS={UBSAN_TRAP_FLAGS}'], ['--target', *CHECKED_SUITES], background=background)


class Background:
    """A build left running while the command does other work (Builds.cmake)."""

    def __init__(self, builds, what, argv, child, log):
        self.builds, self.what, self.argv, self.child, self.log = builds, what, argv, child, log

    def finish(self):
        """Waits for the build; a failed one ends the command as a build in the foreground does,
        with its log's last lines."""
        self.builds.session.stage(f'{self.what}: waiting for it to end')
        status = self.child.wait()
        if status != 0:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                self.builds.session.step_failed(self.what, self.argv, status, f.read(), self.builds.paths.build)
