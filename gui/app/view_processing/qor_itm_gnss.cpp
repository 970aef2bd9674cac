#include "gui/app/view_processing/qor_itm_gnss.h"

#include "business/processing/dazov_processing_parameters.h"
#include "business/project/cormal_ins_project.h"
#include "business/rules/rule_codes.h"
#include "business/rules/rule_violation.h"
#include "business/sensors/base_station.h"
#include "gui/app/qor_user_actions_change.h"
#include "gui/app/view_processing/qor_dazov_commands_editor_dlg.h"
#include "gui/app/view_processing/qor_itm_base_station.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_view_processing.h"

#include <QDialog>

namespace Application_CormalIns_View_Processing
{
namespace Actions = Application_CormalIns_UserActions;
namespace Code = Business::RuleCode;
using TInput = CQorItmNumericValueEdit::TInput;

namespace Gnss_Tables
{
const std::vector<std::string> c_enabledDisabled = {"Enabled", "Disabled"};
} // namespace Gnss_Tables

namespace
{
// The check's rule for the mask, held before a typed value is taken: valid, within -90..90.
bool F_checkElevationMask(const TInput& input, uint32_t code, Business::TRuleViolationList& violations,
                          const Business::CBusinessObject& object)
{
    if (!input.F_isValid())
    {
        Business::P_addRuleViolation(code, violations, object);
        return false;
    }
    if (input.F_getValue() < -90.0 || input.F_getValue() > 90.0)
    {
        Business::P_addRuleViolation(Code::gnssElevationMaskRange, violations, object);
        return false;
    }
    return true;
}
} // namespace

CQorItmDazovCommandsEdit::CQorItmDazovCommandsEdit(CQorViewProcessing* view, const std::string& label,
                                                   const std::string& commands)
    : CQorItmEdit(view, label, commands, true, false)
{
}

bool CQorItmDazovCommandsEdit::F_browse(std::string& text)
{
    return F_editCommands(text);
}

bool CQorItmDazovCommandsEdit::F_editCommands(std::string& text)
{
    Application_CormalIns::CDazovCommandsEditorDlg dialog(text, F_getGridControl());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.F_getText();
    return true;
}

CQorItmDazovRover::CQorItmDazovRover(CQorViewProcessing* view,
                                     const Business_Processing_Gnss::CDazovProcessingParameters* parameters)
    : CQorItmSection(view, "Rover"), m_parameters(parameters)
{
}

bool CQorItmDazovRover::F_getSbfFile(std::string& path, bool& rover) const
{
    path = m_parameters->F_getRoverDataFile();
    rover = true;
    return true;
}

CQorItmDazovProcessingParameters::CQorItmDazovProcessingParameters(
    Business_Processing_Gnss::CDazovProcessingParameters* parameters, CQorViewProcessing* view,
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* grid)
    : CQorItmCombo(
          view,
          F_findOrCreateList(grid, "gnssProcessingParametersEnabledDisabled", Gnss_Tables::c_enabledDisabled),
          "GNSS processing parameters", parameters->F_isEnabled() ? 0 : 1),
      m_parameters(parameters), m_grid(grid)
{
    P_setBold(true);
    m_rover = new CQorItmDazovRover(view, parameters);
    m_roverFile =
        new CQorItmPathEdit(view, "Data file", parameters->F_getRoverDataFile(), c_roverFileFilter, false);
    m_rover->F_insertChild(m_roverFile);
    m_elevationMask = Qor_Items::F_newNumericRow(view, "Elevation mask", parameters->F_getElevationMask(),
                                                 Qor_Items::F_findAdaptor(view, "generic-angle"),
                                                 &F_checkElevationMask, Code::gnssElevationMaskInvalid);
    m_commands = new CQorItmDazovCommandsEdit(view, "Additional commands", parameters->F_getCommands());
    F_insertChild(m_rover);
    F_insertChild(m_elevationMask);
    F_insertChild(m_commands);
    for (const auto& station : parameters->F_getBaseStations())
    {
        CQorItmBaseStation* item = F_addBaseStation(station.get());
        Qor_Items::P_collapse(item);
        item->setSelected(false);
    }
    P_register(parameters, this);
}

std::vector<CQorItmBaseStation*> CQorItmDazovProcessingParameters::F_getBaseStationItems() const
{
    std::vector<CQorItmBaseStation*> items;
    for (int index = 0; index < childCount(); ++index)
        if (auto* item = dynamic_cast<CQorItmBaseStation*>(child(index)))
            items.push_back(item);
    return items;
}

void CQorItmDazovProcessingParameters::P_notifyChanged()
{
    Actions::_S_dazovAttributes attributes;
    attributes.enabled = F_getCurSel() == 0;
    attributes.roverDataFile = m_parameters->F_getRoverDataFile();
    attributes.outputGnssPvt = m_parameters->F_isOutputGnssPvt();
    attributes.elevationMask = m_parameters->F_getElevationMask();
    attributes.commands = m_parameters->F_getCommands();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeDazovProcessingParametersAttributes>(
                                    Qor_Items::F_getDocument(*this), attributes));
}

