#pragma once

#include <string>

namespace Application
{

// The texts that the console notifiers write for progress and messages, built whole so that each
// goes out with one write.
class CNotifierLines
{
  public:
    // "progress : 42.50   \r": no line feed, so the console rewrites the same line.
    static std::string F_interactiveProgress(float percent);
    // "warning : text" and a line end, the text's control characters written as escapes (as in the
    // remote line); "unknown level" for a level other than 0, 1, 2.
    static std::string F_interactiveMessage(int level, const std::string& text);
    // The protocol line "progress 42.500000", ended by CR LF.
    static std::string F_remoteProgress(float percent);
    // The protocol line "message warning text", the text quoted when it needs it (an empty text is
    // written as an empty quoted word, so the GUI still receives it), ended by CR LF; "unknownLevel"
    // for a level other than 0, 1, 2.
    static std::string F_remoteMessage(int level, const std::string& text);
};

} // namespace Application
