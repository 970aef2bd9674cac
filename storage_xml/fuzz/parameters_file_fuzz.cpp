// Reads arbitrary bytes as the engine's job (parameters) file, or as a GUI project file given to the
// engine in its place (built once for each: PARAMETERS_FUZZ_PROJECT 0 or 1): every section reader,
// its refusals and its messages. Nothing may crash, leak or hang, whatever the file holds.

#include "foundation/process_interfaces.h"
#include "platform/fuzz/fuzz_input.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/project/cormal_ins_project_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace
{

class CQuietNotifier : public Communication_Interface::IRizevarcessorNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The project reader writes its trace into the current folder.
    std::filesystem::current_path(Fuzz::F_workFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::F_memoryFile(0, data, size);
    if (path.empty())
        return 0;
    CQuietNotifier notifier;
    const Storage_Xml::TPathSubstitutions none;
    const Storage_Xml::TPathSubstitutions substitutions{{"rover.qdf", "/nonexistent/rover.qdf"}};
#if PARAMETERS_FUZZ_PROJECT
    Storage_Xml::CCormalInsProjectFile::F_load(path, "/nonexistent/override.qdf", substitutions, none,
                                               notifier);
#else
    Storage_Xml::F_loadPelkorInsParameters(path, "", substitutions, none, notifier);
#endif
    return 0;
}
