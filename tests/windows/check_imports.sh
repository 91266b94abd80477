#!/usr/bin/env bash
# Fails unless the DLL imports from Windows system DLLs only: a MinGW runtime
# DLL (libstdc++, libgcc, libwinpthread) would be missing on a user's machine.
set -u
dll=$1
imports=$(x86_64-w64-mingw32-objdump -p "$dll" | awk '/DLL Name:/ {print $3}' | sort -u)
echo "imports of $dll:"; echo "$imports"
[ -n "$imports" ] || { echo "no import table read from $dll" >&2; exit 1; }
foreign=$(echo "$imports" | grep -viE '^(kernel32|msvcrt|ntdll|advapi32|user32|ws2_32|bcrypt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$')
[ -z "$foreign" ] || { echo "imports from DLLs that are not part of Windows: $foreign" >&2; exit 1; }
