#!/usr/bin/env bash
# The program as people get it, checked with the real tools:
# - the run preset configures and builds with no test-only package in reach;
# - --version and --help answer without a display, in the one version;
# - `cmake --install` into a scratch DESTDIR: the file list, the desktop entry
#   (desktop-file-validate), the AppStream metadata (appstreamcli, pedantic),
#   the icons at their sizes and the scalable one true to the icon picture;
# - the installed program runs under Xvfb as an unprivileged user, its
#   settings land in ~/.config/brizel/ since the bin folder cannot be written,
#   and a colour text out of range says so in one line on stderr;
# - the Debian package (dpkg-buildpackage): its build's own tests, its file
#   list, its dependencies found from the binary, its version, lintian
#   --pedantic with nothing to say, and its autopkgtest on the unpacked files;
# - the Windows ZIP, when the Windows build folder is given: one folder, the
#   release day on every entry, a complete version resource, and the same
#   bytes of brizel.exe and of the ZIP from two copies of the tree in two
#   folders; and where bsdtar is missing, the ZIP still packed with the release day.
#   tests/package/check_package.sh [windows build folder]
# Runs as root or as anyone else. Debian packages: those of ./brizel.sh test
# (BRIZEL_TEST_PACKAGES in tests/lib/packages.sh), which installs them.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=${1:+$(cd "$1" && pwd)}
. "$root/tests/lib/jobs.sh"
jobs=$BRIZEL_JOBS
version=$(sed -n 's/^project(brizel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/brizel-package.XXXXXX")
chmod 755 "$work"
fan_pid=""
. "$root/tests/lib/xvfb.sh"
cleanup() {
  [ -n "$fan_pid" ] && kill "$fan_pid" 2>/dev/null || true
  xvfb_stop
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1${2:+: $2}"; failed=$((failed + 1)); }
# check NAME COMMAND...: passes when the command succeeds.
check() {
  local name=$1; shift
  if "$@" >"$work/out" 2>&1; then pass "$name"; else fail "$name"; sed 's/^/    /' "$work/out"; fi
}
# same NAME EXPECTED ACTUAL
same() {
  if [ "$2" = "$3" ]; then pass "$1"; else
    fail "$1"; diff <(echo "$2") <(echo "$3") | sed 's/^/    /' || true
  fi
}

[ -n "$version" ] || { echo "no project(VERSION) in CMakeLists.txt" >&2; exit 1; }

echo "== The run preset, with GoogleTest and Google Benchmark out of reach"
run_build=$root/build/run-check
check "run preset configures without the test packages" \
  cmake --preset run -S "$root" -B "$run_build" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
check "run preset builds" cmake --build "$run_build" -j "$jobs"
exe=$run_build/programs/linux/brizel
[ -x "$exe" ] || { echo "no program was built" >&2; exit 1; }

echo "== The command line without a display"
same "--version prints the project's version" "brizel $version" "$(env -u DISPLAY "$exe" --version)"
help=$(env -u DISPLAY "$exe" --help) && help_status=0 || help_status=$?
same "--help exits 0" 0 "$help_status"
if grep -q "3 Yellow" <<<"$help" && grep -q "^Settings: $exe.ini" <<<"$help" &&
   grep -q "brizel/brizel.ini\|\.config/brizel/" <<<"$help"; then
  pass "--help names the colours and where the settings file is"
else
  fail "--help names the colours and where the settings file is" "$help"
fi
same "-h is --help" "$help" "$(env -u DISPLAY "$exe" -h)"
same "the Debian changelog is at the project's version" "$version" \
  "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"

echo "== cmake --install into a scratch DESTDIR"
dest=$work/root
DESTDIR=$dest cmake --install "$run_build" --prefix /usr >/dev/null
chmod -R a+rX "$dest"
identity=$root/cmake/identity.cmake
app_id=$(sed -n 's/^set(BRIZEL_APP_ID \(.*\))$/\1/p' "$identity")
release_date=$(sed -n 's/^set(BRIZEL_RELEASE_DATE \(.*\))$/\1/p' "$identity")
copyright=$(grep -m 1 '^Copyright ' "$root/LICENSE")
icon_sizes="16 22 24 32 48 64 128 256"
# The files under usr/ that every install has, wherever its program goes.
shared_files() {
  echo "usr/share/applications/$app_id.desktop"
  for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
  echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
}
expected_files=$( (echo usr/bin/brizel; echo usr/share/doc/brizel/LICENSE
  echo usr/share/man/man6/brizel.6; shared_files) | LC_ALL=C sort)
same "the installed files" "$expected_files" "$(cd "$dest" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
check "desktop-file-validate" desktop-file-validate "$dest/usr/share/applications/$app_id.desktop"
# Pedantic, and not one remark: the validation passes with remarks of its lesser kinds.
check "appstreamcli validate --pedantic, without a remark" sh -c \
  "appstreamcli validate --no-net --pedantic '$dest/usr/share/metainfo/$app_id.metainfo.xml' >'$work/as' 2>&1;
   status=\$?; cat '$work/as'; [ \$status -eq 0 ] && ! grep -qE '^[EWIP]: ' '$work/as'"
grep -q "<release version=\"$version\"" "$dest/usr/share/metainfo/$app_id.metainfo.xml" &&
  pass "the AppStream release is the project's version" ||
  fail "the AppStream release is the project's version"
check "the manual page reads without a warning" \
  sh -c "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$dest/usr/share/man/man6/brizel.6' 2>&1 >/dev/null | (! grep .)"
grep -q "<developer_name>${copyright#Copyright (c) [0-9]* }</developer_name>" \
  "$dest/usr/share/metainfo/$app_id.metainfo.xml" &&
  pass "the AppStream developer is the copyright holder of LICENSE" ||
  fail "the AppStream developer is the copyright holder of LICENSE"
# Each icon at its size, in its PNG header.
for size in $icon_sizes; do
  header=$(od -An -tx1 -j16 -N8 "$dest/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | tr -d ' \n')
  same "the ${size}-pixel icon is $size by $size" "$(printf '%08x%08x' "$size" "$size")" "$header"
done
# The scalable icon covers exactly the opaque pixels of the icon picture, each
# in its colour (one rectangle per run along a row).
xpm_pixels() {  # "x y RRGGBB" for each opaque pixel of an XPM of one character a pixel
  awk -F'"' '/^"/ { line = $2
    if (!w) { split(line, h, " "); w = h[1]; colours = h[3]; next }
    if (colours > 0) { c = substr(line, 1, 1); v = line; sub(/^. +c +/, "", v); rgb[c] = v; colours--; next }
    for (x = 1; x <= length(line); x++) { c = substr(line, x, 1)
      if (rgb[c] != "None") printf "%d %d %s\n", x - 1, y, toupper(substr(rgb[c], 2)) }
    y++ }' "$1" | LC_ALL=C sort
}
svg_rects() {  # "x y width RRGGBB" of each one-pixel-high rectangle, opaque
  sed -n 's/^<rect x="\([0-9]*\)" y="\([0-9]*\)" width="\([0-9]*\)" height="1" fill="#\([0-9A-F]*\)"\/>$/\1 \2 \3 \4/p' "$1"
}
svg_pixels() {  # "x y RRGGBB" for each pixel that those rectangles cover
  svg_rects "$1" | awk '{ for (i = 0; i < $3; i++) printf "%d %d %s\n", $1 + i, $2, $4 }' | LC_ALL=C sort
}
svg=$dest/usr/share/icons/hicolor/scalable/apps/$app_id.svg
icon_pixels=$(xpm_pixels "$root/fan/art/icon.xpm")
# Every rectangle is one of those read (none of another form goes unchecked).
if [ -n "$icon_pixels" ] && [ "$icon_pixels" = "$(svg_pixels "$svg")" ] &&
   [ "$(grep -c '<rect' "$svg")" -eq "$(svg_rects "$svg" | wc -l)" ]; then
  pass "the scalable icon is the icon picture, pixel for pixel"
else
  fail "the scalable icon is the icon picture, pixel for pixel"
fi

echo "== The installed program as an unprivileged user, under Xvfb"
xvfb_start "$work" || exit 1
display=${XVFB_DISPLAY#:}
user_home=$work/home
mkdir -p "$user_home" "$work/runtime"
chmod 700 "$work/runtime"
# As root, the program runs as nobody: a user who cannot write /usr/bin, nor
# the scratch tree's bin folder. Anyone else runs it as themselves, with that
# bin folder made read-only (which binds them, as it would not bind root).
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  uid=$(id -u nobody) gid=$(id -g nobody)
  chown "$uid:$gid" "$user_home" "$work/runtime"
  as_user() { env -C / setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$@"; }
else
  user=$(id -un)
  chmod a-w "$dest/usr/bin"
  as_user() { env -C / "$@"; }
fi
in_session() {
  as_user env -i PATH=/usr/bin:/bin HOME="$user_home" XDG_RUNTIME_DIR="$work/runtime" \
    DISPLAY=":$display" "$@"
}
in_session "$dest/usr/bin/brizel" 7 2>"$work/fan.err" &
fan_pid=$!
ini=$user_home/.config/brizel/brizel.ini
# A first run writes the defaults, and closing the unused remote its place.
for _ in $(seq 100); do grep -q '^\[LocationR\]' "$ini" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
if kill -0 "$fan_pid" 2>/dev/null; then pass "the installed program runs as $user"; else
  fail "the installed program runs as $user" "$(cat "$work/fan.err")"
fi
if grep -q '^POWER=4' "$ini" 2>/dev/null && grep -q '^COLOR=0' "$ini"; then
  pass "the settings land in ~/.config/brizel/brizel.ini"
else
  fail "the settings land in ~/.config/brizel/brizel.ini"
fi
[ ! -e "$dest/usr/bin/brizel.ini" ] && pass "nothing is written beside the installed program" ||
  fail "nothing is written beside the installed program"
kill "$fan_pid" 2>/dev/null || true
wait "$fan_pid" 2>/dev/null || true
fan_pid=""
if [ "$(wc -l <"$work/fan.err")" -eq 1 ] && grep -q '"7"' "$work/fan.err"; then
  pass "colour 7 gives one line on stderr"
else
  fail "colour 7 gives one line on stderr" "$(cat "$work/fan.err")"
fi
xvfb_stop
XVFB_PID=""

echo "== The Debian package (dpkg-buildpackage -b -us -uc)"
# Built from a copy, so that the tree and its parent folder stay clean.
mkdir "$work/deb" "$work/deb/src"
(cd "$root" && tar --exclude=./.git --exclude='./build' --exclude='./build-*' \
   --exclude=./Testing --exclude='./obj-*' -cf - .) | tar -xf - -C "$work/deb/src"
if (cd "$work/deb/src" && dpkg-buildpackage -b -us -uc -j"$jobs") >"$work/dpkg.log" 2>&1; then
  pass "dpkg-buildpackage -b -us -uc"
else
  fail "dpkg-buildpackage -b -us -uc"; tail -30 "$work/dpkg.log" | sed 's/^/    /'
fi
# dh_auto_test runs ctest on the tests that need no display.
tests_run=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$work/dpkg.log")
if [ "${tests_run:-0}" -gt 0 ]; then pass "the package build ran its $tests_run tests, all passed"; else
  fail "the package build ran its tests, all passed" "$(grep -E 'tests (passed|failed)' "$work/dpkg.log")"
fi
deb=$work/deb/brizel_${version}_$(dpkg --print-architecture).deb
if [ -f "$deb" ]; then
  same "the package's version" "$version" "$(dpkg-deb -f "$deb" Version)"
  depends=$(dpkg-deb -f "$deb" Depends)
  if grep -q 'libqt6widgets6' <<<"$depends" && grep -q 'libxcb-shape0' <<<"$depends" &&
     grep -q 'libc6' <<<"$depends"; then
    pass "the package's dependencies come from the binary"
  else
    fail "the package's dependencies come from the binary" "$depends"
  fi
  expected_deb=$( (echo usr/games/brizel; echo usr/share/doc/brizel/changelog.gz
    echo usr/share/doc/brizel/copyright; echo usr/share/man/man6/brizel.6.gz; shared_files) | LC_ALL=C sort)
  same "the package's files" "$expected_deb" \
    "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)"
  chmod a+r "$deb"
  check "lintian --pedantic has nothing to say" as_user env HOME="$user_home" \
    lintian --pedantic --fail-on error,warning,info,pedantic "$deb"
  sed 's/^/    /' "$work/out"
  # The autopkgtest (debian/tests) on the package's files, unpacked where the
  # program cannot write beside itself (as root it runs the fan as nobody).
  dpkg-deb -x "$deb" "$work/unpacked"
  chmod a-w "$work/unpacked/usr/games"
  check "the autopkgtest passes on the unpacked package" \
    env BRIZEL="$work/unpacked/usr/games/brizel" "$root/debian/tests/starts-under-xvfb"
else
  fail "the package was built" "no $deb"
fi

if [ -n "$windows_build" ]; then
  echo "== The Windows ZIP"
  zip=$windows_build/brizel-$version-windows.zip
  top=brizel-$version
  if [ -f "$zip" ]; then
    same "the ZIP holds one folder: brizel.exe, the licence and the read-me, in byte order" "$top/
$top/LICENSE.txt
$top/README.txt
$top/brizel.exe" "$(bsdtar -tf "$zip")"
    (cd "$work" && bsdtar -xf "$zip")
    epoch=$(date -u -d "$release_date" +%s)
    same "every entry bears the release day, midnight UTC" "$(printf '%s\n' "$epoch" "$epoch" "$epoch" "$epoch")" \
      "$(cd "$work" && find "$top" -exec stat -c %Y {} + )"
    grep -q "Brizel $version" "$work/$top/README.txt" && pass "the read-me names the version" ||
      fail "the read-me names the version"
    exe=$work/$top/brizel.exe
    # The PE header: its offset at 0x3c, the link time 8 bytes into it.
    pe=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
    same "brizel.exe carries no link time" 0 "$(od -An -tu4 -j$((pe + 8)) -N4 "$exe" | tr -d ' ')"
    resource=$(strings -el "$exe")
    for pair in "CompanyName=${copyright#Copyright (c) [0-9]* }" "LegalCopyright=$copyright" \
                "ProductName=Brizel" "ProductVersion=$version" "FileVersion=$version" \
                "OriginalFilename=brizel.exe"; do
      key=${pair%%=*} value=${pair#*=}
      same "the version resource's $key" "$value" "$(grep -A1 -x "$key" <<<"$resource" | sed -n 2p)"
    done

    # Where bsdtar is missing the ZIP is still packed, by `cmake -E tar`
    # (whose --mtime takes a date, not seconds), with the same entries and day.
    nobsd=$work/no-bsdtar
    mkdir -p "$nobsd/bin" "$nobsd/zip/$top"
    ln -s "$(command -v cmake)" "$nobsd/bin/cmake"
    cp "$work/$top/README.txt" "$work/$top/LICENSE.txt" "$nobsd/zip/$top/"
    if env -u SOURCE_DATE_EPOCH PATH="$nobsd/bin" cmake -DEXE="$exe" -DFOLDER="$nobsd/zip/$top" \
         -DZIP="$nobsd/out.zip" -DRELEASE_DATE="$release_date" \
         -P "$root/packaging/windows/pack_zip.cmake" >"$nobsd/log" 2>&1; then
      mkdir "$nobsd/out" && (cd "$nobsd/out" && bsdtar -xf "$nobsd/out.zip")
      same "without bsdtar the ZIP holds the same files, each stamped with the release day" \
        "$(printf '%s\n' "$top/LICENSE.txt $epoch" "$top/README.txt $epoch" "$top/brizel.exe $epoch")" \
        "$(cd "$nobsd/out" && find "$top" -type f -exec stat -c '%n %Y' {} + | LC_ALL=C sort)"
    else
      fail "without bsdtar the ZIP is packed" "$(tail -5 "$nobsd/log")"
    fi
  else
    fail "the Windows build made its ZIP" "no $zip"
  fi

  echo "== brizel.exe and its ZIP from two copies of the tree, in two folders"
  # The second is made later, deeper and under another umask: none of it may show.
  reproduced=ok
  for copy in "$work/win-a/brizel" "$work/elsewhere/deeper/win-b/tree"; do
    if ! (case "$copy" in */win-b/*) umask 077 ;; esac
          mkdir -p "$copy"
          (cd "$root" && tar --exclude=./.git --exclude='./build' --exclude='./build-*' \
             --exclude=./Testing --exclude='./obj-*' -cf - .) | tar -xf - -C "$copy"
          cmake -S "$copy" -B "$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIZEL_TESTS=OFF \
            -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/mingw-w64-x86_64.cmake" &&
          cmake --build "$copy/build" -j "$jobs" --target brizel_zip) >"$work/win-copy.log" 2>&1; then
      reproduced=""; fail "the copy in $copy builds"; tail -20 "$work/win-copy.log" | sed 's/^/    /'
    fi
  done
  if [ -n "$reproduced" ]; then
    a=$work/win-a/brizel/build b=$work/elsewhere/deeper/win-b/tree/build
    check "brizel.exe is the same, byte for byte" cmp "$a/brizel.exe" "$b/brizel.exe"
    check "the ZIP is the same, byte for byte" cmp "$a/brizel-$version-windows.zip" "$b/brizel-$version-windows.zip"
  fi
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
