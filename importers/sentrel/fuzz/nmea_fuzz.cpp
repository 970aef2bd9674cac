// Converts arbitrary bytes as an NMEA text file with Sentrel's worker, as the program does: the scan
// of the first lines for the sentence kinds, the output's channels, then every line through the
// sentence readers and the packet writers, into a QDF file. Nothing may crash, leak or hang.
//
// The first byte sets the options: bit 0 the checksum check, the others a USBL beacon to list.

#include "foundation/process_interfaces.h"
#include "importers/sentrel/sentrel_worker_thread.h"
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
    if (size < 1)
        return 0;
    const std::string input = Fuzz::F_memoryFile(0, data + 1, size - 1);
    if (input.empty())
        return 0;
    const std::string output = (Fuzz::F_workFolder() / "sentrel.qdf").string();
    CQuietNotifier notifier;
    Application_Sentrel::CSentrelWorkerThread worker(notifier);
    Application_Sentrel::TBeaconSet beacons;
    if ((data[0] >> 1) != 0)
        beacons.insert(static_cast<uint16_t>(data[0] >> 1));
    worker.P_setRunInputs(input, output, beacons, (data[0] & 1) != 0);
    worker.InitInstance();
    worker.Run();
    return 0;
}
