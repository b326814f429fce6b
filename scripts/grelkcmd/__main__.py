"""The commands' driver: python3 scripts/grelkcmd COMMAND [ARGUMENT...], as the commands in
scripts/ start it (through start.sh). Reads the command's arguments and environment first, as its
declaration says (commands/REGISTRY, options.Command), then runs it in a session (session.py)
that keeps every promise the commands share, every program it starts in the one environment made
for it (paths.environment).
"""
import os
import sys

sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from grelkcmd import options, paths, session  # noqa: E402
from grelkcmd.commands import REGISTRY  # noqa: E402


def main(argv):
    session.catch_signals()
    command = REGISTRY[argv[0]]
    try:
        arguments = command.read(argv[1:], os.environ)
    except options.UsageError as error:
        print(f'{command.name}.sh: {error}\n', file=sys.stderr)
        print(command.usage(), end='', file=sys.stderr)
        return 2
    env = paths.environment(paths.Paths(arguments), os.environ)
    return session.run(command.name, command.main, arguments, env)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
