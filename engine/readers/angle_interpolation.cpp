/*
 * Interpolates the sine and cosine and takes the angle back with atan2, so 350 and 10 at 0.5 give
 * about 0, not 180.
 */
#include "engine/readers/angle_interpolation.h"

#include <cmath>

namespace Application_PelkorIns
{

double F_interpolateAngle(double reference, double fraction, double a, double b)
{
    constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
    const double ra = a * radiansPerDegree;
    const double rb = b * radiansPerDegree;
    double result = std::atan2((std::sin(rb) - std::sin(ra)) * fraction + std::sin(ra),
                               (std::cos(rb) - std::cos(ra)) * fraction + std::cos(ra)) /
                    radiansPerDegree;
    if (!std::isfinite(result))
        return result;
    while (result < reference - 360.0)
        result += 360.0;
    // The upper bound is excluded: with reference 0, 10 becomes -350 and 0 becomes -360.
    while (result >= reference)
        result -= 360.0;
    return result;
}

} // namespace Application_PelkorIns
