// Reads arbitrary bytes as each XML file the GUI and the exporters read beside the job: the
// adaptor library (units and formats), the decoder's configuration log and its decoding report,
// and an export template. Nothing may crash, leak or hang, whatever the file holds.
//
// Built once per reader (STORAGE_FUZZ_READER: 0 adaptor library, 1 configuration log and decoding
// report, 2 export template), so that each has a corpus and figures of its own.

#include "platform/fuzz/fuzz_input.h"
#include "storage_xml/files/adaptor_library_file.h"
#include "storage_xml/files/configuration_log_file.h"
#include "storage_xml/files/export_template_file.h"
#include "storage_xml/files/pelkor_decode_log_file.h"

#include <cstddef>
#include <cstdint>

#ifndef STORAGE_FUZZ_READER
#error "STORAGE_FUZZ_READER chooses the reader"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::F_memoryFile(0, data, size);
    if (path.empty())
        return 0;
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
#if STORAGE_FUZZ_READER == 0
    Storage_Xml::F_loadAdaptorLibrary(path, exception);
#elif STORAGE_FUZZ_READER == 1
    // The decoder writes both beside its outputs; the GUI reads both.
    Storage_Xml::TLogDataSources sources;
    Storage_Xml::F_loadConfigurationLog(path, sources, exception);
    Storage_Xml::F_loadPelkorDecodeLog(path, exception);
#else
    Storage_Xml::F_loadExportTemplate(path, exception);
#endif
    return 0;
}
