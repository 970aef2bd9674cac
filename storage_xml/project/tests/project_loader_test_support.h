/*
 * Helpers shared by the loader tests: a notifier that records messages in order of arrival, and a
 * function that reads a file back as one string.
 */
#pragma once

#include "foundation/process_interfaces.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ProjectLoaderTest
{

// Keeps every message sent to it.
class CRecordingNotifier : public Communication_Interface::IRizevarcessorNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int level, const std::string& text) override { m_messages.emplace_back(level, text); }

    std::vector<std::pair<int, std::string>> m_messages;
};

inline std::string F_contentOf(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string,
    // like an empty file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace ProjectLoaderTest
