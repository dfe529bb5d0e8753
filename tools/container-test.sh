#!/bin/sh
# Tries the README's first steps the way a newcomer meets them: a fresh clone in a minimal
# Debian 12 (debootstrap minbase: no make, no git, no sudo) running `sh setup test`.
# Slow (a whole system, every package, a build from nothing), so it is not part of `make test`.
#
#   sudo tools/container-test.sh [WORK-DIR] [-- MAKE-ARGUMENT...]
#
# Needs root, debootstrap and unshare (util-linux). WORK-DIR (default: a new folder under /tmp)
# keeps the system and the build afterwards; the clone is of the committed HEAD. Arguments after
# `--` go to make, e.g. `-- JOBS=8` on a shared machine. DEBIAN_MIRROR picks the mirror.
# The exit status is the test command's.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=""
if [ "$#" -gt 0 ] && [ "$1" != "--" ]; then
    work=$1
    shift
fi
if [ "$#" -gt 0 ] && [ "$1" = "--" ]; then
    shift
fi
[ -n "$work" ] || work=$(mktemp -d /tmp/storybook-container.XXXXXX)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
    echo "container-test: needs root (debootstrap and chroot)" >&2
    exit 1
fi
for tool in debootstrap unshare git; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "container-test: $tool is missing (apt-get install debootstrap util-linux git)" >&2
        exit 1
    fi
done

root="$work/root"
if [ ! -x "$root/bin/sh" ]; then
    echo "== debootstrap minbase bookworm into $root"
    debootstrap --variant=minbase bookworm "$root" "$mirror"
    for tool in make git sudo; do
        if chroot "$root" sh -c "command -v $tool" >/dev/null 2>&1; then
            echo "container-test: not a bare system: $tool is there" >&2
            exit 1
        fi
    done
    echo "== a bare system: no make, no git, no sudo"
else
    echo "== reusing the system in $root (what an earlier run installed is still there)"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root/root/storybook"
git clone -q "$source_dir" "$root/root/storybook"
echo "== clone of $(git -C "$source_dir" rev-parse --short HEAD) in /root/storybook"

# The mounts live in a namespace of their own, so they go away with it whatever happens.
# Inside: a clean environment, as on a machine just set up.
echo "== sh setup test $*"
set +e
unshare --mount --pid --fork --uts sh -eu -c '
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmp "$root/tmp"
    exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        sh -eu -c "cd /root/storybook && sh setup test \"\$@\"" setup-test "$@"
' container-test "$root" "$@"
status=$?
set -e
echo "== sh setup test exited with $status (system and build kept in $work)"
exit "$status"
