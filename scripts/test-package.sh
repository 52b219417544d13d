#!/usr/bin/env bash
# Builds the .deb from this checkout and installs it with apt on a fresh
# Debian 12 system (a minimal debootstrap chroot made for the test), then
# starts `tersiva-cli --version`, `tersiva --version` and the window under Xvfb.
# Needs root; takes a few minutes and downloads the base system.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
export DEBIAN_FRONTEND=noninteractive
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
(cd build/default && cpack -G DEB >/dev/null)
deb="$(ls -t build/default/tersiva_*.deb | head -n 1)"
echo "Package: $deb"
dpkg-deb --info "$deb" | sed -n '/Depends/,/Description/p'

chroot_dir="$(mktemp -d /tmp/tersiva-fresh.XXXXXX)"
cleanup() {
  for m in proc dev/pts dev sys; do umount -l "$chroot_dir/$m" 2>/dev/null || true; done
  rm -rf "$chroot_dir"
}
trap cleanup EXIT

mirror="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)"
debootstrap --variant=minbase bookworm "$chroot_dir" "${mirror:-http://deb.debian.org/debian}" >/dev/null
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
mount --bind /dev/pts "$chroot_dir/dev/pts"
mount -t sysfs sys "$chroot_dir/sys"
cp "$deb" "$chroot_dir/tmp/tersiva.deb"

in_chroot() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_chroot apt-get update -qq
in_chroot apt-get install -y -qq /tmp/tersiva.deb
in_chroot tersiva-cli --version
in_chroot tersiva --version
in_chroot apt-get install -y -qq xvfb xauth x11-utils >/dev/null

# Start the window on a virtual display and look for it among the top-level windows.
in_chroot sh -c '
  Xvfb :77 -screen 0 1024x768x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 2
  DISPLAY=:77 tersiva /tmp >/tmp/tersiva.log 2>&1 &
  app=$!
  found=1
  for i in $(seq 1 20); do
    if DISPLAY=:77 xwininfo -root -tree 2>/dev/null | grep -q "Tersiva V."; then found=0; break; fi
    sleep 1
  done
  kill $app $xvfb 2>/dev/null || true
  cat /tmp/tersiva.log
  exit $found'
echo "The package installs on a fresh Debian 12 system and both programs start."
