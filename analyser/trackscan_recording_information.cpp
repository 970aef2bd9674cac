/*
 * Gathers what the report tells about a recording besides its data. The project and the decoder
 * log are found from the name of the input file, and the configuration log from the first entry of
 * the decoder log. F_loadAdaptorLibrary must run first, because the project loader and the date
 * texts use m_adaptorLibrary. F_readProjectInformation then leaves its findings in members, which
 * F_reportDataText later prints: the flags on the project, m_informationText and the table of
 * sensors.
 */
#include "analyser/list_values.h"
#include "analyser/trackscan_worker_thread.h"
#include "business/project/cormal_ins_project.h"
#include "foundation/version_info.h"
#include "storage_xml/files/adaptor_library_file.h"
#include "storage_xml/files/pelkor_decode_log_file.h"
#include "storage_xml/project/project_storage.h"

#include <filesystem>

namespace Application_Trackscan
{

namespace
{

constexpr const char* c_insSuffix = "-ins.qdf";
constexpr const char* c_replaySuffix = "-replay.qdf";

// The input path without its suffix when its file name ends with it (same case); empty otherwise.
std::string F_stemBefore(const std::string& inputPath, const std::string& suffix)
{
    // The name must be longer than the suffix: a file called just "-ins.qdf" has no stem.
    const std::string name = std::filesystem::path(inputPath).filename().string();
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    // The folder is kept: "/data/run7-ins.qdf" less 8 characters gives "/data/run7".
    return inputPath.substr(0, inputPath.size() - suffix.size());
}

// Tries the two endings in turn. An input with neither has an empty stem, and so no project and no
// decoder log.
std::string F_stemOf(const std::string& inputPath)
{
    std::string stem = F_stemBefore(inputPath, c_insSuffix);
    return stem.empty() ? F_stemBefore(inputPath, c_replaySuffix) : stem;
}

// "major.minor.build" of the program's product version; empty without a version block.
std::string F_programVersion()
{
    if (Application::CVersionInfo::F_getProgramBlock() == nullptr)
        return std::string();
    Application::CVersionInfo info;
    info.P_load();
    std::vector<std::string> parts;
    std::string text = info.F_getProductVersion();
    std::size_t start = 0;
    while (parts.size() < 3)
    {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // Pads a shorter version: "4.2" becomes "4.2.0".
    while (parts.size() < 3)
        parts.emplace_back("0");
    return parts[0] + "." + parts[1] + "." + parts[2];
}

} // namespace

// For "/data/run7-replay.qdf" this is "/data/run7.tkprjx". An empty stem stays empty instead of
// becoming a bare suffix, and callers test for that.
std::string CTrackscanWorkerThread::F_projectPathOf(const std::string& inputPath)
{
    const std::string stem = F_stemOf(inputPath);
    return stem.empty() ? stem : stem + ".tkprjx";
}

std::string CTrackscanWorkerThread::F_decoderLogPathOf(const std::string& inputPath)
{
    const std::string stem = F_stemOf(inputPath);
    return stem.empty() ? stem : stem + ".log.xml";
}

// A library that cannot be loaded is no failure: a default one takes its place, so
// m_adaptorLibrary is not null afterwards and the answer is always true.
bool CTrackscanWorkerThread::F_loadAdaptorLibrary()
{
    m_defaultAdaptorLibrary = std::make_unique<Business_Project::CAdaptorLibrary>();
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    const std::string path = (std::filesystem::path(F_getProgramFolder()) / "adaptorLibrary.xml").string();
    // Listed before the load, so the path is recorded even when the file cannot be read.
    m_filesRead.push_back(path);
    m_adaptorLibrary = Storage_Xml::F_loadAdaptorLibrary(path, exception);
    if (!m_adaptorLibrary)
        m_adaptorLibrary = std::make_unique<Business_Project::CAdaptorLibrary>();
    return true;
}

// Answers true when the decoder log loads, unless its first entry names no configuration log or
// names one that exists but is not valid. One that is named but not found leaves the answer true,
// only without the information it would give. The project has no influence on the answer.
bool CTrackscanWorkerThread::F_readProjectInformation()
{
    const std::string input = Business_DataIO::CUdtInputFiles::F_absolutePath(m_run.m_inputPath);
    m_projectPath = F_projectPathOf(input);
    m_decoderLogPath = F_decoderLogPathOf(input);
    m_filesRead.push_back(m_decoderLogPath);

    std::unique_ptr<Business_Project::CCormalInsProject> project;
    if (!m_projectPath.empty())
    {
        std::string path = m_projectPath;
        // With an error code exists does not throw; a path that cannot be examined counts as
        // missing, and the ".xml" name is tried instead.
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            path = std::filesystem::path(path).replace_extension(".xml").string();
        m_filesRead.push_back(path);
        bool valid = false;
        if (Storage_Xml::F_testProjectFile(path, valid) && valid)
        {
            std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
            // The loader is handed a copy, not the library object that the rest of the analysis
            // uses.
            Business_Project::CAdaptorLibrary library(*m_adaptorLibrary);
            project = Storage_Xml::F_loadProjectFile(exception, library, path, ".");
        }
    }
    m_projectRead = project != nullptr;
    // False also when there is no project, so the report looks at m_projectRead before it names
    // the algorithm.
    m_optimizedAlgorithm = project && project->F_getVornaParameters().F_getAlgorithm() == 1;

    bool answer = false;
    if (!m_decoderLogPath.empty())
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
        m_decoderLog = Storage_Xml::F_loadPelkorDecodeLog(m_decoderLogPath, exception);
        answer = m_decoderLog != nullptr;
        std::string dataFile;
        std::string configurationLog;
        Tools_DateTime::CDateTime from;
        Tools_DateTime::CDateTime to;
        // Only the first entry is used. The test of answer comes first because the log pointer is
        // null when the load failed.
        if (answer && m_decoderLog->F_getEntry(0, dataFile, configurationLog, from, to))
        {
            bool valid = false;
            m_filesRead.push_back(configurationLog);
            const bool exists =
                !configurationLog.empty() && Storage_Xml::F_testConfigurationLogFile(configurationLog, valid);
            if (configurationLog.empty() || (exists && !valid))
                answer = false;
            if (exists && valid)
            {
                Storage_Xml::F_loadConfigurationLog(configurationLog, m_insInformation);
                // Appends one script object with its comma, such as {id:'SSN',value:'1234'}, to
                // the text that the report inserts as it stands.
                const auto entry = [this](const char* id, const std::string& value) {
                    m_informationText +=
                        std::string("{id:'") + id + "',value:'" + F_scriptString(value) + "'},";
                };
                if (!m_insInformation.m_serialNumber.empty())
                    entry("SSN", m_insInformation.m_serialNumber);
                if (!m_insInformation.m_dspVersion.empty())
                    entry("DSP", m_insInformation.m_dspVersion);
                if (!m_insInformation.m_cintVersion.empty())
                    entry("CINT", m_insInformation.m_cintVersion);
                if (!m_insInformation.m_algoVersion.empty())
                    entry("ALGO", m_insInformation.m_algoVersion);
                const auto& times = m_adaptorLibrary->F_getProcessingTimeAdaptor();
                std::string text;
                times.F_getDateAdaptor().F_format(from, text, times.F_getDateAdaptor().F_getDecimals());
                entry("BEG", text);
                times.F_getDateAdaptor().F_format(to, text, times.F_getDateAdaptor().F_getDecimals());
                entry("END", text);
                times.F_getSpanAdaptor().F_format(to.F_difference(from), text,
                                                  times.F_getSpanAdaptor().F_getDecimals());
                entry("DUR", text);
                const std::string version = F_programVersion();
                if (!version.empty())
                    entry("EDV", version);
            }
        }
    }

