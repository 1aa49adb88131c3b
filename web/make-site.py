#!/usr/bin/env python3
"""Build steps of the web page that CMake cannot do alone.

  make-site.py font FULL.ttf TEXTS OUT.ttf   the face cut to the characters of TEXTS, renamed
  make-site.py picture IN.bmp OUT.bmp        the same pixels in 8 bits a pixel where they fit
  make-site.py page PAGE.js KEYS.cpp OUT.js  the page's first script with the key names and
                                             codes of the kit's key table filled in
  make-site.py finish SRC_DIR SITE_DIR FIRST.js
                                             the page (with its first script in it), its
                                             offline worker, the file sizes and digests filled
                                             in; every file also as .br and .gz
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys

# The name of the derived face: the IPA Font License forbids the original's name in it.
FAMILY = 'Starcatch Gothic'
POSTSCRIPT = 'StarcatchGothic'


def text_characters(texts):
    """The characters of every text line ("HEIGHT TEXT"; # starts a comment)."""
    chars = set()
    with open(texts, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            chars.update(line.split(' ', 1)[1])
    return chars


def make_font(full, texts, out):
    from fontTools import subset
    from fontTools.ttLib import TTFont
    os.makedirs(os.path.dirname(out), exist_ok=True)
    options = subset.Options()
    # stb_truetype reads outlines and metrics only: no hinting, layout or other names.
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.name_languages = ['*']
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = TTFont(full, recalcTimestamp=False)  # the same bytes from every build
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in text_characters(texts)))
    subsetter.subset(font)
    names = {1: FAMILY, 3: POSTSCRIPT + '-Subset', 4: FAMILY, 6: POSTSCRIPT}
    table = font['name']
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
        elif record.nameID == 5:
            record.string = record.toUnicode() + '; subset for Starcatch'
    font.save(out)


def make_picture(src, out):
    """A 24-bit BMP with at most 256 colours as an 8-bit one with a palette; else unchanged."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    data = open(src, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    header, width, height, planes, bits, compression = struct.unpack_from('<IiiHHI', data, 14)
    if header != 40 or bits != 24 or compression != 0 or width <= 0:
        shutil.copyfile(src, out)
        return
    rows = abs(height)
    stride = (width * 3 + 3) & ~3
    pixels = [data[offset + y * stride:offset + y * stride + width * 3] for y in range(rows)]
    colours = sorted({row[i:i + 3] for row in pixels for i in range(0, width * 3, 3)})
    if len(colours) > 256:
        shutil.copyfile(src, out)
        return
    index = {c: n for n, c in enumerate(colours)}
    stride8 = (width + 3) & ~3
    body = bytearray()
    for row in pixels:
        line = bytes(index[row[i:i + 3]] for i in range(0, width * 3, 3))
        body += line + bytes(stride8 - width)
    palette = b''.join(c + b'\0' for c in colours)
    start = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(body), 2835, 2835,
                       len(colours), 0)
    with open(out, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', start + len(body), 0, 0, start))
        f.write(info + palette + body)


def make_page(src, table, out):
    """The key table's rows with a page code, as {name: KeyboardEvent.code}."""
    rows = re.findall(r'^\s*\{"(\w+)", [\w:]+, \d+, "(\w+)", (?:true|false)\},$',
                      open(table, encoding='utf-8').read(), re.M)
    if not rows:
        sys.exit(f'{table}: no key with a page code found')
    codes = json.dumps(dict(rows), separators=(', ', ': '))
    script = open(src, encoding='utf-8').read()
    if '@KEYS@' not in script:
        sys.exit(f'{src}: no @KEYS@ to fill in')
    os.makedirs(os.path.dirname(out), exist_ok=True)
    open(out, 'w', encoding='utf-8').write(script.replace('@KEYS@', codes))


def site_files(site):
    for root, _, names in os.walk(site):
        for name in sorted(names):
            if not name.endswith(('.br', '.gz')):
                path = os.path.join(root, name)
                yield os.path.relpath(path, site).replace(os.sep, '/')


def finish(src, site, first):
    # The page's own files come from their sources here, filled in, so a rebuild never
    # fills in twice.
    for name in ('index.html', 'sw.js'):
        if os.path.exists(os.path.join(site, name)):
            os.remove(os.path.join(site, name))
    files = sorted(site_files(site))
    sizes = {f: os.path.getsize(os.path.join(site, f)) for f in files}
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode() + b'\0' + open(os.path.join(site, f), 'rb').read())
    page = open(os.path.join(src, 'index.html'), encoding='utf-8').read()
    worker = open(os.path.join(src, 'sw.js'), encoding='utf-8').read()
    digest.update(page.encode() + worker.encode())
    inline = open(first, encoding='utf-8').read()
    if '</script' in inline.lower():
        sys.exit(f'{first}: cannot go inside the page as it stands')
    digest.update(inline.encode())
    page = page.replace('@SIZES@', json.dumps(sizes, separators=(',', ':')).replace('"', '&quot;'))
    page = page.replace('@INLINE@', inline.rstrip('\n'))
    open(os.path.join(site, 'index.html'), 'w', encoding='utf-8').write(page)
    # Each file with the digest of its bytes: the worker takes a file from the browser's cache
    # only when it is this build's.
    sums = {f: hashlib.sha256(open(os.path.join(site, f), 'rb').read()).hexdigest() for f in files}
    sums['index.html'] = hashlib.sha256(page.encode()).hexdigest()
    worker = worker.replace('@VERSION@', digest.hexdigest()[:16])
    worker = worker.replace('@FILES@', json.dumps(sums, indent=0, sort_keys=True))
    open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8').write(worker)
    # Pre-compressed beside each file, for static servers that send them as they are.
    for f in site_files(site):
        path = os.path.join(site, f)
        raw = open(path, 'rb').read()
        with open(path + '.gz', 'wb') as out:
            out.write(gzip.compress(raw, 9, mtime=0))
        subprocess.run(['brotli', '-f', '-q', '11', '-o', path + '.br', path], check=True)


def main(argv):
    if len(argv) == 4 and argv[0] == 'font':
        make_font(*argv[1:])
    elif len(argv) == 3 and argv[0] == 'picture':
        make_picture(*argv[1:])
    elif len(argv) == 4 and argv[0] == 'page':
        make_page(*argv[1:])
    elif len(argv) == 4 and argv[0] == 'finish':
        finish(*argv[1:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
