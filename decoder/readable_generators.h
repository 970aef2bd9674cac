#pragma once

#include "decoder/output_generator.h"
#include "decoder/pelkor_decode_config_file.h"
#include "decoder/pelkor_readable_writers.h"
#include "foundation/process_interfaces.h"
#include "platform/temporary_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The back-ends of the readable formats: one file, at the output path exactly as given, with one
// line per telegram that the format's writer knows. A file that cannot be created, a line that cannot
// be written and a close that fails are reported as errors, end the run and fail it.
class CReadableGenerator : public COutputGenerator
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;
    using TSettings = Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile;
    using TFormat = Communication_Protocol_Pelkor::CPelkorReadableWriter::E_format;

    CReadableGenerator(const TSettings& settings, TNotification& notifier, TFormat format);
    // Ends the output as P_close does when it has not run.
    ~CReadableGenerator() override;

    // Hands the frame to the writer; false without a writer or when the output has failed.
    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                 std::uint32_t positionHigh) override;
    // Creates the output under a temporary name beside it; the inputs are not used. False, after
    // message, when it cannot.
    bool F_open(const std::vector<std::string>& inputs, const std::string& output) override;
    // Deletes the writer and closes the file (the XML output gets its closing line first), which then
    // takes the output's name when the run went to its end (after a failure or a stop the earlier
    // output stays). Once only.
    void P_close(E_decodingResult result) override;
    bool F_hasOutputFailed() const override { return m_failed; }

    // The KeyBlock key words are left out of the output unless this is set before F_open.
    void P_setKeyMaterialWritten(bool written) { m_keyMaterialWritten = written; }

    // Held for the base's contract; the readable formats take nothing from the settings.
    const TSettings& F_getSettings() const { return m_settings; }

  private:
    void P_fail(const char* what);
    void P_failWith(const char* what, const std::string& reason);
    bool F_writeLine(const char* line);
    void P_end(bool keep);

    const TSettings& m_settings;
    TNotification& m_notifier;
    TFormat m_format;
    std::string m_outputPath;
    std::FILE* m_file = nullptr;
    Platform::CTemporaryFile m_temporary;
    std::unique_ptr<Communication_Protocol_Pelkor::CPelkorReadableWriter> m_writer;
    bool m_keyMaterialWritten = false;
    bool m_failed = false;
};

class CTextGenerator : public CReadableGenerator
{
  public:
    CTextGenerator(const TSettings& settings, TNotification& notifier)
        : CReadableGenerator(settings, notifier, TFormat::text)
    {
    }
};

class CScriptGenerator : public CReadableGenerator
{
  public:
    CScriptGenerator(const TSettings& settings, TNotification& notifier)
        : CReadableGenerator(settings, notifier, TFormat::script)
    {
    }
};

class CXmlGenerator : public CReadableGenerator
{
  public:
    CXmlGenerator(const TSettings& settings, TNotification& notifier)
        : CReadableGenerator(settings, notifier, TFormat::xml)
    {
    }
};

// The generator of a readable format of /f (text, xml, script); none for qdf or an unknown code.
std::unique_ptr<COutputGenerator> F_createReadableGenerator(int32_t format,
                                                            const CReadableGenerator::TSettings& settings,
                                                            CReadableGenerator::TNotification& notifier);

} // namespace Application_PelkorDecode
