/*
 * Turns IMU increments into heave, surge and sway at several points of the vessel, in real time
 * and as a delayed, smoother heave. Each vorna_heaveImuStep moves the increments to the centre of
 * gravity, levels them and, after a settling minute, runs the filter chain at the IMU rate and a
 * slower tick for the delayed values. A wave spectrum from the real-time heave sets the vertical
 * delay. All state lives in one HeaveModuleState, which must be initialised first;
 * vorna_heavePublish copies the results out.
 */
#include "vorna/heave_module.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "vorna/core/record_helpers.h"
#include "vorna/core/vector3.h"
#include "vorna/geodesy.h"
#include "vorna/vorna_state.h"

namespace {

// The a and b of HighPass1 for a 0.04 s step. For 8000 s, k = π·0.04 / 8000 ≈ 1.5708e-5, which
// gives a ≈ 0.9999843 and b ≈ 0.9999686.
constexpr double kTwentyFiveHertzHighPass[3][2] = {
    {0.9999842922834683, 0.9999685845669366},  // 8000 s
    {0.9999371720945219, 0.999874344189044},   // 2000 s
    {0.9998743520832394, 0.9997487041664787},  // 1000 s
};
constexpr double kLeverSecondOrderN = 0.9982244254109646;
// 2K² - 2 with K = π·0.04 / 100 ≈ 0.0012566. Biquad::setHighPass multiplies this and the next
// constant by N itself, so they are stored unscaled.
constexpr double kLeverSecondOrderC1 = 3.158273408348588e-6 - 2.0;
constexpr double kLeverSecondOrderC2 = 0.9982244254115027;
constexpr double kHeaveGain = 0.986436;
constexpr double kTwentyFiveHertzPeriod = 0.04;
constexpr double kStandardDeviationField = 100000000.0;
constexpr double kWavePi = 3.14159265359;

void quatConjugateScalarLast(const double* q, double* out) {
  out[0] = -q[0];
  out[1] = -q[1];
  out[2] = -q[2];
  out[3] = q[3];
}

// Level-frame coordinates of body vector v under the module's attitude q.
void toLevel(const double* q, const double* v, double* out) {
  const double v4[4] = {v[0], v[1], v[2], 0.0};
  double r[4];
  vorna_quatRotateScalarLast(r, v4, q);
  vorna_copy3(r, out);
}

// In the conjugated attitude this is the same angle as a1 of vorna_quatToAngles. A zero
// denominator gives ±π/2 by the sign of the numerator, and -π/2 when both are zero.
double headingOf(const double* q) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double numerator = -2.0 * (z * w + x * y);
  const double denominator = w * w + x * x - y * y - z * z;
  if (denominator == 0.0) return numerator > 0.0 ? kHeavePi / 2.0 : -kHeavePi / 2.0;
  return std::atan2(numerator, denominator);
}

// Lever arm of point i less the centre of gravity, in the level frame.
void leverInLevel(const HeaveModuleState& h, int i, double* out) {
  double arm[3];
  for (int k = 0; k < 3; ++k) arm[k] = h.leverArms[i][k] - h.centreOfGravity[k];
  toLevel(h.attitude, arm, out);
}

// Removes what rotation adds at the IMU: the angular acceleration term and the centripetal term ω
// × (ω × l), with l pointing from the centre of gravity to the IMU. Both are formed as velocity
// increments over one period, and the factor fs then makes the result a specific force. It has to
// see every step, because it differences successive angle increments.
void transferToCentreOfGravity(HeaveModuleState& h, const double* dv, const double* dTheta, double* out) {
  CentreOfGravityRecord& r = h.centreRecord;
  const double* l = r.negatedCentreOfGravity;
  double rateChange[3], a[3], b[3], c[3];
  for (int i = 0; i < 3; ++i) rateChange[i] = (dTheta[i] - r.previousAngleIncrement[i]) / r.period;
  vorna_cross3(rateChange, l, a);
  vorna_cross3(dTheta, l, b);
  vorna_cross3(dTheta, b, c);
  for (int i = 0; i < 3; ++i) {
    out[i] = (dv[i] - a[i] - c[i] / r.period) * h.fs;
    r.previousAngleIncrement[i] = dTheta[i];
  }
}