void CQorItmDazovProcessingParameters::P_notifyChildChanged(CHGItem* child)
{
    if (child != m_roverFile && child != m_elevationMask && child != m_commands)
    {
        CQorItmCombo::P_notifyChildChanged(child);
        return;
    }
    Actions::_S_dazovAttributes attributes;
    attributes.enabled = m_parameters->F_isEnabled();
    attributes.roverDataFile =
        child == m_roverFile ? m_roverFile->F_getValueText() : m_parameters->F_getRoverDataFile();
    attributes.outputGnssPvt = m_parameters->F_isOutputGnssPvt();
    attributes.elevationMask =
        Qor_Items::F_inputOf(m_elevationMask, child, m_parameters->F_getElevationMask());
    attributes.commands = child == m_commands ? m_commands->F_getValueText() : m_parameters->F_getCommands();
    P_update();
    Qor_Items::F_execute(*this, std::make_unique<Actions::CChangeDazovProcessingParametersAttributes>(
                                    Qor_Items::F_getDocument(*this), attributes));
}

void CQorItmDazovProcessingParameters::P_update()
{
    P_updateChildren(*this);
    P_setCurSel(m_parameters->F_isEnabled() ? 0 : 1);
    m_roverFile->P_setValueText(m_parameters->F_getRoverDataFile());
    m_elevationMask->P_showInput(m_parameters->F_getElevationMask());
    m_commands->P_setValueText(m_parameters->F_getCommands());
}

bool CQorItmDazovProcessingParameters::F_displayRuleViolations(const Business::TRuleViolationList& violations)
{
    const bool children = F_displayChildrenViolations(*this, violations);
    const bool own = Qor_Items::F_colourRows(violations, m_parameters,
                                             {{Code::gnssElevationMaskInvalid, m_elevationMask},
                                              {Code::gnssElevationMaskRange, m_elevationMask},
                                              {Code::gnssRoverFileMissing, m_roverFile},
                                              {Code::gnssRoverFileMissing, m_rover}});
    const bool any = children || own;
    P_setViolationColour(any ? 1 : 0);
    return any;
}

void CQorItmDazovProcessingParameters::P_setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_roverFile->m_readOnly = readOnly;
    m_elevationMask->m_readOnly = readOnly;
    m_commands->m_readOnly = readOnly;
}

CQorItmBaseStation* CQorItmDazovProcessingParameters::F_addBaseStation(Business_Gnss::CBaseStation* station)
{
    auto* item = new CQorItmBaseStation(station, F_getView(), m_grid);
    if (m_lastStation != nullptr)
        Qor_Items::P_insertAfter(*this, item, m_lastStation);
    else
        F_insertChild(item);
    m_lastStation = item;
    if (m_firstStation == nullptr)
        m_firstStation = item;
    return item;
}

bool CQorItmDazovProcessingParameters::F_removeBaseStation(const Business_Gnss::CBaseStation* station)
{
    if (m_firstStation == nullptr)
        return false;
    const int first = indexOfChild(m_firstStation);
    const int last = indexOfChild(m_lastStation);
    for (int index = first; index >= 0 && index <= last; ++index)
    {
        auto* item = dynamic_cast<CQorItmBaseStation*>(child(index));
        if (item == nullptr || item->F_getStation() != station)
            continue;
        if (m_firstStation == m_lastStation)
            m_firstStation = m_lastStation = nullptr;
        else if (item == m_firstStation)
            m_firstStation = dynamic_cast<CQorItmBaseStation*>(child(index + 1));
        else if (item == m_lastStation)
            m_lastStation = dynamic_cast<CQorItmBaseStation*>(child(index - 1));
        removeChild(item);
        delete item;
        return true;
    }
    return false;
}

bool CQorItmDazovProcessingParameters::F_addChildFor(int hint, const void* object)
{
    if (hint != CQorViewProcessing::E_hintBaseStationAdded)
        return false;
    for (const auto& station : m_parameters->F_getBaseStations())
        if (station.get() == object)
            return F_addBaseStation(station.get()) != nullptr;
    return false;
}

bool CQorItmDazovProcessingParameters::F_removeChildFor(int hint, const void* object)
{
    return hint == CQorViewProcessing::E_hintBaseStationRemoved &&
           F_removeBaseStation(static_cast<const Business_Gnss::CBaseStation*>(object));
}

CHGItem* F_newGnssItem(CQorViewProcessing& view)
{
    Business_Project::CCormalInsProject* project = view.F_getProject();
    return project != nullptr ? new CQorItmDazovProcessingParameters(&project->F_getGnssParameters(), &view,
                                                                     view.F_getGrid())
                              : nullptr;
}
} // namespace Application_CormalIns_View_Processing
