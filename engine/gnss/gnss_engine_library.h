#pragma once

#include "business/gnss_engine/gnss_engine.h"

#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorIns_Gnss
{

// The GNSS engine adapter library, loaded when a job asks for GNSS processing. The engine is made by
// the library's C entry point and must be deleted before the library is unloaded.
class CGnssEngineLibrary
{
  public:
    static constexpr const char* s_fileName = "libskylane.so";

    CGnssEngineLibrary() = default;
    CGnssEngineLibrary(const CGnssEngineLibrary&) = delete;
    CGnssEngineLibrary& operator=(const CGnssEngineLibrary&) = delete;
    ~CGnssEngineLibrary();

    // Where the library is looked for beside a program in the given folder: the folder itself, the
    // installed library folder beside it, the build tree's adapter folder, then the system's search.
    static std::vector<std::string> F_candidatePaths(const std::string& programFolder);

    // Loads the first candidate that holds the entry point; true when one did (or one was loaded).
    bool F_load(const std::vector<std::string>& candidates);
    bool F_isLoaded() const { return m_handle != nullptr; }
    const std::string& F_getLoadedPath() const { return m_path; }
    // Why the last load failed (the loader's own text of the last candidate) and where the library
    // was looked for.
    const std::string& F_getLoadError() const { return m_error; }

    // A new engine of the loaded library; null when none is loaded or the library made none.
    std::unique_ptr<Business_Processing_Gnss::IGnssEngine> F_newEngine() const;

    void P_unload();

  private:
    void* m_handle = nullptr;
    Business_Processing_Gnss::TNewGnssEngine m_factory = nullptr;
    std::string m_path;
    std::string m_error;
};

} // namespace Application_PelkorIns_Gnss
