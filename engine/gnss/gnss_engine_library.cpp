/*
 * Opens the first usable library among candidate paths and makes engines through its entry point.
 * F_load takes a list such as F_candidatePaths builds; on success the handle, factory and path are
 * set together, and P_unload, also run by the destructor, clears them together. F_newEngine gives
 * null while no factory is held.
 */
#include "engine/gnss/gnss_engine_library.h"

#include <dlfcn.h>
#include <filesystem>

namespace Application_PelkorIns_Gnss
{

CGnssEngineLibrary::~CGnssEngineLibrary()
{
    P_unload();
}

std::vector<std::string> CGnssEngineLibrary::F_candidatePaths(const std::string& programFolder)
{
    std::vector<std::string> paths;
    if (!programFolder.empty())
    {
        const std::filesystem::path folder(programFolder);
        paths.push_back((folder / s_fileName).string());
        paths.push_back(
            (folder.parent_path() / SUITE_INSTALL_LIBDIR / s_fileName).lexically_normal().string());
        // For /opt/app/bin this gives /opt/app/skylane/libskylane.so.
        paths.push_back((folder.parent_path() / "skylane" / s_fileName).lexically_normal().string());
    }
    // A bare name makes the loader search the system's library path.
    paths.emplace_back(s_fileName);
    return paths;
}

bool CGnssEngineLibrary::F_load(const std::vector<std::string>& candidates)
{
    if (m_handle)
        return true;
    m_error.clear();
    for (const std::string& candidate : candidates)
    {
        // A bare name skips the existence test, which would look in the working directory and not
        // on the loader's path.
        const bool bare = candidate.find('/') == std::string::npos;
        if (!bare && !std::filesystem::exists(candidate))
            continue;
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a run;
        // RTLD_LOCAL keeps the library's symbols away from libraries loaded later.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
        {
            // The text is copied at once, since a later loader call may overwrite it.
            const char* error = ::dlerror();
            m_error = error ? error : candidate;
            continue;
        }
        auto* factory = reinterpret_cast<Business_Processing_Gnss::TNewGnssEngine>(
            ::dlsym(handle, Business_Processing_Gnss::s_newGnssEngineSymbol));
        if (!factory)
        {
            m_error = candidate + ": no entry point " + Business_Processing_Gnss::s_newGnssEngineSymbol;
            ::dlclose(handle);
            continue;
        }
        m_handle = handle;
        m_factory = factory;
        m_path = candidate;
        return true;
    }
    // Still empty when each candidate was skipped as absent.
    if (m_error.empty())
        m_error = std::string(s_fileName) + " not found";
    // Where it was looked for, so that it can be put where the program looks.
    std::string places;
    for (const std::string& candidate : candidates)
        places +=
            (places.empty() ? "" : ", ") +
            (candidate.find('/') == std::string::npos ? std::string("the system's library path") : candidate);
    m_error += " (looked for at " + places + ")";
    return false;
}

std::unique_ptr<Business_Processing_Gnss::IGnssEngine> CGnssEngineLibrary::F_newEngine() const
{
    if (!m_factory)
        return nullptr;
    return std::unique_ptr<Business_Processing_Gnss::IGnssEngine>(m_factory());
}

void CGnssEngineLibrary::P_unload()
{
    if (m_handle)
        ::dlclose(m_handle);
    // Reset so that F_load can load again.
    m_handle = nullptr;
    m_factory = nullptr;
    m_path.clear();
}

} // namespace Application_PelkorIns_Gnss
