#pragma once

#include "gui/framework/queries/update_hints.h"
#include "gui/framework/user_action.h"

#include <string>

namespace Application_CormalIns
{
class CQorDocument;
}
namespace Business_Project
{
class CCormalInsProject;
}
namespace Business_Processing
{
class CQdfDataFile;
}
namespace Business_Inertial
{
class CAidingSensor;
class CDvl;
} // namespace Business_Inertial
namespace Business_Gnss
{
class CBaseStation;
}
namespace Business_Processing_Ins
{
class CAltitudeMode;
class CCalibrationMode;
class CZupt;
class COperatingMode;
class CUserSd;
class CMinimumSd;
class COutputParameters;
class COutputRate;
class CSynchronizedOutput;
class CWaterProfileDefinition;
} // namespace Business_Processing_Ins

// The edits of the processing project. Every action runs once through the document's executor and
// is then destroyed: there is no undo. An action that answers false has changed nothing, neither the
// project nor the document's modified flags; a successful one marks the document modified and its
// processing changed, then tells the views with its hint. A change that would leave its object as
// it is answers false too, so the document is marked modified exactly when the project changed.
namespace Application_CormalIns_UserActions
{
// The hints of the processing project's edits, from Application_Base::E_hintFirstProcessing on past
// the framework's own; the object each one names follows the name.
enum E_qorHint
{
    E_hintVornaAttributes = Application_Base::E_hintFirstProcessing,
    E_hintInitialConditions,
    E_hintCurrentModeling,
    E_hintAtmosphericPressure,
    E_hintWaterParameters,
    E_hintAltitudeModeAdded, // the period, for the three
    E_hintAltitudeModeChanged,
    E_hintAltitudeModeRemoved,
    E_hintCalibrationModeAdded,
    E_hintCalibrationModeChanged,
    E_hintCalibrationModeRemoved,
    E_hintZuptAdded,
    E_hintZuptChanged,
    E_hintZuptRemoved,
    E_hintAdvancedParameter, // the parameter's name, a std::string
    E_hintGnssParameters,    // the GNSS processing parameters
    E_hintBaseStationAdded,  // the station, for the three
    E_hintBaseStationChanged,
    E_hintBaseStationRemoved,
    E_hintAidingSensorAdded, // the sensor
    E_hintAidingSensorRemoved,
    E_hintInsAttributes,
    E_hintMisalignment, // the misalignment
    E_hintLeverArm,     // the lever arm
    E_hintSpeedBias,    // the speed bias
    E_hintOutputAdded,  // the output, for the three
    E_hintOutputChanged,
    E_hintOutputRemoved,
    E_hintOutputRateAdded, // the period, for every period hint below
    E_hintOutputRateChanged,
    E_hintOutputRateRemoved,
    E_hintSynchronizedOutputAdded,
    E_hintSynchronizedOutputChanged,
    E_hintSynchronizedOutputRemoved,
    E_hintOperatingModeAdded,
    E_hintOperatingModeChanged,
    E_hintOperatingModeRemoved,
    E_hintUserSdAdded,
    E_hintUserSdChanged,
    E_hintUserSdRemoved,
    E_hintMinimumSdAdded,
    E_hintMinimumSdChanged,
    E_hintMinimumSdRemoved,
    E_hintAidingSensorChanged,           // the sensor
    E_hintAidingSensorParametersChanged, // the sensor's processing parameters
    E_hintWaterProfileAdded,             // the definition, for the three
    E_hintWaterProfileChanged,
    E_hintWaterProfileRemoved
};
// Past every hint of the framework, whichever it adds: the views tell the two lists apart by value.
static_assert(static_cast<int>(E_hintVornaAttributes) ==
                      static_cast<int>(Application_Base::E_hintFirstProcessing) &&
                  static_cast<int>(E_hintVornaAttributes) >
                      static_cast<int>(Application_Base::E_hintRebuildProcessing),
              "the processing project's hints follow the framework's");

// The base of every edit of the processing project. The hint object of a removal is the address
// of an object already destroyed: receivers compare it, never read through it.
class CQorUserAction : public Tools_Application::CUserAction
{
  public:
    explicit CQorUserAction(Application_CormalIns::CQorDocument* document);

    Application_CormalIns::CQorDocument* F_getQorDocument() const { return m_qorDocument; }

  protected:
    // The document's project; none when it has none.
    Business_Project::CCormalInsProject* F_getProject() const;
    // The end of every successful edit: modified, processing changed, then the views told.
    bool F_commit(int hint, const void* object) const;
    // A warning of the action, shown by the document.
    void P_warn(const std::string& text) const;

  private:
    Application_CormalIns::CQorDocument* m_qorDocument;
};

// Aiding-sensor additions: the sensor with its constructor's defaults, enabled processing
// parameters, and its installation values blank (reported until the user types them).
class CAddGps : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddDepthSensor : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddRangeMeter : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddUsbl : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddEmLog : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddDmi : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
// A DVL: a bottom-track and a water-track sensor linked as partners, one hint naming the first.
class CAddDvl : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};

