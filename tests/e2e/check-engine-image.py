#!/usr/bin/env python3
"""The shipped engine image: built for size (its program part, the image
without its resources, at most 480 KiB; it took 596 KiB before; the page
bitmaps are about 472 KiB of resources on top), laid out in the file as in
memory (file alignment = section alignment = one page), so that the loader
maps its sections, and the ".setup" section the builder appends, from the
file instead of copying them into private memory, and with room in its
headers for that one more section entry."""
import struct
import sys

PAGE = 0x1000
LARGEST_PROGRAM = 480 * 1024
SECTION_ENTRY = 40

image = open(sys.argv[1], "rb").read()
failures = []
pe = struct.unpack_from("<I", image, 60)[0]
sections = struct.unpack_from("<H", image, pe + 6)[0]
optional = struct.unpack_from("<H", image, pe + 20)[0]
section_alignment, file_alignment = struct.unpack_from("<II", image, pe + 24 + 32)
headers_size = struct.unpack_from("<I", image, pe + 24 + 60)[0]
if (section_alignment, file_alignment) != (PAGE, PAGE):
    failures.append(f"section alignment {section_alignment:#x}, file alignment {file_alignment:#x}")
table_end = pe + 24 + optional + SECTION_ENTRY * sections
if table_end + SECTION_ENTRY > headers_size:
    failures.append(f"the headers ({headers_size:#x} bytes) have no room after the section table at {table_end:#x}")
layout = []
resources = 0
for index in range(sections):
    entry = pe + 24 + optional + SECTION_ENTRY * index
    name = image[entry:entry + 8].rstrip(b"\0").decode()
    virtual_size = struct.unpack_from("<I", image, entry + 8)[0]
    raw_size, raw_offset = struct.unpack_from("<II", image, entry + 16)
    if raw_size and raw_offset % PAGE:
        failures.append(f"section {name} starts at {raw_offset:#x}, not on a page")
    layout.append(f"{name} {virtual_size:,}/{raw_size:,}")
    if name == ".rsrc":
        resources = raw_size
program = len(image) - resources
if program > LARGEST_PROGRAM:
    failures.append(f"the engine's program part has {program:,} bytes, more than {LARGEST_PROGRAM:,}")
for failure in failures:
    print("FAIL:", failure)
print(f"{len(image):,} bytes ({program:,} without resources) in {sections} sections (used/in the file): {', '.join(layout)}")
sys.exit(1 if failures else 0)
