// Start conditions of the backward pass of forward/backward smoothing: the last navigation state record
// of the forward pass turned into the start values of an init structure, with the fixed start
// uncertainties of the backward run.
#ifndef VORNA_BACKWARD_START_H
#define VORNA_BACKWARD_START_H

struct VornaState;

struct BackwardStartUncertainty {
  double horizontalPosition;  // rad
  double altitude;            // m
  double velocity[3];         // m/s
  double level;               // rad
  double heading;             // rad
};

// 1001.2773940345369 m of horizontal position, 100 m, 10 m/s, 2° level and heading.
BackwardStartUncertainty vorna_backwardStartUncertainty();

struct BackwardStartConditions {
  double latitude;            // rad
  double longitude;           // rad, in (−π, π]
  double minusAzimuthOffset;  // −C
  double altitude;            // m
  double headingInFrame;      // ψ_v
  double roll;
  double pitch;
  double velocity[3];  // computation frame, m/s
};

// The start values of the navigation state record s (15 doubles; its body rate is not read).
BackwardStartConditions vorna_backwardStartValues(const double* s);

// The start values of s; sets the alignment state to 4 and the current initial standard deviations to
// the backward-start uncertainties.
BackwardStartConditions vorna_backwardStartConditions(VornaState& state, const double* s,
                                                      const BackwardStartUncertainty& uncertainty);

#endif  // VORNA_BACKWARD_START_H
