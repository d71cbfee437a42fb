#!/bin/sh
# The code compiled for AVX2 and AVX-512 defines nothing the linker may take for the rest of the
# program: an inline function such a file emits (a weak symbol) may become the one copy the
# whole program runs, and then fault on a processor without those instructions.
status=0
for object in "$@"; do
    case "$object" in *Avx2.cpp.o | *Avx512.cpp.o) ;; *) continue ;; esac
    weak=$(nm -C "$object" | awk '$2 == "W" || $2 == "V"' | grep -v 'DW.ref.__gxx_personality_v0')
    if [ -n "$weak" ]; then
        echo "$object defines what other code may use:"
        echo "$weak"
        status=1
    fi
done
exit $status
