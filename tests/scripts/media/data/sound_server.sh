#!/bin/sh
# A sound server with one silent output, for one test. It is a plain process of the user, with its folders in FOLDER
# and no message bus, and it ends by itself after five minutes.
#   sound_server.sh start FOLDER   prints the server's address once it answers
#   sound_server.sh stop FOLDER    ends it, and returns once it no longer answers
# Each waits for at most a minute, however busy the machine.
set -u
action=$1
folder=$2
server="unix:$folder/sound/native"
answers() { PULSE_SERVER=$server timeout 5 pactl info >/dev/null 2>&1; }
deadline=$(($(date +%s) + 60))
in_time() { [ "$(date +%s)" -le "$deadline" ]; }

case $action in
stop)
    [ -f "$folder/sound/server.pid" ] && kill "$(cat "$folder/sound/server.pid")" 2>/dev/null
    while in_time; do answers || exit 0; sleep 0.1; done
    exit 1 ;;
esac

mkdir -p "$folder/sound/config"
mkdir -m 700 -p "$folder/sound/runtime"
env -u DISPLAY HOME="$folder/sound" XDG_RUNTIME_DIR="$folder/sound/runtime" XDG_CONFIG_HOME="$folder/sound/config" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/sound/no-bus" \
    timeout 300 pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-native-protocol-unix socket=$folder/sound/native auth-anonymous=1" \
    -L "module-null-sink sink_name=silent" >"$folder/sound/server.log" 2>&1 &
echo $! > "$folder/sound/server.pid"
while in_time; do
    if answers; then
        echo "$server"
        exit 0
    fi
    sleep 0.1
done
cat "$folder/sound/server.log" >&2
exit 1
