#!/usr/bin/env python3
"""Packs a zip again so that the same files always give the same bytes: entries sorted by
name, each at the given time (seconds since 1970, UTC), programs 0755 and the rest 0644,
no extra fields.
Usage: normalize-zip.py ZIP SOURCE_DATE_EPOCH"""
import os
import sys
import time
import zipfile


def main(path, epoch):
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]  # zip times start in 1980
    with zipfile.ZipFile(path) as old:
        entries = sorted((info.filename, old.read(info)) for info in old.infolist())
    packed = path + '.tmp'
    with zipfile.ZipFile(packed, 'w') as new:
        for name, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3
            if name.endswith('/'):
                info.external_attr = (0o40755 << 16) | 0x10
                new.writestr(info, b'')
                continue
            mode = 0o755 if name.endswith('.exe') else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, data, compresslevel=9)
    os.replace(packed, path)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
