#!/usr/bin/env bash
# Makes the tiny Ogg Vorbis tracks the audio tests decode: two short chords, one at the
# game's rate in stereo and one at 22050 Hz mono (it makes the mixer resample).
# Needs sox and vorbis-tools. Repeatable: sox -D and a fixed Ogg serial number.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -D -n -r 44100 -c 2 -b 16 "$tmp/stereo.wav" synth 0.4 sine 440 sine 660 fade 0.01 0.4 0.01 gain -3
oggenc -Q --serial 1 -q 2 -o music-stereo-44100.ogg "$tmp/stereo.wav"
sox -D -n -r 22050 -c 1 -b 16 "$tmp/mono.wav" synth 0.3 sine 523 fade 0.01 0.3 0.01 gain -3
oggenc -Q --serial 2 -q 2 -o music-mono-22050.ogg "$tmp/mono.wav"