double delayedRealTimeRead(HeaveModuleState& h, double& slope) {
  // Until the ring is full there is no sample of the full age, so value and slope stay 0.
  if (h.realTimeFill < kDelayedHeaveRingSize) {
    slope = 0.0;
    return 0.0;
  }
  const double value = h.realTimeRing[h.realTimeRead];
  const double next = h.realTimeRing[(h.realTimeRead + 1) % kDelayedHeaveRingSize];
  // The ring holds 25 samples per second, so the difference to the next sample times 25 is a rate
  // per second.
  slope = 25.0 * (next - value);
  h.realTimeRead = (h.realTimeRead + 1) % kDelayedHeaveRingSize;
  return value;
}

void delayedHeaveBlockStart(HeaveModuleState& h) {
  const int e = h.blockLength;
  if (h.delayedCount < kDelayedHeaveRingSize - e) return;
  // Taking off e makes the next block start e ticks later. The window is the newest ring size - e
  // samples, so the e samples written in the meantime land in the slots it leaves free.
  h.delayedCount -= e;
  // One value more than the block length is copied, because the slope of the last sample needs its
  // successor.
  for (int j = 0; j <= e; ++j) h.publishedBlock[j] = h.blendBlock[j];
  h.outputIndex = 0;
  h.backwardStart = (h.delayedWrite + kDelayedHeaveRingSize - 1) % kDelayedHeaveRingSize;
  h.backwardProgress = 0;
  h.holdOff = 0;
  h.backwardActive = 1;
}

void delayedHeaveTick(HeaveModuleState& h) {
  // The leaky integrator and 2000 s high-pass behind vz, together with these two filters, act as a
  // double integration times three first-order high-passes and one of second order. The lever arm
  // below is already a displacement and passes through the high-passes alone, so both parts keep
  // the same phase when added.
  const double d = h.causalIntegrator.step(h.causalHighPass.step(h.vz));
  double lever[3];
  leverInLevel(h, 0, lever);
  double l = lever[2];
  for (HighPass1& f : h.leverHighPass) l = f.step(l);
  l = h.leverSecondOrder.step(l);
  // Has to run before the new sample is stored: it takes the slot before delayedWrite as the
  // newest of its window.
  delayedHeaveBlockStart(h);
  h.delayedRing[h.delayedWrite] = d + l;
  h.delayedWrite = (h.delayedWrite + 1) % kDelayedHeaveRingSize;
  ++h.delayedCount;
  if (h.outputIndex < h.blockLength) {
    const double value = h.publishedBlock[h.outputIndex];
    h.delayedHeave = value;
    h.delayedSlope = 25.0 * (h.publishedBlock[h.outputIndex + 1] - value);
    ++h.outputIndex;
  }
}

// Up to 50 ring samples per call, newest first, through the backward filters; the oldest 2e + 1 outputs
// of the window form the new block, in time order.
void delayedHeaveBackwardPass(HeaveModuleState& h) {
  if (h.backwardActive == 0) return;
  const int e = h.blockLength;
  // The cap spreads the pass over many IMU steps. At 100 Hz with e = 16 a block lasts 64 steps,
  // two go to the hold-off, and 62 calls can take up to 3100 samples.
  for (int taken = 0; taken < 50 && h.backwardActive != 0; ++taken) {
    const int k = h.backwardProgress;
    const int index =
        ((h.backwardStart - k) % kDelayedHeaveRingSize + kDelayedHeaveRingSize) % kDelayedHeaveRingSize;
    double y = h.delayedRing[index];
    for (HighPass1& f : h.backwardHighPass) y = f.step(y);
    y = h.backwardSecondOrder.step(y);
    // The earlier outputs only let the filters settle. With e = 16 the last 33 outputs are kept
    // and fill newBlock from [32] down to [0].
    if (k >= kDelayedHeaveRingSize - 1 - 3 * e) h.newBlock[kDelayedHeaveRingSize - 1 - k - e] = y;
    h.backwardProgress = k + 1;
    if (h.backwardProgress >= kDelayedHeaveRingSize - e) {
      // Successive windows are e samples apart, so the tail of the last pass and the start of this
      // one cover the same times. The weight runs from all old at j = 0 to all new at j = e, which
      // joins the blocks without a jump; with e = 16, j = 4 takes 0.75 old and 0.25 new.
      for (int j = 0; j <= e; ++j) {
        const double t = static_cast<double>(j) / e;
        h.blendBlock[j] = h.tailBlock[j] * (1.0 - t) + h.newBlock[j] * t;
      }
      // Only after the blend, which still needs the old tail.
      for (int j = 0; j <= e; ++j) h.tailBlock[j] = h.newBlock[j + e];
      h.backwardActive = 0;
      h.holdOff = 0;
    }
  }
}

