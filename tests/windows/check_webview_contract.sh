#!/usr/bin/env bash
# The real tarnwick.exe against the double of the web view's runtime, under
# Wine (run inside xvfb-run):
#   check_webview_contract.sh WINEPREFIX tarnwick.exe DOUBLE.dll DIST win32_window_tests.exe
# A copy of the program runs in a folder of its own with the double as its
# WebView2Loader.dll; the double records every call in calls.log and fires
# the events the script writes to its command file (see webview_double.cpp).
# Session 1 checks the start (data folder, settings, filter before
# navigation), the page's files, navigation, a bridge call, the context
# menu, the window's title, resize, move, minimize, activation, a file dialog, the focus moving
# out at either end of the page, one
# render-process exit and the close; session 2 a second render-process exit, which ends the run with the
# error message box; session 3 a file given on the command line, and a second
# start that hands its file to the running window and ends, and a close that
# the page asks for.
set -uo pipefail
prefix=$1 program=$2 double=$3 dist=$4 tests=$5
source "$(dirname "$0")/wine_checks.sh" "$prefix"
# Wine's drive Z: is the root of the file system.
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

mkdir "$tmp/app"
cp "$program" "$tmp/app/tarnwick.exe"
cp "$double" "$tmp/app/WebView2Loader.dll"

# --- a session: the program started with the double recording into $session
start_session() {
  session=$tmp/$1 sent=0
  shift
  mkdir -p "$session"
  : >"$session/commands"
  TARNWICK_WEBVIEW_DOUBLE=$(winpath "$session") wine_run "$tmp/app/tarnwick.exe" "$@" 2>"$session/stderr" &
  pid=$!
  wait_for '^webview#[0-9]*\.Navigate ' || fail "$1: the page was never navigated to"
}
log() { tr -d '\r' <"$session/calls.log"; }
# Waits up to 60 s for a line of the record matching an extended regex.
wait_for() {
  for _ in $(seq 600); do
    grep -Eq -- "$1" "$session/calls.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Runs one command and waits until the double has run it.
send() {
  printf '%s\n' "$*" >>"$session/commands"
  sent=$((sent + 1))
  for _ in $(seq 600); do
    [ "$(grep -c '^done ' "$session/calls.log")" -ge "$sent" ] && return 0
    sleep 0.1
  done
  fail "the double never ran: $*"
}
# The record's lines of the last run of a command.
lines_of() { log | awk -v c="command $1" -v d="done $1" '$0 == c {keep = 1; out = ""} keep {out = out $0 "\n"} $0 == d {keep = 0} END {printf "%s", out}'; }
# The line number of the first line matching a regex, or 0.
line_of() { log | grep -En -m1 -- "$1" | cut -d: -f1 | grep . || echo 0; }
# Waits for the program to end; its exit status.
finish() {
  if ! timeout 60 tail --pid="$pid" -f /dev/null; then fail "the program did not end"; kill "$pid"; fi
  wait "$pid"
}
expect_all_released() {
  log | grep -qx 'end: 0 alive' || fail "$1: not everything was released: $(log | grep -E '^(alive at exit|end:)' | tr '\n' ' ')"
}

# ================================================================ session 1
start_session one

# The start: runtime found, data under the local (never the roaming) profile,
# a release build's settings, the filter and its handler before the page.
log | grep -Eq '^loader\.CreateCoreWebView2EnvironmentWithOptions browser=\(null\) userData=C:\\users\\[^\\]+\\AppData\\Local\\Tarnwick\\WebView2 options=none$' ||
  fail "user data folder: $(log | grep CreateCoreWebView2EnvironmentWithOptions)"
for setting in AreDevToolsEnabled IsStatusBarEnabled AreBrowserAcceleratorKeysEnabled; do
  log | grep -Eq "^settings#[0-9]+\.put_$setting 0$" || fail "$setting was not turned off"
done
filter=$(line_of '^webview#[0-9]+\.AddWebResourceRequestedFilter https://tarnwick\.localhost/\* 0$')
handler=$(line_of '^webview#[0-9]+\.add_WebResourceRequested$')
navigate=$(line_of '^webview#[0-9]+\.Navigate https://tarnwick\.localhost/$')
[ "$filter" -gt 0 ] && [ "$handler" -gt 0 ] && [ "$filter" -lt "$navigate" ] && [ "$handler" -lt "$navigate" ] ||
  fail "the resource filter ($filter) and its handler ($handler) come before the navigation ($navigate)"
log | grep -Eq '^controller#[0-9]+\.put_DefaultBackgroundColor 255,27,31,39$' || fail "no background colour"
[ "$(line_of '^controller#[0-9]+\.MoveFocus 0$')" -gt 0 ] || fail "the page never took the keyboard at start"

# Navigation: its own pages only.
send navigate https://tarnwick.localhost/
send navigate https://example.com/
lines_of "navigate https://tarnwick.localhost/" | grep -q 'cancel=0' || fail "its own page was refused"
lines_of "navigate https://example.com/" | grep -q 'cancel=1' || fail "another site was not refused"

# Every file of the page, with the compiled bytes and its content type.
type_of() {
  case $1 in
    *.html) echo 'text/html; charset=utf-8' ;; *.css) echo text/css ;; *.js) echo text/javascript ;;
    *.json) echo application/json ;; *.svg) echo image/svg+xml ;; *) echo application/octet-stream ;;
  esac
}
check_asset() { # address file
  send request "$1"
  answer=$(lines_of "request $1" | grep '^event WebResourceRequested ')
  body=$(sed -n 's/.* body=\(body-[0-9]*\)$/\1/p' <<<"$answer")
  grep -Fq " status=200 reason=OK type=$(type_of "$2") " <<<"$answer" || fail "$1: $answer"
  [ -n "$body" ] && cmp -s "$session/$body" "$2" || fail "$1: the body is not the compiled $2"
}
assets=0
while IFS= read -r file; do
  check_asset "https://tarnwick.localhost/${file#"$dist"/}" "$file"
  assets=$((assets + 1))
