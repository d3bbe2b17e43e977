#!/usr/bin/env bash
# Regenerates every picture that is compiled into the program (see resources.qrc).
#
# All artwork is procedural so the repository never has to carry hand-made
# binaries of unknown origin: run this script, and the same bytes come out.
# To keep it that way:
#   * every random source (plasma, noise) gets a fixed -seed;
#   * ImageMagick runs single-threaded, because threaded noise generators do
#     not hand out random numbers in a stable order;
#   * metadata (timestamps, comments, colour profiles) is stripped, so the
#     files only change when the pixels do.
#
# Needs ImageMagick 6 (`convert`), e.g. the Debian package "imagemagick".
# Usage: resources/make-resources.sh [output-dir]   (default: this folder)

set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here}"
mkdir -p "$out"

command -v convert >/dev/null 2>&1 || {
    echo "make-resources.sh: ImageMagick 'convert' not found (apt-get install imagemagick)" >&2
    exit 1
}

export MAGICK_THREAD_LIMIT=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Options shared by every written file.
JPEG_OPTS=(-strip -sampling-factor 4:2:0 -interlace none)
PNG_OPTS=(-strip -define png:exclude-chunks=date,time)

# Builds a 256x1 colour look-up strip from a list of colours, evenly spaced,
# so a greyscale image can be tinted with -clut.
make_clut() {
    local dest="$1"; shift
    local args=()
    local c
    for c in "$@"; do args+=("xc:$c"); done
    convert -size 1x1 "${args[@]}" +append +repage -filter Triangle -resize 256x1\! "$dest"
}

# ---------------------------------------------------------------------------
# Title window background. Large white/aqua lettering goes on top, so the
# picture stays dark and low in contrast, darkest at the lower centre so the
# lettering keeps its contrast there as well.
make_title() {
    make_clut "$work/title-clut.png" '#03060f' '#0a1a3a' '#1c3560' '#364d70' '#586d8e'

    convert -seed 1987 -size 1024x768 plasma:grey60-grey30 \
            -colorspace Gray -blur 0x6 -swirl 300 -auto-level \
            "$work/title-swirl.png"

    # Radial vignette: black at the bottom middle, fading out to full
    # brightness towards the top corners.
    convert -size 1024x768 \
            -define gradient:center=512,740 -define gradient:radii=760,620 \
            radial-gradient:black-white +level 18%,100% \
            "$work/title-vignette.png"

    convert "$work/title-swirl.png" -type TrueColor "$work/title-clut.png" -clut \
            "$work/title-vignette.png" -compose Multiply -composite \
            -type TrueColor "${JPEG_OPTS[@]}" -quality 85 "$out/title.jpg"
}