// Prepares the ring indices for the next step. At 100 Hz the ring has 500 slots: a delay of 1.25 s
// is 125 samples, and a write index of 50 gives 50 - 125 + 500 = 425. The smoothing moves the
// delay by 1/600 of the remaining difference per step, so the read point drifts instead of
// leaping.
void heaveDelayUpdate(HeaveModuleState& h) {
  const int ringLength = h.fs * 5;
  h.previousDelaySamples = h.delaySamples;
  h.ringWrite = (h.ringWrite + 1) % ringLength;
  h.delaySamples = static_cast<std::int32_t>(h.fs * h.smoothedDelay);
  h.ringRead = h.ringWrite - h.delaySamples;
  if (h.ringRead < 0) h.ringRead += ringLength;
  h.smoothedDelay = (599.0 * h.smoothedDelay + h.targetDelay) / 600.0;
}

void heaveFilterChain(HeaveModuleState& h) {
  const double* f = h.specificForce;
  // Gravity is still in the vertical specific force. The leaky integrator turns it into a constant
  // offset, which the high-passes then take towards zero.
  h.vz = h.zHighPass2000.step(h.zLeaky.step(f[2]));
  h.heave = h.heaveIntegrator.step(h.zHighPass1000.step(h.vz));
  h.vx = h.xHighPass2000.step(h.xLeaky.step(f[0]));
  h.surge = h.surgeHighPass50.step(h.surgeIntegrator.step(h.vx));
  h.vy = h.yHighPass2000.step(h.yLeaky.step(f[1]));
  h.sway = h.swayHighPass50.step(h.swayIntegrator.step(h.vy));

  const double psi = headingOf(h.attitude);
  // The opposite of the heading part of the attitude: it turns level-frame displacements into axes
  // that follow the vessel's heading.
  const double headingOnly[4] = {0.0, 0.0, std::sin(psi / 2.0), std::cos(psi / 2.0)};
  const bool delayChanged = h.delaySamples != h.previousDelaySamples;
  for (int i = 0; i < kHeavePointCount; ++i) {
    HeavePoint& p = h.points[i];
    double r[3];
    leverInLevel(h, i, r);
    const double dz = p.verticalSecondOrder.step(p.verticalHighPass.step(r[2]));
    // Written before the read, so that a delay of 0 returns the sample of this very step.
    p.ring[h.ringWrite] = h.heave + dz;
    const double z = p.ring[h.ringRead];
    const double dx = p.xSecondOrder.step(p.xHighPass.step(r[0]));
    const double dy = p.ySecondOrder.step(p.yHighPass.step(r[1]));
    const double local[4] = {h.surge + dx, h.sway + dy, z, 0.0};
    vorna_quatRotateScalarLast(p.position, local, headingOnly);
    for (int k = 0; k < 3; ++k) {
      p.velocity[k] = h.fs * (p.position[k] - p.previousPosition[k]);
    }
    // A change of the delay moves the vertical read point: the velocity would jump, so it is held.
    if (delayChanged) p.velocity[2] = p.previousVelocity[2];
    vorna_copy4(p.position, p.previousPosition);
    vorna_copy4(p.velocity, p.previousVelocity);
  }
  h.realTimeHeave = h.points[3].position[2];

  const int twoHertz = h.fs / 2 > 0 ? h.fs / 2 : 1;
  if (++h.twoHertzCounter >= twoHertz) {
    h.twoHertzCounter = 0;
    if (vorna_waveSpectrumPush(h.wave, h.points[0].position[2])) {
      // Longer waves allow more delay: a period of 16 s gives 256 / 640 = 0.4 s, or 1.28 s with
      // the short tuning. Periods below 4 s give none, and the limit of 5 s matches the length of
      // the vertical ring.
      const double ratio = h.heaveTuningShort != 0 ? 200.0 : 640.0;
      const double period = h.wave.shortestPeriod;
      double target = h.wave.shortestPeriodValid != 0 && period >= 4.0 ? period * period / ratio : 0.0;
      if (target > 5.0) target = 5.0;
      h.targetDelay = target;
    }
  }
  heaveDelayUpdate(h);
}

