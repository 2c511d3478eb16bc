"""Reads an .xls file two ways and prints one JSON object.

- Our own strict walk of the compound file and of the BIFF records: the rules a lenient reader forgives
  but Excel does not (sector bookkeeping, record lengths, string headers split over CONTINUE records,
  EXTSST offsets). Anything wrong goes to "problems".
- xlrd, an independent reader: the cells as it sees them, and whatever it logs while reading.

Usage: /usr/bin/python3 xls_probe.py FILE [--container-only]
With --container-only the stream may hold anything: only the container is checked, and the stream's
size and MD5 are reported.
"""
import hashlib
import io
import json
import struct
import sys

import xlrd

FREE, END, FATSECT, DIFSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC
SECTOR = 512
MAX_BODY = 8224


class Report:
    def __init__(self):
        self.problems = []
        self.facts = {}

    def fail(self, text):
        self.problems.append(text)


def read_container(data, rep):
    """Returns the Workbook stream, checking that every sector is accounted for exactly once."""
    if data[:8] != bytes.fromhex("D0CF11E0A1B11AE1"):
        rep.fail("no compound file signature")
        return None
    minor, major, order, shift, mini_shift = struct.unpack_from("<5H", data, 24)
    if (major, order, shift, mini_shift) != (3, 0xFFFE, 9, 6):
        rep.fail("header: version %d, byte order %x, sector shift %d, mini shift %d"
                 % (major, order, shift, mini_shift))
    (dir_count, fat_count, dir_start, _, cutoff, minifat_start, minifat_count,
     difat_start, difat_count) = struct.unpack_from("<9I", data, 40)
    if dir_count != 0 or cutoff != 4096 or minifat_start != END or minifat_count != 0:
        rep.fail("header: directory sectors %d, cutoff %d, mini FAT %x/%d"
                 % (dir_count, cutoff, minifat_start, minifat_count))
    if (len(data) - SECTOR) % SECTOR:
        rep.fail("file length %d is not a whole number of sectors" % len(data))
    sectors = (len(data) - SECTOR) // SECTOR
    owner = [None] * sectors

    def claim(sid, what):
        if sid >= sectors:
            rep.fail("%s refers to sector %d beyond the file's %d" % (what, sid, sectors))
            return False
        if owner[sid] is not None:
            rep.fail("sector %d used by both %s and %s" % (sid, owner[sid], what))
            return False
        owner[sid] = what
        return True

    def ids(sid):
        return struct.unpack_from("<128I", data, SECTOR + sid * SECTOR)

    # The FAT sectors, listed in the header and then in the chain of DIFAT sectors.
    header_list = struct.unpack_from("<109I", data, 76)
    fat_sectors = [s for s in header_list[:min(fat_count, 109)]]
    if any(s != FREE for s in header_list[min(fat_count, 109):]):
        rep.fail("header lists more FAT sectors than it counts")
    difat_sectors = []
    sid = difat_start
    while sid != END and len(difat_sectors) <= difat_count:
        if not claim(sid, "DIFAT"):
            return None
        difat_sectors.append(sid)
        entries = ids(sid)
        fat_sectors += entries[:127]
        sid = entries[127]
    if len(difat_sectors) != difat_count:
        rep.fail("DIFAT chain has %d sectors, header says %d" % (len(difat_sectors), difat_count))
    while len(fat_sectors) > fat_count and fat_sectors[-1] == FREE:
        fat_sectors.pop()
    if len(fat_sectors) != fat_count:
        rep.fail("%d FAT sectors listed, header says %d" % (len(fat_sectors), fat_count))
    fat = []
    for s in fat_sectors:
        if not claim(s, "FAT"):
            return None
        fat += ids(s)
    if len(fat) < sectors:
        rep.fail("FAT maps %d sectors, file has %d" % (len(fat), sectors))
        return None
    for s in fat_sectors:
        if fat[s] != FATSECT:
            rep.fail("FAT sector %d is not marked as one" % s)
    for s in difat_sectors:
        if fat[s] != DIFSECT:
            rep.fail("DIFAT sector %d is not marked as one" % s)
    if any(e != FREE for e in fat[sectors:]):
        rep.fail("FAT maps sectors past the end of the file")

    def chain(start, what):
        out, s = [], start
        while s != END:
            if not claim(s, what):
                return None
            out.append(s)
            s = fat[s]
        return out

    directory = chain(dir_start, "directory")
    if directory is None:
        return None
    dirbytes = b"".join(data[SECTOR + s * SECTOR:SECTOR * 2 + s * SECTOR] for s in directory)
    entries = []
    for pos in range(0, len(dirbytes), 128):
        e = dirbytes[pos:pos + 128]
        name_len = struct.unpack_from("<H", e, 64)[0]
        name = e[:max(name_len - 2, 0)].decode("utf-16-le")
        kind = e[66]
        left, right, child = struct.unpack_from("<3I", e, 68)
        start, size, size_high = struct.unpack_from("<3I", e, 116)
        entries.append((name, kind, left, right, child, start, size, size_high))
    root = entries[0]
    if root[0] != "Root Entry" or root[1] != 5:
        rep.fail("first directory entry is %r of type %d" % (root[0], root[1]))
    streams = [e for e in entries if e[1] == 2]
    if len(streams) != 1 or root[4] != entries.index(streams[0]):
        rep.fail("expected the root to hold exactly one stream")
        return None
    name, _, left, right, child, start, size, size_high = streams[0]
    if name != "Workbook" or (left, right, child) != (FREE, FREE, FREE) or size_high:
        rep.fail("stream entry %r, links %x %x %x, high size %d" % (name, left, right, child, size_high))
    if size < 4096:
        rep.fail("Workbook stream of %d bytes belongs in the mini stream" % size)
    sectors_of_stream = chain(start, "Workbook")
    if sectors_of_stream is None:
        return None
    if len(sectors_of_stream) != (size + SECTOR - 1) // SECTOR:
        rep.fail("Workbook chain has %d sectors for %d bytes" % (len(sectors_of_stream), size))
    for s in range(sectors):
        if owner[s] is None and fat[s] != FREE:
            rep.fail("sector %d is used by nothing but not free" % s)
    rep.facts.update(fatSectors=len(fat_sectors), difatSectors=len(difat_sectors))
    stream = b"".join(data[SECTOR + s * SECTOR:SECTOR * 2 + s * SECTOR] for s in sectors_of_stream)
    return stream[:size]


