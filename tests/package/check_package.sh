#!/bin/sh
# Builds the Debian package from the build folder's programs (with CPack,
# into a temporary folder, so a package made by `make package` is left
# alone), has lintian check it, unpacks it with dpkg -x and checks that every
# file is where it belongs, the control fields, the maintainer scripts, the
# desktop entry, the AppStream metadata, the copyright file, the changelog,
# the manual pages, the icons, the guide's links, and that cmake --install
# puts the same files in the same places under another prefix.
# Arguments: the build folder, the source folder, and optionally the cmake
# and cpack programs of the build (else those on the PATH).
# Needs: cpack, dpkg-deb, dpkg-shlibdeps and dpkg-parsechangelog (dpkg-dev),
# desktop-file-validate (desktop-file-utils), lintian, appstreamcli
# (appstream); scripts/install-deps.sh installs them.
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
CMAKE=${3:-cmake}
CPACK=${4:-cpack}
. "$(dirname "$0")/checks.sh"

# --- the package -----------------------------------------------------------
"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
}
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
deb="$WORK/out/zegarnik_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$WORK/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zegarnik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"
# Every runtime library the programs link, and what they load at run time.
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6network6 \
    libhidapi-hidraw0 qt6-qpa-plugins ca-certificates; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p"
done
# No development package: the package runs without the build's tools.
echo "$depends" | grep -q -- '-dev' && fail "Depends names a -dev package"

# Debian's own checks: no error and no warning. Lintian unpacks into TMPDIR,
# which is pointed at the test's folder so nothing is left behind.
if command -v lintian >/dev/null 2>&1; then
    status=0
    TMPDIR="$WORK" lintian --tag-display-limit 0 --display-info "$deb" >"$WORK/lintian.txt" 2>"$WORK/lintian.err" || status=$?
    if grep -E '^[EW]: ' "$WORK/lintian.txt" >&2; then
        fail "lintian reports errors or warnings (above)"
    elif [ "$status" -ne 0 ]; then
        cat "$WORK/lintian.txt" "$WORK/lintian.err" >&2
        fail "lintian exited with $status"
    fi
    # Notes (I:) are shown, not counted against the package.
    echo "lintian: $(grep -c -E '^[EW]: ' "$WORK/lintian.txt") errors and warnings"
    grep '^I: ' "$WORK/lintian.txt" || true
else
    fail "lintian is missing (scripts/install-deps.sh installs it)"
fi

ROOT="$WORK/root"
dpkg -x "$deb" "$ROOT"
(cd "$ROOT" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$WORK/files"

expect_file() {
    [ -f "$ROOT/$1" ] || fail "missing /$1"
}
for program in zegarnik zegarnik-cli zegarnik-recorder-sim; do
    f="$ROOT/usr/bin/$program"
    if [ ! -f "$f" ]; then
        fail "missing /usr/bin/$program"
        continue
    fi
    [ -x "$f" ] || fail "/usr/bin/$program is not executable"
    head -c 4 "$f" | grep -q 'ELF' || fail "/usr/bin/$program is no ELF file"
    # Stripped: no debug sections in the package.
    if command -v readelf >/dev/null 2>&1 && readelf -S "$f" | grep -q '\.debug_info'; then
        fail "/usr/bin/$program keeps its debug information"
    fi
done
expect_file usr/share/applications/zegarnik.desktop
expect_file usr/lib/udev/rules.d/70-zegarnik-recorder.rules
expect_file usr/share/zegarnik/help/index.html
cmp -s "$SOURCE/resources/70-zegarnik-recorder.rules" "$ROOT/usr/lib/udev/rules.d/70-zegarnik-recorder.rules" \
    || fail "the udev rule differs from resources/"
# Nothing outside /usr, and nothing owned by the build's user.
if grep -v '^usr/' "$WORK/files" >&2; then
    fail "files outside /usr (above)"
fi
tar_owners=$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '{print $2}' | sort -u)
[ "$tar_owners" = "root/root" ] || fail "files owned by $tar_owners"

# Debian's documentation of the package: the copyright in the machine-readable
# format, and a changelog whose newest entry is this version.
doc="$ROOT/usr/share/doc/zegarnik"
expect_file usr/share/doc/zegarnik/copyright
if [ -f "$doc/copyright" ]; then
    head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "the copyright file is not in the machine-readable format"
    grep -q '^License: proprietary$' "$doc/copyright" || fail "the copyright file names no licence for the program"
