/*
 * Turns a project object and the wizard's answers into a project that can be processed. For a
 * template, the sources of its sensors and synchronized outputs are first noted as texts such as
 * "add01.X" and its files dropped; F_complete then adds the new files, finds the IMU channel,
 * registers the result files and ties the noted texts to the new files. The two source maps are
 * keyed by object address, so both steps must work on the same sensor and output objects. Sources
 * that match no new file are cleared and reported through the output function.
 */
#include "gui/app/new_project_completion.h"
#include "platform/file_stream.h"

#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/synchronized_output.h"
#include "business/sensors/gps.h"
#include "gui/app/imu_settings_detection.h"
#include "platform/format_message.h"

#include <cstdio>
#include <filesystem>

namespace Application_CormalIns
{
namespace fs = std::filesystem;
using Business_Processing::CQdfDataFile;
using Business_Project::CCormalInsProject;

namespace
{
// Holds a dot just as a file source does, so it must be compared whole before F_splitSource sees
// it; split, it would give the file id "internal", which matches no file.
constexpr const char* c_gnssEngineSource = "internal.gnssEngine";
constexpr const char* c_textSensorCleared =
    "The data source for the sensor '%1' of type '%2' has been cleared since "
    "this new project has only %3!d! input files.\n";
constexpr const char* c_textSyncCleared = "The data source for the synchronized output has been cleared "
                                          "since this new project has only %1!d! input "
                                          "files.\n";
constexpr int32_t c_optimizedAlgorithm = 1;
constexpr int32_t c_automaticPosition = 0;
constexpr const char* c_spatialReferenceName = "WGS84 / World mercator";
constexpr int32_t c_proj4Syntax = 2;
constexpr const char* c_spatialReferenceDefinition =
    "+proj=merc +lon_0=0 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +datum=WGS84 +units=m +no_defs";

bool F_isDurak(int32_t equipmentType)
{
    return equipmentType == 6 || equipmentType == 20 || equipmentType == 24;
}

// Only the first "." separates: channel names may hold dots, file ids never do.
bool F_splitSource(const std::string& source, std::string& fileId, std::string& channel)
{
    // "add01.a.b" gives the id "add01" and the channel "a.b". A text without a dot returns false
    // and leaves both outputs untouched.
    const std::size_t dot = source.find('.');
    if (dot == std::string::npos)
        return false;
    fileId = source.substr(0, dot);
    channel = source.substr(dot + 1);
    return true;
}

// Line ends become CR LF whether the file has LF or CR LF, and the last line gets none: "a\nb\n"
// becomes "a\r\nb". A file that cannot be opened, or that fails while being read, gives an empty
// text and not a partial one.
std::string F_readCommands(const std::string& path)
{
    Platform::CInputFileStream stream(path);
    if (!stream)
        return {};
    std::string joined;
    std::string line;
    bool first = true;
    while (std::getline(stream, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A flag marks the first line, because testing for an empty joined text would lose blank
        // lines at the top of the file.
        if (!first)
            joined += "\r\n";
        joined += line;
        first = false;
    }
    return stream.bad() ? std::string() : joined;
}

bool F_isIntermediateRequested(const CCormalInsProject& project)
{
    for (const auto& output : project.F_getOutputs())
    {
        if (output->F_isIntermediateTrajectory())
            return true;
    }
    return false;
}
} // namespace

std::string CNewProjectCompletion::F_getProjectFilePath(const std::string& folder, const std::string& name)
{
    // The extension is appended as text and does not replace one, so a dot in the name survives:
    // "/p" and "run.2" give "/p/run.2.tkprjx".
    return (fs::path(folder) / name).string() + ".tkprjx";
}

std::unique_ptr<CCormalInsProject> CNewProjectCompletion::F_createBlankProject()
{
    auto project = std::make_unique<CCormalInsProject>();
    auto& conditions = project->F_getVornaParameters().F_getInitialConditions();
    using TInput = std::remove_cvref_t<decltype(conditions)>::TInput;
    // Each setter below except the position mode gets this empty text, replacing whatever the new
    // project started with.
    const TInput empty{std::string()};
    conditions.P_setPositionMode(c_automaticPosition);
    conditions.P_setPosition(empty, empty, empty);
    conditions.P_setHorizontalAccuracy(empty);
    conditions.P_setVerticalAccuracy(empty);
    conditions.P_setAttitude(empty, empty, empty);
    conditions.P_setHeadingAccuracy(empty);
    conditions.P_setRollPitchAccuracy(empty);
    conditions.P_setSpeed(empty, empty, empty);
    conditions.P_setSpeedSd(empty, empty, empty);
    return project;
}

// Works in two passes that cannot be swapped: the sources are turned into texts while the data
// files are still there, then sources and files are removed. A sensor or output with no source, or
// whose file got no id, gets no entry in the maps, and the bind methods later leave it alone.
void CNewProjectCompletion::P_recordTemplateDataSources(CCormalInsProject& project,
                                                        TSensorSources& sensorSources,
                                                        TSyncSources& syncSources)
{
    std::map<const CQdfDataFile*, std::string> ids;
    const Business_Processing::CQdfDataSource* insSource = project.F_getInsDataSource();
    // The INS data's file takes the id "main"; when there is none, the first data file does.
    const CQdfDataFile* mainFile = insSource != nullptr ? insSource->F_getDataFile() : nullptr;
    if (mainFile == nullptr && !project.F_getDataFiles().empty())
        mainFile = project.F_getDataFiles().front().get();
    if (mainFile != nullptr)
        ids[mainFile] = "main";
    int next = 1;
    for (const auto& file : project.F_getDataFiles())
    {
        // Result files are skipped without using up a number: with the files main, result, X and
        // Y, X becomes "add01" and Y "add02".
        if (file.get() == mainFile || file.get() == project.F_getResultFile() ||
            file.get() == project.F_getForwardResultFile() || file.get() == project.F_getBackwardResultFile())
            continue;
        char id[16];
        std::snprintf(id, sizeof id, "add%02d", next++);
        ids[file.get()] = id;
    }
    for (const auto& sensor : project.F_getAidingSensors())
    {
        const Business_Processing::CQdfDataSource* source = project.F_getAidingSensorDataSource(sensor.get());
        if (source == nullptr)
            continue;
        if (source->F_isGnssEngineDataSource())
        {
            sensorSources[sensor.get()] = c_gnssEngineSource;
            continue;
        }
        const auto id = ids.find(source->F_getDataFile());
        if (id != ids.end())
            sensorSources[sensor.get()] = id->second + "." + source->F_getChannelLabel();
    }
    for (const auto& output : project.F_getOutputs())
    {
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
        {
            const Business_Processing::CQdfDataSource* source = synchronized->F_getDataSource();
            const auto id = source != nullptr ? ids.find(source->F_getDataFile()) : ids.end();
            if (id != ids.end())
                syncSources[synchronized.get()] = id->second + "." + source->F_getChannelLabel();
        }
    }

    // Sources and result slots are emptied before the files go, so that none of them is left
    // pointing at a removed file.
    project.F_setInsDataSource(nullptr, std::string());
    for (const auto& sensor : project.F_getAidingSensors())
        project.P_removeAidingSensorDataSource(sensor.get());
    project.P_removeAtmosphericPressureDataSource();
    if (project.F_getGyroStabilizedMount() != nullptr)
        project.F_setGyroStabilizedMountDataSource(nullptr, std::string());
    for (const auto& output : project.F_getOutputs())
    {
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
            synchronized->F_setDataSource(nullptr, std::string());
    }
    project.P_setResultFile(nullptr);
    project.P_setForwardResultFile(nullptr);
    project.P_setBackwardResultFile(nullptr);
    while (!project.F_getDataFiles().empty())
    {
        // The front file changes with each successful removal. A refused one must end the loop, or
        // the same file would be tried for ever.
        if (!project.F_removeDataFile(project.F_getDataFiles().front().get()))
            break;
    }
}

// The order matters: files must be in the project before a source can refer to them, and an output
// must exist before it can get a rate. An empty INS file list returns false with the project
// unchanged. A missing IMU channel returns false after files were added, so the project is then
// half filled and has to be discarded.
bool CNewProjectCompletion::F_complete(CCormalInsProject& project, const SNewProjectInputs& inputs,
                                       const TSensorSources& sensorSources, const TSyncSources& syncSources)
{
    if (inputs.insFiles.empty())
        return false;
    // The first INS file alone is used here; further entries of the list are not read.
    const std::string mainPath = inputs.insFiles.front();
    project.F_addDataFile(mainPath);
    if (!inputs.additionalDataFile.empty())
        project.F_addDataFile(inputs.additionalDataFile);
    std::string imuChannel;
    if (!CImuSettingsDetection::F_findImuChannel(mainPath, imuChannel))
        return false;
    const CQdfDataFile* mainFile = project.F_findDataFile(mainPath);
    project.F_setInsDataSource(mainFile, imuChannel);

    // The algorithm is set first: the intermediate results are decided on the one the run uses.
    project.F_getVornaParameters().P_setAlgorithm(c_optimizedAlgorithm);
    const std::string base = F_getProjectFilePath(inputs.projectFolder, inputs.projectName);
    const struct
    {
        const char* suffix;
        const char* label;
        void (CCormalInsProject::*set)(const CQdfDataFile*);
    } results[] = {
        {"-replay", "Processing result", &CCormalInsProject::P_setResultFile},
        {"-replay-fw", "Processing result (forward stage)", &CCormalInsProject::P_setForwardResultFile},
        {"-replay-bw", "Processing result (backward stage)", &CCormalInsProject::P_setBackwardResultFile}};
    // Asked before the default output is added further down, so a project without outputs gives
    // false and gets the "-replay" file alone.
    const bool intermediate = F_isIntermediateRequested(project);
    for (const auto& result : results)
    {
        if (result.set != &CCormalInsProject::P_setResultFile && !intermediate)
            continue;
        // The project extension is cut off before the suffix is added: "/p/run.tkprjx" gives
        // "/p/run-replay.qdf". Just the last extension goes, so "/p/run.2.tkprjx" gives
        // "/p/run.2-replay.qdf".
        fs::path path(base);
        path.replace_extension();
        CQdfDataFile* file = project.F_addDataFile(path.string() + result.suffix + ".qdf");
        if (file != nullptr && project.F_isProjectDataFile(file))
        {
            (project.*result.set)(file);
            project.P_setDataFileLabel(file, result.label);
        }
    }

    const CQdfDataFile* additional =
        inputs.additionalDataFile.empty() ? nullptr : project.F_findDataFile(inputs.additionalDataFile);
    P_bindSensorDataSources(project, additional, mainFile, sensorSources);
    P_bindSynchronizedOutputDataSources(project, additional, mainFile, syncSources);

    if (project.F_getOutputs().empty())
        project.F_addOutput("primary");
    for (const auto& output : project.F_getOutputs())
    {
        // An output that already has a rate or a synchronized output keeps its setup. One with
        // neither gets the default rate over a period whose two ends are undefined.
        if (!output->F_getOutputRates().empty() || !output->F_getSynchronizedOutputs().empty())
            continue;
        using TTimeInput = Business_Processing::CUserProcessingPeriod::TTimeInput;
        const TTimeInput open{
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined)};
        output->F_addOutputRate(Business_Processing::CUserProcessingPeriod(open, open),
                                Business_Processing_Ins::COutputRate::TInput(m_settings.defaultOutputRate));
    }
    P_prepareGnssProcessing(project, inputs.gnssRoverFile);

