#!/usr/bin/env python3
"""The Russian catalogue is complete and up to date: lupdate, run over the sources into a copy of
velmora_ru.ts, finds no new, vanished or untranslated message, and every translation keeps the
placeholders (%1, %2, ...) of its source text.

Usage: check_translations.py LUPDATE SOURCE_DIR TS_FILE DIR..."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        for m in context.iter("message"):
            t = m.find("translation")
            found[(name, m.find("source").text)] = (t.text or "", t.get("type"))
    return found


def main():
    lupdate, source_dir, ts, dirs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, os.path.basename(ts))
        shutil.copy(ts, fresh)
        run = subprocess.run([lupdate, "-I", source_dir, "-extensions", "cpp,h", "-no-obsolete", "-locations",
                              "none", *dirs, "-ts", fresh], cwd=source_dir, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        kept, now = messages(ts), messages(fresh)
    for key in sorted(now.keys() - kept.keys()):
        problems.append("new message, not in %s (run make translations): %s %r" % (os.path.basename(ts), *key))
    for key in sorted(kept.keys() - now.keys()):
        problems.append("message no longer in the sources (run make translations): %s %r" % key)
    for key, (text, kind) in sorted(kept.items()):
        if kind in ("unfinished", "vanished", "obsolete") or not text:
            problems.append("not translated: %s %r" % key)
        elif sorted(set(re.findall(r"%\d", key[1]))) != sorted(set(re.findall(r"%\d", text))):
            problems.append("placeholders differ: %s %r -> %r" % (key[0], key[1], text))
    for p in problems:
        print(p)
    print("%d messages checked" % len(kept))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