void heaveRunStep(HeaveModuleState& h) {
  // Counts run steps, which begin after the settling stage, so the not-valid bit falls 300 s after
  // that minute.
  if (h.validityCounter < h.fs * 300) ++h.validityCounter;
  if (h.validityCounter >= h.fs * 300) h.status &= ~kHeaveNotValid;
  heaveFilterChain(h);
  const int decimation = h.fs / 25;
  ++h.decimationCounter;
  if (decimation > h.decimationCounter) {
    // Between ticks the delayed values follow their slope. At 100 Hz a tick comes every 4 steps,
    // and each step adds 25 / 100 = a quarter of the difference to the next sample.
    h.delayedHeave += h.delayedSlope / h.fs;
    h.delayedRealTimeHeave += h.delayedRealTimeSlope / h.fs;
    return;
  }
  h.decimationCounter = 0;
  // Read before write: once the ring is full both indices meet, and the new sample overwrites the
  // one just read.
  h.delayedRealTimeHeave = delayedRealTimeRead(h, h.delayedRealTimeSlope);
  h.realTimeRing[h.realTimeWrite] = h.realTimeHeave;
  h.realTimeWrite = (h.realTimeWrite + 1) % kDelayedHeaveRingSize;
  if (h.realTimeFill < kDelayedHeaveRingSize) ++h.realTimeFill;
  delayedHeaveTick(h);
}

// One stage of a radix-2 decimation-in-frequency transform, working in place. The span halves from
// 512 in pass 0 to 2 in pass 8, and the result comes out in bit-reversed order.
void fftPass(WaveSpectrumEstimator& w, int pass) {
  const int span = 1 << (9 - pass);
  const int half = span / 2;
  for (int start = 0; start < kWaveTransformSize; start += span) {
    for (int k = 0; k < half; ++k) {
      const int upper = start + k, lower = upper + half;
      const double ar = w.real[upper], ai = w.imaginary[upper];
      const double br = w.real[lower], bi = w.imaginary[lower];
      const double angle = -kWavePi * k / half;
      const double c = std::cos(angle), s = std::sin(angle);
      w.real[upper] = ar + br;
      w.imaginary[upper] = ai + bi;
      const double dr = ar - br, di = ai - bi;
      w.real[lower] = dr * c - di * s;
      w.imaginary[lower] = dr * s + di * c;
    }
  }
}

void bitReverse(WaveSpectrumEstimator& w) {
  for (int i = 0; i < kWaveTransformSize; ++i) {
    int r = 0;
    for (int b = 0; b < 9; ++b) r |= ((i >> b) & 1) << (8 - b);
    // Swapping only when r > i handles each pair once; a second swap would undo the first. Index 1
    // pairs with 256.
    if (r > i) {
      std::swap(w.real[i], w.real[r]);
      std::swap(w.imaginary[i], w.imaginary[r]);
    }
  }
}

