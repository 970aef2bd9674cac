// Standard deviation of the gyro bias along its most uncertain axis.
#ifndef VORNA_POLAR_BIAS_H
#define VORNA_POLAR_BIAS_H

// √ of the largest eigenvalue magnitude of a 3 × 3 covariance block (column by column); NaN when the
// block holds a NaN or an infinity.
double vorna_largestEigenSd(const double* block);

// The same of the gyro-bias covariance block the last Kalman cycle published (rad/s).
double vorna_polarBiasStdDev();

#endif  // VORNA_POLAR_BIAS_H
