#!/usr/bin/env python3
"""Builds a seeded tree of HTML pages and other files for the batch command's benchmark.

    make_tree.py [--seed N] [--size-mb N] DIR          a site of about N MB (default 200)
    make_tree.py [--seed N] --flat COUNT DIR           COUNT small pages in one folder

The same seed gives the same bytes on every machine. Pages have indentation with blanks
and tabs, inline scripts with comments and strings, long lines (JSON data, minified code,
some longer than 2047 characters), some CR LF line breaks; about a tenth of the bytes
are other files (images, style sheets, scripts) that a run copies with --copy-all.
One large page with a single 8 MB line checks that memory does not follow line length.
"""

import argparse
import os
import random

WORDS = ("harbour bread morning bakery spelt rye oven flour butter crust market lane village "
         "order fresh daily recipe honey seed grain table window street corner season").split()


def sentence(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def script_block(rng, indent, eol):
    pad = " " * indent
    lines = [pad + '<script language="JavaScript">']
    for n in range(rng.randint(3, 25)):
        kind = rng.random()
        if kind < 0.2:
            lines.append(pad + "  // " + sentence(rng, 6))
        elif kind < 0.35:
            lines.append(pad + '  var url%d = "http://example.org/%s";   // link' % (n, rng.choice(WORDS)))
        elif kind < 0.5:
            lines.append(pad + "  if (count%d > %d) {" % (n, rng.randint(1, 99)))
            lines.append(pad + "\t\tcount%d   =   0;" % n)
            lines.append(pad + "  }")
        elif kind < 0.55:
            # minified code on one long line
            lines.append(pad + "".join("var v%d=%d;" % (k, k) for k in range(rng.randint(100, 400))))
        else:
            lines.append(pad + "  total = total + %d;    " % rng.randint(1, 999))
    lines.append(pad + "</script>")
    return eol.join(lines)


def page(rng, target):
    eol = "\r\n" if rng.random() < 0.2 else "\n"
    parts = ["<!DOCTYPE html>", "<html>", "  <head>", "    <title>%s</title>" % sentence(rng, 3), "  </head>",
             "  <body>"]
    size = sum(len(p) for p in parts)
    while size < target:
        depth = rng.randint(2, 8)
        pad = (" " * depth) if rng.random() < 0.7 else ("\t" * (depth // 2))
        kind = rng.random()
        if kind < 0.6:
            block = "%s<div class=\"%s\">%s  <p>%s</p>%s</div>" % (pad, rng.choice(WORDS), eol + pad,
                                                                   sentence(rng, rng.randint(5, 30)), eol + pad)
        elif kind < 0.75:
            block = eol.join("%s<li>  %s  </li>" % (pad, sentence(rng, 3)) for _ in range(rng.randint(3, 12)))
        elif kind < 0.93:
            block = script_block(rng, depth, eol)
        elif kind < 0.98:
            block = "%s<table><tr>%s</tr></table>" % (pad, "".join("<td>%d</td>  " % k for k in range(50)))
        else:
            data = ",".join('{"id":%d,"name":"%s"}' % (k, rng.choice(WORDS)) for k in range(rng.randint(50, 400)))
            block = pad + "<script>var data = [" + data + "];</script>"
        parts.append(block)
        size += len(block) + len(eol)
    parts += ["  </body>", "</html>", ""]
    return eol.join(parts).encode()


def other_file(rng, size):
    name = rng.choice(WORDS) + str(rng.randint(0, 99999))
    kind = rng.random()
    if kind < 0.5:
        return name + ".png", b"\x89PNG\r\n\x1a\n" + rng.randbytes(size)
    if kind < 0.75:
        return name + ".css", ("body { margin: %dpx; }\n" % rng.randint(0, 40) * (size // 24 + 1)).encode()
    return name + ".js", ("function f(a) {\n    return a + 1;   // add\n}\n" * (size // 44 + 1)).encode()


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def make_site(rng, root, total):
    folders = [root]
    written = 0
    count = 0
    while written < total:
        if rng.random() < 0.05 or len(folders) == 1:
            parent = rng.choice(folders)
            if parent.count(os.sep) - root.count(os.sep) < 4:
                folder = os.path.join(parent, "%s-%d" % (rng.choice(WORDS), len(folders)))
                os.makedirs(folder, exist_ok=True)
                folders.append(folder)
        folder = rng.choice(folders)
        if rng.random() < 0.1:
            name, data = other_file(rng, int(rng.expovariate(1 / 40000)) + 100)
        else:
            size = int(rng.expovariate(1 / 30000)) + 500
            if rng.random() < 0.01:
                size = rng.randint(1, 4) * 1024 * 1024
            name = "page%05d.%s" % (count, rng.choice(("html", "html", "htm", "shtml")))
            data = page(rng, size)
        write(os.path.join(folder, name), data)
        written += len(data)
        count += 1
    # One line of 8 MB: line length must not show in memory.
    data = b"<html><body><script>var big = \"" + b"x" * (8 * 1024 * 1024) + b"\";</script></body></html>\n"
    write(os.path.join(root, "one-long-line.html"), data)
    return count + 1, written + len(data)


def make_flat(rng, root, count):
    written = 0
    for n in range(count):
        data = page(rng, rng.randint(200, 1500))
        write(os.path.join(root, "p%06d.html" % n), data)
        written += len(data)
    return count, written


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--seed", type=int, default=2301)
    parser.add_argument("--size-mb", type=float, default=200)
    parser.add_argument("--flat", type=int, default=0, help="this many small pages in one folder instead")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.dir, exist_ok=False)
    if args.flat:
        files, size = make_flat(rng, args.dir, args.flat)
    else:
        files, size = make_site(rng, args.dir, int(args.size_mb * 1024 * 1024))
    print("%d files, %.1f MB in %s" % (files, size / 1048576, args.dir))


if __name__ == "__main__":
    main()
