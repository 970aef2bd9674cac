/*
 * Declares the load and save halves for the processing settings of an INS project: one pair for
 * the whole element, then pairs for the ZUPT, altitude, calibration and navigation periods and for
 * water profiles. The period loaders put their result into a CVornaProcessingParameters passed by
 * the caller, while the period savers take a single period object, so saving several periods takes
 * one call per period. Loaders receive the application separator by pointer; savers receive it by
 * reference together with the separator for the file. Success or failure comes back as a bool.
 */
#pragma once

#include "business/data_model/adaptor_library.h"
#include "business/processing/altitude_mode.h"
#include "business/processing/calibration_mode.h"
#include "business/processing/zupt.h"
#include "business/project/cormal_ins_project.h"
#include "business/sensors/water_parameters.h"
#include "business/sensors/water_profile_definition.h"
#include "storage_xml/project/project_storage_shapes.h"

#include <string>

// The "insProcessing" element of the GUI project file: the filter options and processing period,
// the initial conditions, then heave, current modelling, atmospheric pressure, water, smoothing
// time and the ZUPT, altitude-mode and calibration periods. Values use the adaptors of their kinds
// from the library given.
namespace Storage_Xml
{

// A null element fails.
bool F_loadInsProcessing(Business_Project::CCormalInsProject& project, const Platform::CXmlElement& element,
                         const TDataFileIdentifiers& identifiers, const std::string& projectFolder,
                         const Business_Project::CAdaptorLibrary& library,
                         const std::string* applicationSeparator);
// The lookup here is a CDataFileTable, where the loader takes a TDataFileIdentifiers: loading goes
// from an identifier to a data file, saving goes the other way.
bool F_saveInsProcessing(const Business_Project::CCormalInsProject& project,
                         const Platform::CXmlElement& root, const CDataFileTable& identifiers,
                         const std::string& projectFolder, const Business_Project::CAdaptorLibrary& library,
                         const std::string& applicationSeparator, const std::string& fileSeparator);

// Shares its signature with the altitude, calibration and navigation loaders, so a change to the
// parameters of one breaks a caller that treats the four alike.
bool F_loadZupt(const Platform::CXmlElement& element,
                Business_Processing_Ins::CVornaProcessingParameters& parameters,
                const Business_Project::CProcessingTimeAdaptor* adaptor,
                const std::string* applicationSeparator);
bool F_loadAltitudeMode(const Platform::CXmlElement& element,
                        Business_Processing_Ins::CVornaProcessingParameters& parameters,
                        const Business_Project::CProcessingTimeAdaptor* adaptor,
                        const std::string* applicationSeparator);
bool F_loadCalibrationMode(const Platform::CXmlElement& element,
                           Business_Processing_Ins::CVornaProcessingParameters& parameters,
                           const Business_Project::CProcessingTimeAdaptor* adaptor,
                           const std::string* applicationSeparator);
// Modes -2, 0, 3, 5 and 100 in the "carModel"/"zuptAuto" form, any other as "mode".
bool F_saveZupt(const Business_Processing_Ins::CZupt& zupt, const Platform::CXmlElement& insProcessing,
                const std::string& applicationSeparator, const std::string& fileSeparator);
// Unlike the loader, takes the enclosing "insProcessing" element and no processing time adaptor.
bool F_saveAltitudeMode(const Business_Processing_Ins::CAltitudeMode& mode,
                        const Platform::CXmlElement& insProcessing, const std::string& applicationSeparator,
                        const std::string& fileSeparator);
bool F_saveCalibrationMode(const Business_Processing_Ins::CCalibrationMode& mode,
                           const Platform::CXmlElement& insProcessing,
                           const std::string& applicationSeparator, const std::string& fileSeparator);
// The result goes into the same parameters object as the other period kinds, so the caller passes
// one object through the whole load.
bool F_loadNavigationMode(const Platform::CXmlElement& element,
                          Business_Processing_Ins::CVornaProcessingParameters& parameters,
                          const Business_Project::CProcessingTimeAdaptor* adaptor,
                          const std::string* applicationSeparator);
// Takes a CNavigationModePeriod, not the whole parameters object, and the enclosing element under
// which the period is written.
bool F_saveNavigationMode(const Business_Processing_Ins::CNavigationModePeriod& mode,
                          const Platform::CXmlElement& insProcessing, const std::string& applicationSeparator,
                          const std::string& fileSeparator);

// A profile whose path the parameters already hold (without regard to case) fails.
bool F_loadWaterProfile(const Platform::CXmlElement& element,
                        Business_Processing_Ins::CWaterParameters& water, const std::string& projectFolder,
                        const Business_UserInterface_Text::CGeographicPositionAdaptor& position,
                        const Business_UserInterface_Text::CDateTimeAdaptor& dateAdaptor,
                        const std::string* applicationSeparator);
// The project folder and the position and date adaptors mirror those of F_loadWaterProfile. Both
// directions need the same kinds of adaptor, or a saved value would be read back in another form.
bool F_saveWaterProfile(const Business_Processing_Ins::CWaterProfileDefinition& profile,
                        const Platform::CXmlElement& water, const std::string& projectFolder,
                        const Business_UserInterface_Text::CGeographicPositionAdaptor& position,
                        const Business_UserInterface_Text::CDateTimeAdaptor& dateAdaptor,
                        const std::string& applicationSeparator, const std::string& fileSeparator);

} // namespace Storage_Xml
