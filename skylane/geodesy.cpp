#include "skylane/geodesy.h"

#include <cmath>

namespace Business_Processing_Gnss
{

namespace
{
constexpr double c_semiMajorAxis = 6378137.0;
constexpr double c_flattening = 1.0 / 298.257223563;
constexpr double c_eccentricity2 = c_flattening * (2.0 - c_flattening);
} // namespace

void F_llaToEcef(double latitude, double longitude, double height, double& x, double& y, double& z)
{
    const double sinLatitude = std::sin(latitude);
    const double n = c_semiMajorAxis / std::sqrt(1.0 - c_eccentricity2 * sinLatitude * sinLatitude);
    x = (n + height) * std::cos(latitude) * std::cos(longitude);
    y = (n + height) * std::cos(latitude) * std::sin(longitude);
    z = (n * (1.0 - c_eccentricity2) + height) * sinLatitude;
}

bool F_ecefToLla(double x, double y, double z, double& latitude, double& longitude, double& height)
{
    const double p = std::hypot(x, y);
    if (std::hypot(p, z) < 1000.0)
        return false;
    // Fixed-point iteration on the latitude; converges to far below a millimetre in a few steps.
    double lat = std::atan2(z, p * (1.0 - c_eccentricity2));
    double h = 0.0;
    for (int i = 0; i < 10; ++i)
    {
        const double sinLatitude = std::sin(lat);
        const double n = c_semiMajorAxis / std::sqrt(1.0 - c_eccentricity2 * sinLatitude * sinLatitude);
        h = p / std::cos(lat) - n;
        if (std::fabs(std::cos(lat)) < 1e-12)
            h = std::fabs(z) - n * (1.0 - c_eccentricity2);
        lat = std::atan2(z, p * (1.0 - c_eccentricity2 * n / (n + h)));
    }
    latitude = lat;
    longitude = std::atan2(y, x);
    height = h;
    return true;
}

} // namespace Business_Processing_Gnss