void analyse(WaveSpectrumEstimator& w) {
  double peak = -1.0;
  int peakBin = 256;
  // Bin j stands for j / 512 · 2 Hz, so bin 32 is 0.125 Hz or 8 s. The magnitudes replace the real
  // parts for the second loop, and bins below 5 are left out as too slow.
  for (int j = 256; j >= 5; --j) {
    w.real[j] = std::sqrt(w.real[j] * w.real[j] + w.imaginary[j] * w.imaginary[j]);
    if (w.real[j] > peak) {
      peak = w.real[j];
      peakBin = j;
    }
  }
  w.peakMagnitude = peak;
  const double peakFrequency = peakBin / 512.0 * 2.0;
  w.dominantPeriod = peakFrequency >= 0.03 ? 1.0 / peakFrequency : 0.0;
  // From the highest frequency down, the first bin with a fifth of the peak gives the shortest
  // period that matters. Below 0.03 Hz the period is 0, which the filter chain turns into no
  // delay.
  for (int j = 256; j > 4; --j) {
    if (w.real[j] >= 0.2 * peak) {
      const double f = j / 512.0 * 2.0;
      w.shortestPeriod = f >= 0.03 ? 1.0 / f : 0.0;
      w.shortestPeriodValid = 1;
      return;
    }
  }
}

}  // namespace

// Computes out = c·(b ⊗ a) + d·out. With d = 0, out is cleared before a and b are read, so it must
// not share storage with either.
void vorna_quatProductAdd(const double* a, const double* b, double* out, double c, double d) {
  if (d == 0.0) vorna_zero4(out);
  // Hamilton product b ⊗ a in scalar-last order.
  const double bx = b[0], by = b[1], bz = b[2], bw = b[3];
  const double ax = a[0], ay = a[1], az = a[2], aw = a[3];
  const double p[4] = {bw * ax + bx * aw + by * az - bz * ay, bw * ay - bx * az + by * aw + bz * ax,
                       bw * az + bx * ay - by * ax + bz * aw, bw * aw - bx * ax - by * ay - bz * az};
  // The explicit zero tests keep an infinite or NaN term out of the sum when its factor is 0.
  for (int i = 0; i < 4; ++i) out[i] = (c == 0.0 ? 0.0 : c * p[i]) + (d == 0.0 ? 0.0 : d * out[i]);
}

void vorna_quatLinearCombine(const double* x, const double* y, double* out, double a, double b) {
  for (int i = 0; i < 4; ++i) out[i] = a * x[i] + b * y[i];
}

void vorna_quatRotateScalarLast(double* out, const double* v, const double* q) {
  double conj[4], t[4], r[4];
  quatConjugateScalarLast(q, conj);
  vorna_quatProductAdd(v, q, t, 1.0, 0.0);     // q ⊗ v
  vorna_quatProductAdd(conj, t, r, 1.0, 0.0);  // (q ⊗ v) ⊗ q*
  // Dividing by the squared norm removes any scale of q; a zero quaternion gives a zero vector
  // instead of a division by zero. The result is built in locals, so out may be the same array as
  // v.
  const double n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  const double scale = n2 == 0.0 ? 1.0 : n2;
  for (int i = 0; i < 4; ++i) out[i] = r[i] / scale;
}

std::int32_t vorna_heaveBlockLength(std::int32_t fs) {
  if (fs == 100) return 16;
  if (fs == 50) return 32;
  return 64;
}

void vorna_waveSpectrumInitialize(WaveSpectrumEstimator& w) {
  vorna_clearRecord(w);
  w.stage = 1;
}

// Spreads one analysis over 12 samples: a copy, nine transform passes, the reordering and the
// evaluation. Returns true only on the call that brings new periods; the first is the 523rd,
// because the 512th sample fills the window and already does the copy.
bool vorna_waveSpectrumPush(WaveSpectrumEstimator& w, double sample) {
  w.ring[w.writeIndex] = sample;
  w.writeIndex = (w.writeIndex + 1) % kWaveRingSize;
  if (w.filled == 0) {
    if (++w.received < kWaveTransformSize) return false;
    w.filled = 1;
    w.stage = 1;
  }
  switch (w.stage) {
    case 1:
      for (int i = 0; i < kWaveTransformSize; ++i) {
        w.real[i] = w.ring[(w.readIndex + i) % kWaveRingSize];
        w.imaginary[i] = 0.0;
      }
      // One analysis takes 12 pushes, so moving on by 12 keeps the window on the newest samples.
      w.readIndex = (w.readIndex + 12) % kWaveRingSize;
      w.pass = 0;
      w.stage = 2;
      return false;
    case 2:
      if (w.pass < 9) {
        fftPass(w, w.pass);
        ++w.pass;
      } else {
        bitReverse(w);
        w.stage = 3;
      }
      return false;
    default:
      analyse(w);
      w.stage = 1;
      return true;
  }
}

