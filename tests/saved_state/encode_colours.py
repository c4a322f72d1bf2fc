#!/usr/bin/env python3
"""Independent colour encoder for the saved-state tests.

Each argument is one colour, "r,g,b,a", components as hexadecimal floats
(float.hex form, exact). Prints one stored text per colour: Base64 of a zero
tag byte followed by the four components as little-endian IEEE-754 singles.
"""
import base64
import struct
import sys

for colour in sys.argv[1:]:
    components = [float.fromhex(part) for part in colour.split(",")]
    block = b"\x00" + struct.pack("<4f", *components)
    print(base64.b64encode(block).decode("ascii"))
