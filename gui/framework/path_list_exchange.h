#pragma once

#include <string>
#include <vector>

class QLineEdit;

namespace Tools_UserInterface
{
// Exchanges a path list with an edit control. Saving parses the control's whole text; on failure
// the user is told "Invalid path", the control takes the focus and the answer is false. Loading
// writes the paths joined by blanks, a path holding a blank in double quotes.
// With showMessage false (tests), the message box is left out.
bool DDX_PathList(QLineEdit& control, bool save, std::vector<std::string>& list, bool showMessage = true);
} // namespace Tools_UserInterface
