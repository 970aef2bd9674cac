#pragma once

#include <QImage>

namespace Application_CormalIns
{
// The start-up picture of CormalIns, drawn here: the product's name over a survey track at sea,
// with rounded corners in magenta (cut out of the window) and a light band from y 280 down for the
// version and copyright lines that the splash window writes at y 290 and 320.
QImage F_makeSplashPicture();
// The picture at the top of the About box: the same chart and name in a banner of 380 by 96.
QImage F_makeAboutPicture();
} // namespace Application_CormalIns
