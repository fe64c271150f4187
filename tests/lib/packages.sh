# Sourced by the project's shell scripts: the Debian packages a script needs.
#
#   ensure_packages WHO PACKAGE...
#
# installs the packages that are not installed yet, as root (apt waits for
# another apt or dpkg, an unattended upgrade say, to let go of its lock; its
# progress goes to a log shown only when the install fails); anyone else is
# told the one command to run first. WHO names the script in what it says.
# Returns 0 when everything is there, 1 when something is missing still.
# BRIZEL_INSTALL_DEPS=0 installs nothing, even as root.
ensure_packages() {
  _pk_who=$1
  shift
  _pk_missing=""
  for _pk in "$@"; do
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
