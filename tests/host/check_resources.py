#!/usr/bin/env python3
"""Checks the resources linked into Grelk.exe: both dialog templates, the About string, the icon
group and its images, the manifest and the version resource.

    check_resources.py path/to/Grelk.exe

Resources are read raw with wrestool (icoutils) and decoded here. Every difference is printed,
naming the resource and the field, and the exit status is 1 if there was any.
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

RT_ICON, RT_STRING, RT_DIALOG, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 6, 5, 14, 16, 24
DS_SETFONT = 0x40
IDOK, IDCANCEL = 1, 2  # the system's command ids (winuser.h)
IDC_STATIC = -1

# The ids and the version number come from the headers the resource script and the code share.
RES = Path(__file__).resolve().parents[2] / 'res'


class AnyText:
    """Stands for wording the program's author chooses: any text that is not empty."""

    def __repr__(self):
        return 'any non-empty text'


ANY_TEXT = AnyText()


class Ordinal(int):
    """A resource referred to by number where a string could stand (0xFFFF, then the number)."""

    def __repr__(self):
        return f'ordinal {int(self)}'


# Predefined window classes that a template may name by ordinal instead of by name.
CLASS_ORDINALS = {0x80: 'Button', 0x81: 'Edit', 0x82: 'Static', 0x83: 'ListBox',
                  0x84: 'ScrollBar', 0x85: 'ComboBox'}


def header_defines(path):
    """Every `#define NAME value` of a header, with the value as written and comments left out."""
    defines = {}
    for line in path.read_text().splitlines():
        m = re.match(r'\s*#define\s+(\w+)\s+(.*?)\s*(//.*)?$', line)
        if m:
            defines[m.group(1)] = m.group(2)
    return defines


class Headers:
    """The ids of res/resource.h and the version of res/version.h, by name."""

    def __init__(self, res=RES):
        self.ids = header_defines(res / 'resource.h')
        self.versions = header_defines(res / 'version.h')

    def id(self, name):
        if name not in self.ids:
            raise Failure(f'res/resource.h defines no {name}')
        return int(self.ids[name], 0)

    def version(self):
        """The version as four numbers and as text; the header's two forms must agree."""
        for name in ('GRELK_VERSION_BINARY', 'GRELK_VERSION_TEXT'):
            if name not in self.versions:
                raise Failure(f'res/version.h defines no {name}')
        binary = tuple(int(n, 0) for n in self.versions['GRELK_VERSION_BINARY'].split(','))
        text = self.versions['GRELK_VERSION_TEXT'].strip('"')
        if len(binary) != 4 or tuple(int(n) for n in text.split('.')) != binary:
            raise Failure(f'res/version.h: text version {text!r} is not binary version {binary}')
        return binary, text


def expected_resources(h):
    """What Grelk.exe must hold: dialogs, strings, icon groups and the version resource."""
    icon = h.id('IDR_MAINFRAME')
    binary, text = h.version()
    return dict(
        # Dialog templates. Controls, in creation order: class, id, text, x, y, cx, cy, style word.
        dialogs={
            h.id('IDD_MAIN_DIALOG'): dict(
                extended=True, caption='Grelk', font=(8, 'MS Shell Dlg'), menu='', window_class='',
                x=0, y=0, cx=778, cy=401, style=0x90C800C8, exstyle=0x00040000,
                controls=[
                    ('Button', IDOK, 'OK', 696, 6, 72, 12, 0x50010001),
                    ('Button', IDCANCEL, 'Cancel', 618, 6, 74, 12, 0x50010000),
                    ('Static', IDC_STATIC, ANY_TEXT, 6, 6, 228, 12, 0x50820200),
                    ('Static', h.id('IDC_FRAME_SINE'), '', 480, 42, 288, 108, 0x50000012),
                    ('Static', h.id('IDC_FRAME_SPIRAL'), '', 480, 156, 288, 114, 0x50000012),
                    ('Static', h.id('IDC_FRAME_WALK'), '', 480, 276, 288, 114, 0x50000012),
                    ('Static', IDC_STATIC, '  Exersize 51, CGrelkGraph - Graphics Class',
                     240, 6, 300, 12, 0x50820200),
                    ('Static', h.id('IDC_FRAME_WALK_LARGE'), '', 6, 42, 468, 348, 0x50000012),
                ]),
            h.id('IDD_ABOUTBOX'): dict(
                extended=None, caption='About Grelk', font=(8, 'MS Shell Dlg'), menu='',
                window_class='', x=0, y=0, cx=235, cy=55, style=0x80C800C8, exstyle=None,
                controls=[
                    ('Static', IDC_STATIC, Ordinal(icon), 11, 17, 20, 20, 0x50000003),
                    ('Static', IDC_STATIC, 'Grelk Version 1.0', 40, 10, 119, 8, 0x50020080),
                    ('Static', IDC_STATIC, ANY_TEXT, 40, 25, 119, 8, 0x50020000),
                    ('Button', IDOK, 'OK', 178, 7, 50, 16, 0x50030001),
                ]),
        },
        # String resources: id -> text. They live in blocks of sixteen; id n is entry n % 16 of
        # block n // 16 + 1.
        strings={h.id('IDS_ABOUTBOX'): '&About Grelk...'},
        # Icon groups: id -> the (size, bits per pixel) of each image, all square.
        icon_groups={icon: {(s, bpp) for s in (48, 32, 16) for bpp in (4, 8, 24)}},
        version={
            'file': binary,
            'product': binary,
            'strings': {'InternalName': 'Grelk.exe', 'OriginalFilename': 'Grelk.exe',
                        'FileVersion': text, 'ProductVersion': text},
        },
    )


