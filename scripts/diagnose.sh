#!/usr/bin/env bash
# The main job: set up, build, and run one real diagnosis with the reference host against the
# reference expiration service.
#
# 1. Unless DIAGNOSER_ACCOUNTS_FILE is already set, a demo accounts file in the build tree
#    (build/demo/accounts) gives the current user an account in the organisation's first domain
#    (USERDOMAIN, or the built-in default domain CORP), so the diagnosis goes past the account
#    check to the expiration query.
# 2. The reference expiration service starts on 127.0.0.1:80, where the library's built-in
#    endpoint (http://localhost/LARK/Skiff/Services, no port) reaches it. It answers
#    DIAGNOSER_DEMO_DAYS days (default 30) for every account. Port 80 needs root (or
#    CAP_NET_BIND_SERVICE) and must be free; when it is not, the script says so and the
#    diagnosis runs anyway, ending with "could not be reached".
# 3. `diagnoser run` loads libDiagnoser.so, starts the diagnosis and prints the outcome; the
#    service's log line of the authenticated exchange follows, then the service is stopped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh" "$build"

constants="$build/generated/diagnoser/OrgConstants.h"
constant() { sed -n "s/.*$1\[\] = \"\(.*\)\";/\1/p" "$constants"; }
demo="$build/demo"
mkdir -p "$demo"

user=$(id -un 2>/dev/null || true)
if [[ -z "${DIAGNOSER_ACCOUNTS_FILE:-}" && -n "$user" ]]; then
  domain=${USERDOMAIN:-$(constant DefaultDomainName)}
  accounts="$demo/accounts"
  {
    echo "# Demo account written by scripts/diagnose.sh: the current user in the organisation."
    echo "$domain\\$user S-1-5$(constant OrgSidFragmentA)1001"
  } >"$accounts"
  export DIAGNOSER_ACCOUNTS_FILE="$accounts"
  echo "Demo accounts file $accounts: $domain\\$user is an organisation account." >&2
fi

# The reference service where the built-in endpoint points.
endpoint=$(constant DefaultExpirationEndpoint)
days=${DIAGNOSER_DEMO_DAYS:-30}
service_out="$demo/expiration-service.out"
service_log="$demo/expiration-service.log"
: >"$service_out"
"$build/tools/expiration-service/expiration-service" --listen 127.0.0.1:80 --days "$days" \
  >"$service_out" 2>"$service_log" &
service_pid=$!
stop_service() {
  if kill -0 "$service_pid" 2>/dev/null; then
    kill -TERM "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
}
trap stop_service EXIT

# The service prints its port as its first line once it listens; it exits when it cannot.
service_up=false
for _ in $(seq 100); do
  if [[ -s "$service_out" ]]; then
    service_up=true
    break
  fi
  kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.1
done
if $service_up; then
  echo "Expiration service listening on 127.0.0.1:80 for $endpoint, answering $days days." >&2
else
  echo "Port 80 on 127.0.0.1 is not available (already in use, or binding it needs root):" >&2
  echo "the expiration service could not start there, so the diagnosis cannot reach it." >&2
  sed 's/^/  /' "$service_log" >&2 || true
fi

status=0
"$build/tools/diagnoser/diagnoser" run --timeout 120 || status=$?

if $service_up; then
  stop_service
  echo "The service's log (time, peer, account, outcome of the header check and answer):" >&2
  sed 's/^/  /' "$service_log" >&2
fi
exit "$status"