def records_from(stream, pos, rep):
    """The records of one substream (BOF to EOF) as (id, stream offset of the header, body)."""
    out = []
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        if length > MAX_BODY:
            rep.fail("record %04x at %d has a body of %d bytes" % (rid, pos, length))
        out.append((rid, pos, stream[pos + 4:pos + 4 + length]))
        pos += 4 + length
        if rid == 0x000A:
            return out, pos
    rep.fail("substream has no EOF")
    return out, pos


def check_sst(globals_, rep):
    ids = [r[0] for r in globals_]
    if 0x00FC not in ids:
        rep.fail("no SST")
        return []
    i = ids.index(0x00FC)
    parts = [globals_[i]]
    while i + len(parts) < len(globals_) and globals_[i + len(parts)][0] == 0x003C:
        parts.append(globals_[i + len(parts)])
    rep.facts["continueRecords"] = len(parts) - 1
    total, unique = struct.unpack_from("<II", parts[0][2], 0)
    strings, starts = [], []
    part, pos = 0, 8
    for k in range(unique):
        body = parts[part][2]
        if pos == len(body):
            part, pos = part + 1, 0
            if part == len(parts):
                rep.fail("SST ends after %d of %d strings" % (k, unique))
                return strings
            body = parts[part][2]
        if len(body) - pos < 3:
            rep.fail("header of string %d split over records" % k)
            return strings
        cch, flags = struct.unpack_from("<HB", body, pos)
        if flags != 0x01:
            rep.fail("string %d has flags %02x" % (k, flags))
            return strings
        starts.append((parts[part][1] + 4 + pos, 4 + pos, part))
        pos += 3
        text, left = "", cch
        while True:
            n = min((len(body) - pos) // 2, left)
            try:
                text += body[pos:pos + 2 * n].decode("utf-16-le")
            except UnicodeDecodeError:
                rep.fail("string %d has a character split over records" % k)
                return strings
            pos += 2 * n
            left -= n
            if not left:
                break
            if pos != len(body):
                rep.fail("string %d continues with %d bytes left in its record" % (k, len(body) - pos))
                return strings
            part += 1
            if part == len(parts):
                rep.fail("SST ends inside string %d" % k)
                return strings
            body = parts[part][2]
            if body[0] != 0x01:
                rep.fail("continuation of string %d starts with flags %02x" % (k, body[0]))
                return strings
            pos = 1
        strings.append(text)
    if part != len(parts) - 1 or pos != len(parts[part][2]):
        rep.fail("bytes left over after the last SST string")
    rep.facts.update(sstTotal=total, sstUnique=unique,
                     stringStarts=[[record, offset] for _, offset, record in starts])

    ext = [r for r in globals_ if r[0] == 0x00FF]
    if len(ext) != 1:
        rep.fail("expected one EXTSST")
        return strings
    body = ext[0][2]
    per_bucket = struct.unpack_from("<H", body, 0)[0]
    buckets = [struct.unpack_from("<IH", body, 2 + 8 * b) for b in range((len(body) - 2) // 8)]
    expected = [starts[b][:2] for b in range(0, unique, per_bucket)] if per_bucket else None
    if per_bucket < 8 or len(buckets) > 128 or buckets != expected:
        rep.fail("EXTSST does not point at every %dth string" % per_bucket)
    return strings


def check_biff(stream, rep):
    globals_, end = records_from(stream, 0, rep)
    if not globals_ or globals_[0][0] != 0x0809 or struct.unpack_from("<HH", globals_[0][2]) != (0x0600, 5):
        rep.fail("globals do not start with a BIFF8 workbook BOF")
    sst = check_sst(globals_, rep)
    sheets = [r for r in globals_ if r[0] == 0x0085]
    if len(sheets) != 1:
        rep.fail("expected one BOUNDSHEET")
        return
    offset = struct.unpack_from("<I", sheets[0][2])[0]
    if offset != end:
        rep.fail("BOUNDSHEET points at %d, the sheet starts at %d" % (offset, end))
    sheet, end = records_from(stream, offset, rep)
    if not sheet or sheet[0][0] != 0x0809 or struct.unpack_from("<HH", sheet[0][2]) != (0x0600, 0x10):
        rep.fail("sheet does not start with a worksheet BOF")
    if any(stream[end:]):
        rep.fail("non-zero bytes after the sheet's EOF")
    cells = [r for r in sheet if r[0] in (0x0203, 0x00FD, 0x0205)]
    places = [struct.unpack_from("<HH", r[2]) for r in cells]
    if places != sorted(set(places)):
        rep.fail("cells are not in row order, or one place has two cells")
    labels = [struct.unpack_from("<I", r[2], 6)[0] for r in cells if r[0] == 0x00FD]
    if labels and max(labels) >= len(sst):
        rep.fail("LABELSST refers past the end of the SST")
    if rep.facts.get("sstTotal") != len(labels):
        rep.fail("SST counts %s references, the sheet has %d" % (rep.facts.get("sstTotal"), len(labels)))
    dims = [r for r in sheet if r[0] == 0x0200]
    if len(dims) != 1:
        rep.fail("expected one DIMENSIONS")
    elif places:
        rows = [p[0] for p in places]
        cols = [p[1] for p in places]
        want = (min(rows), max(rows) + 1, min(cols), max(cols) + 1)
        if struct.unpack_from("<IIHH", dims[0][2]) != want:
            rep.fail("DIMENSIONS %r, cells span %r" % (struct.unpack_from("<IIHH", dims[0][2]), want))
    if sum(1 for r in sheet if r[0] == 0x023E) != 1:
        rep.fail("expected one WINDOW2")


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    rep = Report()
    stream = read_container(data, rep)
    if sys.argv[2:] == ["--container-only"]:
        if stream is not None:
            rep.facts.update(streamSize=len(stream), streamMd5=hashlib.md5(stream).hexdigest())
        sys.stdout.write(json.dumps(dict(problems=rep.problems, **rep.facts)))
        return
    if stream is not None:
        check_biff(stream, rep)

    log = io.StringIO()
    out = {"xlrdLog": ""}
    try:
        book = xlrd.open_workbook(file_contents=data, logfile=log, formatting_info=True)
        sheet = book.sheet_by_index(0)
        out.update(sheetName=sheet.name, rows=sheet.nrows, columns=sheet.ncols,
                   cells=[[r, c, cell.ctype, cell.value]
                          for r in range(sheet.nrows)
                          for c, cell in enumerate(sheet.row(r)) if cell.ctype != xlrd.XL_CELL_EMPTY])
    except Exception as e:  # whatever xlrd chokes on is a finding, not a crash of the probe
        rep.fail("xlrd: %s: %s" % (type(e).__name__, e))
    out.update(xlrdLog=log.getvalue(), problems=rep.problems, **rep.facts)
    sys.stdout.write(json.dumps(out, ensure_ascii=False))


main()