# ---------------------------------------------------------------------------
# Small portrait: a simple head-and-shoulders figure with closed eyes and a
# faint smile, lit softly from the upper left, in muted colours that sit
# well next to the blue title artwork.
make_portrait() {
    local w=176 h=220

    # Backdrop: calm grey-teal with a gentle glow behind the head.
    convert -size ${w}x${h} gradient:'#8fb0b4'-'#4b6a7a' \
            \( -size ${w}x${h} -define gradient:center=88,80 -define gradient:radii=120,120 \
               radial-gradient:'#4a5e5a'-black \) \
            -compose Screen -composite "$work/portrait-bg.png"

    # Each part of the figure is drawn flat; the lighting pass below gives
    # them volume in one go, which keeps the shapes easy to tweak.
    convert "$work/portrait-bg.png" \
            -fill '#3e5566' -draw "path 'M 0,220 C 0,178 30,152 70,146 L 88,170 L 106,146 C 146,152 176,178 176,220 Z'" \
            -fill '#c19c84' -draw "path 'M 75,112 L 101,112 L 105,146 L 88,170 L 71,146 Z'" \
            -fill '#c49f87' -draw "ellipse 54,90 6,10 0,360" -draw "ellipse 122,90 6,10 0,360" \
            -fill '#d2ae95' -draw "ellipse 88,84 35,43 0,360" \
            -fill '#4a3a33' -draw "path 'M 50,94 C 42,44 70,32 90,34 C 118,34 136,52 126,96 C 122,68 108,56 88,56 C 70,56 56,68 50,94 Z'" \
            -stroke '#8a6a5a' -strokewidth 1.6 -fill none \
            -draw "path 'M 70,88 Q 76,92 82,88'" -draw "path 'M 94,88 Q 100,92 106,88'" \
            -draw "path 'M 82,108 Q 88,111 94,108'" \
            "$work/portrait-flat.png"

    # Shading masks, one per volume (head, body), so each reads as rounded
    # (the head is cut out of the body, which also puts a shadow under the chin):
    # blur the silhouette and nudge it towards the light, which leaves the
    # lower-right rims in shadow. Edge pixels are repeated so the shoulders
    # stay lit where they leave the frame.
    convert -size ${w}x${h} xc:black -fill white \
            -draw "ellipse 88,84 35,43 0,360" \
            -draw "ellipse 54,90 6,10 0,360" -draw "ellipse 122,90 6,10 0,360" \
            -draw "path 'M 50,94 C 42,44 70,32 90,34 C 118,34 136,52 126,96 Z'" \
            "$work/portrait-head.png"
    convert -size ${w}x${h} xc:black -fill white \
            -draw "path 'M 0,220 C 0,178 30,152 70,146 L 75,112 L 101,112 L 106,146 C 146,152 176,178 176,220 Z'" \
            -fill black -draw "ellipse 88,84 35,43 0,360" \
            "$work/portrait-body.png"
    local part
    for part in head body; do
        convert "$work/portrait-$part.png" \
                \( +clone -virtual-pixel edge -blur 0x7 -distort SRT '0,0 1 0 -5,-5' +level 55%,100% \) \
                \( -clone 0 -negate \) -delete 0 \
                -compose Lighten -composite "$work/portrait-$part-shade.png"
    done

    # Soft key light from the upper left, falling off to the lower right.
    convert -size ${w}x${h} -define gradient:center=50,60 -define gradient:radii=220,220 \
            radial-gradient:white-black +level 62%,100% "$work/portrait-light.png"

    convert "$work/portrait-flat.png" \
            "$work/portrait-head-shade.png" -compose Multiply -composite \
            "$work/portrait-body-shade.png" -compose Multiply -composite \
            "$work/portrait-light.png" -compose Multiply -composite \
            -blur 0x0.6 \
            -type TrueColor "${JPEG_OPTS[@]}" -quality 90 "$out/portrait.jpg"
}

