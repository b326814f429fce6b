#!/usr/bin/env python3
"""Checks that Grelk.exe is fit to release: a Windows GUI program that imports only DLLs that
every Windows has, keeps ASLR with high-entropy addresses, its base relocations (which ASLR needs
to move it) and DEP, carries no debug sections or debug directory, no link time and none of the
given build folders.

    check_release_exe.py path/to/Grelk.exe [folder...]
    check_release_exe.py --windows-version path/to/Grelk.exe

Every fault is printed; the exit status is 1 if there was any. With --windows-version it prints
the oldest Windows version that the image's headers allow (major.minor), and checks nothing.
"""
import struct
import sys

SYSTEM_DLLS = {'advapi32.dll', 'comctl32.dll', 'comdlg32.dll', 'gdi32.dll', 'kernel32.dll',
               'msvcrt.dll', 'ole32.dll', 'shell32.dll', 'user32.dll'}
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
IMPORT_DIRECTORY, BASE_RELOCATION_DIRECTORY, DEBUG_DIRECTORY = 1, 5, 6
RELOCS_STRIPPED = 0x0001
SUBSYSTEM_WINDOWS_GUI = 2


class Pe:
    """The few parts of a PE32+ image the checks read."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('not a PE image')
        (_, sections, self.timestamp, symbols, _, optional_size,
         self.characteristics) = struct.unpack_from('<HHIIIHH', data, pe + 4)
        self.symbol_table = symbols
        opt = pe + 24
        if struct.unpack_from('<H', data, opt)[0] != 0x20B:
            raise ValueError('not a 64-bit (PE32+) image')
        self.os_version = struct.unpack_from('<HH', data, opt + 40)
        self.subsystem_version = struct.unpack_from('<HH', data, opt + 48)
        self.subsystem, self.dll_characteristics = struct.unpack_from('<HH', data, opt + 68)
        count = struct.unpack_from('<I', data, opt + 108)[0]
        self.directories = [struct.unpack_from('<II', data, opt + 112 + 8 * i) for i in range(count)]
        self.sections = []
        for i in range(sections):
            name, vsize, va, rsize, raw = struct.unpack_from('<8sIIII', data, opt + optional_size + 40 * i)
            self.sections.append((name.rstrip(b'\0').decode('latin-1'), va, max(vsize, rsize), raw))

    def offset(self, rva):
        for _, va, size, raw in self.sections:
            if va <= rva < va + size:
                return rva - va + raw
        raise ValueError(f'address {rva:#x} is in no section')

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b'\0', at)].decode('latin-1')

    def imported_dlls(self):
        rva, size = self.directories[IMPORT_DIRECTORY]
        names, at = [], self.offset(rva) if size else None
        while at is not None:
            name_rva = struct.unpack_from('<I', self.data, at + 12)[0]
            if name_rva == 0:
                break
            names.append(self.string(name_rva))
            at += 20
        return names


def faults(data, folders):
    pe = Pe(data)
    for dll in pe.imported_dlls():
        if dll.lower() not in SYSTEM_DLLS:
            yield f'imports {dll}, which is not a DLL of every Windows'
    for flag, name in ((DYNAMIC_BASE, 'DYNAMIC_BASE (ASLR)'), (HIGH_ENTROPY_VA, 'HIGH_ENTROPY_VA'),
                       (NX_COMPAT, 'NX_COMPAT (DEP)')):
        if not pe.dll_characteristics & flag:
            yield f'DllCharacteristics {pe.dll_characteristics:#06x} lacks {name}'
    if pe.subsystem != SUBSYSTEM_WINDOWS_GUI:
        yield f'the subsystem is {pe.subsystem}, not the Windows GUI ({SUBSYSTEM_WINDOWS_GUI})'
    if pe.characteristics & RELOCS_STRIPPED:
        yield 'the header says the relocations are stripped'
    if pe.directories[BASE_RELOCATION_DIRECTORY][1] == 0:
        yield 'the image has no base relocations, so ASLR cannot move it'
    if pe.timestamp != 0:
        yield f'the header carries a link time ({pe.timestamp:#010x})'
    if pe.symbol_table != 0:
        yield 'the image carries a symbol table'
    debug = [name for name, *_ in pe.sections if name.startswith(('.debug', '/'))]
    if debug:
        yield f'debug sections: {", ".join(debug)}'
    if pe.directories[DEBUG_DIRECTORY][1] != 0:
        yield 'the image has a debug directory'
    for folder in folders:
        for encoded in (folder.encode(), folder.encode('utf-16-le')):
            if encoded in data:
                yield f'the image names the build folder {folder}'


def oldest_windows(data):
    """The newer of the OS and subsystem versions in the header: Windows loads the image from it on."""
    pe = Pe(data)
    return max(pe.os_version, pe.subsystem_version)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if sys.argv[1] == '--windows-version' and len(sys.argv) == 3:
        with open(sys.argv[2], 'rb') as f:
            print('%d.%d' % oldest_windows(f.read()))
        return 0
    with open(sys.argv[1], 'rb') as f:
        found = list(faults(f.read(), sys.argv[2:]))
    for fault in found:
        print(f'{sys.argv[1]}: {fault}')
    if not found:
        print(f'{sys.argv[1]}: release checks passed')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
