#pragma once

#include "business/project/cormal_ins_project.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/job/data_file_table.h"

#include <memory>
#include <string>

// The writer of the engine parameters file (root "pelkorInsParameters"): the file through which
// the GUI hands a processing job to the engine.
namespace Storage_Xml
{

// Writes the project's engine parameters to the path. The expert-mode flag adds the DVL and EM-log
// biases, the mount's misalignments and the synchro of output rates; the out-of-straightness flag
// is written on insProcessing. The file is written under a temporary name beside the target and
// renamed when complete, so a failed write leaves whatever was at the path untouched.
// False with a new error object when the write fails: a value that cannot be written (named in
// the message), a failed DOM operation, or a file that cannot be written. The project is only read.
// The paths of the data, water-profile and GNSS files are written relative to the file's folder (a
// file kept beside its data), or absolute (a file written for one run, in a temporary folder).
enum class E_parametersPaths
{
    relative,
    absolute
};
bool F_savePelkorInsParameters(const Business_Project::CCormalInsProject& project, const std::string& path,
                               bool expertMode, bool outOfStraightness,
                               std::unique_ptr<CStorageXmlException>& exception,
                               E_parametersPaths paths = E_parametersPaths::relative);

// The root's utcOrigin when the project's time reference holds a valid date-time. Always true.
bool F_saveUtcOrigin(const Platform::CXmlElement& root, const Business_Project::CCormalInsProject& project);
// Builds the file table (INS, mount and pressure sources, every aiding sensor's source, the
// synchronized outputs' sources, in that order), then writes one inputFile per entry and the
// outputFile of the project's result file. Paths relative to the folder, absolute without one.
// Always true.
bool F_saveDataFiles(const Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                     const std::string& folder, CDataFileTable& files);
// The advancedParameters element with one parameter per stored value; true.
bool F_saveAdvancedParameters(const Business_Project::CCormalInsProject& project,
                              const Platform::CXmlElement& root);

} // namespace Storage_Xml