# ---------------------------------------------------------------------------
# Black bull standing in front of a wall of fire. The flames are plasma
# stretched upwards (so blobs become tongues), faded out towards the top and
# run through a fire palette.
make_bull() {
    local w=220 h=219

    make_clut "$work/fire-clut.png" '#0a0000' '#3a0400' '#8c1300' '#d23a00' '#f57a0a' '#ffc23a' '#fff1b0'

    # Rendered wider than needed so the sideways displacement never drags
    # the edge in. A second, blurrier plasma pushes pixels left and right,
    # which turns the stretched blobs into licking, uneven tongues.
    convert -seed 2301 -size $((w + 40))x40 plasma:grey50-grey50 -colorspace Gray \
            -resize $((w + 40))x${h}\! -blur 0x1 \
            \( -seed 77 -size $((w + 40))x${h} plasma:grey50-grey50 -colorspace Gray \
               -blur 0x6 -auto-level \) \
            -compose Displace -define compose:args=18x0 -composite \
            -gravity center -crop ${w}x${h}+0+0 +repage \
            \( -size ${w}x${h} gradient:'#282828'-'#ffffff' -evaluate Pow 1.1 \) \
            -compose Multiply -composite -auto-level -sigmoidal-contrast 6x44% \
            "$work/fire-grey.png"

    convert "$work/fire-grey.png" -type TrueColor "$work/fire-clut.png" -clut "$work/fire.png"

    # Side view, head lowered to the left as if about to charge; legs end on
    # a common ground line a little above the bottom edge.
    local body="M 30,146 C 26,142 26,136 28,132 L 42,108 C 46,100 54,96 62,94
                C 70,86 78,80 88,78 C 100,76 110,84 122,90 C 140,96 170,96 188,100
                C 196,104 198,116 196,128 C 194,138 190,146 186,152
                L 187,176 L 188,198 L 179,198 L 177,178 L 172,160
                L 170,176 L 168,198 L 159,198 L 158,176 C 156,164 154,156 150,152
                C 136,156 118,158 104,156
                L 102,170 L 100,198 L 91,198 L 91,172 L 86,160
                L 82,172 L 80,198 L 71,198 L 70,172 C 68,160 66,150 60,142
                C 54,138 50,136 46,140 C 42,146 36,150 30,146 Z"
    local tail="M 190,104 C 200,110 204,126 202,150 L 202,168 C 208,172 208,180 204,184
                L 196,182 C 196,176 198,172 198,168 L 198,150 C 199,128 196,116 188,110 Z"
    local horn_near="M 48,102 C 38,94 32,84 36,68 C 40,80 46,88 56,96 Z"
    local horn_far="M 58,95 C 58,84 62,76 72,70 C 68,80 66,88 66,93 Z"
    local ear="M 60,102 L 74,98 L 64,108 Z"

    convert "$work/fire.png" -fill black -stroke black -strokewidth 1 \
            -draw "path '$body'" -draw "path '$tail'" \
            -draw "path '$horn_far'" -draw "path '$horn_near'" -draw "path '$ear'" \
            -type TrueColor "${JPEG_OPTS[@]}" -quality 88 "$out/bull.jpg"
}

# ---------------------------------------------------------------------------
# Full-screen picture: a wall of dark green marble balls. One 100x100 tile is
# built and repeated, so the pattern is perfectly regular and seamless.
make_spheres() {
    local t=100

    make_clut "$work/marble-clut.png" '#010302' '#03100a' '#0a2618' '#1a4630' '#4d8462' '#9cc8ab'

    # Marble: a cloudy base plus sine bands bent by plasma turbulence, with
    # only the crests kept bright so they read as veins in dark stone. The
    # plasma is made large and shrunk for finer detail, and the texture is
    # bulged outwards so it seems to wrap round the ball.
    convert -seed 4242 -size $((t * 3))x$((t * 3)) plasma:grey50-grey50 -colorspace Gray \
            -blur 0x2 -resize ${t}x${t} -auto-level \
            -fx 'min(1, 0.12 + 0.45 * u + 0.45 * pow(1 - abs(sin(3.0 * (i / w + 0.6 * j / h) + 7.0 * u)), 6))' \
            -blur 0x0.4 -implode -0.5 \
            -type TrueColor "$work/marble-clut.png" -clut "$work/marble.png"

    # Lighting for a ball lit from the upper left: broad diffuse falloff
    # with a little ambient left on the dark side, then a soft glint.
    convert -size ${t}x${t} -define gradient:center=36,34 -define gradient:radii=86,86 \
            radial-gradient:white-black -evaluate Pow 1.2 +level 14%,100% \
            "$work/sphere-diffuse.png"
    convert -size ${t}x${t} xc:black -fill white -draw "ellipse 35,33 8,5 -35,325" -blur 0x3.5 \
            -evaluate Multiply 0.6 "$work/sphere-glint.png"
    convert -size ${t}x${t} xc:black -fill white -draw "circle 50,50 50,5" "$work/sphere-mask.png"

    # Ground: almost black, with a soft contact shadow to the lower right.
    convert -size ${t}x${t} xc:'#0a1a12' \
            \( -size ${t}x${t} xc:white -fill black -draw "circle 54,55 54,6" -blur 0x5 +level 25%,100% \) \
            -compose Multiply -composite "$work/sphere-ground.png"

    # Faint bounced light along the lower-right rim, so each ball separates
    # from the equally dark ground around it.
    convert "$work/sphere-mask.png" \
            \( +clone -distort SRT '0,0 1 0 -7,-7' -blur 0x2.5 -negate \) \
            -compose Multiply -composite -evaluate Multiply 0.3 \
            \( -size ${t}x${t} xc:'#4f8f6c' \) -compose Multiply -composite \
            "$work/sphere-rim.png"

    convert "$work/marble.png" "$work/sphere-diffuse.png" -compose Multiply -composite \
            "$work/sphere-glint.png" -compose Screen -composite \
            "$work/sphere-rim.png" -compose Screen -composite \
            "$work/sphere-ground.png" +swap "$work/sphere-mask.png" -compose Over -composite \
            "$work/sphere-tile.png"

    convert -size 800x600 tile:"$work/sphere-tile.png" \
            -type TrueColor "${JPEG_OPTS[@]}" -quality 88 "$out/spheres.jpg"
}

