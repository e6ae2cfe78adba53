#!/usr/bin/env bash
# Builds the Debian package of the game: build/release/hookling_<version>_<arch>.deb.
#   --check            then installs into a temporary prefix, validates the desktop entry and the
#                      AppStream metadata, and plays level 1's solution with the installed binary
#   --fresh-root DIR   then makes a fresh Debian 12 root in DIR (debootstrap; needs root and the
#                      Debian mirror), installs the package there with apt-get and plays level 1
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
fresh_root=""
while (($#)); do
  case $1 in
    --check) check=1 ;;
    --fresh-root) fresh_root=${2:?--fresh-root needs a folder}; shift ;;
    *) echo "package.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hookling hookling_desktop_files
build=build/release
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Screenshots for the AppStream metadata, made by the game; publish them under the home page.
shots=$build/packaging/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/hookling" --headless --window 1280x720 --data-dir "$work/shots" --open-level 1 \
  --input content/solutions/Level1.input --screenshot "$shots/level1.png@6.4" --seconds 6.5 >/dev/null
# The first Christmas level of the play order (scenes 60 and 84 to 103).
christmas=$(tr -d ' \n' <content/scenes/Main.json | sed -n 's/.*"levelScenes":\[\([0-9,]*\)\].*/\1/p' | tr ',' '\n' |
  awk '$1 == 60 || ($1 >= 84 && $1 <= 103) { print NR; exit }')
"$build/hookling" --headless --window 1280x720 --data-dir "$work/shots2" --open-level "${christmas:-1}" \
  --screenshot "$shots/christmas.png@2.5" --seconds 2.6 >/dev/null

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/hookling_*.deb | head -n 1)
echo "package.sh: built $deb"

# Plays level 1's stored solution with an installed copy; passes when the flow reaches PassLevel.
play_level1() { # <hookling binary> <solutions folder> <data folder>
  local trace
  trace=$(env -u HOOKLING_CONTENT_DIR "$1" --headless --data-dir "$3" --open-level 1 --input "$2/Level1.input" \
    --seconds 15 --trace)
  if ! grep -q '"kind":"flow","state":"PassLevel"' <<<"$trace"; then
    echo "package.sh: the installed game did not pass level 1" >&2
    return 1
  fi
}

if ((check)); then
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  desktop-file-validate "$prefix/share/applications/hookling.desktop"
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
  for size in 16 32 48 256; do
    test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/hookling.png"
  done
  test -s "$prefix/share/man/man6/hookling.6"
  play_level1 "$prefix/bin/hookling" "$prefix/share/hookling/solutions" "$work/data"
  echo "package.sh: installed copy checked (desktop entry, metadata, icons, man page, level 1 passed)"
fi

if [[ -n $fresh_root ]]; then
  if [[ ! -x $fresh_root/usr/bin/apt-get ]]; then
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
    debootstrap --variant=minbase bookworm "$fresh_root" http://deb.debian.org/debian
  fi
  cp "$deb" "$fresh_root/tmp/"
  # The game finds its content beside its own binary, which it learns from /proc.
  mountpoint -q "$fresh_root/proc" || mount -t proc proc "$fresh_root/proc"
  trap 'umount "$fresh_root/proc" 2>/dev/null || true; rm -rf "$work"' EXIT
  chroot "$fresh_root" apt-get update -q
  chroot "$fresh_root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")"
  chroot "$fresh_root" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy sh -c \
    'hookling --headless --data-dir /tmp/hookling-data --open-level 1 --input /usr/share/hookling/solutions/Level1.input --seconds 15 --trace' \
    >"$work/fresh.trace"
  grep -q '"kind":"flow","state":"PassLevel"' "$work/fresh.trace" ||
    { echo "package.sh: the package in the fresh root did not pass level 1" >&2; exit 1; }
  grep -q '^Exec=hookling$' "$fresh_root/usr/share/applications/hookling.desktop"
  echo "package.sh: installed in a fresh Debian 12 root and passed level 1"
fi
