"""Reading the two kinds of picture the end-to-end test compares: an X window dump (XWD, as
written by xwd) and a PNG (as written by tavorin-replay). Both become (width, height, rows)
with each row a list of 0xRRGGBB integers. Only the standard library is used."""

import struct
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError(f"{path}: too short for an XWD file")
    # The header is 25 big-endian 32-bit fields, then the window name.
    (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bit_order, _bitmap_pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _cmap_entries, ncolors,
     *_rest) = struct.unpack(">25I", data[:100])
    if version != 7 or pixmap_format != 2:
        raise ValueError(f"{path}: not a ZPixmap XWD file of version 7")
    if bits_per_pixel != 32:
        raise ValueError(f"{path}: {bits_per_pixel} bits a pixel; only 32 is supported")
    offset = header_size + ncolors * 12
    need = offset + bytes_per_line * height
    if len(data) < need:
        raise ValueError(f"{path}: image data cut short")

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift_of(red_mask), shift_of(green_mask), shift_of(blue_mask)
    fmt = ("<" if byte_order == 0 else ">") + f"{width}I"
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        words = struct.unpack_from(fmt, data, start)
        rows.append([(((p & red_mask) >> rs) << 16) | (((p & green_mask) >> gs) << 8) |
                     ((p & blue_mask) >> bs) for p in words])
    return width, height, rows


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, ihdr = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if ihdr is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, bit_depth, color_type, _comp, _filter, interlace = ihdr
    channels = {2: 3, 6: 4}.get(color_type)
    if bit_depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        ftype, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                cur[i] = (cur[i] + a) & 255
            elif ftype == 2:
                cur[i] = (cur[i] + b) & 255
            elif ftype == 3:
                cur[i] = (cur[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                cur[i] = (cur[i] + _paeth(a, b, c)) & 255
            elif ftype != 0:
                raise ValueError(f"{path}: bad filter type {ftype} in row {y}")
        rows.append([(cur[i] << 16) | (cur[i + 1] << 8) | cur[i + 2]
                     for i in range(0, stride, channels)])
        prev = cur
    return width, height, rows


def write_png(path, width, height, rows):
    """Writes rows of 0xRRGGBB as an 8-bit RGB PNG (for looking at a failed comparison)."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))
    write_png_stream(path, width, height, zlib.compress(bytes(raw), 6))


def write_png_stream(path, width, height, idat):
    """Writes an 8-bit RGB PNG of the given size around an already compressed pixel stream,
    which need not match the size (the benchmarks' hostile pictures)."""

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", idat))
        f.write(chunk(b"IEND", b""))