done < <(find "$dist" -type f | sort)
[ "$assets" -ge 3 ] || fail "only $assets files in $dist"
check_asset https://tarnwick.localhost/ "$dist/index.html"
send request https://tarnwick.localhost/no-such-file.js
lines_of "request https://tarnwick.localhost/no-such-file.js" | grep -q ' status=404 ' || fail "a missing file is not a 404"
send request https://example.com/app.js
lines_of "request https://example.com/app.js" | grep -q ' not filtered$' || fail "another site's request reached the program"

# A bridge call: the App's record comes back through PostWebMessageAsString;
# a message from another origin gets no answer.
cat >"$tmp/call.json" <<'EOF'
{"id":41,"name":"GenerateModels","args":"[{\"json\":\"{\\\"id\\\":7,\\\"tags\\\":[\\\"a\\\"]}\",\"rootName\":\"Order\"}]"}
EOF
expected=$(wine_run "$tests" --bridge-answer "$(winpath "$tmp/call.json")" | tr -d '\r')
grep -q '^{"id":41,"result":".*Order' <<<"$expected" || fail "the App's answer: $expected"
send message https://example.com/ "$(cat "$tmp/call.json")"
send message https://tarnwick.localhost/ "$(cat "$tmp/call.json")"
wait_for '^webview#[0-9]+\.PostWebMessageAsString \{"id":41,' || fail "no answer to the GenerateModels call"
answers=$(log | sed -n 's/^webview#[0-9]*\.PostWebMessageAsString \({"id":41,.*\)$/\1/p')
[ "$answers" = "$expected" ] || fail "the answer is not the App's record: $answers"

