#!/bin/sh
# Renders the fixed-size icons from zegarnik.svg into this folder. The 64 px
# icon is resources/zegarnik.png, drawn with the other artwork. Run after
# changing the SVG and commit the pictures; needs rsvg-convert (librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 128 256; do
    rsvg-convert --width "$size" --height "$size" zegarnik.svg --output "zegarnik-$size.png"
done
