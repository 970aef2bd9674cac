// User navigation outputs at an output point of the vehicle: the navigation state of the IMU point
// transferred along a body lever arm and turned by an output misalignment, with its standard deviations.
//
// The normal forms work from the raw navigation states alone; the fast forms, used between Kalman
// cycles, take the azimuth offset, the frame rate, the transport matrix and the geoid height from the
// prepared user data. Horizontal vectors are north/west inside (the exports turn west into east).
#ifndef VORNA_USER_OUTPUTS_H
#define VORNA_USER_OUTPUTS_H

inline constexpr int kUserOutputCount = 15;

// leverArm: body frame (m), misalignment: heading, roll, pitch offsets (rad); neither may be null here.
// out: latitude, longitude [0, 2π), altitude, altitude above the geoid, north, west, up speed, heading
// [0, 2π), roll, pitch, forward, left, up speed of the output frame, speed and course over ground.
void vorna_userNavData(const double* leverArm, const double* misalignment, double geoidHeight,
                       const double* rawNavigation, double* out);
void vorna_userNavDataFast(const double* leverArm, const double* misalignment, const double* rawNavigation,
                           const double* preparedUserData, double* out);

// out: latitude, longitude, altitude SD (m), north, west, up speed SD, heading, roll, pitch SD (rad),
// latitude-longitude covariance (m²), forward, left, up speed SD, speed-over-ground SD (m/s) and
// course-over-ground SD (rad, π when the course is undefined).
void vorna_userStdDevData(const double* misalignment, const double* rawCovariance,
                          const double* rawNavigation, double* out);
void vorna_userStdDevDataFast(const double* misalignment, const double* rawCovariance,
                              const double* preparedUserData, const double* rawNavigation, double* out);

#endif  // VORNA_USER_OUTPUTS_H
