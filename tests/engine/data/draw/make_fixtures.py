#!/usr/bin/env python3
"""Writes the drawing tests' fixture images and sprite sheets (run from this folder).

sheet.png (128 x 64) holds four frames, described by sheet_format0..3.plist:
  solid_red.png   32 x 32 at (0, 0), opaque red
  arrow_rot.png   40 x 20 image stored a quarter turn clockwise at (32, 0) (20 wide, 40 high):
                  the image's left half yellow, right half magenta
  trim_blue.png   48 x 48 image trimmed to 24 x 16 at (56, 0), offset (4, -6), opaque blue
  semi_white.png  32 x 32 at (0, 32), white at alpha 128
"""
import struct
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        out = struct.pack('>I', len(data)) + kind + data
        return out + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def sheet_pixel(x, y):
    if x < 32 and y < 32:
        return (255, 0, 0, 255)
    if 32 <= x < 52 and y < 40:
        # rows 0-19 come from the image's left half (yellow), rows 20-39 from its right half
        return (255, 255, 0, 255) if y < 20 else (255, 0, 255, 255)
    if 56 <= x < 80 and y < 16:
        return (0, 0, 255, 255)
    if x < 32 and 32 <= y < 64:
        return (255, 255, 255, 128)
    return (0, 0, 0, 0)


FRAMES = [
    # name, x, y, w, h, rotated, offset, source size
    ('solid_red.png', 0, 0, 32, 32, False, (0, 0), (32, 32)),
    ('arrow_rot.png', 32, 0, 40, 20, True, (0, 0), (40, 20)),
    ('trim_blue.png', 56, 0, 24, 16, False, (4, -6), (48, 48)),
    ('semi_white.png', 0, 32, 32, 32, False, (0, 0), (32, 32)),
]


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n' + body + '</dict>\n</plist>\n')


def metadata(fmt, texture):
    tex = f'        <key>textureFileName</key>\n        <string>{texture}</string>\n' if texture else ''
    return (f'    <key>metadata</key>\n    <dict>\n        <key>format</key>\n        <integer>{fmt}</integer>\n'
            f'{tex}        <key>size</key>\n        <string>{{128,64}}</string>\n    </dict>\n')


def sheet(fmt, texture='sheet.png'):
    body = '    <key>frames</key>\n    <dict>\n'
    for name, x, y, w, h, rot, off, src in FRAMES:
        if rot and fmt < 2:
            continue  # formats 0 and 1 cannot describe rotation
        body += f'        <key>{name}</key>\n        <dict>\n'
        if fmt == 0:
            fields = [('x', x), ('y', y), ('width', w), ('height', h), ('offsetX', off[0]), ('offsetY', off[1]),
                      ('originalWidth', src[0]), ('originalHeight', -src[1])]
            for key, value in fields:
                body += f'            <key>{key}</key>\n            <real>{value}</real>\n'
        elif fmt in (1, 2):
            body += f'            <key>frame</key>\n            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>\n'
            body += f'            <key>offset</key>\n            <string>{{{off[0]},{off[1]}}}</string>\n'
            if fmt == 2:
                body += f'            <key>rotated</key>\n            <{"true" if rot else "false"}/>\n'
            body += f'            <key>sourceSize</key>\n            <string>{{{src[0]},{src[1]}}}</string>\n'
        else:
            body += '            <key>aliases</key>\n            <array>\n'
            if name == 'solid_red.png':
                body += '                <string>red_alias.png</string>\n'
            body += '            </array>\n'
            body += f'            <key>spriteOffset</key>\n            <string>{{{off[0]},{off[1]}}}</string>\n'
            body += f'            <key>spriteSize</key>\n            <string>{{{w},{h}}}</string>\n'
            body += f'            <key>spriteSourceSize</key>\n            <string>{{{src[0]},{src[1]}}}</string>\n'
            body += f'            <key>textureRect</key>\n            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>\n'
            body += f'            <key>textureRotated</key>\n            <{"true" if rot else "false"}/>\n'
        body += '        </dict>\n'
    body += '    </dict>\n' + metadata(fmt, texture)
    return plist(body)


