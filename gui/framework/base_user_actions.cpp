/*
 * Carries out the changes a user makes to a project, as action objects that are built with their
 * target and new values and take effect in F_do. F_do checks the target, applies the change, marks
 * the document as modified and tells the views by a hint what changed. It answers false for a
 * refused or failed change, and true also in some cases where nothing had to change. The targets
 * are held as plain pointers, so they must still exist when F_do runs. Actions that remove
 * something warn the views before the object goes.
 */
#include "gui/framework/base_user_actions.h"

#include "business/data_model/data_group.h"
#include "business/project/project.h"
#include "business/project/qdf_data_file.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_layer.h"
#include "business/views/plan_sheet.h"
#include "business/views/statistics.h"
#include "foundation/date_time_span.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "platform/format_message.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Application_Base_UserActions
{
using enum Application_Base::E_updateHint;

namespace
{
// F_formatMessage puts the path in place of %1.
constexpr const char* c_textAlreadyReferenced = "%1\n\nThis data file is already referenced in this project.";
constexpr const char* c_textCreationFailed = "Data file creation failed";
constexpr const char* c_textCannotRemove = "This file cannot be removed from the project.";
constexpr const char* c_textDeleteFailed = "Failed to delete the file on the disk:\n\n%1";
constexpr const char* c_textOffsetFixed = "The time offset can not be changed for this file.";
// A time-scale change below this span is refused.
constexpr int64_t c_minimumTimeScaleTicks = Tools_DateTime::c_ticksPerSecond / 10;
// These limits apply in CChangePlanSheetView when there are no settings to take them from.
constexpr double c_defaultMinimumPlanScale = 0.0001;
constexpr double c_defaultMaximumPlanScale = 50000.0;

// Validity is compared along with the ticks, so an invalid span does not equal a valid one that
// happens to hold the same number.
bool F_sameSpan(const Tools_DateTime::CDateTimeSpan& a, const Tools_DateTime::CDateTimeSpan& b)
{
    return a.F_isValid() == b.F_isValid() && a.F_getTicks() == b.F_getTicks();
}

// Cuts blanks at both ends and keeps those inside. For two blanks, "Depth" and a tab, the first
// letter is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters are taken. A text of blanks alone
// returns early, so the second search is sure to find something.
std::string F_trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

CBaseUserAction::CBaseUserAction(Application_Base::CBaseDocument* document)
    : CUserAction(document), m_baseDocument(document)
{
}

// The common end of a successful change. The document is marked before the views are told, so a
// view that reacts to the hint finds it modified already. The result is always true, which lets
// F_do return this call directly. The object goes to the views as an untyped pointer, and the hint
// tells them how to read it.
bool CBaseUserAction::F_done(int hint, const void* object) const
{
    m_baseDocument->P_setModified(true);
    m_baseDocument->P_updateAllViews(hint, object);
    return true;
}

CAddDataFile::CAddDataFile(Application_Base::CBaseDocument* document, std::string path, std::string label)
    : CBaseUserAction(document), m_path(std::move(path)), m_label(std::move(label))
{
}

// The hint comes last, so the views meet the file with its label set and its analysis requested.
bool CAddDataFile::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr)
        return false;
    // Tested before the file is added, so that the user gets a message naming the path instead of
    // the general failure text.
    if (project->F_hasDataFile(m_path))
    {
        document.P_showMessage(Platform::F_formatMessage(c_textAlreadyReferenced, {m_path}));
        return false;
    }
    Business_Processing::CQdfDataFile* dataFile = project->F_addDataFile(m_path);
    if (dataFile == nullptr)
    {
        document.P_showMessage(c_textCreationFailed);
        return false;
    }
    // An empty label is not passed on; the project's own choice for the new file then stands.
    if (!m_label.empty())
        project->P_setDataFileLabel(dataFile, m_label);
    // Without an application object the file is still added, but neither watched nor analysed.
    if (Application_Base::CBaseApplication* application = Application_Base::CBaseApplication::F_getInstance())
    {
        // The path comes from the data file, not from m_path. CRemoveDataFile uses the same
        // F_getPath to stop the analysis and the watch, so both sides name the file alike.
        application->P_watchDataFile(dataFile->F_getPath());
        application->P_startDataFileAnalysis(dataFile->F_getPath());
    }
    return F_done(E_hintDataFileAdded, dataFile);
}