void vorna_heaveFiltersInitialize(HeaveModuleState& h, std::int32_t fs, bool tuningShort) {
  // The whole record is cleared, lever arms and centre of gravity included, so they have to be set
  // after this call.
  vorna_clearRecord(h);
  h.fs = fs;
  h.stage = 1;
  h.status = 24;
  h.heaveTuningShort = tuningShort ? 1 : 0;
  h.blockLength = vorna_heaveBlockLength(fs);
  h.attitude[3] = 1.0;
  h.centreRecord.period = 1.0 / fs;
  const double dt = 1.0 / fs;
  const double t0 = tuningShort ? 50.0 : 100.0;
  const double zeta = tuningShort ? 0.707 : 0.4;
  h.xLeaky.init(dt, 8000.0);
  h.yLeaky.init(dt, 8000.0);
  h.zLeaky.init(dt, 8000.0);
  h.xHighPass2000.init(dt, 2000.0);
  h.yHighPass2000.init(dt, 2000.0);
  h.zHighPass2000.init(dt, 2000.0);
  h.zHighPass1000.init(dt, 1000.0);
  h.heaveIntegrator.initIntegrator(dt, t0, zeta, kHeaveGain);
  h.surgeIntegrator.initIntegrator(dt, 50.0, 0.5, 1.0);
  h.swayIntegrator.initIntegrator(dt, 50.0, 0.5, 1.0);
  h.surgeHighPass50.init(dt, 50.0);
  h.swayHighPass50.init(dt, 50.0);
  for (HeavePoint& p : h.points) {
    p.verticalHighPass.init(dt, 1000.0);
    // Period, damping and gain must equal those of heaveIntegrator, and the 1000 s high-pass that
    // of the common chain, since the two displacements are added.
    p.verticalSecondOrder.initHighPass(dt, t0, zeta, kHeaveGain);
    p.xHighPass.init(dt, 50.0);
    p.xSecondOrder.initHighPass(dt, 50.0, 0.5, 1.0);
    p.yHighPass.init(dt, 50.0);
    p.ySecondOrder.initHighPass(dt, 50.0, 0.5, 1.0);
  }
  // The filters from here on run on the 0.04 s tick, so their coefficients do not depend on fs.
  h.causalHighPass.setCoefficients(kTwentyFiveHertzHighPass[2][0], kTwentyFiveHertzHighPass[2][1]);
  h.causalIntegrator.initIntegrator(kTwentyFiveHertzPeriod, 100.0, 0.707107, 1.0);
  for (int k = 0; k < 3; ++k) {
    h.leverHighPass[k].setCoefficients(kTwentyFiveHertzHighPass[k][0], kTwentyFiveHertzHighPass[k][1]);
    h.backwardHighPass[k].setCoefficients(kTwentyFiveHertzHighPass[k][0], kTwentyFiveHertzHighPass[k][1]);
  }
  h.leverSecondOrder.setHighPass(kLeverSecondOrderN, kLeverSecondOrderC1, kLeverSecondOrderC2);
  h.backwardSecondOrder.initHighPass(kTwentyFiveHertzPeriod, 100.0, 0.707107, 1.0);
  vorna_waveSpectrumInitialize(h.wave);
}