fi
expect_file usr/share/doc/zegarnik/changelog.gz
if [ -f "$doc/changelog.gz" ]; then
    changelog_version=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version) || changelog_version=unreadable
    [ "$changelog_version" = "$version" ] \
        || fail "the changelog's newest entry is $changelog_version, the package $version: add an entry to packaging/debian/changelog"
fi

# A manual page for every program, compressed, naming this version.
for f in "$ROOT"/usr/bin/*; do
    page="usr/share/man/man1/$(basename "$f").1.gz"
    expect_file "$page"
    if [ -f "$ROOT/$page" ]; then
        gzip -dc "$ROOT/$page" | grep -q "^\.TH .*\"Zegarnik $version\"" || fail "/$page does not name version $version"
    fi
done

# The icon: the SVG and a PNG of each size, as big as its folder says.
expect_file usr/share/icons/hicolor/scalable/apps/zegarnik.svg
grep -q '<svg' "$ROOT/usr/share/icons/hicolor/scalable/apps/zegarnik.svg" 2>/dev/null || fail "zegarnik.svg is no SVG"
for size in 16 22 24 32 48 64 128 256; do
    png="usr/share/icons/hicolor/${size}x${size}/apps/zegarnik.png"
    expect_file "$png"
    [ -f "$ROOT/$png" ] || continue
    # The PNG header: width and height as 32-bit big-endian numbers.
    dimensions=$(od -An -tu1 -j16 -N8 "$ROOT/$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
    [ "$dimensions" = "${size}x${size}" ] || fail "/$png is $dimensions"
done

# The AppStream metadata: valid, naming the desktop entry, the programs, this
# version and the recorders of the udev rule.
metainfo="$ROOT/usr/share/metainfo/pl.zegarnik.zegarnik.metainfo.xml"
expect_file usr/share/metainfo/pl.zegarnik.zegarnik.metainfo.xml
if [ -f "$metainfo" ]; then
    if command -v appstreamcli >/dev/null 2>&1; then
        XDG_CACHE_HOME="$WORK/cache" appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.txt" 2>&1 || {
            cat "$WORK/appstream.txt" >&2
            fail "appstreamcli validate"
        }
    else
        fail "appstreamcli is missing (scripts/install-deps.sh installs appstream)"
    fi
    grep -q '<id>pl.zegarnik.zegarnik</id>' "$metainfo" || fail "the metainfo's id is not its file's name"
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
    [ -f "$ROOT/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, which is not installed"
    release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)
    [ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the package $version"
    sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | sort >"$WORK/binaries.meta"
    (cd "$ROOT/usr/bin" && ls) | sort >"$WORK/binaries.pkg"
    cmp -s "$WORK/binaries.meta" "$WORK/binaries.pkg" || fail "the metainfo provides $(echo $(cat "$WORK/binaries.meta")), the package $(echo $(cat "$WORK/binaries.pkg"))"
    sed -n 's|.*<modalias>usb:v\([0-9A-F]*\)p\([0-9A-F]*\)d\*</modalias>.*|\1:\2|p' "$metainfo" | sort >"$WORK/devices.meta"
    sed -n 's/.*ATTRS{idVendor}=="\([0-9a-f]*\)", ATTRS{idProduct}=="\([0-9a-f]*\)".*/\1:\2/p' \
        "$SOURCE/resources/70-zegarnik-recorder.rules" | tr a-f A-F | sort >"$WORK/devices.rule"
    [ -s "$WORK/devices.rule" ] || fail "no devices read from the udev rule"
    cmp -s "$WORK/devices.meta" "$WORK/devices.rule" || fail "the metainfo's modaliases differ from the udev rule's devices"
fi

