#!/bin/sh
# An IPP printer on loopback for one test. The printer will not start without a service-discovery daemon, which in
# turn needs a message bus; all three are private to FOLDER and end by themselves after a minute.
#   loopback_printer.sh start FOLDER [OPTION...]   prints the printer's address once it answers; the options go
#                                                  to the printer
#   loopback_printer.sh stop FOLDER    ends them
# Starting waits for at most a minute, however busy the machine.
set -u
action=$1
folder=$2
shift 2
deadline=$(($(date +%s) + 60))
in_time() { [ "$(date +%s)" -le "$deadline" ]; }
case $action in
stop)
    for name in printer avahi bus; do
        [ -f "$folder/$name.pid" ] && kill "$(cat "$folder/$name.pid")" 2>/dev/null
    done
    exit 0 ;;
esac

mkdir -p "$folder/spool"
cat > "$folder/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$folder/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
cat > "$folder/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$folder/bus"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

timeout 60 dbus-daemon --nofork --config-file="$folder/bus.conf" >"$folder/bus.log" 2>&1 &
echo $! > "$folder/bus.pid"
while in_time && [ ! -S "$folder/bus" ]; do sleep 0.1; done
# The daemon keeps its process file in a fixed folder; a folder of its own lets tests run side by side.
mkdir -p /run/avahi-daemon
timeout 60 unshare --mount sh -c 'mount -t tmpfs tmpfs /run/avahi-daemon &&
    exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$1"' sh "$folder/avahi.conf" \
    >"$folder/avahi.log" 2>&1 &
echo $! > "$folder/avahi.pid"
# The printer gives up at once when the daemon is not on the bus yet.
on_bus() {
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Avahi 2>/dev/null | grep -q "boolean true"
}
while in_time && ! on_bus; do sleep 0.1; done
timeout 60 ippeveprinter -p "$port" -n localhost -d "$folder/spool" -k -f application/pdf "$@" Loopback \
    >"$folder/printer.log" 2>&1 &
echo $! > "$folder/printer.pid"
while in_time && kill -0 "$(cat "$folder/printer.pid")" 2>/dev/null; do
    if ipptool -q "ipp://localhost:$port/ipp/print" get-printer-attributes.test 2>/dev/null; then
        echo "ipp://localhost:$port/ipp/print"
        exit 0
    fi
    sleep 0.1
done
cat "$folder/avahi.log" "$folder/printer.log" >&2
exit 1
