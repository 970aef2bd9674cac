#pragma once

// A marine mission whose DVL logs both tracks, for the tests that add its DVL as a user does: the
// job's own DVL gives the installation the user types, and the job without it the project.
#include "business/processing/vorna_processing_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_source.h"
#include "business/sensors/dvl.h"
#include "storage_xml/job/pelkor_ins_parameters_import.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace App_Test
{
// Writes a two-minute mission (one minute at rest) with a DVL of both tracks into the folder, and
// without-dvl.xml beside its job.xml; the job's own project, or none when a step failed.
inline std::unique_ptr<Business_Project::CCormalInsProject>
F_makeDvlMission(const std::string& maker, const std::filesystem::path& folder)
{
    QProcess run;
    run.start(QString::fromStdString(maker),
              {"--rest", "60", "--sensors", "dvl,water-track", QString::fromStdString(folder.string()), "2"});
    if (!run.waitForFinished(300000) || run.exitCode() != 0)
        return nullptr;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    auto own = Storage_Xml::F_importPelkorInsParameters((folder / "job.xml").string(), error);
    std::ifstream in(folder / "job.xml", std::ios::binary);
    std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t begin = job.find("<dvl");
    const std::size_t end = job.find("</dvl>");
    if (!own || begin == std::string::npos || end == std::string::npos)
        return nullptr;
    job.erase(begin, end + std::string("</dvl>").size() - begin);
    std::ofstream(folder / "without-dvl.xml", std::ios::binary) << job;
    return own;
}

// What the user gives a DVL track as added: the label "DVL" that both tracks share, the own DVL's
// installation and the recording's channel of the track. False when the project has no such track.
inline bool F_completeAddedTrack(Business_Project::CCormalInsProject& project, Business_Inertial::CDvl& added,
                                 const Business_Project::CCormalInsProject& own)
{
    for (const auto& sensor : own.F_getAidingSensors())
    {
        const auto* dvl = dynamic_cast<const Business_Inertial::CDvl*>(sensor.get());
        if (dvl == nullptr || dvl->F_getTrack() != added.F_getTrack())
            continue;
        added.P_setLabel("DVL");
        added.F_getLeverArm() = dvl->F_getLeverArm();
        added.F_getMisalignment() = dvl->F_getMisalignment();
        added.P_setScaleFactor(dvl->F_getScaleFactor());
        added.F_getSpeedBias() = dvl->F_getSpeedBias();
        const bool bottom = added.F_getTrack() == Business_Inertial::CDvl::s_trackBottom;
        return project.F_setAidingSensorDataSource(&added, project.F_getInsDataSource()->F_getDataFile(),
                                                   bottom ? "DVL_BT" : "DVL_WT") != nullptr;
    }
    return false;
}
} // namespace App_Test
