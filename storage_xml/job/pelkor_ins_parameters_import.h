#pragma once

#include "business/processing/aiding_sensor_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/sensors/three_axis_values.h"
#include "business/time/user_processing_period.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/storage_xml_exception.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The frame of the GUI's import of an engine parameters file into a new project: the file table,
// the data files, the project's UTC origin and the small readers that every group shares.
namespace Storage_Xml
{

// File identifier (compared exactly) to the data file of the new project; lives for one import.
using TImportFileTable = std::map<std::string, Business_Processing::CQdfDataFile*>;

// A new project from the engine parameters file at the path, or none with the reason in exception
// (which may stay empty for a refusal without one). No failure hands back part of a project.
// What the file holds that the project cannot is not imported: each such element is named in notes.
std::unique_ptr<Business_Project::CCormalInsProject>
F_importPelkorInsParameters(const std::string& path, std::unique_ptr<CStorageXmlException>& exception,
                            std::vector<std::string>* notes = nullptr);

// The folder against which the file's relative paths are taken: the file's own folder, made
// absolute from the current directory and normalised.
std::string F_importFolder(const std::string& parametersPath);
// A relative path joined to the folder and normalised; an absolute or empty path as it stands.
std::string F_resolveImportPath(const std::string& folder, const std::string& path);

// The root's utcOrigin (absent: no origin) as the project's time reference. False, with the
// bad-attribute message, for a text that is not a date and time.
bool F_importUtcOrigin(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                       std::unique_ptr<CStorageXmlException>& exception);

// Every inputFile and outputFile of the root, in document order, into the project and the table;
// the last outputFile is the project's result file. A path already in the project (the result
// file that is also read as an input) binds the identifier to that project's file. False, with a
// message naming the element and the attribute, at the first refused element.
bool F_importDataFiles(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                       const std::string& folder, TImportFileTable& files,
                       std::unique_ptr<CStorageXmlException>& exception);

// The element's path attribute "identifier.label" through the table. Cut at the first "."
// only, as identifiers never hold one while channel labels may. False (outputs untouched) without
// a path, with an empty identifier or one the table does not hold.
bool F_resolveDataSourcePath(const Platform::CXmlElement& element, const TImportFileTable& files,
                             Business_Processing::CQdfDataFile*& dataFile, std::string& channelLabel);

// xv1 xv2 xv3 / heading roll pitch / xs1 xs2 xs3 into the three values; true (and the values
// set) only when all three attributes are numbers.
bool F_readLeverArmAttributes(const Platform::CXmlElement& element,
                              Business_Installation::CThreeAxisValues& values);
bool F_readAngleAttributes(const Platform::CXmlElement& element,
                           Business_Installation::CThreeAxisValues& values);
bool F_readXsAttributes(const Platform::CXmlElement& element,
                        Business_Installation::CThreeAxisValues& values);

// from and to in seconds; an absent bound is an open one. False (period untouched) for a bound
// that is not a number.
bool F_readPeriodAttributes(const Platform::CXmlElement& element,
                            Business_Processing::CUserProcessingPeriod& period);

// Every advancedParameters/parameter of the root that has a name and a value; a later parameter
// of the same name wins. Always true.
bool F_importAdvancedParameters(const Platform::CXmlElement& root,
                                Business_Project::CCormalInsProject& project);

// The ins element of the root: types, rough and fine misalignment, the INS data source (none
// without a dataSource). False with a message naming the refused item.
bool F_importIns(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& root,
                 const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
// A gyroStabilizedMount element as the project's new mount, with its data source (none without a
// dataSource); absent misalignments are zero. False with a message naming the refused item; the
// project's former mount stays when a lever arm or misalignment is refused.
bool F_importGyroStabilizedMount(Business_Project::CCormalInsProject& project,
                                 const Platform::CXmlElement& element, const TImportFileTable& files,
                                 std::unique_ptr<CStorageXmlException>& exception);

// Where the sensor element puts its sensor: the location attribute, or the gyro-stabilized
// platform when the file has a mount and the vehicle otherwise. False for an unlisted location
// or the platform in a file without a mount.
bool F_readSensorLocation(const Platform::CXmlElement& element, Business_Inertial::CAidingSensor& sensor);
// enabled, then every operatingMode, userSd and minimumSd child of a sensor or DVL track element.
// False, with a message naming the refused item, at the first refusal.
bool F_importAidingSensorParameters(const Platform::CXmlElement& element,
                                    Business_Processing_Ins::CAidingSensorParameters& parameters,
                                    std::unique_ptr<CStorageXmlException>& exception);
// One period each, on its axis; false when a value is refused or the sensor has not that axis.
bool F_importOperatingMode(const Platform::CXmlElement& element,
                           Business_Processing_Ins::CAidingSensorParameters& parameters);
bool F_importUserSd(const Platform::CXmlElement& element,
                    Business_Processing_Ins::CAidingSensorParameters& parameters);
bool F_importMinimumSd(const Platform::CXmlElement& element,
                       Business_Processing_Ins::CAidingSensorParameters& parameters);

// One aiding-sensor element each: the sensor appended to the project with its data source (none
// without a dataSource; for gps also the GNSS engine) and its processing parameters. A dvl element
// gives a sensor per track child, linked when both are present. False with a message naming the
// refused item; a sensor refused before it is appended is not added.
bool F_importGps(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importDvl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importDepthSensor(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                         const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importRangeMeter(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                        const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importUsbl(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                  const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importEmLog(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                   const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
bool F_importDmi(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                 const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);

// The insProcessing element (none: refused with its missing-element message) into the filter
// parameters: options, period, initial conditions, heave, current, pressure, water with its
// profiles, smoothing time and the ZUPT, altitude-mode, navigation-mode and calibration periods (the writer's
// calibDptSensor and its other name calibrationMode). False with a message naming the item.
bool F_importInsProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                           const TImportFileTable& files, const std::string& folder,
                           std::unique_ptr<CStorageXmlException>& exception);
// One period each; false when a value is refused or the filter parameters refuse the period.
bool F_importZupt(const Platform::CXmlElement& element,
                  Business_Processing_Ins::CVornaProcessingParameters& parameters);
bool F_importAltitudeMode(const Platform::CXmlElement& element,
                          Business_Processing_Ins::CVornaProcessingParameters& parameters);
bool F_importNavigationMode(const Platform::CXmlElement& element,
                            Business_Processing_Ins::CVornaProcessingParameters& parameters);
bool F_importCalibrationMode(const Platform::CXmlElement& element,
                             Business_Processing_Ins::CVornaProcessingParameters& parameters);
// One water/profile element; false when an attribute is missing or bad or the path is already
// defined (regardless of case).
bool F_importWaterProfile(Business_Processing_Ins::CWaterParameters& water,
                          const Platform::CXmlElement& element, const std::string& folder);

// The gnssProcessing element; none disables GNSS processing. The rover, elevation mask and
// commands are required also when it is disabled. False with a message naming the item.
bool F_importGnssProcessing(Business_Project::CCormalInsProject& project,
                            const Platform::CXmlElement& element, const std::string& folder,
                            std::unique_ptr<CStorageXmlException>& exception);
// One baseStation: "CUSTOM_" before the id makes a custom station; an absent crf is an empty
// reference frame.
bool F_importBaseStation(Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                         const Platform::CXmlElement& element, const std::string& folder,
                         std::unique_ptr<CStorageXmlException>& exception);
// One output element with its rates and synchronized outputs. False with a message naming the item.
bool F_importOutput(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                    const TImportFileTable& files, std::unique_ptr<CStorageXmlException>& exception);
// False for a bad period or value (a negative rate included) or a path the table does not resolve.
bool F_importOutputRate(const Platform::CXmlElement& element,
                        Business_Processing_Ins::COutputParameters& output);
bool F_importSynchronizedOutput(const Platform::CXmlElement& element, const TImportFileTable& files,
                                Business_Processing_Ins::COutputParameters& output);

} // namespace Storage_Xml
