#!/bin/sh
# Screenshots of the interface in English and Arabic, for a person to look over:
# - the widget gallery at two window shapes: build/screenshots/gallery-<language>-<width>x<height>.png;
# - every view of the real game (a level with its pause button, the pause menu, the main menu with
#   its level strip, settings, the quit question) at three shapes, reached with the keyboard alone:
#   build/screenshots/menu-<view>-<language>-<width>x<height>.png.
#
#   scripts/ui_screenshots.sh [path/to/hookling]     (default: build/release/hookling)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/release/hookling"}
out="$root/build/screenshots"
[ -x "$game" ] || { echo "no game binary at $game (build it first, or pass its path)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for language in en ar; do
    # The device profile names the system language; a fresh data folder has no remembered choice.
    printf '{"language": "%s"}\n' "$language" > "$work/$language.json"
    for size in 1280x720 1024x768; do
        rm -rf "$work/data"
        file="$out/gallery-$language-$size.png"
        "$game" --headless --scene UiGallery --window "$size" --seconds 1.2 --data-dir "$work/data" \
            --device "$work/$language.json" --screenshot "$file@1" > /dev/null 2>&1
        echo "$file"
    done
done

# Level 3 is open, 1 and 2 passed: pause, then the pause menu's third row ("Main menu").
to_main='2.0 key escape
3.0 key down
3.3 key down
3.6 key down
3.9 key enter'
printf '%s\n' "$to_main" > "$work/main.input"
# From the current level's card, Down reaches the row of buttons; which one it lands on depends
# on the layout (mirrored in Arabic), so each way is tried and the picture is named after the view
# that the trace says was shown.
printf '%s\n5.5 key down\n5.8 key enter\n' "$to_main" > "$work/down.input"
printf '%s\n5.5 key down\n5.8 key right\n6.1 key enter\n' "$to_main" > "$work/right.input"
printf '%s\n5.5 key down\n5.8 key left\n6.1 key enter\n' "$to_main" > "$work/left.input"

shoot() { # language size script seconds shots...
    language=$1 size=$2 script=$3 seconds=$4
    shift 4
    rm -rf "$work/data"
    "$game" --headless --open-level 3 --window "$size" --seconds "$seconds" --data-dir "$work/data" \
        --device "$work/$language.json" --input "$work/$script.input" --trace "$@" > "$work/trace" 2>&1
}

for language in en ar; do
    printf '{"language": "%s"}\n' "$language" > "$work/$language.json"
    for size in 960x640 1280x720 2400x1080; do
        p="$out/menu-%s-$language-$size.png"
        shoot "$language" "$size" main 6.2 \
            --screenshot "$(printf "$p" level)@1.8" --screenshot "$(printf "$p" pause)@2.9" \
            --screenshot "$(printf "$p" main)@6.0"
        for way in down right left; do
            shoot "$language" "$size" "$way" 7.6 --screenshot "$work/shot.png@7.4"
            view=$(grep '"kind":"view"' "$work/trace" | grep '"op":"show"' | tail -1 | sed 's/.*"name":"\([A-Za-z]*\)".*/\1/')
            case $view in
                SettingsMenu) mv "$work/shot.png" "$(printf "$p" settings)" ;;
                QuitMenu) mv "$work/shot.png" "$(printf "$p" quit)" ;;
            esac
        done
    done
done
ls "$out"/menu-*.png
