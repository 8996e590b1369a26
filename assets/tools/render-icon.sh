#!/bin/sh
# Renders the committed PNG icons from zuvka.svg. Run it after editing the
# SVG; the build uses the committed PNGs and needs no SVG renderer.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/.."
rsvg-convert -w 32 -h 32 zuvka.svg -o zuvka.png
rsvg-convert -w 256 -h 256 zuvka.svg -o zuvka-256.png
