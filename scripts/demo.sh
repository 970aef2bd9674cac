#!/usr/bin/env bash
# Processes the bundled sample: a simulated mission (a five-minute alignment at rest, then 25 minutes
# of figure-of-eight at sea; a 200 Hz navigation-grade IMU; 1 Hz GNSS fixes of 2 cm with a one-minute
# outage) is written with its truth and as the INS's raw log, which PelkorDecode decodes; PelkorIns
# processes the mission in three passes (forward, backward, smoothing); the result is compared with
# the truth, exported as SBET (Trajex) and GeoJSON (Mapwright), and its quality-control report
# written (Trackscan). Installs what it needs and builds a Release tree of its own (build-demo/).
# Usage: scripts/demo.sh [OUTPUT_FOLDER]   (demo-output/ by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
out="$(realpath -m "${1:-demo-output}")"

scripts/deps.sh

jobs="$(nproc 2>/dev/null || echo 4)"
echo "== building (Release, build-demo/)"
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF \
  -DSUITE_BUILD_SAMPLE=ON >/dev/null
cmake --build build-demo --parallel "$jobs" --target PelkorIns PelkorDecode make_sample_mission \
  make_sample_rawlog compare_with_truth Trajex Mapwright Trackscan trackscan_files
bin="$root/build-demo"

echo "== writing the sample mission and its raw log into $out"
rm -rf "$out"
"$bin/engine/make_sample_mission" "$out"
"$bin/decoder/make_sample_rawlog" "$out/mission.qdf" "$out/mission.log"

# The console programs end their job when their standard input ends: each reads a FIFO opened for
# reading and writing, which never reaches its end.
fifo="$out/.console-input"
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT

echo "== decoding the raw log with PelkorDecode"
mkdir -p "$out/decoded"
"$bin/decoder/PelkorDecode" /f qdf /decipher no /o "$out/decoded/mission.qdf" "$out/mission.log" 0<>"$fifo"

echo "== processing the mission with PelkorIns (forward, backward and smoothing passes)"
(cd "$out" && "$bin/engine/PelkorIns" job.xml 0<>"$fifo")

echo "== errors against the truth (after the alignment; GNSS outage from 900 s to 960 s)"
"$bin/engine/compare_with_truth" "$out/truth.csv" 300 900 960 \
  "forward=$out/result-fw.qdf:demo-nav" \
  "backward=$out/result-bw.qdf:demo-nav" \
  "smoothed=$out/result.qdf:demo-nav" \
  "real-time=$out/mission.qdf:INS_NAV" \
  "decoded=$out/decoded/mission-ins.qdf:INS_NAV"

echo "== exporting the smoothed trajectory and writing its report"
"$bin/exporters/trajex/Trajex" /remote /a /c demo-nav "$out/result.qdf" "$out/result.sbet" 0<>"$fifo" >/dev/null
"$bin/exporters/mapwright/Mapwright" /remote /c demo-nav /f GeoJSON "$out/result.qdf" "$out/result.geojson" \
  0<>"$fifo" >/dev/null
"$bin/analyser/Trackscan" /remote "$out/result.qdf" "$out/result-report.html" 0<>"$fifo" >/dev/null

echo "== results in $out:"
echo "   result.qdf (smoothed), result-fw.qdf (forward), result-bw.qdf (backward), result.sbet and"
echo "   smrmsg_result.sbet (SBET and its accuracy), result.geojson,"
echo "   result-report.html (quality-control report), decoded/ (the decoder's data files, report and logs),"
echo "   mission.log (the raw log), truth.csv (the simulated truth), mission.qdf and job.xml"
