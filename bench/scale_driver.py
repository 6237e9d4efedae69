#!/usr/bin/env python3
"""Scale of `tesk check` per block, side by side with `xmllint --stream --noout --schema`.

Makes transfers of N copies of the valid sample block (tickets LB-2024-1, LB-2024-2, ...), stages
the module's root schema three folders below the host's base schemas (as its includes expect),
runs both programs in turn several times per size and prints, per size, the median wall time and
the peak resident memory of each, and between sizes the slopes per block and their ratio. With
--instructions (the default) both programs run once under callgrind on 1 and 1 000 blocks and the
instructions per block are (N=1000 - N=1) / 999.

Usage: bench/scale_driver.py [--tesk PATH...] [--runs K] [--large] [--no-instructions] [--sizes N...]
Several --tesk programs (an older build and this one) run in the same turns, so that their
figures are taken under the same load.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT_SCHEMA = "pellor11_Tesk_2024_extern.xsd"


def transfer_parts():
    """Everything before the first block, the block cut around its ticket, everything after."""
    with open(os.path.join(SOURCE, "examples/tesk-2024-transfer-gueltig.xml"), encoding="utf-8") as f:
        text = f.read()
    start, end = "<Nutzdatenblock>", "</Nutzdatenblock>"
    a, e = text.find(start), text.rfind(end)
    block = text[a:e + len(end)]
    t = block.find("<NutzdatenTicket>") + len("<NutzdatenTicket>")
    te = block.find("</NutzdatenTicket>")
    return text[:a], block[:t], block[te:], text[e + len(end):]


def write_transfer(path, blocks, parts):
    head, before, after, foot = parts
    with open(path, "w", encoding="utf-8") as out:
        out.write(head)
        for i in range(1, blocks + 1):
            out.write(before + "LB-2024-" + str(i) + after)
            if i < blocks:
                out.write("\n    ")
        out.write(foot)


def stage_schemas(folder):
    module = os.path.join(folder, "schemas", "a", "b", "c")
    os.makedirs(module)
    for name in ("th000011_extern.xsd", "ndh000011.xsd"):
        shutil.copy(os.path.join(SOURCE, "host/lib/schemas", name), os.path.join(folder, "schemas", name))
    for name in ("Tesk-2024-Nutzdaten.xsd", "Tesk-2024.xsd", ROOT_SCHEMA):
        shutil.copy(os.path.join(SOURCE, "data/schemas", name), os.path.join(module, name))
    return os.path.join(module, ROOT_SCHEMA)


def run(argv, folder):
    """Wall seconds, exit status and peak resident kilobytes of one run of the program. The peak
    comes from /usr/bin/time: a child forked from this interpreter would count its pages too."""
    report = os.path.join(folder, "time.out")
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report] + argv, stdout=null, stderr=null)
        seconds = time.perf_counter() - start
    with open(report) as f:
        peak = int(f.read().split()[-1])
    return seconds, status, peak


def instructions(argv, folder):
    """Instructions of one run under callgrind (the whole process)."""
    out = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    total = None
    with open(out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
    os.remove(out)
    if total is None:
        raise RuntimeError("callgrind gave no total for " + " ".join(argv))
    return total


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tesk", nargs="+", default=[os.path.join(SOURCE, "build/host/tesk/tesk")],
                   help="one or more tesk programs (an older build beside this one, say); all run in turn")
    p.add_argument("--runs", type=int, default=7, help="runs of each program per size (default 7)")
    p.add_argument("--sizes", type=int, nargs="+", default=[1, 100, 1000, 10000])
    p.add_argument("--large", action="store_true", help="also 100 000 blocks (about half a minute per run)")
    p.add_argument("--no-instructions", action="store_true", help="skip the callgrind runs")
    a = p.parse_args()
    sizes = sorted(set(a.sizes + ([100000] if a.large else [])))
    programs = a.tesk + ["xmllint"]
    parts = transfer_parts()
    with tempfile.TemporaryDirectory(prefix="tesk_scale.") as folder:
        schema = stage_schemas(folder)

        def argv(program, doc):
            if program == "xmllint":
                return ["xmllint", "--stream", "--noout", "--schema", schema, doc]
            return [program, "check", doc]

        rows = {}  # (program, size) -> (median wall seconds, peak kilobytes)
        for n in sizes:
            doc = os.path.join(folder, "transfer_%d.xml" % n)
            write_transfer(doc, n, parts)
            for prog in programs:
                if run(argv(prog, doc), folder)[1] != 0:
                    sys.exit("%s does not accept %s" % (prog, doc))
            runs = {prog: [] for prog in programs}
            for _ in range(a.runs):  # in turn, so that all see the same load
                for prog in programs:
                    runs[prog].append(run(argv(prog, doc), folder))
            for prog in programs:
                rows[prog, n] = (statistics.median(r[0] for r in runs[prog]), max(r[2] for r in runs[prog]))
            os.remove(doc)
            print("  measured %d blocks" % n, file=sys.stderr)

        instr = {}  # (program, size) -> instructions
        if not a.no_instructions:
            for n in (1, 1000):
                doc = os.path.join(folder, "transfer_%d.xml" % n)
                write_transfer(doc, n, parts)
                for prog in programs:
                    instr[prog, n] = instructions(argv(prog, doc), folder)
                os.remove(doc)

        x = "xmllint"
        for prog in a.tesk:
            print("tesk: %s; %d runs of each program in turn, medians; peak RSS is the largest of the runs" %
                  (prog, a.runs))
            print("| blocks | tesk check | xmllint | ratio | tesk peak RSS | xmllint peak RSS |")
            print("|---|---|---|---|---|---|")
            for n in sizes:
                (tw, tr), (xw, xr) = rows[prog, n], rows[x, n]
                print("| %d | %.1f ms | %.1f ms | %.2f | %.1f MB | %.1f MB |" %
                      (n, tw * 1e3, xw * 1e3, tw / xw, tr / 1024, xr / 1024))
            print()
            print("| slope | tesk per block | xmllint per block | ratio | tesk RSS per block | xmllint RSS per block |")
            print("|---|---|---|---|---|---|")
            for lo, hi in zip(sizes, sizes[1:]):
                d = hi - lo
                tw = (rows[prog, hi][0] - rows[prog, lo][0]) / d
                xw = (rows[x, hi][0] - rows[x, lo][0]) / d
                tr = (rows[prog, hi][1] - rows[prog, lo][1]) / d
                xr = (rows[x, hi][1] - rows[x, lo][1]) / d
                print("| %d -> %d | %.1f us | %.1f us | %s | %.2f KB | %.2f KB |" %
                      (lo, hi, tw * 1e6, xw * 1e6, "%.2f" % (tw / xw) if xw > 0 else "-", tr, xr))
            if instr:
                ti = (instr[prog, 1000] - instr[prog, 1]) / 999
                xi = (instr[x, 1000] - instr[x, 1]) / 999
                print()
                print("| instructions (callgrind) | tesk check | xmllint | ratio |")
                print("|---|---|---|---|")
                print("| 1 block, whole process | %.2f M | %.2f M | %.2f |" %
                      (instr[prog, 1] / 1e6, instr[x, 1] / 1e6, instr[prog, 1] / instr[x, 1]))
                print("| per block, (N=1000 - N=1) / 999 | %.1f k | %.1f k | %.2f |" % (ti / 1e3, xi / 1e3, ti / xi))
            print()


if __name__ == "__main__":
    main()