CRemoveDataFile::CRemoveDataFile(Application_Base::CBaseDocument* document,
                                 Business_Processing::CQdfDataFile* dataFile, bool deleteFromDisk)
    : CBaseUserAction(document), m_dataFile(dataFile), m_deleteFromDisk(deleteFromDisk)
{
}

// The tests come first and change nothing. Then the views let go, the analysis and the watch end,
// the cache is emptied for this path, and the project drops the file. The file on the disk comes
// after that, so a removal that the project refuses leaves it in place.
bool CRemoveDataFile::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    // A file that is not part of this project is refused without a message; one that belongs to it
    // but may not be removed gets the message below.
    if (project == nullptr || m_dataFile == nullptr || !project->F_isProjectDataFile(m_dataFile))
        return false;
    if (!project->F_canRemoveDataFile(m_dataFile))
    {
        document.P_showMessage(c_textCannotRemove);
        return false;
    }
    // The path outlives the data file: the threads, the cache and the disk are told by name.
    const std::string path = m_dataFile->F_getPath();
    document.P_updateAllViews(E_hintDataFileAboutToBeRemoved, m_dataFile);
    if (Application_Base::CBaseApplication* application = Application_Base::CBaseApplication::F_getInstance())
    {
        // Undoes the steps of CAddDataFile in reverse order, before the cache entries and the data
        // file go.
        application->P_stopDataFileAnalysis(path);
        application->P_unwatchDataFile(path);
    }
    Application::CQdfFileCache& cache = document.F_getQdfFileCache();
    // The entries are found by path. Left behind, they could be taken for those of another file
    // added later under the same path.
    cache.P_removeFirstPacketPositions(path);
    cache.P_removeLastPacketPositions(path);
    cache.P_removeTimeIndexes(path);
    if (!project->F_removeDataFile(m_dataFile))
    {
        // The views let go of the file already: they are told it stays.
        document.P_updateAllViews(E_hintDataFileRemoved, nullptr);
        return false;
    }
    // The data file no longer exists. With the pointer cleared, a second F_do stops at its first
    // test instead of using a dangling address.
    m_dataFile = nullptr;
    if (m_deleteFromDisk)
    {
        // The error_code forms of the filesystem calls report a failure without throwing. A file
        // that is already gone counts as deleted and gives no message. When the deletion fails,
        // the user is told, but the file stays removed from the project.
        std::error_code code;
        if (std::filesystem::exists(path, code) && !std::filesystem::remove(path, code))
            document.P_showMessage(Platform::F_formatMessage(c_textDeleteFailed, {code.message()}));
    }
    // The hint carries no object, since the data file it would name is gone.
    document.P_updateAllViews(E_hintDataFileRemoved, nullptr);
    document.P_setModified(true);
    return true;
}

CChangeFileTimeSynchro::CChangeFileTimeSynchro(Application_Base::CBaseDocument* document,
                                               Business_Processing::CQdfDataFile* dataFile,
                                               std::string dataSourceName,
                                               const Tools_DateTime::CDateTimeSpan& offset)
    : CBaseUserAction(document), m_dataFile(dataFile), m_dataSourceName(std::move(dataSourceName)),
      m_offset(offset)
{
}

// An empty data source name means the offset of the whole file, any other name the offset of that
// channel. An invalid offset is refused silently, while an offset that is fixed for the file gives
// a message.
bool CChangeFileTimeSynchro::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    if (m_dataFile == nullptr || !m_offset.F_isValid())
        return false;
    if (!document.F_isTimeOffsetChangeable(m_dataFile, m_dataSourceName))
    {
        document.P_showMessage(c_textOffsetFixed);
        return false;
    }
    // An unchanged offset neither marks the document nor makes the views reload.
    if (m_dataSourceName.empty())
    {
        // The offset is already the wanted one, so the action counts as done although nothing was
        // changed.
        if (F_sameSpan(m_dataFile->F_getTimeOffset(), m_offset))
            return true;
        m_dataFile->P_setTimeOffset(m_offset);
        return F_done(E_hintDataFileTimeOffset, m_dataFile);
    }
    if (F_sameSpan(m_dataFile->F_getChannelTimeOffset(m_dataSourceName), m_offset))
        return true;
    m_dataFile->P_setChannelTimeOffset(m_offset, m_dataSourceName);
    // The object is the data file, not the channel, so a view that needs the new offset has to ask
    // the file for it.
    return F_done(E_hintChannelTimeOffset, m_dataFile);
}

