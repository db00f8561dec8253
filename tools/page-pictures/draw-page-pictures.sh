#!/usr/bin/env bash
# Draws the product page's pictures (committed under page/) with ImageMagick:
# the loading spinner, the error and no-product panels and the two 18 × 18 shop marks.
# Run it again after changing a drawing:  tools/page-pictures/draw-page-pictures.sh
set -euo pipefail
out=${1:-"$(dirname "$0")/../../page"}
orange='#ff5000'
grey='#c8c8c8'

# Spinner: twelve dots on a ring, the bright one moving a step per frame.
frames=()
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for frame in $(seq 0 11); do
  args=()
  for dot in $(seq 0 11); do
    age=$(((frame - dot + 12) % 12))
    # The leading dot is orange, the six behind it fade towards the idle grey.
    if ((age < 6)); then
      colour=$(printf '#ff%02x%02x' $((80 + age * 28)) $((age * 36)))
    else
      colour='#dcdcdc'
    fi
    angle=$((dot * 30))
    x=$(echo "24 + 17 * c($angle * 3.14159265 / 180)" | bc -l)
    y=$(echo "24 + 17 * s($angle * 3.14159265 / 180)" | bc -l)
    args+=(-fill "$colour" -draw "circle $x,$y $(echo "$x + 3.2" | bc -l),$y")
  done
  convert -size 48x48 xc:"#f4f4f4" "${args[@]}" "$tmp/frame$(printf %02d "$frame").png"
  frames+=("$tmp/frame$(printf %02d "$frame").png")
done
convert -delay 8 -loop 0 "${frames[@]}" -layers Optimize -strip "$out/loading.gif"

# Error: a grey cloud with an orange exclamation mark.
convert -size 120x100 xc:none -fill "$grey" \
  -draw "circle 42,58 42,32" -draw "circle 72,50 72,18" -draw "circle 92,66 92,48" \
  -draw "roundrectangle 18,56 106,84 14,14" \
  -fill "$orange" -draw "roundrectangle 64,36 72,64 4,4" -draw "circle 68,74 68,79" \
  -strip "$out/loaderror.png"

# No product: an empty open box under a grey magnifier.
convert -size 120x100 xc:none \
  -fill '#e6e6e6' -stroke "$grey" -strokewidth 3 \
  -draw "polygon 20,52 60,64 100,52 100,90 60,98 20,90" \
  -fill none -draw "line 60,64 60,98" \
  -stroke "$orange" -strokewidth 5 -draw "circle 56,26 56,10" -draw "line 67,38 80,50" \
  -strip "$out/noproduct.png"

# Shop marks: rounded squares with a letter, orange for Taobao shops, red for Tmall.
mark() {
  convert -size 18x18 xc:none -fill "$1" -draw "roundrectangle 0,0 17,17 4,4" \
    -fill white -font DejaVu-Sans-Bold -pointsize 12 -gravity center -annotate +0+0 "$2" \
    -strip "$out/$3"
}
mark "$orange" T taobao.png
mark '#d7000f' M tmall.png

# A transparent pixel: stands in for a product picture not loaded yet.
convert -size 1x1 xc:none -strip "$out/blank.gif"
