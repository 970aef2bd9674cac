// Accumulations between two Kalman cycles: velocity integrals and displacements, the body rotation
// since the cycle began, the earth rotation over the cycle, the transport-rate integrals and the blocks
// that couple the attitude and velocity errors to the IMU error terms. The Kalman cycle takes the sums
// on the sample that closes it; they are cleared there.
//
// Matrices are column-major (element (i, j) at i + 3j); an n×4 block is four n×3 (or n×1) blocks side by
// side, column block k at 3n·k.
#ifndef VORNA_CORE_INTER_CYCLE_ACCUMULATION_H
#define VORNA_CORE_INTER_CYCLE_ACCUMULATION_H

#include <cstdint>

// The persistent record (quatA is the body-rotation quaternion M, quatB the cycle quaternion Q).
struct AccumulationRecord {
  std::uint8_t firstCall;  // 1 once the sample routine has run
  std::uint8_t previousSensorMode;
  std::uint8_t navigationFirstCall;  // 1 once the navigation-cycle routine has run
  double velocityIntegral[3];
  double velocityIntegralAtKalman[3];
  double cycleDisplacement[3];  // ∑ v dt since the last Kalman cycle
  double previousVelocity[3];
  double meridianTerm;  // Rm = M + h
  double transportA[3];
  double primeVerticalTerm;  // Rn = N + h
  double previousWanderTerm;
  double transportB[3];
  double quatA[4];  // M
  double forceIntegral[3];
  double sampleCount;
  double meanK[4];  // running means of k, k², k³, k⁴
  double meanForce[3];
  double meanKForce[3];
  double meanK2Force[3];
  double bodyDisplacement[3];
  double previousBodyVelocity[3];
  // Increment sums.
  double angleSum[3];             // Θ, cleared every navigation cycle
  double velocitySum[3];          // V, cleared every navigation cycle
  double rotatedVelocitySum[3];   // U
  double weightedVelocitySum[3];  // D
  double quatB[4];                // Q
  double incrementBlock[12];
  double sampleWeight;  // c: 0.5 after a Kalman cycle, +1 per sample
  // Navigation-cycle sums.
  double block3x4[12];
  double block9x4A[36];
  double block9x4B[36];
  double earthRateIntegral[3];
  double recordQuat[4];  // qr
  double timeSinceKalman;
  double referenceQuat[4];         // qref
  double previousAttitudeQuat[4];  // qa of the previous navigation cycle
};

struct SampleAccumulationInputs {
  const double* bodyIncrement;      // δ, the attitude update's body increment minus the identity
  const double* velocityIncrement;  // Δv (body)
  const double* velocity;           // v (navigation frame)
  const double* angleIncrement;     // Δθ (body)
  bool kalmanCycleDue;
  bool navigationCycleDue;
  const double* attitudeQuat;  // qa
  double altitude;
  const double* positionQuat;  // qp
  bool sensorMode;             // the reference sensor kind is usable
  double imuPeriod;            // dt, signed
};

struct SampleAccumulationOutputs {
  double cycleQuat[4];  // Q
  double bodyDisplacement[3];
  double specificForce[3];
  double rotatedIncrement[3];  // l
  double fittedForce[3];
  double forceIntegral[3];  // the sum on a Kalman cycle, zero otherwise
  double cycleDisplacement[3];
  double transportA[3];
  double transportB[3];
  double angleSum[3];
  double velocitySum[3];
  double rotatedVelocitySum[3];
  double weightedVelocitySum[3];
  double incrementBlock[12];
};

struct NavigationCycleOutputs {
  double block3x4[12];
  double block9x4A[36];
  double block9x4B[36];
  double earthRateIntegral[3];
  double recordQuat[4];
};

// Every sample; runs vorna_accumulateIncrementTerms.
void vorna_accumulateSampleTerms(const SampleAccumulationInputs& in, AccumulationRecord& r,
                                 SampleAccumulationOutputs& out);

// Every sample: Θ, V, U, D, Q and the increment block.
void vorna_accumulateIncrementTerms(const double* bodyIncrement, const double* velocityIncrement,
                                    const double* angleIncrement, bool kalmanCycleDue,
                                    bool navigationCycleDue, double imuPeriod, AccumulationRecord& r,
                                    SampleAccumulationOutputs& out);

// Every navigation cycle, with Θ and V of the cycle, the earth rate ω_n in the navigation frame and the
// signed navigation-cycle duration.
void vorna_accumulateNavigationCycleTerms(const double* angleSum, const double* velocitySum,
                                          bool kalmanCycleDue, const double* attitudeQuat,
                                          const double* earthRate, const double* positionQuat,
                                          double cycleDuration, AccumulationRecord& r,
                                          NavigationCycleOutputs& out);

#endif  // VORNA_CORE_INTER_CYCLE_ACCUMULATION_H
