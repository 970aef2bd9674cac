#!/usr/bin/env bash
# Processes the bundled sample as a user does: a simulated mission (a five-minute alignment at rest,
# then 25 minutes of figure-of-eight at sea; a 200 Hz navigation-grade IMU; 1 Hz GNSS fixes of 2 cm
# with a one-minute outage) is written with its truth and as the INS's raw log; PelkorDecode decodes
# the raw log, PelkorIns processes the decoded file in three passes (forward, backward, smoothing),
# the result is compared with the truth, exported as SBET (Trajex) and GeoJSON (Mapwright), and its
# quality-control report written (Trackscan). For comparison, PelkorIns also processes the simulated
# file the raw log was written from (simulated/), and the same mission once more with its GNSS
# computed by the GNSS engine (RTKLIB) from the receivers' own files, a rover and a base station in
# RINEX (gnss/); the three runs' errors are printed. Installs what it needs and builds a Release tree
# of its own (build-demo/).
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
"$bin/engine/make_sample_mission" --gnss-files "$out"
"$bin/decoder/make_sample_rawlog" "$out/mission.qdf" "$out/mission.log"

# The console programs end their job when their standard input ends: each reads a FIFO opened for
# reading and writing, which never reaches its end.
fifo="$out/.console-input"
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT

echo "== decoding the raw log with PelkorDecode"
mkdir -p "$out/decoded"
"$bin/decoder/PelkorDecode" /f qdf /decipher no /o "$out/decoded/mission.qdf" "$out/mission.log" 0<>"$fifo"

echo "== processing the decoded file with PelkorIns (forward, backward and smoothing passes)"
# The job of the simulated mission, on the decoder's data file.
sed -e 's|<inputFile path="mission.qdf"|<inputFile path="decoded/mission-ins.qdf"|' "$out/job.xml" >"$out/job-decoded.xml"
grep -q 'decoded/mission-ins.qdf' "$out/job-decoded.xml"
(cd "$out" && "$bin/engine/PelkorIns" job-decoded.xml 0<>"$fifo")

echo "== processing the simulated file itself, for comparison (simulated/)"
mkdir -p "$out/simulated"
sed -e 's|<outputFile id="output" path="result.qdf"|<outputFile id="output" path="simulated/result.qdf"|' \
  "$out/job.xml" >"$out/job-simulated.xml"
grep -q 'simulated/result.qdf' "$out/job-simulated.xml"
(cd "$out" && "$bin/engine/PelkorIns" job-simulated.xml 0<>"$fifo")

echo "== processing the mission with its GNSS from the rover and base station files (gnss/)"
# The job's GPS is the GNSS engine's processing of gnss/rover.obs against gnss/base.obs; the mission's
# own fixes are off. A failure here is reported at the end, after the other runs' results.
gnss_status=0
(cd "$out" && "$bin/engine/PelkorIns" job-gnss.xml 0<>"$fifo") || gnss_status=$?

echo "== errors against the truth of the decoded file's run (after the alignment; GNSS outage from 900 s to 960 s)"
"$bin/engine/compare_with_truth" "$out/truth.csv" 300 900 960 \
  "forward=$out/result-fw.qdf:demo-nav" \
  "backward=$out/result-bw.qdf:demo-nav" \
  "smoothed=$out/result.qdf:demo-nav" \
  "real-time=$out/decoded/mission-ins.qdf:INS_NAV"

echo "== errors against the truth of the simulated file's run (the same mission before the raw log)"
"$bin/engine/compare_with_truth" "$out/truth.csv" 300 900 960 \
  "forward=$out/simulated/result-fw.qdf:demo-nav" \
  "backward=$out/simulated/result-bw.qdf:demo-nav" \
  "smoothed=$out/simulated/result.qdf:demo-nav" \
  "real-time=$out/mission.qdf:INS_NAV"

echo "== errors against the truth of the run with the GNSS engine (GNSS from the receivers' files)"
if [ "$gnss_status" -eq 0 ]; then
  "$bin/engine/compare_with_truth" "$out/truth.csv" 300 900 960 \
    "forward=$out/gnss/result-fw.qdf:demo-nav" \
    "backward=$out/gnss/result-bw.qdf:demo-nav" \
    "smoothed=$out/gnss/result.qdf:demo-nav" \
    "real-time=$out/mission.qdf:INS_NAV"
else
  echo "   PelkorIns ended with $gnss_status on job-gnss.xml: no results to compare"
fi

echo "== exporting the smoothed trajectory and writing its report"
"$bin/exporters/trajex/Trajex" /remote /a /c demo-nav "$out/result.qdf" "$out/result.sbet" 0<>"$fifo" >/dev/null
"$bin/exporters/mapwright/Mapwright" /remote /c demo-nav /f GeoJSON "$out/result.qdf" "$out/result.geojson" \
  0<>"$fifo" >/dev/null
"$bin/analyser/Trackscan" /remote "$out/result.qdf" "$out/result-report.html" 0<>"$fifo" >/dev/null

echo "== results in $out:"
echo "   result.qdf (smoothed, from the decoded file), result-fw.qdf (forward), result-bw.qdf (backward), result.sbet and"
echo "   smrmsg_result.sbet (SBET and its accuracy), result.geojson,"
echo "   result-report.html (quality-control report), decoded/ (the decoder's data files, report and logs),"
echo "   mission.log (the raw log), truth.csv (the simulated truth), job-decoded.xml (the job on the decoded file),"
echo "   simulated/ (the results of the simulated mission.qdf, job-simulated.xml), mission.qdf and job.xml,"
echo "   gnss/ (the rover and base station observations and their ephemerides in RINEX, the results of"
echo "   job-gnss.xml and the GNSS engine's solutions)"
exit "$gnss_status"
