"""scripts/run.sh: installs what is missing, builds, and runs Grelk.exe under Wine. With DISPLAY
set to a display that answers, the dialog appears there at the desktop's scale (or GRELK_DPI's)
and stays until it is closed. Without one, it runs on a private Xvfb at 96 dpi (or GRELK_DPI's),
saves a screenshot of the dialog's complete first paint, prints its path and presses OK. Fails
whenever Grelk could not show its dialog, showed it laid out otherwise than the program's layout
gives it at that scale, or ended with a non-zero exit code.
"""
import os

from .. import packages
from ..build import Builds
from ..display import answers, desktop_dpi, start_xvfb
from ..paths import BOUNDS, WINE64, Paths
from ..prefix import DEFAULT_DPI, X11_DRIVER_DESKTOP, Prefix
from ..options import Command

# Tries at a screenshot of the first paint (see main).
SCREENSHOT_ATTEMPTS = 3


def main(session, arguments):
    paths = Paths(arguments)
    packages.need(session, *COMMAND.packages)
    builds = Builds(session, paths)
    builds.win('Grelk', 'grelkctl', 'wine_warmup')
    grelkctl_exe = os.path.join(paths.win, 'tools', 'grelkctl.exe')

    def grelkctl(*words):
        """grelkctl's exit status; what it said on standard error is said again as the command's
        own, so that its reason reaches the output however Wine hands on a program's output."""
        said = session.tmp_file('grelkctl.err')
        with open(said, 'w+', encoding='utf-8', errors='replace') as err:
            status = session.call([WINE64, grelkctl_exe, *words], stderr=err)
            err.seek(0)
            reason = err.read().strip()
        if reason:
            session.say(*reason.splitlines())
        return status

    def start_grelk():
        session.stage('starting Grelk')
        return session.spawn([WINE64, os.path.join(paths.win, 'Grelk.exe')])

    def grelk_status(grelk):
        status = grelk.wait()
        if status != 0:
            session.fail(f'Grelk.exe ended with exit code {status}', status=status)

    def check_layout(dpi):
        # The dialog's size as DialogLayout.h gives it at the prefix's scale: a prefix that lost
        # its dialog font shows it smaller.
        status = grelkctl('check-size', str(dpi))
        if status != 0:
            session.fail(f"Grelk's dialog is not the size that the program's layout gives it at {dpi} dpi "
                         f'(grelkctl: {status})')

    display = session.env.get('DISPLAY')
    if display and not answers(session, display):
        session.say(f'the display {display} does not answer: running Grelk on a private Xvfb instead')
        del session.env['DISPLAY']
        display = None
    warmup = os.path.join(paths.win, 'tools', 'wine_warmup.exe')

    if display:
        # The build is done: other commands may use the build folder while Grelk stays open.
        builds.let_go()
        # The desktop's scale (or GRELK_DPI), which the desktop prefix hands to Wine.
        dpi = desktop_dpi(session, arguments.get('GRELK_DPI'))
        prefix = Prefix(session, paths.desktop_prefix, X11_DRIVER_DESKTOP, dpi)
        prefix.start_wine(warmup)
        grelk = start_grelk()
        check_layout(dpi)
        # Wine draws a new dialog's caption inactive until its next activation: grelkctl makes one.
        session.stage("activating Grelk's dialog")
        if grelkctl('activate') == 0:
            session.say(f'Grelk is open on {display}; closing its window ends this command')
        else:
            session.say(f"Grelk is open on {display}, but its caption may show inactive until you click it; "
                        'closing its window ends this command')
        session.stage('showing Grelk until it is closed')
        grelk_status(grelk)
        return 0

    def screenshot(shot):
        # Starts Grelk, takes SHOT of its dialog's complete first paint and closes it: False if
        # the screen showed a later paint by then.
        grelk = start_grelk()
        # The size first: a dialog laid out at another size (another font or dpi) never shows the
        # hand-worked first paint, and under Wine 10 it is not drawn as that paint at all.
        check_layout(dpi)
        # The screen must show every pixel of the paint before the screenshot.
        session.stage("waiting for Grelk's first paint")
        if grelkctl('wait-painted') != 0:
            if not grelk.running():
                status = grelk.wait()
                if status != 0:
                    session.say(f'Grelk.exe ended with exit code {status}')
            session.fail('Grelk did not show its dialog')
        session.stage("activating Grelk's dialog")
        if grelkctl('activate') != 0:
            session.fail("Grelk's caption did not turn active")
        session.stage('taking the screenshot')
        found = session.capture(['timeout', str(BOUNDS['window']), 'xdotool', 'search', '--sync', '--onlyvisible',
                                 '--name', '^Grelk$'])[1]
        window = (found.split() or [''])[0]
        if not window:
            session.fail(f"Grelk's window is not on the X display {session.env['DISPLAY']}")
        session.step(['import', '-window', window, shot])
        # Paints only follow one another: the first paint still on screen after the screenshot
        # was on it during the screenshot.
        first = grelkctl('shows-first')
        if first not in (0, 3):
            session.fail('the screen did not show Grelk\'s dialog complete after the screenshot')
        session.stage('closing Grelk')
        grelkctl('click', '1')  # IDOK
        if grelk.wait(BOUNDS['end']) is None:
            session.fail(f"Grelk did not end within {BOUNDS['end']} s of OK")
        grelk_status(grelk)
        return first == 0

    dpi = arguments.get('GRELK_DPI') or DEFAULT_DPI
    start_xvfb(session, dpi)
    prefix = Prefix(session, paths.prefix, dpi=dpi)
    prefix.start_wine(warmup)
    shot = arguments.get('GRELK_SCREENSHOT') or os.path.join(paths.build, 'grelk.png')
    # Wine 10 may paint a new dialog twice: an X expose that comes in once its first paint has
    # begun has Wine paint it again (now and then on a busy machine), and Grelk draws a new walk
    # on every paint. The screenshot must show the first paint: Grelk starts anew.
    for attempt in range(1, SCREENSHOT_ATTEMPTS + 1):
        if screenshot(shot):
            print(shot, flush=True)
            return 0
        session.say("Wine painted Grelk's dialog again before the screenshot"
                    + (': starting Grelk again' if attempt < SCREENSHOT_ATTEMPTS else ''))
    session.fail(f"the screenshot showed a later paint than Grelk's first {SCREENSHOT_ATTEMPTS} times")


COMMAND = Command(
    'run', main=main, packages=('build', 'wine', 'display'),
    variables=('DISPLAY', 'GRELK_DPI', 'GRELK_SCREENSHOT', 'GRELK_BUILD', 'GRELK_WINEPREFIX', 'GRELK_LOCK_SECONDS',
               'WINEDEBUG'),
    about="""\
Installs what is missing, builds, and runs Grelk.exe under Wine: on your desktop until you close
it, laid out at the desktop's scale, or without one on a private Xvfb at 96 dpi, where it saves a
screenshot of the dialog's complete first paint, prints the screenshot's path and presses OK.
Fails if Grelk could not show its dialog or ended with another exit code than 0.""")