CChangeVerticalScale::CChangeVerticalScale(Application_Base::CBaseDocument* document,
                                           Business_Graphics::C1DGraphicMeasure* graphic, double minimum,
                                           double maximum)
    : CBaseUserAction(document), m_graphic(graphic), m_minimum(minimum), m_maximum(maximum)
{
}

bool CChangeVerticalScale::F_do()
{
    // Infinite and NaN limits are refused, and so is an empty or reversed range: 5 to 5 and 10 to
    // 2 both fail the last test. The old scale stays in all these cases.
    if (m_graphic == nullptr || !std::isfinite(m_minimum) || !std::isfinite(m_maximum) ||
        !(m_maximum > m_minimum))
        return false;
    m_graphic->P_setVerticalScale(m_minimum, m_maximum);
    return F_done(E_hintVerticalScale, m_graphic);
}

CChangeLegendPlacement::CChangeLegendPlacement(Application_Base::CBaseDocument* document,
                                               Business_Graphics::C1DGraphicSheet* sheet, int32_t placement)
    : CBaseUserAction(document), m_sheet(sheet), m_placement(placement)
{
}

bool CChangeLegendPlacement::F_do()
{
    // The placements 0, 1 and 2 are accepted; another code is refused, not moved to the nearest
    // one.
    if (m_sheet == nullptr || m_placement < 0 || m_placement > 2)
        return false;
    m_sheet->P_setLegend(m_placement);
    return F_done(E_hintLegendPlacement, m_sheet);
}

CAddInstantValueGroup::CAddInstantValueGroup(Application_Base::CBaseDocument* document,
                                             const Business_DataModel::CDataGroup* group)
    : CBaseUserAction(document), m_group(group)
{
}

bool CAddInstantValueGroup::F_do()
{
    Business_Project::CProject* project = F_getBaseDocument()->F_getProject();
    // The group is dereferenced for the project below, so it must be tested here.
    if (project == nullptr || m_group == nullptr)
        return false;
    project->P_addGroupToInstantValues(*m_group);
    return F_done(E_hintInstantValueGroupAdded, m_group);
}

CChangeSpatialReference::CChangeSpatialReference(Application_Base::CBaseDocument* document)
    : CBaseUserAction(document)
{
}

// Clears the centres of the plan sheets and then sets, replaces or removes the project's
// reference. The views are told once at the end, and only if something changed.
bool CChangeSpatialReference::F_do()
{
    Application_Base::CBaseDocument& document = *F_getBaseDocument();
    Business_Project::CProject* project = document.F_getProject();
    if (project == nullptr)
        return false;
    const Business_Positioning::CSpatialReference* current = project->F_getSpatialReference();
    std::optional<Business_Positioning::CSpatialReference> chosen;
    // False means that no choice was made, and nothing has been touched so far. True with an empty
    // choice is a choice too: it asks for the reference to be removed.
    if (!document.F_chooseSpatialReference(current, chosen))
        return false;
    bool changed = false;
    // A centre is an easting and northing, which have a meaning only in the reference they were
    // taken in. The centres are cleared even if the same reference is chosen again, and a sheet
    // that had one then counts as a change.
    for (const std::unique_ptr<Business_Plan::CPlanSheet>& sheet : project->F_getPlanSheets())
    {
        if (sheet && sheet->F_isCentreSet())
        {
            sheet->P_clearCentre();
            changed = true;
        }
    }
    if (!chosen)
    {
        // Removing a reference from a project that has none is not a change.
        if (current != nullptr)
        {
            project->P_removeSpatialReference();
            changed = true;
        }
    }
    else if (current == nullptr || current->F_getName() != chosen->F_getName() ||
             current->F_getSyntax() != chosen->F_getSyntax() ||
             current->F_getDefinition() != chosen->F_getDefinition())
    {
        // The project's reference may be replaced by this call, so current must not be read
        // afterwards.
        project->P_setSpatialReference(chosen->F_getName(), chosen->F_getSyntax(), chosen->F_getDefinition());
        changed = true;
    }
    // The reference is fetched from the project again because current dates from before the
    // change. Choosing what was already set leaves the document unmarked, yet the action still
    // succeeds.
    if (changed)
        F_done(E_hintSpatialReference, project->F_getSpatialReference());
    return true;
}