# ---------------------------------------------------------------------------
# Icons are drawn at four times their size and scaled down, which gives
# clean anti-aliased edges even though the final palette is tiny.
ICON=32
BIG=$((ICON * 4))

# Turns a large RGBA drawing into a 32x32, 16-colour palette PNG. Palette
# images only have on/off transparency, so alpha is cut at 50% first; the
# transparent entry takes one of the sixteen palette slots. Written as a
# true 4-bit indexed PNG, so the file really is a 16-colour bitmap.
finish_palette_icon() {
    local src="$1" dest="$2"
    convert "$src" -filter Lanczos -resize ${ICON}x${ICON} \
            -channel A -threshold 50% +channel \
            +dither -colors 15 \
            -define png:bit-depth=4 -define png:color-type=3 \
            "${PNG_OPTS[@]}" PNG8:"$dest"
}

# A ball of radius r lit from the upper left, as an RGBA image of size 2r:
# a radial falloff run through highlight -> body -> shadow colours, clipped
# to a disc, with a thin outline so overlapping balls stay apart.
shaded_ball() {
    local dest="$1" r="$2" light="$3" mid="$4" dark="$5" outline="$6"
    local d=$((r * 2))
    make_clut "$work/ball-clut.png" "$dark" "$mid" "$mid" "$light"
    convert -size ${d}x${d} \
            -define gradient:center=$((d * 35 / 100)),$((d * 32 / 100)) \
            -define gradient:radii=$((d * 78 / 100)),$((d * 78 / 100)) \
            radial-gradient:white-black -evaluate Pow 1.5 \
            -type TrueColor "$work/ball-clut.png" -clut \
            \( -size ${d}x${d} xc:black -fill white -draw "circle $r,$r $r,1" \) \
            -alpha off -compose CopyOpacity -composite \
            -fill none -stroke "$outline" -strokewidth 3 -draw "circle $r,$r $r,2" "$dest"
}

# Caption-bar icon: a calm, open eye in blue and aqua.
make_window_icon() {
    convert -size ${BIG}x${BIG} xc:none \
            -fill '#e4f8fc' -stroke '#0d2a5c' -strokewidth 8 \
            -draw "path 'M 6,64 Q 64,6 122,64 Q 64,122 6,64 Z'" \
            -stroke '#136d9e' -strokewidth 6 -fill '#2ab6d4' -draw "circle 64,64 64,38" \
            -stroke none -fill '#061634' -draw "circle 64,64 64,52" \
            -fill white -draw "circle 55,55 55,49" \
            "$work/window-icon-big.png"
    finish_palette_icon "$work/window-icon-big.png" "$out/window-icon.png"
}

