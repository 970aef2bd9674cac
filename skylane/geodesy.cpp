/*
 * Converts positions between radians and WGS-84 earth-centred coordinates through GeographicLib,
 * which works in degrees, so both directions scale their angles by c_degreesPerRadian.
 */
#include "skylane/geodesy.h"

#include <GeographicLib/Geocentric.hpp>

#include <cmath>
#include <numbers>

namespace Business_Processing_Gnss
{

namespace
{
constexpr double c_degreesPerRadian = 180.0 / std::numbers::pi;
} // namespace

void F_llaToEcef(double latitude, double longitude, double height, double& x, double& y, double& z)
{
    GeographicLib::Geocentric::WGS84().Forward(latitude * c_degreesPerRadian, longitude * c_degreesPerRadian,
                                               height, x, y, z);
}

bool F_ecefToLla(double x, double y, double z, double& latitude, double& longitude, double& height)
{
    // Points within 1000 m of the centre, (0, 0, 0) among them, are refused before the three
    // outputs are touched.
    if (std::hypot(x, y, z) < 1000.0)
        return false;
    double latitudeDegrees = 0.0;
    double longitudeDegrees = 0.0;
    GeographicLib::Geocentric::WGS84().Reverse(x, y, z, latitudeDegrees, longitudeDegrees, height);
    latitude = latitudeDegrees / c_degreesPerRadian;
    longitude = longitudeDegrees / c_degreesPerRadian;
    return true;
}

} // namespace Business_Processing_Gnss
