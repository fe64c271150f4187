# Sourced by the project's shell scripts: the Debian packages the project
# needs, each named once here, and their install.
#
#   ensure_packages WHO PACKAGE...   (say, ensure_packages brizel $BRIZEL_RUN_PACKAGES)
#
# installs the packages that are not installed yet, as root (apt waits for
# another apt or dpkg, an unattended upgrade say, to let go of its lock; its
# progress goes to a log shown only when the install fails); anyone else is
# told the one command to run first. WHO names the script in what it says.
# Returns 0 when everything is there, 1 when something is missing still.
# BRIZEL_INSTALL_DEPS=0 installs nothing, even as root.

# To build, and a virtual display for what runs where there is no screen.
BRIZEL_BUILD_PACKAGES="cmake ninja-build g++ pkg-config xvfb"
# The program (./brizel.sh run). The menu's Japanese needs one Japanese font;
# IPAex Gothic is a light one.
BRIZEL_RUN_PACKAGES="$BRIZEL_BUILD_PACKAGES qt6-base-dev libgl-dev libxcb1-dev libxcb-shape0-dev
  fonts-ipaexfont-gothic x11-utils"
# The Windows tests, cross-built and run under Wine (tests/win32/run_wine_tests.sh).
BRIZEL_WINE_PACKAGES="$BRIZEL_BUILD_PACKAGES g++-mingw-w64-x86-64 wine64 wine googletest python3
  openbox xdotool x11-utils"
# Every test (./brizel.sh test): the program's and the Windows tests', and
# GoogleTest and Google Benchmark; xdotool and the X servers; the desktops of
# the matrix (window managers, compositors, Wayland compositors with
# Xwayland and their screenshot and background tools); ImageMagick's import;
# clang and libFuzzer for the fuzz targets; the packaging tools; and
# fonts-ipaexfont-mincho, the Mincho face the version dialog's title asks for.
BRIZEL_TEST_PACKAGES="$BRIZEL_RUN_PACKAGES $BRIZEL_WINE_PACKAGES
  libgtest-dev libbenchmark-dev xdotool libsm-dev x11-xserver-utils
  xserver-xorg-core xserver-xorg-video-dummy
  openbox icewm fluxbox xfwm4 xfconf dbus-daemon mutter kwin-x11 picom weston xwayland
  i3 sway grim swaybg xterm imagemagick
  clang libclang-rt-14-dev
  build-essential debhelper dpkg-dev lintian desktop-file-utils appstream man-db
  libarchive-tools fonts-ipaexfont-mincho"
# The bench's X11 measurements (bench/x11_bench.sh): oneko for scale, xtrace
# and strace to count requests and writes, xdotool to move the pointer away; and the processor's counters
# (bench/tick_counters.sh).
BRIZEL_BENCH_PACKAGES="oneko xtrace strace xdotool"
BRIZEL_COUNTER_PACKAGES="linux-perf"

ensure_packages() {
  _pk_who=$1
  shift
  _pk_missing=""
  for _pk in "$@"; do
    case " $_pk_missing " in *" $_pk "*) continue ;; esac  # named twice
    dpkg-query -W -f='${Status}' "$_pk" 2>/dev/null | grep -q "install ok installed" ||
      _pk_missing="$_pk_missing $_pk"
  done
  [ -z "$_pk_missing" ] && return 0
  if [ "$(id -u)" -eq 0 ] && [ "${BRIZEL_INSTALL_DEPS:-1}" != 0 ]; then
    echo "$_pk_who: installing$_pk_missing"
    _pk_log=$(mktemp "${TMPDIR:-/tmp}/brizel-apt.XXXXXX")
    # shellcheck disable=SC2086 # one word a package
    if ! { apt-get -o DPkg::Lock::Timeout=900 update -qq &&
           DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
             --no-install-recommends $_pk_missing; } >"$_pk_log" 2>&1; then
      cat "$_pk_log" >&2
      rm -f "$_pk_log"
      echo "$_pk_who: installing the packages failed" >&2
      return 1
    fi
    rm -f "$_pk_log"
    return 0
  fi
  echo "$_pk_who: these Debian packages are missing; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends$_pk_missing" >&2
  return 1
}
