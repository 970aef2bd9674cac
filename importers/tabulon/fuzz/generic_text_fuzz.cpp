// Imports arbitrary bytes with Tabulon's worker, as the program does: a generic-text definition
// (checked against the schema beside this program, then read) and a text file read under it, its
// records, fields, variables and dates written into a QDF file. Nothing may crash, leak or hang.
//
// The input is the definition, a line "#~#~", then the text.

#include "foundation/process_interfaces.h"
#include "importers/tabulon/tabulon_worker_thread.h"
#include "platform/fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>

namespace
{

class CQuietNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> parts = Fuzz::F_split(data, size, 2);
    const std::string definition = Fuzz::F_memoryFile(0, parts[0]);
    const std::string text = Fuzz::F_memoryFile(1, parts[1]);
    if (definition.empty() || text.empty())
        return 0;
    CQuietNotifier notifier;
    Application_Tabulon::CTabulonWorkerThread worker(notifier, nullptr);
    worker.P_setPaths(definition, text, (Fuzz::F_workFolder() / "tabulon.qdf").string());
    worker.InitInstance();
    worker.Run();
    return 0;
}