# What the application icon shows, by size: margin = transparent rows above and below the
# panel, border = width of the light-brown frame around the mid-blue plot area, and pixels
# that the sine's peak and trough cover (the curve rises from the left edge of the plot area
# and makes one period across it).
ICON_LAYOUT = {
    48: dict(margin=3, border=4, peak=(14, 8), trough=(34, 39)),
    32: dict(margin=2, border=3, peak=(9, 6), trough=(22, 25)),
    16: dict(margin=1, border=2, peak=(4, 4), trough=(10, 11)),
}
# The icon's colours: its own design, which tools/make_icon.py draws, not read from the panel.
FRAME_RGB = (200, 150, 100)
PLOT_RGB = (70, 150, 230)

# The manifest: the attributes of requestedExecutionLevel, which Windows reads only in its place
# under trustInfo, in either of the two namespaces it accepts there.
MANIFEST = {'level': 'asInvoker', 'uiAccess': 'false'}
ASM_V1, ASM_V3 = 'urn:schemas-microsoft-com:asm.v1', 'urn:schemas-microsoft-com:asm.v3'
EXECUTION_LEVEL_PATHS = [
    (f'{{{ASM_V1}}}assembly',) + tuple(f'{{{ns}}}{tag}' for tag in (
        'trustInfo', 'security', 'requestedPrivileges', 'requestedExecutionLevel'))
    for ns in ('urn:schemas-microsoft-com:asm.v2', ASM_V3)]
# Its windowsSettings, which Windows reads only under application, both in asm.v3: each setting
# by its namespace and name, with its text. dpiAware true: laid out at the system's scale. Nothing
# more: a dpiAwareness there (Windows 10 1607 on) would override dpiAware, and a per-monitor one
# would promise a layout anew on every change of scale.
SETTINGS_PATH = (f'{{{ASM_V1}}}assembly', f'{{{ASM_V3}}}application',
                 f'{{{ASM_V3}}}windowsSettings')
WINDOWS_SETTINGS = {'{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware': 'true'}

class Failure(Exception):
    """A resource that cannot be decoded at all; the message says where."""


class Reader:
    """Little-endian fields from a resource's bytes, with the template formats' string rules."""

    def __init__(self, data, what):
        self.data, self.pos, self.what = data, 0, what  # what: the data, named in messages

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise Failure(f'{self.what} ends at byte {len(self.data)}, inside a field '
                          f'at byte {self.pos}')
        values = struct.unpack_from('<' + fmt, self.data, self.pos)
        self.pos += size
        return values if len(values) > 1 else values[0]

    def text(self):
        """A NUL-terminated UTF-16 string."""
        end = self.pos
        while True:
            if end + 2 > len(self.data):
                raise Failure(f'string at byte {self.pos} of {self.what} has no terminator')
            if self.data[end:end + 2] == b'\0\0':
                break
            end += 2
        value = self.data[self.pos:end].decode('utf-16-le', errors='backslashreplace')
        self.pos = end + 2
        return value

    def text_or_ordinal(self):
        """A string, or 0xFFFF and a 16-bit ordinal; a lone 0 word is the empty string."""
        if self.take('H') == 0xFFFF:
            return Ordinal(self.take('H'))
        self.pos -= 2
        return self.text()

    def align(self, n=4):
        self.pos += -self.pos % n


