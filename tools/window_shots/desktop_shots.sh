#!/usr/bin/env bash
# The real programs on a desktop as a new user meets them: an X server (run this under
# `xvfb-run -a -s "-screen 0 1280x900x24"`), the openbox window manager, a fresh home
# folder and no update site. Writes into the folder given:
#   kelvora_first_start.png   kelvora started with a drawing (the converter question, once,
#                             over the drawing already shown)
#   kelvora_second_start.png  the next start: the drawing and nothing in the way
#   pennrow_dialog.png        Pennrow's open dialog
#   pennrow_handoff.png       Kelvora started by Pennrow, in front of Pennrow's dialog
# Usage: desktop_shots.sh BUILD_DIR DRAWING OUT_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
drawing=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$(mkdir -p "$3" && cd "$3" && pwd)
shot() { "$build/tools/window_shots/screen_shot" "$out/$1"; echo "$out/$1"; }

home=$(mktemp -d /tmp/desktop-shots-XXXXXX)
trap 'cat "$home"/kelvora.log >&2 2>/dev/null; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The program folder staged beside the build's programs, copied so that the run leaves it
# as it was.
mkdir -p "$home/program"
cp -r "$build/app/share/." "$home/program/"
cp "$build/app/kelvora" "$build/app/pennrow" "$home/program/"
mkdir -p "$XDG_CONFIG_HOME/Ordavin"
printf '[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n"WorkDir"="%s/program/"\n' "$home" \
  > "$XDG_CONFIG_HOME/Ordavin/registry"

start_kelvora() {
  "$home/program/kelvora" "$drawing" >"$home/kelvora.log" 2>&1 &
  pid=$!
  sleep 4
}
start_kelvora
shot kelvora_first_start.png
# No to the question (Esc), then the program is closed as a user closes it.
xdotool search --sync --onlyvisible --name '^Ordavin$' windowactivate --sync key Escape || true
sleep 1
xdotool search --onlyvisible --name ' - Ordavin$' windowactivate --sync key alt+F4 || true
wait "$pid" 2>/dev/null || true
start_kelvora
shot kelvora_second_start.png
xdotool search --onlyvisible --name ' - Ordavin$' windowactivate --sync key alt+F4 || true
wait "$pid" 2>/dev/null || true

# Pennrow hands a drawing over: its dialog, then Kelvora in front of it.
(cd "$home/program" && exec ./pennrow >/dev/null 2>&1) &
launcher=$!
sleep 3
shot pennrow_dialog.png
xdotool search --sync --onlyvisible --name '^Pennrow' windowactivate --sync type --delay 20 "$drawing"
xdotool key Return
sleep 5
shot pennrow_handoff.png
xdotool search --onlyvisible --name ' - Ordavin$' windowactivate --sync key alt+F4 || true
kill "$launcher" 2>/dev/null || true
wait "$launcher" 2>/dev/null || true

kill "$wm"; wait "$wm" 2>/dev/null || true
