#!/usr/bin/env bash
# The program as people get it, checked with the real tools:
# - the run preset configures and builds with no test-only package in reach;
# - --version and --help answer without a display, in the one version;
# - `cmake --install` into a scratch DESTDIR: the file list, the desktop entry
#   (desktop-file-validate) and the AppStream metadata (appstreamcli);
# - the installed program runs under Xvfb as an unprivileged user, its
#   settings land in ~/.config/brizel/ since the bin folder cannot be written,
#   and a colour text out of range says so in one line on stderr;
# - the Debian package (dpkg-buildpackage): its file list, its dependencies
#   found from the binary, its version, and lintian with no errors;
# - the Windows ZIP, when the Windows build folder is given.
#   tests/package/check_package.sh [windows build folder]
# Debian packages: those of ./brizel.sh run, and debhelper dpkg-dev lintian
# desktop-file-utils appstream (./brizel.sh test installs them).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=${1:+$(cd "$1" && pwd)}
jobs=$(nproc); [ "$jobs" -gt 6 ] && jobs=6
version=$(sed -n 's/^project(brizel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/brizel-package.XXXXXX")
chmod 755 "$work"
xvfb_pid="" fan_pid=""
cleanup() {
  [ -n "$fan_pid" ] && kill "$fan_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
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
exe=$run_build/platform/qt/brizel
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
app_id=org.example.Brizel
expected_files="usr/bin/brizel
usr/share/applications/$app_id.desktop
usr/share/doc/brizel/LICENSE
usr/share/icons/hicolor/128x128/apps/$app_id.png
usr/share/icons/hicolor/256x256/apps/$app_id.png
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/icons/hicolor/64x64/apps/$app_id.png
usr/share/man/man6/brizel.6
usr/share/metainfo/$app_id.metainfo.xml"
same "the installed files" "$expected_files" "$(cd "$dest" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
check "desktop-file-validate" desktop-file-validate "$dest/usr/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$dest/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$dest/usr/share/metainfo/$app_id.metainfo.xml" &&
  pass "the AppStream release is the project's version" ||
  fail "the AppStream release is the project's version"
check "the manual page reads without a warning" \
  sh -c "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$dest/usr/share/man/man6/brizel.6' 2>&1 >/dev/null | (! grep .)"
# Each icon is the 32-pixel picture at a whole scale: its size in the PNG header.
for size in 32 64 128 256; do
  header=$(od -An -tx1 -j16 -N8 "$dest/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | tr -d ' \n')
  same "the ${size}-pixel icon is $size by $size" "$(printf '%08x%08x' "$size" "$size")" "$header"
done

echo "== The installed program as an unprivileged user, under Xvfb"
# Xvfb picks a free display number itself and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
display=$(head -n 1 "$work/display")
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
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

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
  expected_deb="usr/games/brizel
usr/share/applications/$app_id.desktop
usr/share/doc/brizel/changelog.gz
usr/share/doc/brizel/copyright
usr/share/icons/hicolor/128x128/apps/$app_id.png
usr/share/icons/hicolor/256x256/apps/$app_id.png
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/icons/hicolor/64x64/apps/$app_id.png
usr/share/man/man6/brizel.6.gz
usr/share/metainfo/$app_id.metainfo.xml"
  same "the package's files" "$expected_deb" \
    "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)"
  chmod a+r "$deb"
  check "lintian finds no error" as_user env HOME="$user_home" lintian --fail-on error "$deb"
  sed 's/^/    /' "$work/out"
else
  fail "the package was built" "no $deb"
fi

if [ -n "$windows_build" ]; then
  echo "== The Windows ZIP"
  zip=$windows_build/brizel-$version-windows.zip
  if [ -f "$zip" ]; then
    same "the ZIP holds brizel.exe, the licence and the read-me" "LICENSE.txt
README.txt
brizel.exe" "$(cmake -E tar tf "$zip" | LC_ALL=C sort)"
    (cd "$work" && cmake -E tar xf "$zip" README.txt)
    grep -q "Brizel $version" "$work/README.txt" && pass "the read-me names the version" ||
      fail "the read-me names the version"
  else
    fail "the Windows build made its ZIP" "no $zip"
  fi
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
