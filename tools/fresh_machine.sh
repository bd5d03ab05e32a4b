#!/usr/bin/env bash
# Runs CI as on a machine that has nothing installed: a minimal Debian 12
# root (debootstrap --variant=minbase, plus git), a clone of this checkout's
# committed HEAD in it, and `CI=true bash .ci/run </dev/null` there, as a new
# contributor's machine or a new CI runner would run it. Then everything is
# unmounted and removed. Says how long it took and whether CI passed; exits
# with CI's status.
#
# It takes several minutes (the whole toolchain and both browsers are
# installed from nothing), too long for every CI run: run it as root
# whenever .ci/run's list of packages changes.
#   tools/fresh_machine.sh [SUITE]     (SUITE: bookworm unless given)
set -euo pipefail
suite=${1:-bookworm}
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
[[ $(id -u) -eq 0 ]] || { echo "fresh_machine.sh: run it as root (debootstrap and chroot need it)" >&2; exit 2; }
start=$SECONDS

# The mirror this machine's own apt uses, never one written here.
mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)\/*$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[[ -n $mirror ]] || mirror=$(awk '$1 == "deb" && $3 ~ /^bookworm$/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
[[ -n $mirror ]] || { echo "fresh_machine.sh: no Debian mirror found in this machine's apt sources" >&2; exit 2; }
command -v debootstrap >/dev/null || {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
}

root=$(mktemp -d /var/tmp/verdane-fresh.XXXXXX)
log=$root.log
# Unmounts whatever was mounted below the root, deepest first, then removes
# the root without crossing into any file system still mounted there.
cleanup() {
  local mounts
  mounts=$(findmnt -rn -o TARGET | grep -F "$root/" | sort -r || true)
  for mount in $mounts; do
    umount -l "$mount" 2>/dev/null || true
  done
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    echo "fresh_machine.sh: something is still mounted below $root; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

echo "making a minimal $suite root in $root (log: $log) ..."
debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$root" "$mirror" >"$log" 2>&1 || {
  tail -n 30 "$log"
  exit 1
}
# This machine's network may reach the registries only through a proxy that
# signs with its own certificate authority: the root trusts what the host
# trusts. Its name look-ups are the host's too.
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# debootstrap lists only the release itself; an installed Debian also has
# its updates and security updates (browsers come from there), as this
# machine's own Debian sources say.
if compgen -G '/etc/apt/sources.list.d/debian*.sources' >/dev/null; then
  rm -f "$root/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian*.sources "$root/etc/apt/sources.list.d/"
elif [[ -f /etc/apt/sources.list ]]; then
  grep -E '^deb .*debian' /etc/apt/sources.list >"$root/etc/apt/sources.list"
fi

# What a browser needs of a running system.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

git clone -q "$top" "$root/root/verdane"
echo "running .ci/run in it ..."
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 CI=true NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
  bash -c 'cd /root/verdane && bash .ci/run </dev/null' || status=$?
minutes=$(((SECONDS - start) / 60))
seconds=$(((SECONDS - start) % 60))
if ((status == 0)); then
  echo "fresh machine: CI passed in ${minutes} min ${seconds} s (debootstrap included)"
else
  echo "fresh machine: CI FAILED (status $status) after ${minutes} min ${seconds} s"
fi
rm -f "$log"
exit "$status"