CRemoveGraphicSheet::CRemoveGraphicSheet(Application_Base::CBaseDocument* document,
                                         Business_Graphics::C1DGraphicSheet* sheet)
    : CBaseUserAction(document), m_sheet(sheet)
{
}

// The order matters: the views are told while the sheet still exists, the project then deletes it,
// and the document drops its binding last.
bool CRemoveGraphicSheet::F_do()
{
    Business_Project::CProject* project = F_getBaseDocument()->F_getProject();
    if (project == nullptr || m_sheet == nullptr)
        return false;
    // The views let go of the sheet before it is deleted.
    F_getBaseDocument()->P_updateAllViews(E_hintTimePlotSheetAboutToBeRemoved, m_sheet);
    if (!project->F_removeGraphicSheet(m_sheet))
        return false;
    // The binding would otherwise outlive the sheet and could match a later one at its address.
    F_getBaseDocument()->P_forgetSheet(m_sheet);
    // F_done is not used here, as it would send the views a hint with the address of the deleted
    // sheet.
    F_getBaseDocument()->P_setModified(true);
    return true;
}

CChangeGraphicSheetTimeScale::CChangeGraphicSheetTimeScale(
    Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
    const Business_Processing::CProcessingPeriod& period)
    : CBaseUserAction(document), m_sheet(sheet), m_period(period)
{
}

namespace
{
// Both ends must be valid and at least a tenth of a second apart: 0 to 0.1 s passes, 0 to 0.05 s
// does not. A period that ends before it starts has a negative length and fails the same test.
bool F_isLongEnough(const Business_Processing::CProcessingPeriod& period)
{
    const Tools_DateTime::CDateTimeSpan& start = period.F_getStart().F_getElapsedTime();
    const Tools_DateTime::CDateTimeSpan& end = period.F_getEnd().F_getElapsedTime();
    return start.F_isValid() && end.F_isValid() &&
           end.F_getTicks() - start.F_getTicks() >= c_minimumTimeScaleTicks;
}
} // namespace

bool CChangeGraphicSheetTimeScale::F_do()
{
    if (m_sheet == nullptr || !F_isLongEnough(m_period))
        return false;
    // The period is set as a whole, so a refused one leaves the sheet with its former start and
    // end.
    m_sheet->P_setPeriod(m_period);
    return F_done(E_hintSheetTimeScale, m_sheet);
}

CChangeSheet::CChangeSheet(Application_Base::CBaseDocument* document,
                           Business_Graphics::C1DGraphicSheet* sheet, std::string title)
    : CBaseUserAction(document), m_timeSheet(sheet), m_title(std::move(title))
{
}

CChangeSheet::CChangeSheet(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                           std::string title)
    : CBaseUserAction(document), m_planSheet(sheet), m_title(std::move(title))
{
}

// Each constructor sets one of the two sheet pointers, and the one that is set decides which kind
// of sheet is renamed. An empty title is passed on like any other.
bool CChangeSheet::F_do()
{
    if (m_timeSheet != nullptr)
    {
        m_timeSheet->P_setTitle(m_title);
        return F_done(E_hintSheetTitle, m_timeSheet);
    }
    if (m_planSheet != nullptr)
    {
        m_planSheet->P_setTitle(m_title);
        // Both kinds of sheet send the same hint with objects of different types. A receiver must
        // not cast the object on the strength of the hint alone; CBaseSheetChildFrame ignores it
        // and reads its own title again.
        return F_done(E_hintSheetTitle, m_planSheet);
    }
    return false;
}

