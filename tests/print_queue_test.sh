#!/usr/bin/env bash
# Runs the README's commands as a user would, from a copy of the project's
# folder with the programs on the PATH: every command that runs one of the
# programs (or makes one of their files from the examples) must succeed, and
# every one that prints must deliver to the printer exactly the bytes that the
# program wrote.  A cupsd of the test's own (its own folder and socket)
# serves a raw queue "labels" that sends to a listener on 127.0.0.1, which a
# command for a network printer's raw port reaches straight.  Commands for a
# printer's device (/dev/usb/lp0, /dev/lp0) need a printer, and are said to
# be not tried.  stikprint reaches the listener straight (socket://) and
# through the queue (cups:labels).  Nothing of the system's or the user's changes: the CUPS
# clients keep their settings in the test's folder (HOME points there), and
# the user's own are checked at the end to be as they were.  Skipped, and
# says so, where CUPS is not installed or no cupsd can be started.
# Usage: print_queue_test.sh PROJECT_DIR PRINT_LISTENER PROGRAM_DIR...
set -euo pipefail
project=$1 listener=$2
shift 2
program_dirs=("$@")

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for command in cupsd lpadmin lp lpr lpoptions lpstat; do
  command -v "$command" >/dev/null || skip "$command not found (apt-get install cups cups-client cups-bsd)"
done

# The user's own CUPS settings, to be found as they were at the end.
user_home=${HOME:-}
settings_of() {
  [[ -n $user_home && -d $user_home/.cups ]] || { echo "none"; return; }
  (cd "$user_home/.cups" && find . -type f -exec sha256sum {} + | sort)
}
user_settings=$(settings_of)

work=$(mktemp -d)
chmod 755 "$work"
listener_pid="" cupsd_pid=""
cleanup() {
  [[ -z $cupsd_pid ]] || kill "$cupsd_pid" 2>/dev/null || true
  [[ -z $listener_pid ]] || kill "$listener_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/jobs" "$work/home"
cat >"$work/etc/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel warn
MaxLogSize 0
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Sandboxing Relaxed
CONF
# The clients talk to this cupsd alone, and keep their settings (the default
# queue of lpoptions -d) in the test's folder.
export CUPS_SERVER=$work/cups.sock CUPS_SERVERROOT=$work/etc HOME=$work/home

"$listener" "$work/jobs" >"$work/port" &
listener_pid=$!
for ((i = 0; i < 50; i++)); do
  [[ -s $work/port ]] && break
  sleep 0.1
done
port=$(cat "$work/port")
[[ -n $port ]] || { echo "the listener did not start"; exit 1; }

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for ((i = 0; i < 100; i++)); do
  lpstat -r 2>/dev/null | grep -q 'is running' && break
  kill -0 "$cupsd_pid" 2>/dev/null || skip "no cupsd could be started: $(tail -n 3 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')"
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q 'is running' || skip "cupsd did not answer"

# The queue as the README makes it, with no driver, to the listener, and
# the default as the README sets it.
lpadmin -p labels -E -v "socket://127.0.0.1:$port" 2>"$work/lpadmin.err" || {
  cat "$work/lpadmin.err"
  exit 1
}
lpadmin -d labels
lpoptions -d labels >/dev/null

# The README's shell commands, a command each: lines joined while a quote is
# open; comments after the command are left on it, for the shell to drop.
mkdir "$work/project"
cp -r "$project/examples" "$work/project/examples"
cd "$work/project"
export PATH
for dir in "${program_dirs[@]}"; do PATH=$dir:$PATH; done
mapfile -t commands < <(awk '
  /^```sh$/ { in_block = 1; next }
  /^```/ { in_block = 0; next }
  !in_block { next }
  {
    command = open ? command "\n" $0 : $0
    quotes = gsub(/\047/, "\047", $0)
    if (quotes % 2 == 1) open = !open
    if (!open) { gsub(/\n/, "\\n", command); print command; command = "" }
  }' "$project/README.md" | grep -E '^(stikrep|stiklist|stikmerge|stikgrid|awk|iconv) ')

# A command that pipes a program's output to the printer, and one that
# writes it to a file first and prints the file.
piped='^(.*[^ ]) *[|] *(lp|lpr|nc|stikprint) '
filed='^(.*)&& *lp .* ([^ ]+)$'
status=0
jobs_sent=0
tried=0
for encoded in "${commands[@]}"; do
  command=$(printf '%b' "$encoded")
  command=${command//192.0.2.10 9100/127.0.0.1 $port}
  command=${command//192.0.2.10:9100/127.0.0.1:$port}
  if [[ $command == *"/dev/usb/lp0"* || $command == *"/dev/lp0"* ]]; then
    echo "not tried (needs a printer's device): $command"
    continue
  fi
  if [[ $command == *"| nc "* ]] && ! command -v nc >/dev/null; then
    echo "not tried (nc not installed: apt-get install netcat-openbsd): $command"
    continue
  fi
  tried=$((tried + 1))
  if [[ $command =~ $piped ]]; then
    # What the program writes, and what the printer then receives.
    bash -c "${BASH_REMATCH[1]}" >expected.out 2>/dev/null || true
    sent=expected.out
  elif [[ $command =~ $filed ]]; then
    sent=${BASH_REMATCH[2]}
  else
    sent=""
  fi
  if ! bash -c "$command" >"$work/command.out" 2>&1; then
    echo "failed: $command"
    cat "$work/command.out"
    status=1
    continue
  fi
  [[ -n $sent ]] || { echo "ran: ${command%%$'\n'*}"; continue; }
  jobs_sent=$((jobs_sent + 1))
  job=$jobs_sent
  for ((i = 0; i < 300; i++)); do
    [[ -e $work/jobs/job-$job ]] && break
    sleep 0.1
  done
  if [[ ! -e $work/jobs/job-$job ]]; then
    echo "never reached the printer: $command"
    lpstat -o || true
    tail -n 20 "$work/log/error_log" 2>/dev/null || true
    status=1
  elif cmp -s "$sent" "$work/jobs/job-$job"; then
    echo "printed $(stat -c %s "$sent") bytes as written: $command"
  else
    echo "the printer received other bytes than were written: $command"
    cmp "$sent" "$work/jobs/job-$job" || true
    status=1
  fi
  rm -f expected.out
done
lpadmin -x labels
((tried > 10)) || { echo "only $tried of the README's commands were found to run"; status=1; }
if [[ $(settings_of) != "$user_settings" ]]; then
  echo "the user's own CUPS settings in $user_home/.cups changed"
  status=1
fi
exit "$status"
