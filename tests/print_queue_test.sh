#!/usr/bin/env bash
# Prints through a real print system with the commands that the README and
# the man pages give, and checks that the printer receives exactly the bytes
# that the programs wrote.  A cupsd of the test's own (its own folder and
# socket, nothing of the system's changed) serves a raw queue "labels" that
# sends to a listener on 127.0.0.1.  Skipped, and says so, where CUPS is not
# installed or no cupsd can be started.
# Usage: print_queue_test.sh STIKREP STIKGRID STIKLIST PRINT_LISTENER EXAMPLES_DIR
set -euo pipefail
stikrep=$1 stikgrid=$2 stiklist=$3 listener=$4 examples=$5

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for command in cupsd lpadmin lp lpr lpoptions lpstat; do
  command -v "$command" >/dev/null || skip "$command not found (apt-get install cups cups-client cups-bsd)"
done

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

mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/jobs"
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
# queue of lpoptions -d) in its folder.
export CUPS_SERVER=$work/cups.sock CUPS_SERVERROOT=$work/etc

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

# A queue with no driver: the bytes go to the printer as they are.
lpadmin -p labels -E -v "socket://127.0.0.1:$port" 2>"$work/lpadmin.err" || {
  cat "$work/lpadmin.err"
  exit 1
}

cd "$work"
mkdir examples
cp "$examples/address.lbl" examples/address.lbl
printf 'Ada Fairweather\nFlat 3, Harbour View\nPortsmouth\n\nBen Okafor\n12 Quay Street\nLeeds\n' >addresses.txt
# The commands as the README and the man pages give them; each tee keeps
# what the program wrote.
awk 'BEGIN { start = 1 } NF == 0 { start = 1; print; next }
     start { start = 0; print; next } { print "  " $0 }' addresses.txt > addresses.lbl
expected=(grid.out lp.out lpr.out list-lp.out list-lpr.out job.prn list.prn default.out)
"$stikgrid" -L5 -C35 -B1 -N3 | tee grid.out | lp -d labels -o raw >/dev/null
"$stikrep" -L5 -C35 -B1 -N20 examples/address.lbl | tee lp.out | lp -d labels -o raw >/dev/null
"$stikrep" -L5 -C35 -B1 -N20 examples/address.lbl | tee lpr.out | lpr -P labels -l
"$stiklist" -L5 -C35 -B1 addresses.lbl | tee list-lp.out | lp -d labels -o raw >/dev/null
"$stiklist" -N2 addresses.lbl | tee list-lpr.out | lpr -P labels -l
"$stikrep" -N20 examples/address.lbl > job.prn && lp -d labels -o raw job.prn >/dev/null
"$stiklist" addresses.lbl > list.prn && lp -d labels -o raw list.prn >/dev/null
lpoptions -d labels >/dev/null
"$stiklist" -L5 -C35 -B1 addresses.lbl | tee default.out | lp -o raw >/dev/null

for ((i = 0; i < 300; i++)); do
  [[ -e jobs/job-${#expected[@]} ]] && break
  sleep 0.1
done
status=0
for ((job = 1; job <= ${#expected[@]}; job++)); do
  sent=${expected[job - 1]}
  if [[ ! -e jobs/job-$job ]]; then
    echo "job $job ($sent) never reached the printer"
    lpstat -o || true
    tail -n 20 log/error_log 2>/dev/null || true
    status=1
  elif cmp -s "$sent" "jobs/job-$job"; then
    echo "job $job: $(stat -c %s "$sent") bytes, as written ($sent)"
  else
    echo "job $job: the printer received other bytes than were written ($sent)"
    cmp "$sent" "jobs/job-$job" || true
    status=1
  fi
done
lpadmin -x labels
exit "$status"
