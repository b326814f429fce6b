"""The commands' driver: python3 scripts/grelkcmd COMMAND [ARGUMENT...], as the commands in
scripts/ start it (through start.sh). Reads the command's arguments and environment first, then
runs the command in a session (session.py) that keeps every promise the commands share.
"""
import importlib
import os
import sys

sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from grelkcmd import options, session  # noqa: E402


def main(argv):
    session.catch_signals()
    command = argv[0]
    try:
        arguments = options.read(command, argv[1:], os.environ)
    except options.Help:
        print(options.usage(command), end='')
        return 0
    except options.UsageError as error:
        print(f'{command}.sh: {error}\n', file=sys.stderr)
        print(options.usage(command), end='', file=sys.stderr)
        return 2
    from grelkcmd import paths
    paths.set_environment(paths.Paths(arguments))
    work = importlib.import_module(f'grelkcmd.commands.{command}').main
    return session.run(command, work, arguments)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
