/*
 * Makes an empty file in the platform's temporary folder and gives its ownership to the caller; on
 * failure the error text is dropped.
 */
#include "engine/outputs/temporary_file.h"

namespace Application_PelkorIns
{

std::unique_ptr<Platform::CTemporaryFile> F_makeTemporaryFile(const char* prefix)
{
    auto file = std::make_unique<Platform::CTemporaryFile>();
    std::string error;
    if (!file->F_createIn(Platform::F_getTemporaryFolder(), prefix, error))
        return nullptr;
    return file;
}

} // namespace Application_PelkorIns
