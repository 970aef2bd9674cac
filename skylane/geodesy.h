#pragma once

namespace Business_Processing_Gnss
{

// WGS-84 conversions between geodetic latitude, longitude (radians), ellipsoidal height (metres) and
// earth-centred earth-fixed coordinates (metres).
void F_llaToEcef(double latitude, double longitude, double height, double& x, double& y, double& z);
// Answers false for a point too close to the earth's centre to have a latitude.
bool F_ecefToLla(double x, double y, double z, double& latitude, double& longitude, double& height);

} // namespace Business_Processing_Gnss
