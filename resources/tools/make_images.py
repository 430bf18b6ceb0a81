#!/usr/bin/env python3
"""Draws every image of the program into resources/ and writes resources/talmormap.qrc.

Run it after changing a drawing: python3 resources/tools/make_images.py
The generated PNGs are committed, so a build never needs this script."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import classicons  # noqa: E402
import programimages  # noqa: E402

RESOURCES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFIX = "/talmormap"
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def write(relative, canvas, files):
    path = os.path.join(RESOURCES, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if canvas.is_empty():
        raise SystemExit("%s would be an empty image" % relative)
    canvas.save(path)
    files.append(relative)


def main():
    files = []
    for size in (16, 32, 48, 256):
        write("icons/app-%d.png" % size, programimages.app_icon(size), files)
    write("icons/window-16.png", programimages.window_icon(1), files)
    write("icons/window-32.png", programimages.window_icon(2), files)
    write("cursors/object.png", programimages.object_cursor(), files)
    for name, canvas in programimages.toolbar_images():
        write("toolbar/%s.png" % name, canvas, files)
        # QIcon picks the @2x file by itself on a screen of device pixel ratio 2.
        write("toolbar/%s@2x.png" % name, canvas.doubled(), files)
    for number, _name, canvas in classicons.class_icons():
        write("classicons/%d.png" % (1000 + number), canvas, files)
    # The desktop's icon theme gets the program icon at the usual sizes; they are installed, not
    # compiled in.
    installed = []
    for size in HICOLOR_SIZES:
        write("hicolor/%dx%d/apps/talmormap.png" % (size, size), programimages.app_icon(size), installed)

    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="%s">' % PREFIX]
    lines += ["    <file>%s</file>" % f for f in files]
    lines += ["  </qresource>", "</RCC>", ""]
    with open(os.path.join(RESOURCES, "talmormap.qrc"), "w", newline="\n") as out:
        out.write("\n".join(lines))
    print("wrote %d images and talmormap.qrc" % len(files))


if __name__ == "__main__":
    main()
