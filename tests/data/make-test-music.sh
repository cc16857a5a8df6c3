#!/usr/bin/env bash
# Makes the tiny Ogg Vorbis tracks the audio tests decode: two short chords, one at the
# game's rate in stereo and one at 22050 Hz mono (it makes the mixer resample), and two
# tracks of next to nothing: one mono sample, ten stereo frames.
# Needs sox and vorbis-tools. Repeatable: sox -D and a fixed Ogg serial number.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -D -n -r 44100 -c 2 -b 16 "$tmp/stereo.wav" synth 0.4 sine 440 sine 660 fade 0.01 0.4 0.01 gain -3
oggenc -Q --serial 1 -q 2 -o music-stereo-44100.ogg "$tmp/stereo.wav"
sox -D -n -r 22050 -c 1 -b 16 "$tmp/mono.wav" synth 0.3 sine 523 fade 0.01 0.3 0.01 gain -3
oggenc -Q --serial 2 -q 2 -o music-mono-22050.ogg "$tmp/mono.wav"
printf '\x00\x10' >"$tmp/one.raw"
oggenc -Q --serial 3 -q 2 -r -B 16 -C 1 -R 44100 -o music-one-sample.ogg "$tmp/one.raw"
for i in 0 1 2 3 4 5 6 7 8 9; do printf '\x00\x08\x00\xf8'; done >"$tmp/ten.raw"
oggenc -Q --serial 4 -q 2 -r -B 16 -C 2 -R 44100 -o music-ten-frames.ogg "$tmp/ten.raw"