# The desktop entry: valid, starts the installed program as a desktop start,
# names the installed icon, in Polish too.
desktop="$ROOT/usr/share/applications/zegarnik.desktop"
if [ -f "$desktop" ]; then
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate"
    else
        echo "desktop-file-validate missing (desktop-file-utils): checking the keys only"
    fi
    key() { sed -n "s/^$1=//p" "$desktop"; }
    [ "$(key Type)" = Application ] || fail "desktop Type"
    [ "$(key Exec)" = "zegarnik --desktop" ] || fail "desktop Exec: $(key Exec)"
    [ -x "$ROOT/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "desktop Exec names no installed program"
    [ -f "$ROOT/usr/share/icons/hicolor/64x64/apps/$(key Icon).png" ] || fail "desktop Icon: $(key Icon)"
    [ -f "$ROOT/usr/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "desktop Icon: no $(key Icon).svg"
    [ "$(key 'Name\[pl\]')" = Zegarnik ] || fail "desktop Name[pl]"
    key 'Comment\[pl\]' | grep -q 'czasu pracy' || fail "desktop Comment[pl]"
    key Categories | grep -q '^Office;' || fail "desktop Categories"
fi

# The guide: every page and picture it links to is in the package.
help="$ROOT/usr/share/zegarnik/help"
for page in "$help"/*.html; do
    [ -f "$page" ] || continue
    for target in $(grep -o -E '(href|src)="[^"#:]+' "$page" | sed 's/^[a-z]*="//'); do
        [ -f "$help/$target" ] || fail "$(basename "$page") links to missing $target"
    done
done
[ "$(ls "$help"/*.html | wc -l)" -ge 1 ] || fail "no pages in the guide"
(cd "$SOURCE/resources/help" && find . -type f \( -name '*.html' -o -name '*.css' -o -name '*.png' \) | sed 's|^\./||' | sort) >"$WORK/guide.src"
(cd "$help" && find . -type f | sed 's|^\./||' | sort) >"$WORK/guide.pkg"
cmp -s "$WORK/guide.src" "$WORK/guide.pkg" || fail "the guide's files differ from resources/help"

# The command-line companion runs from the unpacked package.
"$ROOT/usr/bin/zegarnik-cli" report --help >"$WORK/cli.txt" 2>&1 || fail "zegarnik-cli report --help"
grep -q -- '--month' "$WORK/cli.txt" || fail "zegarnik-cli report --help lists no --month"

# --- the maintainer scripts ------------------------------------------------
CONTROL="$WORK/control"
dpkg-deb -e "$deb" "$CONTROL"
for script in postinst postrm; do
    [ -x "$CONTROL/$script" ] || { fail "no executable $script"; continue; }
    sh -n "$CONTROL/$script" || fail "$script does not parse"
done
# As in a chroot: udevadm is there but no udev daemon answers. The install
# must go on, and the daemon is not asked to trigger anything.
mkdir "$WORK/fakebin"
cat >"$WORK/fakebin/udevadm" <<FAKE
#!/bin/sh
echo "\$*" >>"$WORK/udevadm.calls"
[ "\$1" = control ] && exit 1
exit 0
FAKE
chmod +x "$WORK/fakebin/udevadm"
PATH="$WORK/fakebin:$PATH" sh "$CONTROL/postinst" configure || fail "postinst fails without a udev daemon"
grep -q '^control --reload' "$WORK/udevadm.calls" || fail "postinst does not reload the rules"
grep -q '^trigger' "$WORK/udevadm.calls" && fail "postinst triggers without a udev daemon"
# With a daemon: the rules are reloaded and the hidraw nodes triggered.
cat >"$WORK/fakebin/udevadm" <<FAKE
#!/bin/sh
echo "\$*" >>"$WORK/udevadm.calls"
exit 0
FAKE
: >"$WORK/udevadm.calls"
PATH="$WORK/fakebin:$PATH" sh "$CONTROL/postinst" configure || fail "postinst with a udev daemon"
grep -q '^trigger --subsystem-match=hidraw' "$WORK/udevadm.calls" || fail "postinst does not trigger hidraw"
# Without udevadm at all (a minimal container).
PATH=/nonexistent /bin/sh "$CONTROL/postinst" configure || fail "postinst fails without udevadm"
PATH="$WORK/fakebin:$PATH" sh "$CONTROL/postrm" remove || fail "postrm remove"

# --- cmake --install -------------------------------------------------------
"$CMAKE" --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 || {
    cat "$WORK/install.log" >&2
    fail "cmake --install"
}
(cd "$WORK/prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$WORK/installed"
sed 's|^usr/||' "$WORK/files" >"$WORK/packaged"
if ! cmp -s "$WORK/installed" "$WORK/packaged"; then
    diff "$WORK/packaged" "$WORK/installed" >&2 || true
    fail "cmake --install and the package differ"
fi

exit_on_failures
echo "package: $(wc -l <"$WORK/files") files, all checks passed"
sed 's|^|  /|' "$WORK/files"
