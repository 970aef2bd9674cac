#pragma once

#include <QUrl>

namespace Tools_Application
{
// Whether the desktop names a program for the address: a local file by its type, any other address
// by its scheme ("mailto"). The desktop's own launcher starts its program in the background and
// reports success before it knows, so the handler is asked first. True when the desktop cannot be
// asked (no xdg-mime): the launcher then decides alone.
bool F_hasDesktopHandler(const QUrl& address);
// Opens the address in the desktop's program; false when the desktop names none or cannot start it.
bool F_openWithDesktop(const QUrl& address);
} // namespace Tools_Application
