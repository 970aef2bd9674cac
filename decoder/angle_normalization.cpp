/*
 * Brings angles in degrees into one turn, either from 0 to 360 or from -180 to 180. Small angles
 * are moved by whole turns in a loop, and those beyond 720 in absolute value go through fmod
 * first, which bounds the number of steps.
 */
#include "decoder/angle_normalization.h"

#include <cmath>

namespace
{

template <class T> void P_normalize180(T& angle)
{
    if (std::fabs(angle) > T(720))
    {
        // fmod keeps the sign of the angle, hence the two corrections. Exactly 180 stays here, so
        // 900 gives 180, while 540 goes through the loops below and gives -180.
        angle = std::fmod(angle, T(360));
        if (angle > T(180))
            angle -= T(360);
        else if (angle < T(-180))
            angle += T(360);
        return;
    }
    while (angle < T(-180))
        angle += T(360);
    while (angle >= T(180))
        angle -= T(360);
}

} // namespace

namespace Application_PelkorDecode
{

void P_normalizeAngle360(float& angle)
{
    if (std::fabs(angle) > 720.0f)
    {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f)
            angle += 360.0f;
        return;
    }
    while (angle < 0.0f)
        angle += 360.0f;
    // Must follow the loop above: a tiny negative angle such as -1e-10 rounds to exactly 360 when
    // 360 is added, and this step then makes it 0.
    while (angle >= 360.0f)
        angle -= 360.0f;
}

void P_normalizeAngle180(double& angle)
{
    P_normalize180(angle);
}

void P_normalizeAngle180(float& angle)
{
    P_normalize180(angle);
}

} // namespace Application_PelkorDecode

namespace Communication_Protocol_Pelkor
{

double F_wrapAngle180(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    // At 1e20 subtracting 360 no longer changes a double, so the loops alone would not end. The
    // remainder is still passed through them: 900 becomes 180 and then -180.
    if (std::fabs(angle) > 720.0)
        angle = std::fmod(angle, 360.0);
    while (angle < -180.0)
        angle += 360.0;
    while (angle >= 180.0)
        angle -= 360.0;
    return angle;
}

} // namespace Communication_Protocol_Pelkor
