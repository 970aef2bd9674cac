#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Framework_Test
{
// The desktop's associations read from a folder of the test's own for as long as the object lives:
// data and settings below it (applications/ and mimeapps.list), no desktop named.
class CDesktopEnvironment
{
  public:
    explicit CDesktopEnvironment(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder / "data" / "applications");
        std::filesystem::create_directories(folder / "config");
        const std::pair<const char*, std::string> environment[] = {
            {"XDG_DATA_HOME", (folder / "data").string()},
            {"XDG_DATA_DIRS", (folder / "none").string()},
            {"XDG_CONFIG_HOME", (folder / "config").string()},
            {"XDG_CONFIG_DIRS", (folder / "none").string()},
            {"XDG_CURRENT_DESKTOP", ""},
            {"DESKTOP_SESSION", ""}};
        for (const auto& [name, value] : environment)
        {
            m_kept.emplace_back(name, qgetenv(name));
            qputenv(name, QByteArray::fromStdString(value));
        }
    }
    ~CDesktopEnvironment()
    {
        for (const auto& [name, value] : m_kept)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    CDesktopEnvironment(const CDesktopEnvironment&) = delete;
    CDesktopEnvironment& operator=(const CDesktopEnvironment&) = delete;

  private:
    std::vector<std::pair<const char*, QByteArray>> m_kept;
};
} // namespace Framework_Test
