#pragma once

namespace Application_PelkorIns
{

// Interpolates between the angles a and b (degrees) along the unit circle at the fraction (0 gives
// a, 1 gives b) and brings the result into [reference - 360, reference).
double F_interpolateAngle(double reference, double fraction, double a, double b);

} // namespace Application_PelkorIns
