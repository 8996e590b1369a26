#!/bin/bash
# Redraws the help pictures (ImageMagick and the IPA P Gothic font).
# The pictures are kept in the repository; run this after changing it.
set -e
cd "$(dirname "$0")"
FONT=${FONT:-/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf}

# Appends to `args` the drawing of a push button: button X Y W H TEXT
button() {
    local x=$1 y=$2 r=$(($1 + $3 - 1)) b=$(($2 + $4 - 1))
    args+=(-fill '#F0F0F0' -stroke none -draw "rectangle $x,$y $r,$b"
           -stroke '#FFFFFF' -draw "line $x,$y $((r - 1)),$y" -draw "line $x,$y $x,$((b - 1))"
           -stroke '#696969' -draw "line $r,$y $r,$b" -draw "line $x,$b $r,$b"
           -stroke none -fill '#000000'
           -draw "text $((x + $3 / 2 - ${#5} * 13 / 2)),$((y + $4 / 2 + 5)) '$5'")
}

args=(-size 272x52 xc:'#C0C0FF' -font "$FONT" -pointsize 13)
button 20 12 108 28 暗記練習
button 144 12 108 28 ４ヒントクイズ
convert "${args[@]}" -strip png8:mainbuttons.png

args=(-size 420x84 xc:'#C0C0FF' -font "$FONT" -pointsize 13
      -fill '#000080' -draw "text 10,29 '押す前'" -draw "text 10,67 '押した後'"
      -fill '#FFFFFF' -draw "rectangle 80,14 175,35" -draw "rectangle 80,52 175,73"
      -fill '#000000' -draw "text 157,30 '色'" -draw "text 157,68 '色'")
button 182 10 40 30 →
button 182 48 40 30 →
args+=(-fill '#E0E0E0' -draw "rectangle 230,14 408,35"
       -fill '#FFFFFF' -draw "rectangle 230,52 408,73"
       -fill '#000000' -draw "text 236,68 '無色'")
convert "${args[@]}" -strip png8:practice.png