# The context menu keeps the editing commands.
send context-menu back,-,undo,redo,-,cut,copy,paste,-,selectAll,-,inspectElement
lines_of "context-menu back,-,undo,redo,-,cut,copy,paste,-,selectAll,-,inspectElement" |
  grep -qx 'event ContextMenuRequested left=undo,redo,-,cut,copy,paste,-,selectAll handled=0' ||
  fail "context menu: $(log | grep 'event ContextMenuRequested' | tail -1)"
send context-menu back,forward,reload,print
lines_of "context-menu back,forward,reload,print" | grep -q 'handled=1$' || fail "a menu of browser commands was shown"

# The window's title follows the page's; a page without one leaves the program's.
send title orders.json — Tarnwick
lines_of "title orders.json — Tarnwick" | grep -qx 'window title=orders.json — Tarnwick' ||
  fail "the window's title did not follow the page's: $(lines_of "title orders.json — Tarnwick" | grep '^window title')"
send title
lines_of "title" | grep -qx 'window title=Tarnwick' || fail "an empty page title did not give back the program's"

# Resize: the control fills the new client area.
send resize 1100 700
run=$(lines_of "resize 1100 700")
client=$(sed -n 's/^window client=\([0-9,]*\) iconic=0$/\1/p' <<<"$run")
bounds=$(grep -E '^controller#[0-9]+\.put_Bounds ' <<<"$run" | tail -1 | cut -d' ' -f2)
[ -n "$client" ] && [ "$bounds" = "$client" ] || fail "after resize the bounds are '$bounds', the client area '$client'"
send move 40 30
lines_of "move 40 30" | grep -Eq '^controller#[0-9]+\.NotifyParentWindowPositionChanged$' || fail "a move was not told"

# Minimized: hidden; restored: shown again at the client area's size.
send minimize
lines_of minimize | grep -Eq '^controller#[0-9]+\.put_IsVisible 0$' || fail "minimized, the view stayed visible"
lines_of minimize | grep -q 'iconic=1' || fail "the window did not minimize"
send restore
run=$(lines_of restore)
grep -Eq '^controller#[0-9]+\.put_IsVisible 1$' <<<"$run" || fail "restored, the view stayed hidden"
[ "$(grep -E '^controller#[0-9]+\.put_Bounds ' <<<"$run" | tail -1 | cut -d' ' -f2)" = "$client" ] ||
  fail "restored, the bounds are not the client area: $run"

# Activation: the page takes the keyboard when the window is activated, not
# when another window is.
send activate
run=$(lines_of activate)
away=$(sed -n '/^active: another window$/=' <<<"$run")
sed -n "1,${away:-1}p" <<<"$run" | grep -q 'MoveFocus' && fail "focus moved when the window was deactivated"
sed -n "${away:-1},\$p" <<<"$run" | grep -Eq '^controller#[0-9]+\.MoveFocus 0$' || fail "activation did not move the focus: $run"

# Load File: the system's dialog over the window; once it is cancelled the
# call is answered and the page has the keyboard again.
send message https://tarnwick.localhost/ '{"id":42,"name":"OpenJSONFile","args":"[]"}'
if dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Open JSON file$' | head -1) && [ -n "$dialog" ]; then
  shown=$(log | wc -l)
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Escape
  wait_for '^webview#[0-9]+\.PostWebMessageAsString \{"id":42,' || fail "Load File was never answered"
  log | tail -n "+$shown" | grep -Eq '^controller#[0-9]+\.MoveFocus 0$' || fail "the page lost the keyboard to the dialog"
else
  fail "no dialog named 'Open JSON file' appeared"
fi

# Tab past either end of the page: the focus goes round into the page again
# (Next at its first stop, Previous at its last) instead of to the window.
for reason in 1 2; do
  send move-focus $reason
  run=$(lines_of "move-focus $reason")
  grep -Eq "^controller#[0-9]+\.MoveFocus $reason\$" <<<"$run" && grep -qx "event MoveFocusRequested reason=$reason handled=1" <<<"$run" ||
    fail "the focus left the page for the window: $run"
