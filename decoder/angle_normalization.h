#pragma once

// Angle helpers for the consumers of decoded telegrams (degrees).

namespace Application_PelkorDecode
{

// Into [0, 360).
void P_normalizeAngle360(float& angle);
// Into [-180, 180) for angles up to 720 in absolute value, [-180, 180] beyond.
void P_normalizeAngle180(double& angle);
void P_normalizeAngle180(float& angle);

} // namespace Application_PelkorDecode

namespace Communication_Protocol_Pelkor
{

// Into [-180, 180). Angles beyond 720 in absolute value are reduced with the remainder first, and a
// value that is not finite is answered unchanged, so that no input makes it loop.
double F_wrapAngle180(double angle);

} // namespace Communication_Protocol_Pelkor
