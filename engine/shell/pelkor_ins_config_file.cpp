/*
 * Builds the tree of settings: the file object adds the section "general", whose constructor adds
 * its own values and then four nested sections, each of which adds its values in turn. Every value
 * is created with its element name and its default text, and the section keeps a reference to it
 * for typed access. One value type also turns its text into a number, falling back on the default
 * text.
 */
#include "engine/shell/pelkor_ins_config_file.h"

#include <algorithm>
#include <cctype>

namespace Application_PelkorIns_Configuration
{

// Writes mode only when the word is one of the three keywords; on false the caller's variable
// keeps what it held.
bool CXmlConfigValueImuCorrectionMode::F_modeOf(const std::string& text, int32_t& mode)
{
    std::string word = text;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char beyond ASCII can have.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "auto")
        mode = s_auto;
    else if (word == "off")
        mode = s_off;
    else if (word == "on")
        mode = s_on;
    else
        return false;
    return true;
}

int32_t CXmlConfigValueImuCorrectionMode::F_getMode() const
{
    int32_t mode = s_auto;
    // The second call runs only when the first finds no keyword. "ON" gives 2 at once; "yes" with
    // the default "auto" fails first, then gives 0 from the default.
    if (F_modeOf(F_getText(), mode) || F_modeOf(F_getDefaultText(), mode))
        return mode;
    return s_auto;
}

CPelkorInsCnfUtcSearch::CPelkorInsCnfUtcSearch(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "utcSearch"),
      m_maxPacketCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "800"))
{
}

CPelkorInsCnfImuFrequencyDetection::CPelkorInsCnfImuFrequencyDetection(CXmlConfigFile& file,
                                                                       CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "imuFrequencyDetection"),
      m_minPacketCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "minPacketCount", "20")),
      m_maxPacketCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxPacketCount", "1000"))
{
}

CPelkorInsCnfVornaLibrary::CPelkorInsCnfVornaLibrary(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "vornaLibrary"),
      m_debug(P_addItem<CXmlConfigReadOnlyValue>(*this, "debug", s_defaultDebugName)),
      m_release(P_addItem<CXmlConfigReadOnlyValue>(*this, "release", s_defaultReleaseName)),
      m_correctDoubleImu(P_addItem<CXmlConfigValueImuCorrectionMode>(*this, "correctDoubleIMU", "auto"))
{
}

CPelkorInsCnfGnssProcessing::CPelkorInsCnfGnssProcessing(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "gnssProcessing"),
      m_enableCloseCoupling(P_addItem<CXmlConfigReadOnlyValue>(*this, "enableCloseCoupling", "true")),
      m_outputSigilData(P_addItem<CXmlConfigReadOnlyValue>(*this, "outputSigilData", "false"))
{
}

// The null parent makes this the top of the tree, while the nested sections receive this as
// theirs. The literals are the names looked for in the file, so their spelling,
// "maxConsecutivMissed" included, must stay as it is.
CPelkorInsCnfGeneral::CPelkorInsCnfGeneral(CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_maxConsecutivMissed(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxConsecutivMissed", "10")),
      m_useFastCalls(P_addItem<CXmlConfigReadOnlyValue>(*this, "useFastCalls", "true")),
      m_outputZuptStatus(P_addItem<CXmlConfigReadOnlyValue>(*this, "outputZuptStatus", "false")),
      m_outputRdData(P_addItem<CXmlConfigReadOnlyValue>(*this, "outputRdData", "false")),
      m_schemaLocation(
          P_addItem<CXmlConfigReadOnlyValue>(*this, "schemaLocation", "pelkor-ins-parameters.xsd")),
      m_fileFlushInterval(P_addItem<CXmlConfigReadOnlyValue>(*this, "fileFlushInterval", "10")),
      m_atmosphericPressureInterpolationPeriod(
          P_addItem<CXmlConfigReadOnlyValue>(*this, "atmosphericPressureInterpolationPeriod", "10")),
      m_outputChannelSet(P_addItem<CXmlConfigReadOnlyValue>(*this, "outputChannelSet", "rd")),
      m_rdStatusPackets(P_addItem<CXmlConfigReadOnlyValue>(*this, "rdStatusPackets", "true")),
      m_utcSearch(P_addItem<CPelkorInsCnfUtcSearch>(file, this)),
      m_imuFrequencyDetection(P_addItem<CPelkorInsCnfImuFrequencyDetection>(file, this)),
      m_vornaLibrary(P_addItem<CPelkorInsCnfVornaLibrary>(file, this)),
      m_gnssProcessing(P_addItem<CPelkorInsCnfGnssProcessing>(file, this))
{
}

CPelkorInsConfigFile::CPelkorInsConfigFile() : m_general(P_addSection<CPelkorInsCnfGeneral>(*this)) {}

std::string CPelkorInsConfigFile::F_pathForProgram(const std::string& programPath)
{
    // The suffix is added after any extension: "bin/engine.exe" gives "bin/engine.exe.conf.xml".
    return programPath + ".conf.xml";
}

} // namespace Application_PelkorIns_Configuration
