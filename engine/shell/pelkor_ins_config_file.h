#pragma once

// The engine's settings file: the program path with ".conf.xml" added. The engine only reads it;
// whatever the file lacks, or a file that is missing or not well-formed, reads as the defaults.

#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <cstdint>
#include <string>

namespace Application_PelkorIns_Configuration
{

using Application::CXmlConfigFile;
using Application::CXmlConfigItem;
using Application::CXmlConfigReadOnlyValue;
using Application::CXmlConfigSection;

// The keyword setting "correctDoubleIMU": "auto", "off" or "on" in any case.
class CXmlConfigValueImuCorrectionMode : public CXmlConfigReadOnlyValue
{
  public:
    static constexpr int32_t s_auto = 0;
    static constexpr int32_t s_off = 1;
    static constexpr int32_t s_on = 2;

    using CXmlConfigReadOnlyValue::CXmlConfigReadOnlyValue;

    // 0 auto, 1 off, 2 on; a text that is none of the keywords reads as the default's keyword, and
    // as 0 when that too is none.
    int32_t F_getMode() const;

  private:
    static bool F_modeOf(const std::string& text, int32_t& mode);
};

// general/utcSearch
class CPelkorInsCnfUtcSearch : public CXmlConfigSection
{
  public:
    CPelkorInsCnfUtcSearch(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_maxPacketCount; // packets read at most per file in the search
};

// general/imuFrequencyDetection
class CPelkorInsCnfImuFrequencyDetection : public CXmlConfigSection
{
  public:
    CPelkorInsCnfImuFrequencyDetection(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_minPacketCount; // consistent samples before a rate is accepted
    CXmlConfigReadOnlyValue& m_maxPacketCount; // IMU records read at most
};

// general/vornaLibrary
class CPelkorInsCnfVornaLibrary : public CXmlConfigSection
{
  public:
    // The file names of the filter library on this system.
    static constexpr const char* s_defaultDebugName = "libvornad.so";
    static constexpr const char* s_defaultReleaseName = "libvorna.so";

    CPelkorInsCnfVornaLibrary(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_debug;   // read and kept only
    CXmlConfigReadOnlyValue& m_release; // the library the run's load test checks
    CXmlConfigValueImuCorrectionMode& m_correctDoubleImu;
};

// general/gnssProcessing
class CPelkorInsCnfGnssProcessing : public CXmlConfigSection
{
  public:
    CPelkorInsCnfGnssProcessing(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_enableCloseCoupling;
    CXmlConfigReadOnlyValue& m_outputSigilData;
};

// general
class CPelkorInsCnfGeneral : public CXmlConfigSection
{
  public:
    explicit CPelkorInsCnfGeneral(CXmlConfigFile& file);
    CXmlConfigReadOnlyValue& m_maxConsecutivMissed;
    CXmlConfigReadOnlyValue& m_useFastCalls;
    CXmlConfigReadOnlyValue& m_outputZuptStatus;
    CXmlConfigReadOnlyValue& m_outputRdData;
    CXmlConfigReadOnlyValue& m_schemaLocation;    // relative: from the program's folder
    CXmlConfigReadOnlyValue& m_fileFlushInterval; // seconds
    CXmlConfigReadOnlyValue& m_atmosphericPressureInterpolationPeriod;
    CXmlConfigReadOnlyValue& m_outputChannelSet; // rd, mobMap, subsea or advancedSubsea
    CXmlConfigReadOnlyValue& m_rdStatusPackets;
    CPelkorInsCnfUtcSearch& m_utcSearch;
    CPelkorInsCnfImuFrequencyDetection& m_imuFrequencyDetection;
    CPelkorInsCnfVornaLibrary& m_vornaLibrary;
    CPelkorInsCnfGnssProcessing& m_gnssProcessing;
};

class CPelkorInsConfigFile : public CXmlConfigFile
{
  public:
    // Every value holds its default until F_load reads a file.
    CPelkorInsConfigFile();
    CPelkorInsCnfGeneral& m_general;

    // The settings file of a program: its path with ".conf.xml" added.
    static std::string F_pathForProgram(const std::string& programPath);
};

} // namespace Application_PelkorIns_Configuration
