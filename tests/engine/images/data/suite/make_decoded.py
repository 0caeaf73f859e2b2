#!/usr/bin/env python3
"""Writes decoded/NAME.pam.gz for every image beside this file: ImageMagick's decoding of its first frame, as RGBA.

PNG samples are taken as they are stored, before ImageMagick turns a gamma of 1 into sRGB, so that the test applies the
reader's own gamma rule to them; 16-bit PNG files keep 16 bits. Files that ImageMagick refuses get no decoding.
Needs ImageMagick; the tests only read what it wrote."""
import gzip
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def png_bit_depth(path):
    with open(path, "rb") as file:
        header = file.read(33)
    return header[24] if header[12:16] == b"IHDR" else 8


def decode(path):
    png = path.endswith(".png")
    depth = 16 if png and png_bit_depth(path) == 16 else 8
    colors = ["-set", "colorspace", "sRGB"] if png else ["-colorspace", "sRGB"]
    frame = path + "[0]"
    done = subprocess.run(["identify", "-format", "%w %h", frame], capture_output=True)
    if done.returncode != 0:
        return None
    width, height = map(int, done.stdout.split())
    done = subprocess.run(["convert", frame, *colors, "-alpha", "on", "-depth", str(depth), "-endian", "MSB", "rgba:-"],
                          capture_output=True)
    if done.returncode != 0 or len(done.stdout) != width * height * 4 * depth // 8:
        return None
    header = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH 4\nMAXVAL {(1 << depth) - 1}\n"
              "TUPLTYPE RGB_ALPHA\nENDHDR\n")
    return header.encode() + done.stdout


def main():
    os.makedirs(os.path.join(HERE, "decoded"), exist_ok=True)
    for name in sorted(os.listdir(HERE)):
        if not name.endswith((".png", ".gif", ".jpeg")):
            continue
        target = os.path.join(HERE, "decoded", name + ".pam.gz")
        pixels = decode(os.path.join(HERE, name))
        if pixels is None:
            print(f"{name}: refused", file=sys.stderr)
            if os.path.exists(target):
                os.remove(target)
            continue
        with open(target, "wb") as file:
            file.write(gzip.compress(pixels, 9, mtime=0))


if __name__ == "__main__":
    main()
