// Feeds arbitrary bytes, read as pelkor_fuzz_input.h says, to the decoding of the worker: the
// scheme search, the frame decoder of protected telegrams, and the generator of the format the
// input chooses (QDF files with their handlers, the decoding report and the configuration logs, or
// the text, XML and script dumps), written in a folder in memory. Nothing may crash, leak or hang.
//
// The decoding is the worker's own, less what a run does once around it (the settings, the check
// of its outputs against its inputs, the removal of stale temporaries), so that each input costs
// its decoding alone.

#include "decoder/pelkor_decode_worker_thread.h"
#include "decoder/pelkor_file_set.h"
#include "pelkor_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace
{

class CQuietNotifier : public Communication_Interface::IImporterNotification
{
  public:
    void P_onProgress(float) override {}
    void P_onMessage(int, const std::string&) override {}
};

// The worker with its settings loaded once; each input is one decoding of its files.
class CFuzzWorker : public Application_PelkorDecode::CPelkorDecodeWorkerThread
{
  public:
    explicit CFuzzWorker(TNotification& notifier) : CPelkorDecodeWorkerThread(notifier) { InitInstance(); }

    void P_decode(const Application_PelkorDecode::_S_runParameters& parameters)
    {
        namespace D = Application_PelkorDecode;
        P_setRunParameters(parameters);
        try
        {
            D::CPelkorFileSet fileSet(nullptr, parameters.m_inputs, 4096, 4096, 20, 10, 5.0);
            if (parameters.m_sortMethod == D::E_sortAlpha)
                fileSet.F_sortAlphabetically();
            else if (parameters.m_sortMethod == D::E_sortSmart)
                fileSet.F_sortSmart();
            const std::unique_ptr<D::COutputGenerator> generator = F_createGenerator();
            if (generator)
                F_decodeInto(fileSet, *generator);
        }
        catch (const std::exception&)
        {
            // A read failure ends the run as it ends the program's.
        }
    }
};

// One decoding, into the work folder in memory, where the outputs of one input replace those of
// the one before.
void P_decode(const std::vector<std::string>& inputs, std::uint8_t control)
{
    namespace D = Application_PelkorDecode;
    static CQuietNotifier notifier;
    static CFuzzWorker worker(notifier);
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path made = Fuzz::F_workFolder() / "decode";
        std::error_code ignored;
        std::filesystem::create_directories(made, ignored);
        // The frames the frame decoder holds go to the temporary folder: in memory too.
        ::setenv("TMPDIR", Fuzz::F_workFolder().c_str(), 1);
        return made;
    }();
    D::_S_runParameters parameters;
    parameters.m_inputs = inputs;
    static const std::int32_t formats[] = {D::E_formatQdf,  D::E_formatQdf, D::E_formatQdf,
                                           D::E_formatText, D::E_formatXml, D::E_formatScript};
    parameters.m_format = formats[control % 6];
    parameters.m_output = (folder / (parameters.m_format == D::E_formatQdf ? "out.qdf" : "out.txt")).string();
    parameters.m_sortMethod = (control / 6) % 3;
    parameters.m_clockDriftCompensation = (control / 18) % 3;
    parameters.m_syntheticClock = (control & 0x40) != 0;
    parameters.m_imu5msOffset = (control & 0x80) == 0;
    worker.P_decode(parameters);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<std::uint8_t> log = PelkorFuzz::F_log(data, size);
    const std::vector<std::string> paths = PelkorFuzz::F_frameSet(data[0], log);
    if (!paths.empty())
        P_decode(paths, static_cast<std::uint8_t>(size));
    return 0;
}
