#pragma once

namespace Tools_Controls
{
// Keeps the mouse wheel from changing a choice the user is only scrolling past: in a dialog, a
// combo box or a spin box takes the wheel only while it has the keyboard focus, and the wheel over
// one without focus goes on to what holds it (a scrolled form scrolls). Such boxes no longer take
// the focus from the wheel either. Installed once for the whole application; every further call
// does nothing.
void P_installWheelFocusGuard();
} // namespace Tools_Controls
