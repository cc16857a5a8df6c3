#!/usr/bin/env bash
# hostile_arguments.sh RUNNER WORKDIR
# Arguments and inputs the runner must refuse: each gets one line on stderr and the status of its
# kind (2 for usage and script errors, 1 for other failures), at once and in bounded memory.
set -u
runner=$1 work=$2
rm -rf "$work"; mkdir -p "$work/data" "$work/folder"
cd "$work"
printf '1000\r\nEva\r\n' > data/data.dat
printf 'wait 9223372036854775807\n' > huge_wait.scn
printf 'until score > 0 9223372036854775807\n' > huge_until.scn
printf 'wait 86400001\n' > day_and_a_bit.scn
printf 'until score > 0 -1\n' > negative_until.scn
printf 'wait 10\n' > good.scn
failed=0
# status, the input on stdin, then the arguments
check() {
    local want=$1 input=$2; shift 2
    local status lines
    timeout 60 "$runner" "$@" < "$input" > out.txt 2> err.txt
    status=$?
    lines=$(wc -l < err.txt)
    if [ "$status" != "$want" ] || [ "$lines" != 1 ]; then
        echo "FAIL: $* < $input: status $status (want $want), $lines stderr lines:"; head -c 300 err.txt; echo
        failed=1
    else
        echo "ok: $* < $input: status $status: $(cat err.txt)"
    fi
}
check 2 /dev/null --seed -5 good.scn
check 2 /dev/null --seed 99999999999999999999999 good.scn
check 2 /dev/null --seed 4294967296 good.scn
check 2 /dev/null --seed '' good.scn
check 2 /dev/null --seed ' 7' good.scn
check 2 /dev/null --seed 0x10 good.scn
check 2 /dev/null --lang ja good.scn
check 2 /dev/null --frobnicate good.scn
check 2 /dev/null folder
check 2 /dev/null /dev/zero
check 2 /dev/zero --seed 1
check 2 /dev/null --seed 1 huge_wait.scn
check 2 /dev/null --seed 1 huge_until.scn
check 2 /dev/null --seed 1 day_and_a_bit.scn
check 2 /dev/null --seed 1 negative_until.scn
check 1 /dev/null --seed 1 no-such-script.scn
# Replays: what cannot be played is refused with its reason, at once.
head -c 2000000 /dev/zero | tr '\0' 'x' > huge.rep
check 1 /dev/null --verify folder
check 1 /dev/null --verify /dev/zero
check 1 /dev/null --verify no-such.rep
check 1 /dev/null --verify good.scn
check 1 /dev/null --verify huge.rep
check 2 /dev/null --verify good.scn --seed 1
check 1 /dev/null --seed 1 --record out.rep good.scn
# The largest seed is still a seed.
if ! timeout 60 "$runner" --seed 4294967295 good.scn > out.txt 2> err.txt; then
    echo "FAIL: --seed 4294967295 refused: $(cat err.txt)"; failed=1
fi
exit $failed
