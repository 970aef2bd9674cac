#pragma once

namespace Application_Base
{
// The title of every message box of the program, the same as its main window's.
inline constexpr const char* c_messageBoxTitle = "CORMAL INS";
} // namespace Application_Base