done

# A render process that ends: the page is reloaded, the window stays.
send process-failed 1
lines_of "process-failed 1" | grep -Eq '^webview#[0-9]+\.Reload$' || fail "the page was not reloaded"

send close
finish
status=$?
[ "$status" = 0 ] || fail "session 1 exited with $status: $(cat "$session/stderr")"
[ "$(line_of '^controller#[0-9]+\.Close$')" -gt 0 ] || fail "the control was not closed"
expect_all_released "session 1"
log | grep -q 'E_NOTIMPL' && fail "the program called what the double leaves out: $(log | grep E_NOTIMPL | sort -u)"

# ================================================================ session 2
# A second render-process exit ends the run, with the message box.
start_session two
send process-failed 1
send process-failed 1
if box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Error$' | head -1) && [ -n "$box" ]; then
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
else
  fail "no message box named 'Error' appeared"
fi
finish
status=$?
[ "$status" = 1 ] || fail "session 2 exited with $status, expected 1"
[ "$(log | grep -Ec '^webview#[0-9]+\.Reload$')" = 1 ] || fail "the page was reloaded more than once"
grep -qx 'Error: The WebView2 process crashed and the application needs to be restarted.' <(tr -d '\r' <"$session/stderr") ||
  fail "standard error: $(cat "$session/stderr")"
expect_all_released "session 2"

# ================================================================ session 3
# tarnwick FILE: the file is announced to the page as a drop once the page's
# script has called the program, and read by its number.
printf '{"first": 1}' >"$tmp/first.json"
mkdir "$tmp/elsewhere"
printf '{"second": 2}' >"$tmp/elsewhere/second.json"
start_session three "$(winpath "$tmp/first.json")"
grep -q 'ExecuteScript' <(log) && fail "the file was announced before the page could listen"
send message https://tarnwick.localhost/ '{"id":1,"name":"LoadSettings","args":"[]"}'
wait_for '^webview#[0-9]+\.ExecuteScript window\.dispatchEvent\(new CustomEvent\("filedrop", \{detail: \{id: 1, name: "first\.json"\}\}\)\);$' ||
  fail "the file given at the start was not announced: $(log | grep ExecuteScript)"
send message https://tarnwick.localhost/ '{"id":2,"name":"OpenDroppedFile","args":"[1]"}'
wait_for '^webview#[0-9]+\.PostWebMessageAsString \{"id":2,"result"' && log | grep '"id":2,' | grep -q 'content.*first.*fileName.*first\.json' ||
  fail "the file given at the start was not read: $(log | grep '"id":2')"
# A second start hands its file (a name relative to its own folder) to the
# running window and ends at once.
(cd "$tmp/elsewhere" && timeout 60 "$wine_runner" "$wine_prefix" "$tmp/app/tarnwick.exe" second.json 2>"$tmp/second.stderr")
status=$?
[ "$status" = 0 ] || fail "the second start exited with $status: $(cat "$tmp/second.stderr")"
wait_for '^webview#[0-9]+\.ExecuteScript window\.dispatchEvent\(new CustomEvent\("filedrop", \{detail: \{id: 2, name: "second\.json"\}\}\)\);$' ||
  fail "the second start's file was not announced: $(log | grep ExecuteScript)"
send message https://tarnwick.localhost/ '{"id":3,"name":"OpenDroppedFile","args":"[2]"}'
wait_for '^webview#[0-9]+\.PostWebMessageAsString \{"id":3,"result"' && log | grep '"id":3,' | grep -q 'content.*second.*fileName.*second\.json' ||
  fail "the second start's file was not read: $(log | grep '"id":3')"
# The page asks to close (Ctrl+Q, Ctrl+W): the window's own close follows.
send page-close
finish
status=$?
[ "$status" = 0 ] || fail "session 3 exited with $status: $(cat "$session/stderr")"

end_checks "web view contract checks passed ($assets page files)"
