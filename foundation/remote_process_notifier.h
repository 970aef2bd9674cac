#pragma once

namespace Communication_Process
{

// Common base of the console programs' notifiers (interactive and remote).
class CRemoteProcessNotifier
{
  public:
    virtual ~CRemoteProcessNotifier() = default;
};

} // namespace Communication_Process