    int32_t equipmentType = 0;
    if (CImuSettingsDetection::F_readEquipmentType(mainPath, imuChannel, equipmentType))
    {
        Business_Inertial::CIns& ins = project.F_getIns();
        // The two values are reset together, and just when both are non-zero; if one is already 0,
        // the other stays as it is. When the equipment type cannot be read, neither changes.
        if (!F_isDurak(equipmentType) && ins.F_getAccelerometer() != 0 && ins.F_getGyro() != 0)
        {
            ins.P_setAccelerometer(0);
            ins.P_setGyro(0);
        }
    }
    // A spatial reference that came with the template or configuration is kept.
    if (project.F_getSpatialReference() == nullptr)
        project.P_setSpatialReference(c_spatialReferenceName, c_proj4Syntax, c_spatialReferenceDefinition);
    return true;
}

// Resolves the noted texts against at most two files, "main" and "add01". A text such as "add02.X"
// finds no file, so the source is cleared and reported with the number of files known here, 1 or
// 2. A sensor without an entry keeps what it has.
void CNewProjectCompletion::P_bindSensorDataSources(CCormalInsProject& project,
                                                    const CQdfDataFile* additional, const CQdfDataFile* main,
                                                    const TSensorSources& sources)
{
    if (main == nullptr)
        return;
    std::map<std::string, const CQdfDataFile*> files{{"main", main}};
    if (additional != nullptr)
        files["add01"] = additional;
    for (const auto& sensor : project.F_getAidingSensors())
    {
        const auto entry = sources.find(sensor.get());
        if (entry == sources.end())
            continue;
        // The engine is accepted as a source for GPS sensors alone. The same text on another kind
        // of sensor falls through to the split and is cleared as unmatched.
        if (entry->second == c_gnssEngineSource && dynamic_cast<const Business_Inertial::CGps*>(sensor.get()))
        {
            project.P_removeAidingSensorDataSource(sensor.get());
            project.F_setAidingSensorGnssEngineSource(sensor.get());
            continue;
        }
        std::string fileId;
        std::string channel;
        const bool split = F_splitSource(entry->second, fileId, channel);
        const auto file = split ? files.find(fileId) : files.end();
        if (file == files.end())
        {
            project.P_removeAidingSensorDataSource(sensor.get());
            m_output(
                Platform::F_formatMessage(c_textSensorCleared, {sensor->F_getLabel(), sensor->F_getTypeName(),
                                                                static_cast<int>(files.size())}));
            continue;
        }
        project.F_setAidingSensorDataSource(sensor.get(), file->second, channel);
    }
}

// Matches texts to files as the sensor method does, but has no GNSS engine case: that text would
// be split, find no file and be cleared. Clearing means setting a null file with an empty channel.
void CNewProjectCompletion::P_bindSynchronizedOutputDataSources(CCormalInsProject& project,
                                                                const CQdfDataFile* additional,
                                                                const CQdfDataFile* main,
                                                                const TSyncSources& sources)
{
    if (main == nullptr)
        return;
    std::map<std::string, const CQdfDataFile*> files{{"main", main}};
    if (additional != nullptr)
        files["add01"] = additional;
    for (const auto& output : project.F_getOutputs())
    {
        for (const auto& synchronized : output->F_getSynchronizedOutputs())
        {
            const auto entry = sources.find(synchronized.get());
            if (entry == sources.end())
                continue;
            std::string fileId;
            std::string channel;
            const bool split = F_splitSource(entry->second, fileId, channel);
            const auto file = split ? files.find(fileId) : files.end();
            if (file == files.end())
            {
                synchronized->F_setDataSource(nullptr, std::string());
                m_output(Platform::F_formatMessage(c_textSyncCleared, {static_cast<int>(files.size())}));
                continue;
            }
            synchronized->F_setDataSource(file->second, channel);
        }
    }
}

void CNewProjectCompletion::P_fillElevationMask(CCormalInsProject& project, double defaultMask)
{
    auto& gnss = project.F_getGnssParameters();
    const auto& mask = gnss.F_getElevationMask();
    if (mask.F_isBlank())
        gnss.P_setElevationMask(std::remove_cvref_t<decltype(mask)>(defaultMask));
}

// An empty rover path switches GNSS processing off. The elevation mask and the commands are filled
// in before that is checked, so they are present even in a project that does not use GNSS yet.
// Commands already in the project are not replaced.
void CNewProjectCompletion::P_prepareGnssProcessing(CCormalInsProject& project, const std::string& roverFile)
{
    auto& gnss = project.F_getGnssParameters();
    gnss.P_setEnabled(!roverFile.empty());
    gnss.P_setRoverDataFile(roverFile);
    P_fillElevationMask(project, m_settings.elevationMask);
    if (gnss.F_getCommands().empty() && !m_settings.commandsFile.empty())
        gnss.P_setCommands(F_readCommands(m_settings.commandsFile));
    if (!gnss.F_isEnabled())
        return;
    for (const auto& sensor : project.F_getAidingSensors())
    {
        // One GPS sensor is enough, so a template that brings its own gets no second one.
        if (dynamic_cast<const Business_Inertial::CGps*>(sensor.get()) != nullptr)
            return;
    }
    auto gps = std::make_unique<Business_Inertial::CGps>();
    gps->P_setLabel("brexa-gps");
    using TInput = Business_Installation::CLeverArm::TInput;
    const TInput empty{std::string()};
    gps->F_getLeverArm().P_setXv1(empty);
    gps->F_getLeverArm().P_setXv2(empty);
    gps->F_getLeverArm().P_setXv3(empty);
    // The plain pointer is taken before the move, which leaves gps null. The parameters created
    // below refer to the sensor by this address, so the sensor is handed to the project first.
    const Business_Inertial::CAidingSensor* added = gps.get();
    project.P_addAidingSensor(std::move(gps));
    project.F_getVornaParameters().F_setAidingSensorParameters(
        std::make_unique<Business_Processing_Ins::CAidingSensorParameters>(added));
}
} // namespace Application_CormalIns
