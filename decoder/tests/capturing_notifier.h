/*
 * Test double for the notification interface: messages are stored in arrival order as level and
 * text, progress is dropped, and tests compare the stored list.
 */
#pragma once

#include "foundation/process_interfaces.h"

#include <string>
#include <utility>
#include <vector>

namespace PelkorTest
{

// Keeps every message sent to it.
class CCapturingNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override { m_messages.emplace_back(level, text); }

    std::vector<std::pair<int, std::string>> m_messages;
};

} // namespace PelkorTest
