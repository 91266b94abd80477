# Sourced by the scripts that unpack Debian trixie's JDKs (setup-jdk21.sh,
# setup-jdk25.sh). Their binaries need trixie's C library, which is unpacked
# beside them: launcher turns a binary into a small script that runs it
# through trixie's own dynamic loader.
launcher() {  # launcher BINARY HOPS: HOPS is the path from the binary's folder up to the root
  mv "$1" "$1.trixie"
  cat >"$1" <<LAUNCHER
#!/bin/sh
# Runs the trixie binary beside this launcher with trixie's C library.
root=\$(cd "\$(dirname "\$0")/$2" && pwd)
exec "\$root/usr/lib64/ld-linux-x86-64.so.2" --library-path "\$root/usr/lib/x86_64-linux-gnu" "\$0.trixie" "\$@"
LAUNCHER
  chmod +x "$1"
}