CChangeDataFileLabel::CChangeDataFileLabel(Application_Base::CBaseDocument* document,
                                           Business_Processing::CQdfDataFile* dataFile, std::string label)
    : CBaseUserAction(document), m_dataFile(dataFile), m_label(std::move(label))
{
}

bool CChangeDataFileLabel::F_do()
{
    Business_Project::CProject* project = F_getBaseDocument()->F_getProject();
    if (project == nullptr || m_dataFile == nullptr)
        return false;
    // The label goes to the project as typed, without trimming or a test for an empty or unchanged
    // text, so giving the same label again also marks the document as modified.
    project->P_setDataFileLabel(m_dataFile, m_label);
    return F_done(E_hintDataFileLabel, m_dataFile);
}

CChangeStatistics::CChangeStatistics(Application_Base::CBaseDocument* document,
                                     Business_Project::CStatistics* statistics, std::string title)
    : CBaseUserAction(document), m_statistics(statistics), m_title(std::move(title))
{
}

bool CChangeStatistics::F_do()
{
    if (m_statistics == nullptr)
        return false;
    // The title given to this action becomes the statistic's label, the text that
    // CBaseStatisticsPSheet shows in its caption and in its label field.
    m_statistics->P_setLabel(m_title);
    return F_done(E_hintStatisticsChanged, m_statistics);
}

CChangePlanLayerOrder::CChangePlanLayerOrder(Application_Base::CBaseDocument* document,
                                             Business_Plan::CPlanLayer* layer, int kind)
    : CBaseUserAction(document), m_layer(layer), m_kind(kind)
{
}

bool CChangePlanLayerOrder::F_do()
{
    // The move is made by the sheet that owns the layer, so a layer without an owner is refused
    // like a null one.
    Business_Plan::CPlanSheet* sheet = m_layer ? m_layer->F_getOwner() : nullptr;
    if (sheet == nullptr)
        return false;
    bool moved = false;
    // The kinds are 0 for one place up, 1 for one place down, 2 for the front and 3 for the end.
    // Any other kind moves nothing and makes the action fail.
    switch (m_kind)
    {
    case 0:
        moved = sheet->F_moveLayerUp(m_layer);
        break;
    case 1:
        moved = sheet->F_moveLayerDown(m_layer);
        break;
    case 2:
        moved = sheet->F_moveLayerToFront(m_layer);
        break;
    case 3:
        moved = sheet->F_moveLayerToEnd(m_layer);
        break;
    default:
        break;
    }
    // When the sheet reports no move, the && stops before F_done: the document stays unmarked, the
    // views are not told, and the result is false.
    return moved && F_done(E_hintPlanLayerOrder, m_layer);
}

// The name is trimmed here, once, so F_do tests and stores the same text.
CChangePlanLayer::CChangePlanLayer(Application_Base::CBaseDocument* document,
                                   Business_Plan::CPlanLayer* layer, bool visible, std::string name)
    : CBaseUserAction(document), m_layer(layer), m_visible(visible), m_name(F_trim(name))
{
}

bool CChangePlanLayer::F_do()
{
    // A name of blanks alone was trimmed to an empty one and is refused. The whole action fails
    // then, so the visibility does not change either.
    if (m_layer == nullptr || m_name.empty())
        return false;
    m_layer->P_setVisible(m_visible);
    m_layer->P_setLabel(m_name);
    return F_done(E_hintPlanLayer, m_layer);
}

CRemovePlanSheet::CRemovePlanSheet(Application_Base::CBaseDocument* document,
                                   Business_Plan::CPlanSheet* sheet)
    : CBaseUserAction(document), m_sheet(sheet)
{
}

// Follows the same order as CRemoveGraphicSheet: the views first, then the project, then the
// document's binding.
bool CRemovePlanSheet::F_do()
{
    Business_Project::CProject* project = F_getBaseDocument()->F_getProject();
    if (project == nullptr || m_sheet == nullptr)
        return false;
    F_getBaseDocument()->P_updateAllViews(E_hintPlanSheetAboutToBeRemoved, m_sheet);
    if (!project->F_removePlanSheet(m_sheet))
        return false;
    // The sheet has been deleted by now, so its address may serve for comparison alone and must
    // not be dereferenced.
    F_getBaseDocument()->P_forgetSheet(m_sheet);
    F_getBaseDocument()->P_setModified(true);
    return true;
}

