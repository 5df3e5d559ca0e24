#!/usr/bin/env bash
# The install: `cmake --install BUILD --prefix PREFIX` into a temporary prefix, then the installed
# editor started on a file and the installed game on a copy of the installed demo, both headless and
# in a mount namespace of their own where the source and build folders are empty (so that nothing of
# theirs can be reached, while every other test goes on seeing them). Each program marks its first
# shown frame on a descriptor (VREL_FIRST_FRAME_FD), is asked to quit as SIGTERM asks, and must end
# with status 0. The installed editor keeps its settings and macros in $XDG_CONFIG_HOME/tovara/
# although the prefix may be written.
#   install_test.sh BUILD SOURCE
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/vrel-install.XXXXXX)
prefix=$work/prefix

fail() {
  echo "install test: $*" >&2
  exit 1
}

# The install writes its list of files into the build folder: a person's own install keeps its list.
manifest=$build/install_manifest.txt
[[ -f $manifest ]] && cp -p "$manifest" "$work/manifest.kept"

# Every process still running from the installed copy was started here: each is ended by its id.
cleanup() {
  local pid exe
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ $exe == "$prefix"/* ]] && kill -KILL "$pid" 2>/dev/null
  done
  if [[ -f $work/manifest.kept ]]; then
    cp -p "$work/manifest.kept" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"

# What the install laid down.
program=$(readlink -f "$prefix/bin/vrel")
folder=$(dirname "$program")
[[ $folder == "$prefix"/* ]] || fail "bin/vrel leads to $program, outside the prefix"
[[ $(readlink "$prefix/bin/tovara") == vrel ]] || fail "bin/tovara is not a link to vrel"
for file in "$program" "$folder/tovara_regexp.so" "$folder/tovara_script.so" "$folder/vrel_printer.so" \
            "$folder/my_icons.bmp" "$folder/installed" "$prefix/bin/vrelpack" \
            "$prefix/share/applications/tovara.desktop" "$prefix/share/icons/hicolor/48x48/apps/tovara.png" \
            "$prefix/share/vrel/demo/vrel.xml" "$prefix/share/vrel/demo/start.txt" \
            "$prefix/share/vrel/demo/scene.ini" "$prefix/share/vrel/demo/cg/title.png"; do
  [[ -f $file ]] || fail "the install lacks $file"
done
for played in savedata meridiane.mfl; do
  [[ ! -e $prefix/share/vrel/demo/$played ]] || fail "the installed demo holds a play's $played"
done
desktop-file-validate "$prefix/share/applications/tovara.desktop" || fail "the desktop entry does not validate"
for file in "$program" "$folder"/*.so "$prefix/bin/vrelpack"; do
  if readelf -d "$file" | grep -E 'RPATH|RUNPATH' >/dev/null; then
    fail "$file carries a library search path: $(readelf -d "$file" | grep -E 'RPATH|RUNPATH')"
  fi
done

# The runs, where neither the sources nor the build can be seen.
mkdir -m 700 "$work/runtime"
mkdir "$work/home" "$work/config" "$work/files"
printf 'installed\r\n' >"$work/files/notes.txt"
cp -r "$prefix/share/vrel/demo" "$work/game"
cat >"$work/run.sh" <<'EOF'
set -euo pipefail
work=$1 prefix=$2
shift 2
for hidden in "$@"; do mount -t tmpfs none "$hidden"; done

# Starts a program with the first-frame descriptor on a pipe, waits for its mark, asks it to quit
# and waits for it to end with status 0.
run() {
  local name=$1 folder=$2 mark=$work/$1.mark
  shift 2
  mkfifo "$mark"
  (cd "$folder" && VREL_FIRST_FRAME_FD=3 exec "$@" 3>"$mark" 2>"$work/$name.err") &
  local pid=$! byte=""
  if ! read -r -t 90 -n 1 -d '' byte <"$mark"; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "install test: the installed $name showed no frame: $(cat "$work/$name.err")" >&2
    return 1
  fi
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  if [[ $status != 0 ]]; then
    echo "install test: the installed $name ended with status $status: $(cat "$work/$name.err")" >&2
    return 1
  fi
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
run editor "$work/files" "$prefix/bin/tovara" notes.txt
run game "$work/game" "$prefix/bin/vrel"
EOF
hide=("$source")
[[ $build == "$source"/* ]] || hide+=("$build")
if unshare --mount --map-root-user true 2>/dev/null; then
  unshare --mount --map-root-user bash "$work/run.sh" "$work" "$prefix" "${hide[@]}" ||
    fail "the installed programs did not run as they should"
else
  # Without namespaces of one's own the folders cannot be hidden; the runs still show the rest.
  echo "install test: no mount namespace here: the source and build folders stay in sight" >&2
  bash "$work/run.sh" "$work" "$prefix" || fail "the installed programs did not run as they should"
fi

# The resident ends with the last edit window and writes the settings: into the configuration
# folder, not beside the installed executable, whoever may write that.
for _ in $(seq 100); do
  [[ -f $work/config/tovara/vrel.ini ]] && break
  sleep 0.1
done
[[ -f $work/config/tovara/vrel.ini ]] || fail "no settings in \$XDG_CONFIG_HOME/tovara/: $(ls -R "$work/config")"
[[ ! -e $folder/vrel.ini ]] || fail "the installed copy wrote its settings beside its executable"
grep -q "^szMACROFOLDER=$work/config/tovara/" "$work/config/tovara/vrel.ini" ||
  fail "the macro folder is not the settings folder: $(grep szMACROFOLDER "$work/config/tovara/vrel.ini")"
# The game played from its own folder and wrote back there.
[[ -f $work/game/meridiane.mfl ]] || fail "the game wrote nothing back into its folder"
echo "install test: passed"
