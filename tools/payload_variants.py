#!/usr/bin/env python3
"""Writes deterministic variants of the sample payloads, for comparing the findings of two builds.

Usage: payload_variants.py OUT-DIR [COUNT] [SEED]

Every variant starts from one of the samples (examples/*.xml) and applies one to three edits:
a field value replaced by a troublesome one, an element dropped, repeated or renamed, markup
that the reader or the pre-parse checks treat specially (DOCTYPE, comments, CDATA, character
references, deep nesting, byte-order marks, NUL bytes, a cut-off end). The same COUNT and SEED
always give the same files.
"""
import os
import random
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

VALUES = [
    "", " ", "  x  ", "0", "-1", "00", "1234,56", "1234.567", "99999999999999999999", "1e5",
    "abc", "Müller", "Straße 1", "\u00e42024", "2024", "2023", "2025", "13", "00", "12",
    "20240230", "20241231", "19991231", "9181081508155", "9181081508156", "0000000000000",
    "x" * 300, "a&amp;b", "&#228;", "&#x1F600;", "<![CDATA[5]]>", "5<!-- c -->", "\t7\n",
    "1234.56", "67.89", "0.00", "-0.01", "1302.45", "3", "ZZ", "DE123456789", "lohn@beispiel",
]

NAMES = ["Zusatz", "Kz99", "name", "Kz42", "Kz48", "Jahr", "Zeitraum", "PLZ", "Ort"]


def samples():
    paths = sorted(os.path.join(ROOT, "examples", n) for n in os.listdir(os.path.join(ROOT, "examples"))
                   if n.endswith(".xml"))
    return [open(p, "rb").read().decode("utf-8") for p in paths]


LEAF = re.compile(r"<([A-Za-z_][\w.-]*)>([^<]*)</\1>")
ELEMENT = re.compile(r"(?s)<([A-Za-z_][\w.-]*)(?: [^>]*)?>.*?</\1>")


def pick(rng, pattern, text):
    found = list(pattern.finditer(text))
    return rng.choice(found) if found else None


def set_value(rng, text):
    m = pick(rng, LEAF, text)
    if not m:
        return text
    return text[:m.start(2)] + rng.choice(VALUES) + text[m.end(2):]


def drop_element(rng, text):
    m = pick(rng, ELEMENT, text)
    return text[:m.start()] + text[m.end():] if m and m.start() > 60 else text


def repeat_element(rng, text):
    m = pick(rng, ELEMENT, text)
    return text[:m.end()] + m.group(0) + text[m.end():] if m else text


def rename_element(rng, text):
    m = pick(rng, LEAF, text)
    if not m:
        return text
    name = rng.choice(NAMES)
    return text[:m.start()] + f"<{name}>{m.group(2)}</{name}>" + text[m.end():]


def markup(rng, text):
    choice = rng.randrange(9)
    if choice == 0:
        return text.replace("<Nutzdaten>", '<!DOCTYPE Nutzdaten [<!ENTITY e "x">]>\n<Nutzdaten>', 1)
    if choice == 1:
        depth = rng.choice([5, 50, 255, 300, 2000])
        return text.replace("<Nutzdaten>", "<Nutzdaten>" + "<a>" * depth + "</a>" * depth, 1)
    if choice == 2:
        return "\ufeff" + text
    if choice == 3:
        cut = rng.randrange(len(text) // 2, len(text))
        return text[:cut]
    if choice == 4:
        return text.replace("version=\"2024\"", rng.choice(['version="2023"', 'version=""', '']), 1)
    if choice == 5:
        return text.replace("</Nutzdaten>", "<!-- Ende --><?pi data?></Nutzdaten>", 1)
    if choice == 6:
        return text.replace('<?xml version="1.0" encoding="UTF-8"?>',
                            rng.choice(['<?xml version="1.0" encoding="ISO-8859-1"?>', '', '<?xml version="1.1"?>']),
                            1)
    if choice == 7:
        pos = rng.randrange(len(text))
        return text[:pos] + "\0" + text[pos:]
    return text.replace("<Anmeldungssteuern ", '<Anmeldungssteuern xmlns="urn:x" ', 1)


EDITS = [set_value, set_value, set_value, drop_element, repeat_element, rename_element, markup]


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        sys.exit(0 if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help") else 2)
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 14)
    base = samples()
    os.makedirs(out, exist_ok=True)
    for i in range(count):
        text = base[i % len(base)]
        for _ in range(rng.randint(1, 3)):
            text = rng.choice(EDITS)(rng, text)
        data = text.encode("utf-8")
        if rng.randrange(25) == 0:
            data = b"\xff\xfe" + data  # a UTF-16 byte-order mark before narrow text
        with open(os.path.join(out, f"variant_{i:04d}.xml"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