# Picture-window icon: three green marble balls, echoing the picture itself.
make_picture_icon() {
    shaded_ball "$work/ball.png" 30 '#d2f7dc' '#1e6b40' '#031a0c' '#010a04'
    convert -size ${BIG}x${BIG} xc:none \
            "$work/ball.png" -geometry +34+8  -compose Over -composite \
            "$work/ball.png" -geometry +6+60  -compose Over -composite \
            "$work/ball.png" -geometry +62+60 -compose Over -composite \
            "$work/picture-icon-big.png"
    finish_palette_icon "$work/picture-icon-big.png" "$out/picture-icon.png"
}

# About-box emblem: ripples spreading from a small eye on a deep blue disc.
# Shares the window icon's colours so the two read as one family.
make_about_icon() {
    convert -size ${BIG}x${BIG} xc:none \
            -fill '#0b2350' -stroke '#061634' -strokewidth 4 -draw "circle 64,64 64,3" \
            -fill none -stroke '#2ab6d4' -strokewidth 6 -draw "circle 64,64 64,14" \
            -stroke '#136d9e' -draw "circle 64,64 64,28" \
            -stroke none -fill '#e4f8fc' -draw "circle 64,64 64,42" \
            -fill '#2ab6d4' -draw "circle 64,64 64,50" \
            -fill '#061634' -draw "circle 64,64 64,57" \
            "$work/about-big.png"
    finish_palette_icon "$work/about-big.png" "$out/about.png"
}

# Application icon, full RGBA: the eye on a glossy blue disc with a soft
# shadow, for launchers and file managers that show real transparency.
# Drawn once at 256 px (kept losslessly at full depth in between, so the
# compiled-in 32 px icon comes out as it always did), then written at the
# sizes of the desktop's icon theme: hicolor/<N>x<N>.png, installed as
# share/icons/hicolor/<N>x<N>/apps/<desktop id>.png.
LAUNCHER_SIZES=(16 22 24 32 48 64 128 256)
make_app_icon() {
    local S=$((ICON * 8))   # 256: the soft shadow needs the extra room
    convert -size ${S}x${S} xc:none \
            \( -size ${S}x${S} xc:none -fill 'rgba(0,0,0,0.55)' -draw "circle 132,136 132,18" -blur 0x8 \) \
            -compose Over -composite \
            \( -size ${S}x${S} -define gradient:center=96,80 -define gradient:radii=190,190 \
               radial-gradient:'#3fc6e0'-'#0a1f4a' \
               \( -size ${S}x${S} xc:black -fill white -draw "circle 128,128 128,12" \) \
               -alpha off -compose CopyOpacity -composite \) \
            -compose Over -composite \
            -fill '#e9fbff' -stroke '#0d2a5c' -strokewidth 10 \
            -draw "path 'M 40,128 Q 128,44 216,128 Q 128,212 40,128 Z'" \
            -stroke '#136d9e' -strokewidth 8 -fill '#2ab6d4' -draw "circle 128,128 128,92" \
            -stroke none -fill '#061634' -draw "circle 128,128 128,112" \
            -fill white -draw "circle 116,116 116,107" \
            \( -size ${S}x${S} xc:none -fill 'rgba(255,255,255,0.22)' \
               -draw "ellipse 128,74 84,48 0,360" -blur 0x6 \) \
            -compose Over -composite \
            "$work/app-icon-big.miff"
    convert "$work/app-icon-big.miff" -filter Lanczos -resize ${ICON}x${ICON} \
            "${PNG_OPTS[@]}" PNG32:"$out/app-icon.png"
    mkdir -p "$out/hicolor"
    local n
    for n in "${LAUNCHER_SIZES[@]}"; do
        convert "$work/app-icon-big.miff" -filter Lanczos -resize ${n}x${n} \
                "${PNG_OPTS[@]}" PNG32:"$out/hicolor/${n}x${n}.png"
    done
}

make_title
make_portrait
make_bull
make_spheres
make_window_icon
make_picture_icon
make_about_icon
make_app_icon
