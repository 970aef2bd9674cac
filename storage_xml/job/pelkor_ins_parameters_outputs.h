#pragma once

#include "business/processing/dazov_processing_parameters.h"
#include "business/processing/output_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/synchronized_output.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/base_station.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"

#include <string>

// The gnssProcessing element and the output elements of the engine parameters file. Answers as in
// pelkor_ins_parameters_shapes.h.
namespace Storage_Xml
{

// Nothing (true) when GNSS processing is off.
bool F_saveGnssProcessing(const Business_Project::CCormalInsProject& project,
                          const Platform::CXmlElement& root, const std::string& folder,
                          std::string* failure = nullptr);
bool F_saveBaseStation(const Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                       const Business_Gnss::CBaseStation& station,
                       const Platform::CXmlElement& gnssProcessing, const std::string& folder,
                       std::string* failure = nullptr);

bool F_saveOutput(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                  const Business_Processing_Ins::COutputParameters& output, const CDataFileTable& files,
                  bool expertMode, std::string* failure = nullptr);
// The rate's value must be valid; synchro is written in expert mode only.
bool F_saveOutputRate(const Business_Processing_Ins::COutputRate& rate, const Platform::CXmlElement& output,
                      bool expertMode, std::string* failure = nullptr);
bool F_saveSynchronizedOutput(const Business_Processing_Ins::CSynchronizedOutput& synchronized,
                              const Platform::CXmlElement& output, const CDataFileTable& files,
                              std::string* failure = nullptr);

} // namespace Storage_Xml
