/*
 * Small numeric helpers of the Kalman step that work on caller-owned column-major arrays and keep
 * no state between calls. The matrix helpers hand sizes back through separate records, while the
 * integer and distance helpers simply return their result.
 */
#include "vorna/core/kalman_kernels.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "vorna/attitude.h"
#include "vorna/core/dense_kernels.h"

bool vorna_selectHypothesis(std::uint16_t h, double* sigmaPoints, MatrixSize& size, double* baseChange,
                            const double* bankSigmaPoints, const double* bankBaseChange, double* out,
                            std::int32_t& outLength) {
  if (h > kHypothesisBankSlots) {
    return false;
  }
  if (h != 0) {
    // The bank is contiguous and h counts from 1, so h = 1 reads from offset 0 and h = 17 from 16
    // * 300 = 4800.
    std::memcpy(sigmaPoints, bankSigmaPoints + (h - 1) * kHypothesisSlotValues,
                sizeof(double) * kHypothesisSlotValues);
    size.rows = 12;
    size.columns = 25;
    std::memcpy(baseChange, bankBaseChange + (h - 1) * kBaseChangeCount, sizeof(double) * kBaseChangeCount);
  }
  // A negative row count copies nothing, yet outLength still receives the unclamped value.
  const int rows = size.rows > 0 ? size.rows : 0;
  std::memcpy(out, sigmaPoints, sizeof(double) * static_cast<size_t>(rows));
  outLength = size.rows;
  return true;
}

void vorna_matMulInto(int m, int n, int k, const double* a, int lda, const double* b, int ldb,
                      const double* r, const MatrixSize& rSize, double* c, int ldc, MatrixSize& cSize) {
  cSize = rSize;
  const long count = static_cast<long>(rSize.rows) * rSize.columns;
  if (count > 0) {
    // R goes in first because the product writes only the leading m x n block; elements outside it
    // keep R's values.
    std::memcpy(c, r, sizeof(double) * static_cast<size_t>(count));
  }
  vorna_matMultiply(m, n, k, a, lda, b, ldb, c, ldc);
}

std::int32_t vorna_floorDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) {
    return a >= 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  }
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) {
    return std::numeric_limits<std::int32_t>::max();
  }
  std::int32_t q = a / b;
  // C++ division truncates towards zero, so an inexact quotient of mixed signs is one too high: -7
  // / 2 gives -3 and becomes -4.
  if ((a % b != 0) && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

double vorna_horizontalDistance(const double* qA, const double* qB, double h, double a, double e2) {
  double latA = 0.0;
  double lonA = 0.0;
  double latB = 0.0;
  double lonB = 0.0;
  vorna_positionLatLon(qA, &latA, &lonA);
  vorna_positionLatLon(qB, &latB, &lonB);
  const double half = qB[2] * qB[3] - qB[0] * qB[1];  // sin(latitude of qB) / 2
  // With 4x = e2 sin², the series in north expands (1 - 4x)^(-3/2), the meridian radius.
  const double x = e2 * half * half;
  const double north =
      (latB - latA) * (h + a * (1.0 - e2) * (1.0 + 6.0 * x + 30.0 * x * x + 140.0 * x * x * x));
  // The prime-vertical radius a/sqrt(1 - e2 sin^2) to the same order: a(1 + 2x + 6x^2 + 20x^3).
  double deltaLon = lonB - lonA;
  // Wrapped so that two positions either side of the antimeridian are near, not 2*pi apart.
  if (deltaLon > vorna_constants::kPi) {
    deltaLon -= vorna_constants::kTwoPi;
  } else if (deltaLon <= -vorna_constants::kPi) {
    deltaLon += vorna_constants::kTwoPi;
  }
  const double east = std::cos(latB) * deltaLon * (h + a * (1.0 + 2.0 * x + 6.0 * x * x + 20.0 * x * x * x));
  return std::sqrt(north * north + east * east);
}