CChangePlanSheetTimeScale::CChangePlanSheetTimeScale(Application_Base::CBaseDocument* document,
                                                     Business_Plan::CPlanSheet* sheet,
                                                     const Business_Processing::CProcessingPeriod& period)
    : CBaseUserAction(document), m_sheet(sheet), m_period(period)
{
}

bool CChangePlanSheetTimeScale::F_do()
{
    if (m_sheet == nullptr)
        return false;
    // The period is taken as given; the minimum length asked of a time-plot sheet is not applied
    // to a plan sheet.
    m_sheet->P_setPeriod(m_period);
    return F_done(E_hintPlanSheetTimeScale, m_sheet);
}

// The common course of the actions that set one code of a plan sheet. The derived class supplies
// the setter in P_apply and the hint through its constructor, so a new action of this kind needs
// just these two. The code reaches the setter without a range check here.
bool CChangePlanSheetCode::F_do()
{
    if (m_sheet == nullptr)
        return false;
    P_apply(*m_sheet, m_code);
    return F_done(m_hint, m_sheet);
}

CChangePlanSheetScalePlacement::CChangePlanSheetScalePlacement(Application_Base::CBaseDocument* document,
                                                               Business_Plan::CPlanSheet* sheet,
                                                               int32_t placement)
    : CChangePlanSheetCode(document, sheet, placement, E_hintPlanSheetPlacement)
{
}

void CChangePlanSheetScalePlacement::P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const
{
    sheet.P_setScalePlacement(code);
}

// Shares its hint with the scale placement above, so a view cannot tell from the hint which of the
// two moved and has to read both from the sheet.
CChangePlanSheetPositionPlacement::CChangePlanSheetPositionPlacement(
    Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet, int32_t placement)
    : CChangePlanSheetCode(document, sheet, placement, E_hintPlanSheetPlacement)
{
}

void CChangePlanSheetPositionPlacement::P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const
{
    sheet.P_setPositionPanelPlacement(code);
}

// The position type has a hint of its own, apart from the one for the two placements.
CChangePlanSheetPosition::CChangePlanSheetPosition(Application_Base::CBaseDocument* document,
                                                   Business_Plan::CPlanSheet* sheet, int32_t position)
    : CChangePlanSheetCode(document, sheet, position, E_hintPlanSheetPosition)
{
}

void CChangePlanSheetPosition::P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const
{
    sheet.P_setPositionType(code);
}

CChangePlanSheetView::CChangePlanSheetView(Application_Base::CBaseDocument* document,
                                           Business_Plan::CPlanSheet* sheet, double scale, double easting,
                                           double northing)
    : CBaseUserAction(document), m_sheet(sheet), m_scale(scale), m_easting(easting), m_northing(northing)
{
}

bool CChangePlanSheetView::F_do()
{
    if (m_sheet == nullptr)
        return false;
    // The limits are applied to a copy, so the action keeps the scale it was asked for.
    double scale = m_scale;
    const Application_Base::CBaseApplication* application =
        Application_Base::CBaseApplication::F_getInstance();
    // The limits come from the plan view settings if there are any, else from the defaults: 0
    // becomes 0.0001 and 100000 becomes 50000. In the default case NaN is caught before
    // std::clamp, whose comparisons are all false for NaN and would let it through to the sheet.
    if (application != nullptr && application->F_getSettings() != nullptr)
        scale =
            Application_Base_Configuration::F_clampPlanScale(*application->F_getSettings()->viewPlan, scale);
    else
        scale = std::isnan(scale) ? c_defaultMinimumPlanScale
                                  : std::clamp(scale, c_defaultMinimumPlanScale, c_defaultMaximumPlanScale);
    // The scale stored is the limited one, while the centre below is taken as given.
    m_sheet->P_setResolution(scale);
    // Setting the centre marks the sheet as having a view.
    m_sheet->P_setCentre(m_easting, m_northing);
    return F_done(E_hintPlanSheetView, m_sheet);
}
} // namespace Application_Base_UserActions
