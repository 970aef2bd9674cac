// Converts arbitrary bytes as a PD6 file with Dopplin's worker, as the program does: the scan for
// the sentence kinds, the output's channels, every line through the sentence readers and the DVL
// and UTC packet writers, into a QDF file. Nothing may crash, leak or hang.

#include "foundation/process_interfaces.h"
#include "importers/dopplin/dopplin_worker_thread.h"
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
    const std::string input = Fuzz::F_memoryFile(0, data, size);
    if (input.empty())
        return 0;
    CQuietNotifier notifier;
    Application_Dopplin::CDopplinWorkerThread worker(notifier, nullptr);
    worker.P_setPaths(input, (Fuzz::F_workFolder() / "dopplin.qdf").string());
    worker.InitInstance();
    worker.Run();
    return 0;
}