    if (answer && project)
    {
        std::map<std::string, int> counts;
        for (const auto& sensor : project->F_getAidingSensors())
        {
            const std::string kind = sensor->F_getTypeName();
            std::string id;
            if (kind == "gps")
                id = "GPS_";
            else if (kind == "usbl")
                id = "USBL_";
            else if (kind == "dvl bottom-track")
                id = "DVL_BT_";
            else if (kind == "dvl water-track")
                id = "DVL_WT_";
            // These kinds are numbered from 1 in the order of the project: the second "gps"
            // becomes "GPS_2". A disabled sensor takes its number too, so switching one off does
            // not shift the ids of the others.
            if (!id.empty())
                id += std::to_string(++counts[kind]);
            else if (kind == "range meter")
                id = "LBL";
            else if (kind == "depth sensor")
                id = "DEPTH";
            else if (kind == "dmi")
                id = "DMI";
            else
                continue;
            const auto* parameters =
                project->F_getVornaParameters().F_getAidingSensorParameters(sensor.get());
            // An entry already in the table is kept: only its presence and name are overwritten,
            // and its other members stay as they were.
            _S_sensorEntry& entry = m_insInformation.m_sensors[id];
            entry.m_present = parameters != nullptr && parameters->F_isEnabled();
            entry.m_name = sensor->F_getLabel();
        }
    }
    return answer;
}

} // namespace Application_Trackscan
