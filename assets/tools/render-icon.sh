#!/bin/sh
# Renders the committed icons from zuvka.svg: the PNGs and the Windows icon
# zuvka.ico (16 to 256 pixels; the largest kept as PNG, as Windows reads it).
# Run it after editing the SVG; the build uses the committed files and needs
# no SVG renderer. Needs rsvg-convert (Debian: librsvg2-bin) and icotool
# (icoutils).
set -eu
cd "$(dirname "$0")/.."
rsvg-convert -w 32 -h 32 zuvka.svg -o zuvka.png
rsvg-convert -w 256 -h 256 zuvka.svg -o zuvka-256.png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 24 32 48 64; do
    rsvg-convert -w $size -h $size zuvka.svg -o "$tmp/$size.png"
done
icotool -c -o zuvka.ico "$tmp"/16.png "$tmp"/24.png "$tmp"/32.png "$tmp"/48.png \
    "$tmp"/64.png -r zuvka-256.png