void vorna_heaveModuleStep(HeaveModuleState& h, const double* velocityIncrement, const double* angleIncrement,
                           const double* attitudeQuat, double wanderAngle) {
  // Attitude with the heading from north, conjugated into the module's scalar-last form.
  double a1, a2, a3, q[4];
  vorna_quatToAngles(&a1, &a2, &a3, attitudeQuat);
  vorna_anglesToQuat(q, a1 - wanderAngle, a2, a3);
  h.attitude[0] = -q[1];
  h.attitude[1] = -q[2];
  h.attitude[2] = -q[3];
  h.attitude[3] = q[0];

  double v[3];
  transferToCentreOfGravity(h, velocityIncrement, angleIncrement, v);
  toLevel(h.attitude, v, h.specificForce);

  switch (h.stage) {
    case 1:
      // The filters wait for 60 s of steps, 6000 at 100 Hz, while attitude and angle increments
      // are already being tracked.
      if (++h.settlingCounter >= static_cast<std::int32_t>(h.fs * 60.0)) {
        h.settlingCounter = 0;
        h.stage = 3;
      }
      break;
    case 3:
    case 4:
      // A block start resets holdOff, so the backward pass skips two steps. It comes before
      // heaveRunStep because that call may publish the finished blend and start the next window.
      if (h.holdOff > 1) {
        delayedHeaveBackwardPass(h);
      } else {
        ++h.holdOff;
      }
      heaveRunStep(h);
      break;
    default: h.stage = 1; break;
  }
}

void vorna_heavePublish(const HeaveModuleState& h, HeavePublication& p) {
  const bool valid = (h.status & kHeaveNotValid) == 0;
  for (int i = 0; i < kHeavePointCount; ++i) {
    HeaveRecord* r = p.current[i];
    const HeavePoint& point = h.points[i];
    // Everything is zeroed first, so a heave that is not valid publishes zeros; only the deviation
    // fields are set in either case.
    for (HeaveRecord* record = r; record != r + 3; ++record) std::memset(record, 0, sizeof(*record));
    if (valid) {
      r[kRealTimeHeave].v[0] = point.position[2];
      r[kRealTimeHeave].v[1] = point.position[0];
      r[kRealTimeHeave].v[2] = point.position[1];
      r[kRealTimeHeave].v[3] = point.velocity[2];
      r[kRealTimeHeave].v[4] = point.velocity[0];
      r[kRealTimeHeave].v[5] = point.velocity[1];
      // The delayed values exist once per module, so every point publishes the same ones.
      r[kDelayedHeave].v[0] = h.delayedHeave;
      r[kDelayedHeave].v[3] = h.delayedSlope;
      r[kDelayedRealTimeHeave].v[0] = h.delayedRealTimeHeave;
      r[kDelayedRealTimeHeave].v[3] = h.delayedRealTimeSlope;
    }
    r[kDelayedHeave].v[6] = kStandardDeviationField;
    r[kDelayedRealTimeHeave].v[6] = kStandardDeviationField;
    for (int k = 0; k < 3; ++k) p.published[i][k] = r[k];
  }
}

void vorna_heaveModuleInitialize(VornaState& state) {
  vorna_clearRecord(state.heave);
  if (!state.heap.heaveModule) {
    state.heap.heaveModule.reset(new (std::nothrow) HeaveModuleState);
  }
  if (!state.heap.heaveModule) return;  // without its state the module stays off for the run
  const ConfigurationState& c = state.configuration;
  std::int32_t fs = static_cast<std::int32_t>(1.0 / c.imuPeriod);
  // Rates outside 1 to 200 Hz fall back to 100, which also keeps the five-second delay ring within
  // 1000 samples.
  if (fs <= 0 || fs > 200) fs = 100;
  const std::int32_t model = c.systemTypeRequested;
  vorna_heaveFiltersInitialize(*state.heap.heaveModule, fs, model == 19 || model == 25 || model == 28);
}

void vorna_heaveImuStep(VornaState& state, const double* velocityIncrement, const double* angleIncrement) {
  HeaveModuleState* h = state.heap.heaveModule.get();
  if (h == nullptr) return;
  // The state record and the azimuth offset are in the outputs from the step on.
  const SampleOutputs& o = state.core.correctedNavigation.outputs;
  // The attitude quaternion starts at element 8 of the navigation state.
  vorna_heaveModuleStep(*h, velocityIncrement, angleIncrement, o.navigationState + 8, o.minusAzimuthOffset);
  vorna_heavePublish(*h, state.heave);
}
