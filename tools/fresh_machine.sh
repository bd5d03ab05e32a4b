#!/usr/bin/env bash
# Runs CI as on a machine that has nothing installed: a minimal Debian 12
# root (debootstrap --variant=minbase, plus git), a clone of this checkout's
# committed HEAD in it, and `CI=true bash .ci/run </dev/null` there, as a new
# contributor's machine or a new CI runner would run it. Then, as a new
# ordinary user with a clone of their own, the README's two commands: build
# and play (fed "q"), and every test (with chromium-sandbox installed first,
# as the README says). Then everything is unmounted and removed. Says how
# long each took and whether it passed; exits with the first failure's
# status.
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
chmod 755 "$root" # a root file system, which every user of it enters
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
took() { echo "$(((SECONDS - $1) / 60)) min $(((SECONDS - $1) % 60)) s"; }
if ((status == 0)); then
  echo "fresh machine: CI passed in $(took "$start") (debootstrap included)"
else
  echo "fresh machine: CI FAILED (status $status) after $(took "$start")"
  rm -f "$log"
  exit "$status"
fi

echo "the README's two commands as an ordinary user ..."
user_start=$SECONDS
user_status=0
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends chromium-sandbox >"$log" 2>&1 || user_status=$?
chroot "$root" useradd --create-home player
git clone -q "$top" "$root/home/player/verdane"
chroot "$root" chown -R player:player /home/player/verdane
if ((user_status == 0)); then
  chroot --userspec=player:player "$root" /usr/bin/env -i HOME=/home/player \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 CTEST_PARALLEL_LEVEL="$(nproc)" \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    bash -c 'cd ~/verdane && (cmake --workflow --preset release && build/release/verdane <<<q >/dev/null) &&
      cmake --workflow --preset test && cmake --workflow --preset web-test' </dev/null >>"$log" 2>&1 ||
    user_status=$?
fi
if ((user_status == 0)); then
  echo "fresh machine: as an ordinary user, the README's commands passed in $(took "$user_start")"
else
  tail -n 60 "$log"
  echo "fresh machine: as an ordinary user, the README's commands FAILED (status $user_status)" \
    "after $(took "$user_start")"
fi
rm -f "$log"
exit "$user_status"