class Checker:
    def __init__(self, exe):
        self.exe = exe
        self.failures = []
        listing = run_wrestool(['-l', exe])
        self.listing = {}
        for line in listing.decode().splitlines():
            m = re.match(r'--type=(\d+) --name=(\d+) --language=(\d+)', line)
            if m:
                key = (int(m.group(1)), int(m.group(2)))
                self.listing.setdefault(key, []).append(int(m.group(3)))

    def fail(self, what, message):
        self.failures.append(f'{what}: {message}')

    def expect(self, what, field, actual, expected):
        if expected is None:
            return
        if expected is ANY_TEXT:
            if not isinstance(actual, str) or not actual:
                self.fail(what, f'{field} is {actual!r}, expected {expected!r}')
            return
        if type(actual) is not type(expected) or actual != expected:
            self.fail(what, f'{field} is {show(field, actual)}, expected {show(field, expected)}')

    def resource(self, rtype, name, what):
        """The raw bytes of one resource, or None (with the failure noted) if it is missing or
        present in more than one language, where the two copies could disagree."""
        languages = self.listing.get((rtype, name), [])
        if len(languages) != 1:
            found = 'missing' if not languages else f'present in languages {languages}'
            self.fail(what, f'{found} (type {rtype}, name {name}); expected exactly once')
            return None
        return run_wrestool(['-x', '--raw', '-t', str(rtype), '-n', str(name), self.exe])

    # Dialogs --------------------------------------------------------------------------------

    def check_dialog(self, dialog_id, expected):
        what = f'dialog {dialog_id}'
        data = self.resource(RT_DIALOG, dialog_id, what)
        if data is None:
            return
        header, controls = parse_dialog(data)
        self.expect(what, 'template form', 'DLGTEMPLATEEX' if header['extended'] else 'DLGTEMPLATE',
                    None if expected['extended'] is None else
                    'DLGTEMPLATEEX' if expected['extended'] else 'DLGTEMPLATE')
        for field in ('caption', 'font', 'menu', 'window_class', 'x', 'y', 'cx', 'cy', 'style',
                      'exstyle'):
            self.expect(what, field.replace('_', ' '), header[field], expected[field])
        if len(controls) != len(expected['controls']):
            self.fail(what, f'has {len(controls)} controls, expected {len(expected["controls"])}')
        for number, (actual, wanted) in enumerate(zip(controls, expected['controls']), 1):
            cls, cid, text, x, y, cx, cy, style = wanted
            where = f'{what} control {number} (id {cid})'
            self.expect(where, 'class', class_name(actual['class']), cls)
            for field, value in (('id', cid), ('text', text), ('x', x), ('y', y), ('cx', cx),
                                 ('cy', cy), ('style', style)):
                self.expect(where, field, actual[field], value)

    # Strings --------------------------------------------------------------------------------

    def check_string(self, string_id, expected):
        what = f'string {string_id}'
        block, index = string_id // 16 + 1, string_id % 16
        data = self.resource(RT_STRING, block, f'{what} (string block {block})')
        if data is None:
            return
        reader = Reader(data, 'the block')
        for _ in range(index):
            skip = reader.take('H')
            reader.pos += 2 * skip
        length = reader.take('H')
        end = reader.pos + 2 * length
        if end > len(data):
            raise Failure(f'length {length} runs past the end of block {block}')
        text = data[reader.pos:end].decode('utf-16-le', errors='backslashreplace')
        self.expect(what, 'text', text, expected)

    # Icons ----------------------------------------------------------------------------------

    def check_icon_group(self, group_id, expected_images):
        what = f'icon group {group_id}'
        data = self.resource(RT_GROUP_ICON, group_id, what)
        if data is None:
            return
        reader = Reader(data, 'the group')
        reserved, kind, count = reader.take('HHH')
        self.expect(what, 'header (reserved, type)', (reserved, kind), (0, 1))
        found = []
        for _ in range(count):
            w, h, colours, _, planes, bpp, size, icon_id = reader.take('BBBBHHIH')
            where = f'{what} image {icon_id}'
            self.expect(where, 'width x height', (w, h), (w, w))
            self.expect(where, 'colour count', colours, 16 if bpp == 4 else 0)
            self.expect(where, 'planes', planes, 1)
            found.append((w or 256, bpp))
            image = self.resource(RT_ICON, icon_id, where)
            if image is not None:
                self.expect(where, 'size in the group entry', size, len(image))
                self.check_icon_image(where, image, w or 256, bpp)
        problems = [f'{label} {sorted(images, reverse=True)}' for label, images in (
            ('missing', expected_images - set(found)),
            ('not expected', set(found) - expected_images),
            ('repeated', {image for image in found if found.count(image) > 1})) if images]
        if problems:
            self.fail(what, f'images (size, bpp) are {found}: {"; ".join(problems)}')

    def check_icon_image(self, where, data, size, bpp):
        try:
            pixel = decode_icon_image(data, size, bpp)
        except Failure as e:
            self.fail(where, str(e))
            return
        layout = ICON_LAYOUT.get(size)
        if layout is None:
            return
        m, b, last = layout['margin'], layout['border'], size - 1
        probes = [
            ((0, 0), 'transparent'), ((last, m - 1), 'transparent'), ((0, last), 'transparent'),
            ((0, m), FRAME_RGB), ((last, last - m), FRAME_RGB), ((b - 1, size // 2), FRAME_RGB),
            ((size // 2, m + b - 1), FRAME_RGB), ((last - b + 1, size // 2), FRAME_RGB),
            ((b, last - m - b), PLOT_RGB), ((last - b, m + b), PLOT_RGB),
            (layout['peak'], 'curve'), (layout['trough'], 'curve'),
        ]
        for (x, y), wanted in probes:
            got = pixel(x, y)
            if wanted == 'curve':
                # Blended or not, a pixel the curve covers is at most half as bright as the plot.
                ok = got != 'transparent' and all(2 * c <= p for c, p in zip(got, PLOT_RGB))
                wanted = 'dark (the curve)'
            else:
                ok = got == wanted
            if not ok:
                self.fail(where, f'pixel ({x}, {y}) is {got}, expected {wanted}')

    # Manifest -------------------------------------------------------------------------------

    def check_manifest(self, expected, settings):
        what = 'manifest 1'
        data = self.resource(RT_MANIFEST, 1, what)
        if data is None:
            return
        try:
            root = ET.fromstring(data)
        except ET.ParseError as e:
            self.fail(what, f'is not well-formed XML: {e}')
            return
        paths = list(element_paths(root))
        self.check_execution_level(what, paths, expected)
        self.check_windows_settings(what, paths, settings)

    def check_execution_level(self, what, paths, expected):
        levels = [(path, e) for path, e in paths
                  if local_name(path[-1]) == 'requestedExecutionLevel']
        if len(levels) != 1:
            self.fail(what, f'has {len(levels)} requestedExecutionLevel elements, expected 1')
            return
        path, level = levels[0]
        if path not in EXECUTION_LEVEL_PATHS:
            self.fail(what, f'requestedExecutionLevel is at {"/".join(path)}, expected at '
                            f'{"/".join(EXECUTION_LEVEL_PATHS[-1])} (or the same in asm.v2)')
        for attribute, value in expected.items():
            self.expect(what, attribute, level.get(attribute), value)

    def check_windows_settings(self, what, paths, expected):
        """Each setting once, in its place, with its text; no other setting, and none of the same
        names where Windows does not read them (another namespace, another parent)."""
        names = {local_name(tag) for tag in expected} | {'windowsSettings'}
        found = {}
        for path, element in paths:
            if path[:-1] == SETTINGS_PATH:
                found.setdefault(path[-1], []).append((element.text or '').strip())
            elif local_name(path[-1]) in names and path != SETTINGS_PATH:
                self.fail(what, f'{local_name(path[-1])} is at {"/".join(path)}, where Windows '
                                f'does not read it; expected under {"/".join(SETTINGS_PATH)}')
        for tag, text in expected.items():
            texts = found.pop(tag, [])
            if len(texts) != 1:
                self.fail(what, f'declares {tag} {len(texts)} times under '
                                f'{"/".join(SETTINGS_PATH)}, expected once')
            else:
                self.expect(what, tag, texts[0], text)
        for tag, texts in found.items():
            self.fail(what, f'declares {tag} {texts}, which the program does not keep')

    # Version --------------------------------------------------------------------------------

    def check_version(self, expected):
        what = 'version 1'
        data = self.resource(RT_VERSION, 1, what)
        if data is None:
            return
        root = parse_version_block(data, 0, len(data))
        self.expect(what, 'root key', root['key'], 'VS_VERSION_INFO')
        fixed = root['value']
        if len(fixed) != 52:
            self.fail(what, f'fixed part is {len(fixed)} bytes, expected 52')
            return
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<6I', fixed)
        self.expect(what, 'fixed signature', hex(signature), hex(0xFEEF04BD))
        self.expect(what, 'fixed file version', split_version(file_ms, file_ls),
                    expected['file'])
        self.expect(what, 'fixed product version', split_version(product_ms, product_ls),
                    expected['product'])
        strings = {}
        for info in root['children']:
            if info['key'] == 'StringFileInfo':
                for table in info['children']:
                    for entry in table['children']:
                        strings.setdefault(entry['key'], []).append(
                            entry['value'].decode('utf-16-le').split('\0')[0])
        for key, value in expected['strings'].items():
            values = strings.get(key, [])
            if len(values) != 1:
                self.fail(what, f'string {key} appears {len(values)} times, expected once')
            else:
                self.expect(what, f'string {key}', values[0], value)


def show(field, value):
    """Style words in hex, as they are written in the resource script; the rest as they are."""
    if field.endswith('style') and isinstance(value, int):
        return f'0x{value:08X}'
    return repr(value)


def class_name(cls):
    """A control's class by name: ordinals mapped to their names, names compared without case,
    as the window manager compares them."""
    if isinstance(cls, Ordinal):
        return CLASS_ORDINALS.get(int(cls), cls)
    for name in CLASS_ORDINALS.values():
        if cls.lower() == name.lower():
            return name
    return cls


def parse_dialog(data):
    """The header fields and the controls of a DLGTEMPLATE or DLGTEMPLATEEX."""
    r = Reader(data, 'the template')
    version, signature = r.take('HH')
    extended = version == 1 and signature == 0xFFFF
    if extended:
        _help, exstyle, style = r.take('III')
    else:
        r.pos = 0
        style, exstyle = r.take('II')
    count, x, y, cx, cy = r.take('Hhhhh')
    header = dict(extended=extended, style=style, exstyle=exstyle, x=x, y=y, cx=cx, cy=cy)
    header['menu'] = r.text_or_ordinal()
    header['window_class'] = r.text_or_ordinal()
    header['caption'] = r.text()
    header['font'] = None
    if style & DS_SETFONT:
        points = r.take('H')
        if extended:
            r.take('HBB')  # weight, italic, character set
        header['font'] = (points, r.text())
    controls = []
    for _ in range(count):
        r.align()
        if extended:
            _help, cexstyle, cstyle = r.take('III')
            cx_, cy_, ccx, ccy, cid = r.take('hhhhi')  # the id is a signed 32-bit field
        else:
            cstyle, cexstyle = r.take('II')
            cx_, cy_, ccx, ccy, cid = r.take('hhhhh')  # here only 16 bits
        cls = r.text_or_ordinal()
        text = r.text_or_ordinal()
        extra = r.take('H')
        r.pos += extra
        controls.append(dict(style=cstyle, exstyle=cexstyle, x=cx_, y=cy_, cx=ccx, cy=ccy,
                             id=cid, text=text, **{'class': cls}))
    return header, controls


def decode_icon_image(data, size, bpp):
    """A function (x, y) -> 'transparent' or (r, g, b), y counted from the top, for one
    BITMAPINFOHEADER image with its colour bitmap and AND mask."""
    r = Reader(data, 'the image')
    header = r.take('IiiHHIIiiII')
    hsize, width, height, planes, bits, compression, _, _, _, used, _ = header
    expected = (40, size, 2 * size, 1, bpp, 0)
    actual = (hsize, width, height, planes, bits, compression)
    if actual != expected:
        raise Failure(f'bitmap header (size, width, height, planes, bpp, compression) is '
                      f'{actual}, expected {expected}')
    colours = (used or 1 << bpp) if bpp <= 8 else 0
    bits_at = 40 + 4 * colours
    row = (size * bpp + 31) // 32 * 4
    mask_at = bits_at + row * size
    mask_row = (size + 31) // 32 * 4
    if mask_at + mask_row * size != len(data):
        raise Failure(f'holds {len(data)} bytes, expected {mask_at + mask_row * size} '
                      f'for header, {colours} colours, bitmap and mask')
    palette = [struct.unpack_from('<BBB', data, 40 + 4 * i)[::-1] for i in range(colours)]

    def pixel(x, y):
        line = size - 1 - y  # rows are stored bottom row first
        if data[mask_at + line * mask_row + x // 8] & (0x80 >> x % 8):
            return 'transparent'
        at = bits_at + line * row
        if bpp == 24:
            return tuple(data[at + 3 * x: at + 3 * x + 3][::-1])
        if bpp == 8:
            return palette[data[at + x]]
        return palette[data[at + x // 2] >> (4 if x % 2 == 0 else 0) & 0xF]
    return pixel


def parse_version_block(data, start, end):
    """One node of a version resource: length, value length, type, key, value, children."""
    r = Reader(data[:end], 'the version data')
    r.pos = start
    length, value_length, kind = r.take('HHH')
    if length < 6:
        raise Failure(f'block at byte {start} claims {length} bytes, less than its own header')
    if start + length > end:
        raise Failure(f'block at byte {start} claims {length} bytes, past the end at {end}')
    block_end = start + length
    key = r.text()
    r.align()
    # Text values count 16-bit characters, binary ones bytes.
    value_bytes = 2 * value_length if kind == 1 else value_length
    value = data[r.pos:min(r.pos + value_bytes, block_end)]
    r.pos += value_bytes
    children = []
    r.align()
    while r.pos < block_end:
        child = parse_version_block(data, r.pos, block_end)
        children.append(child)
        r.pos += child['length']
        r.align()
    return dict(length=length, key=key, value=value, children=children)


def local_name(tag):
    """A tag without its namespace."""
    return tag.split('}')[-1]


def element_paths(element, path=()):
    """Every element under `element` with the tags leading to it, namespaces included."""
    path += (element.tag,)
    yield path, element
    for child in element:
        yield from element_paths(child, path)


def split_version(ms, ls):
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def run_wrestool(args):
    try:
        result = subprocess.run(['wrestool'] + args, capture_output=True, check=False)
    except FileNotFoundError:
        raise Failure('wrestool not found: install icoutils')
    if result.returncode != 0:
        raise Failure(f'wrestool {" ".join(args)} failed: {result.stderr.decode().strip()}')
    return result.stdout


def main(argv):
    if len(argv) != 2:
        print('usage: check_resources.py path/to/Grelk.exe', file=sys.stderr)
        return 2
    try:
        expected = expected_resources(Headers())
        checker = Checker(argv[1])
        steps = [(f'dialog {i}', checker.check_dialog, i, e)
                 for i, e in expected['dialogs'].items()]
        steps += [(f'string {i}', checker.check_string, i, e)
                  for i, e in expected['strings'].items()]
        steps += [(f'icon group {i}', checker.check_icon_group, i, e)
                  for i, e in expected['icon_groups'].items()]
        steps += [('manifest', checker.check_manifest, MANIFEST, WINDOWS_SETTINGS),
                  ('version', checker.check_version, expected['version'])]
        for name, step, *args in steps:
            try:
                step(*args)
            except Failure as e:
                checker.fail(name, str(e))
    except Failure as e:
        print(f'FAIL {e}')
        return 1
    for failure in checker.failures:
        print(f'FAIL {failure}')
    if checker.failures:
        return 1
    print(f'{argv[1]}: dialogs {sorted(expected["dialogs"])}, strings '
          f'{sorted(expected["strings"])}, icon groups {sorted(expected["icon_groups"])}, '
          'manifest and version as expected')
    return 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