// Periods of the filter parameters, with open bounds.
class CAddAltitudeMode : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddCalibrationMode : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};
class CAddZupt : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
};

// Periods of an aiding sensor on all its axes; refused without a message when the sensor has no
// processing parameters.
class CAddSensorPeriod : public CQorUserAction
{
  public:
    CAddSensorPeriod(Application_CormalIns::CQorDocument* document,
                     const Business_Inertial::CAidingSensor* sensor)
        : CQorUserAction(document), m_sensor(sensor)
    {
    }

  protected:
    const Business_Inertial::CAidingSensor* m_sensor;
};
class CAddOperatingMode : public CAddSensorPeriod
{
  public:
    using CAddSensorPeriod::CAddSensorPeriod;
    bool F_do() override;
};
class CAddUserSd : public CAddSensorPeriod
{
  public:
    using CAddSensorPeriod::CAddSensorPeriod;
    bool F_do() override;
};
class CAddMinimumSd : public CAddSensorPeriod
{
  public:
    using CAddSensorPeriod::CAddSensorPeriod;
    bool F_do() override;
};

// An output labelled "output-NN" with the first number whose label is free. The counter is shared
// by every document and starts again at 1 with each new document.
class CAddOutputParameters : public CQorUserAction
{
  public:
    using CQorUserAction::CQorUserAction;
    bool F_do() override;
    static void P_resetLabelCounter();
};

class CAddOutputRate : public CQorUserAction
{
  public:
    CAddOutputRate(Application_CormalIns::CQorDocument* document,
                   Business_Processing_Ins::COutputParameters* output)
        : CQorUserAction(document), m_output(output)
    {
    }
    bool F_do() override;

  private:
    Business_Processing_Ins::COutputParameters* m_output;
};
class CAddSynchronizedOutput : public CQorUserAction
{
  public:
    CAddSynchronizedOutput(Application_CormalIns::CQorDocument* document,
                           Business_Processing_Ins::COutputParameters* output)
        : CQorUserAction(document), m_output(output)
    {
    }
    bool F_do() override;

  private:
    Business_Processing_Ins::COutputParameters* m_output;
};

// A custom base station, with the data file when a path is given.
class CAddBaseStation : public CQorUserAction
{
  public:
    CAddBaseStation(Application_CormalIns::CQorDocument* document, std::string dataFilePath)
        : CQorUserAction(document), m_dataFilePath(std::move(dataFilePath))
    {
    }
    bool F_do() override;

  private:
    std::string m_dataFilePath;
};

// A water-profile database holding exactly one profile; its label, date and position are copied.
class CAddWaterProfileDefinition : public CQorUserAction
{
  public:
    CAddWaterProfileDefinition(Application_CormalIns::CQorDocument* document, std::string path)
        : CQorUserAction(document), m_path(std::move(path))
    {
    }
    bool F_do() override;

  private:
    std::string m_path;
};

// Removals: each asks the owner of its target to remove and delete it; false when the owner does
// not hold it.
template <class T> class CRemoveObject : public CQorUserAction
{
  public:
    CRemoveObject(Application_CormalIns::CQorDocument* document, const T* target)
        : CQorUserAction(document), m_target(target)
    {
    }

  protected:
    const T* m_target;
};
class CRemoveAltitudeMode : public CRemoveObject<Business_Processing_Ins::CAltitudeMode>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveCalibrationMode : public CRemoveObject<Business_Processing_Ins::CCalibrationMode>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveZupt : public CRemoveObject<Business_Processing_Ins::CZupt>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveOperatingMode : public CRemoveObject<Business_Processing_Ins::COperatingMode>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveUserSd : public CRemoveObject<Business_Processing_Ins::CUserSd>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveMinimumSd : public CRemoveObject<Business_Processing_Ins::CMinimumSd>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveOutputParameters : public CRemoveObject<Business_Processing_Ins::COutputParameters>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveOutputRate : public CRemoveObject<Business_Processing_Ins::COutputRate>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveSynchronizedOutput : public CRemoveObject<Business_Processing_Ins::CSynchronizedOutput>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
// Every sensor kind but the DVL: its data source and parameters go with it.
class CRemoveAidingSensor : public CRemoveObject<Business_Inertial::CAidingSensor>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveGps : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
class CRemoveDepthSensor : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
class CRemoveRangeMeter : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
class CRemoveUsbl : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
class CRemoveEmLog : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
class CRemoveDmi : public CRemoveAidingSensor
{
  public:
    using CRemoveAidingSensor::CRemoveAidingSensor;
};
// One track of a DVL and its partner, each with its own hint; both stay when either cannot go.
class CRemoveDvl : public CRemoveObject<Business_Inertial::CDvl>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveBaseStation : public CRemoveObject<Business_Gnss::CBaseStation>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
class CRemoveWaterProfileDefinition : public CRemoveObject<Business_Processing_Ins::CWaterProfileDefinition>
{
  public:
    using CRemoveObject::CRemoveObject;
    bool F_do() override;
};
} // namespace Application_CormalIns_UserActions
