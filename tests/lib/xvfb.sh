# Sourced by the project's shell scripts: an X server of the script's own.
#
#   xvfb_start DIR [SCREEN] [COMMAND PREFIX...]
#
# starts an Xvfb (screen 1024x768x24 unless SCREEN is given) that picks a free
# display number itself and writes it, once it accepts connections, to a file
# in DIR: no race with other servers. Sets XVFB_PID and XVFB_DISPLAY (":N");
# returns 1, with the server's log on standard error, when it does not start
# within ten seconds. A command prefix (taskset -c 3, say) runs the server
# under it. xvfb_stop ends the server.
xvfb_start() {
  _xvfb_dir=$1
  _xvfb_screen=${2:-1024x768x24}
  shift; [ $# -gt 0 ] && shift
  _xvfb_file=$(mktemp "$_xvfb_dir/xvfb-display.XXXXXX")
  "$@" Xvfb -displayfd 3 -screen 0 "$_xvfb_screen" -nolisten tcp 3>"$_xvfb_file" \
    >"$_xvfb_file.log" 2>&1 &
  XVFB_PID=$!
  _xvfb_waited=0
  until [ -s "$_xvfb_file" ]; do
    if [ "$_xvfb_waited" -ge 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$_xvfb_file.log" >&2
      return 1
    fi
    sleep 0.1
    _xvfb_waited=$((_xvfb_waited + 1))
  done
  XVFB_DISPLAY=":$(head -n 1 "$_xvfb_file")"
}

xvfb_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
