#!/usr/bin/env python3
"""The shipped engine image: its program built for size (at most 640 KiB
without the resources, whose page bitmaps alone take about 450 KiB; the
program took 1 MB before), and laid out in the file as in memory (file alignment = section
alignment = one page), so that the loader maps its sections, and the
".setup" section the builder appends, from the file instead of copying them
into private memory."""
import struct
import sys

PAGE = 0x1000
LARGEST = 640 * 1024

image = open(sys.argv[1], "rb").read()
failures = []
pe = struct.unpack_from("<I", image, 60)[0]
sections = struct.unpack_from("<H", image, pe + 6)[0]
optional = struct.unpack_from("<H", image, pe + 20)[0]
section_alignment, file_alignment = struct.unpack_from("<II", image, pe + 24 + 32)
if (section_alignment, file_alignment) != (PAGE, PAGE):
    failures.append(f"section alignment {section_alignment:#x}, file alignment {file_alignment:#x}")
resources = 0
for index in range(sections):
    entry = pe + 24 + optional + 40 * index
    name = image[entry:entry + 8].rstrip(b"\0").decode()
    raw_size, raw_offset = struct.unpack_from("<II", image, entry + 16)
    if raw_size and raw_offset % PAGE:
        failures.append(f"section {name} starts at {raw_offset:#x}, not on a page")
    if name == ".rsrc":
        resources = raw_size
if len(image) - resources > LARGEST:
    failures.append(f"the engine's program has {len(image) - resources:,} bytes, more than {LARGEST:,}")
for failure in failures:
    print("FAIL:", failure)
print(f"{len(image):,} bytes ({resources:,} of resources), {sections} sections")
sys.exit(1 if failures else 0)