png('sheet.png', 128, 64, sheet_pixel)
for fmt in range(4):
    with open(f'sheet_format{fmt}.plist', 'w') as f:
        f.write(sheet(fmt))
# A sheet in a sub-folder naming its texture by bare name, one naming none (-> same name .png),
# and one naming a texture that does not exist.
import os
os.makedirs('sub', exist_ok=True)
png('sub/other.png', 16, 8, lambda x, y: (0, 255, 0, 255))
with open('sub/other.plist', 'w') as f:
    f.write(plist('    <key>frames</key>\n    <dict>\n        <key>other_green.png</key>\n        <dict>\n'
                  '            <key>frame</key>\n            <string>{{0,0},{16,8}}</string>\n'
                  '            <key>offset</key>\n            <string>{0,0}</string>\n'
                  '            <key>rotated</key>\n            <false/>\n'
                  '            <key>sourceSize</key>\n            <string>{16,8}</string>\n'
                  '        </dict>\n        <key>solid_red.png</key>\n        <dict>\n'
                  '            <key>frame</key>\n            <string>{{0,0},{4,4}}</string>\n'
                  '            <key>offset</key>\n            <string>{0,0}</string>\n'
                  '            <key>rotated</key>\n            <false/>\n'
                  '            <key>sourceSize</key>\n            <string>{4,4}</string>\n'
                  '        </dict>\n    </dict>\n' + metadata(2, 'other.png')))
with open('sub/other_implicit.plist', 'w') as f:
    f.write(sheet(2, texture=None).replace('solid_red.png', 'implicit_red.png')
            .replace('arrow_rot.png', 'implicit_rot.png').replace('trim_blue.png', 'implicit_blue.png')
            .replace('semi_white.png', 'implicit_semi.png'))
png('sub/other_implicit.png', 128, 64, sheet_pixel)
with open('missing_texture.plist', 'w') as f:
    f.write(sheet(2, texture='nowhere.png').replace('.png</key>', '_m.png</key>'))
with open('not_a_plist.plist', 'w') as f:
    f.write('this is not a property list <dict>')

# Character maps: digits.png holds 11 cells of 10 x 20 ('/' then '0'-'9'), each cell a different
# grey; grid.png holds 2 x 2 cells of 20 x 20 (A B / C D) in red, green, blue, white.
png('digits.png', 110, 20, lambda x, y: (x // 10 * 20, x // 10 * 20, x // 10 * 20, 255))
GRID = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)]
png('grid.png', 40, 40, lambda x, y: GRID[(y // 20) * 2 + x // 20])
with open('digits.plist', 'w') as f:
    f.write(plist('    <key>version</key>\n    <integer>1</integer>\n'
                  '    <key>textureFilename</key>\n    <string>digits.png</string>\n'
                  '    <key>itemWidth</key>\n    <integer>10</integer>\n'
                  '    <key>itemHeight</key>\n    <integer>20</integer>\n'
                  '    <key>firstChar</key>\n    <integer>47</integer>\n'))
# A BMFont with 'A' (8 wide, advance 10) and 'B' (6 wide, advance 7), line height 16, kerning A-B -2.
png('bm.png', 32, 16, lambda x, y: (255, 255, 255, 255) if x < 14 else (0, 0, 0, 0))
with open('bm.fnt', 'w') as f:
    f.write('info face="Test" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
            'padding=0,0,0,0 spacing=1,1\n'
            'common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1 packed=0\n'
            'page id=0 file="bm.png"\n'
            'chars count=2\n'
            'char id=65 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n'
            'char id=66 x=8 y=0 width=6 height=12 xoffset=0 yoffset=2 xadvance=7 page=0 chnl=15\n'
            'kernings count=1\n'
            'kerning first=65 second=66 amount=-2\n')
