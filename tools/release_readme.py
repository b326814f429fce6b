#!/usr/bin/env python3
"""Fills in the release's README.txt from its template (docs/release-readme.txt).

    release_readme.py TEMPLATE --version V --sha256 HASH --commit C --windows-version M.m
                      --debian RELEASE --package NAME VERSION [--package NAME VERSION ...]

RELEASE names the Debian release whose packages built it, as /etc/os-release's PRETTY_NAME does
("Debian GNU/Linux 12 (bookworm)").

Writes the text to standard output with Windows line ends, so that every editor on Windows shows
its lines. Each @NAME@ of the template is replaced; one left without a value is an error (exit
status 1), so that no placeholder reaches a user.
"""
import argparse
import re
import sys

# The oldest Windows a PE header's version allows, by the names people know it under.
WINDOWS_NAMES = {
    '5.2': 'Windows XP Professional x64 Edition, Windows Server 2003',
    '6.0': 'Windows Vista, Windows Server 2008',
    '6.1': 'Windows 7, Windows Server 2008 R2',
    '6.2': 'Windows 8, Windows Server 2012',
    '6.3': 'Windows 8.1, Windows Server 2012 R2',
}


def windows_text(version):
    name = WINDOWS_NAMES.get(version)
    return f'version {version}: {name}' if name else f'version {version}'


def toolchain_text(packages):
    """One indented line a package: its name, then its version in a column of its own."""
    return '\n'.join(f'    {name:<28} {version}' for name, version in packages)


def fill(template, values):
    """The template with every @NAME@ replaced; raises KeyError naming a placeholder without a value."""
    def value(match):
        name = match.group(1)
        if name not in values:
            raise KeyError(name)
        return values[name]

    return re.sub(r'@([A-Z0-9_]+)@', value, template)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('template')
    parser.add_argument('--version', required=True)
    parser.add_argument('--sha256', required=True)
    parser.add_argument('--commit', required=True)
    parser.add_argument('--windows-version', required=True)
    parser.add_argument('--debian', required=True)
    parser.add_argument('--package', nargs=2, action='append', required=True,
                        metavar=('NAME', 'VERSION'))
    args = parser.parse_args(argv)
    with open(args.template, encoding='utf-8') as f:
        template = f.read()
    values = {'VERSION': args.version, 'SHA256': args.sha256, 'COMMIT': args.commit,
              'WINDOWS': windows_text(args.windows_version), 'DEBIAN': args.debian,
              'TOOLCHAIN': toolchain_text(args.package)}
    try:
        text = fill(template, values)
    except KeyError as e:
        print(f'{args.template}: the placeholder @{e.args[0]}@ has no value', file=sys.stderr)
        return 1
    sys.stdout.buffer.write(text.replace('\n', '\r\n').encode('utf-8'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
