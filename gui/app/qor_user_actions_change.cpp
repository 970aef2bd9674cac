/*
 * Applies edits to objects that the processing project already holds. An action stores its target
 * and new values at construction; F_do then checks the project and target, usually compares the
 * new values with the current ones, writes them and ends in F_commit. The comparison has to
 * precede the first write, because F_commit marks the document modified and tells the views. Two
 * kinds of edit reach further than their target: lever arm, misalignment and speed bias changes
 * are repeated on a DVL's partner, and algorithm or output changes add or remove the intermediate
 * result files through CIntermediateFiles. Those file steps can fail, so they run where the edit
 * can still be abandoned.
 */
#include "gui/app/qor_user_actions_change.h"

#include "business/project/cormal_ins_project.h"
#include "business/sensors/depth_sensor.h"
#include "business/sensors/dmi.h"
#include "business/sensors/dvl.h"
#include "business/sensors/em_log.h"
#include "gui/app/qor_document.h"
#include "gui/framework/base_user_actions.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace Application_CormalIns_UserActions
{
namespace
{
namespace fs = std::filesystem;
using Business_Processing::CQdfDataFile;
using Business_Project::CCormalInsProject;

// Shown for an aiding sensor's source and also for the atmospheric pressure source, which refuses
// result files with the same text.
constexpr const char* c_resultFeedsSensor =
    "It is not possible to feed aiding sensors with a result file of the processing";
// The same refusal for synchronized outputs; F_acceptsSynchronizationSource shows it through the
// document.
constexpr const char* c_resultSynchronizesOutput =
    "It is not possible to synchronize output with a result file of the processing.";
// Shown once by F_removeBoth, whichever of the two files is the one that has to stay.
constexpr const char* c_fileCannotBeRemoved = "This file cannot be removed from the project.";
// The two descriptions are handed to CAddDataFile, so they belong to the added data files and are
// not messages.
constexpr const char* c_forwardDescription = "Processing result (forward stage)";
constexpr const char* c_backwardDescription = "Processing result (backward stage)";

// Searches by address and does not read through the pointer, so null, or a sensor that this
// project does not hold, simply answers false. The actions that use it call it before they touch
// the sensor.
bool F_isProjectSensor(const CCormalInsProject& project, const Business_Inertial::CAidingSensor* sensor)
{
    // The project owns its sensors through smart pointers, hence the comparison with held.get().
    const auto& sensors = project.F_getAidingSensors();
    return sensor != nullptr && std::any_of(sensors.begin(), sensors.end(),
                                            [sensor](const auto& held) { return held.get() == sensor; });
}

// The counterpart of F_isProjectSensor for base stations, which live in the GNSS parameters and
// not directly in the project.
bool F_isProjectStation(const CCormalInsProject& project, const Business_Gnss::CBaseStation* station)
{
    const auto& stations = project.F_getGnssParameters().F_getBaseStations();
    return station != nullptr && std::any_of(stations.begin(), stations.end(),
                                             [station](const auto& held) { return held.get() == station; });
}

// True for the final result and for the forward and backward intermediate results. The actions use
// it to keep what a run produces from becoming an input of the same project.
bool F_isResultFile(const CCormalInsProject& project, const CQdfDataFile* dataFile)
{
    // The null test is needed because a result reference may itself be null: without it, "no file"
    // would equal an unset reference, and clearing a source would be refused as if a result file
    // had been chosen.
    return dataFile != nullptr &&
           (dataFile == project.F_getResultFile() || dataFile == project.F_getForwardResultFile() ||
            dataFile == project.F_getBackwardResultFile());
}

// Equal in everything the input keeps: what was typed, whether it was, and what it reads as.
template <class T>
bool F_same(const Business_UserInterface_Text::CNumericalInput<T>& left,
            const Business_UserInterface_Text::CNumericalInput<T>& right)
{
    // The text counts as well as the value: replacing "1.0" by "1.00" reads as the same number but
    // is still a change, so the new text is stored and the document marked modified.
    return left.F_getText() == right.F_getText() && left.F_isSet() == right.F_isSet() &&
           left.F_isValid() == right.F_isValid() && left.F_getValue() == right.F_getValue();
}

// Compares the two bounds only. A period's mode, axis, value or source has to be compared by the
// caller beside this call.
bool F_same(const Business_Processing::CUserProcessingPeriod& period, const _S_periodInput& bounds)
{
    return F_same(period.F_getFrom(), bounds.from) && F_same(period.F_getTo(), bounds.to);
}

// Works for any type with an indexed F_getValue. Indices 0, 1 and 2 must stand for the parts that
// P_setXv1, P_setXv2 and P_setXv3 write in P_setValues; otherwise an unchanged object would look
// changed.
template <class TValues> bool F_same(const TValues& target, const TInput (&values)[3])
{
    return F_same(target.F_getValue(0), values[0]) && F_same(target.F_getValue(1), values[1]) &&
           F_same(target.F_getValue(2), values[2]);
}

// The source is already that channel of that file (or already none).
bool F_sameSource(const Business_Processing::CQdfDataSource* source, const CQdfDataFile* dataFile,
                  const std::string& channel)
{
    // With no file asked for, the channel is ignored: the source is the same exactly when there is
    // none at present.
    if (dataFile == nullptr)
        return source == nullptr;
    // The file is compared by address and the channel by its label, so another channel of the same
    // file is a different source.
    return source != nullptr && source->F_getDataFile() == dataFile && source->F_getChannelLabel() == channel;
}

// Writes the two bounds that F_same compares for a period. Open bounds pass through as the inputs
// they are; no order between from and to is checked here.
void P_setPeriod(Business_Processing::CUserProcessingPeriod& period, const _S_periodInput& bounds)
{
    period.P_setFrom(bounds.from);
    period.P_setTo(bounds.to);
}

// The write that pairs with the three-value F_same. Both the edited part and the DVL partner's
// part go through it, which keeps the order of the values identical on the two tracks.
template <class TValues> void P_setValues(TValues& target, const TInput (&values)[3])
{
    target.P_setXv1(values[0]);
    target.P_setXv2(values[1]);
    target.P_setXv3(values[2]);
}

// The intermediate results of the filter, beside the result file: result.qdf gives result-fw.qdf
// and result-bw.qdf. Their steps keep the document's modified flag as it was when they are undone.
class CIntermediateFiles
{
  public:
    // The modified flag is read here, so the object has to be built before the first file step;
    // built later, it would restore a flag that the steps themselves had already raised.
    CIntermediateFiles(Application_CormalIns::CQorDocument& document, CCormalInsProject& project)
        : m_document(document), m_project(project), m_modified(document.F_isModified())
    {
    }

    // Adds both files that the project does not hold yet; when one cannot be added, the one added
    // here is removed again and false is answered (the addition showed why).
    bool F_addBoth()
    {
        // Each flag tells whether this call added the file, not whether the project holds it. If
        // the forward file was there before and the backward one fails, the forward file is left
        // in place.
        bool forwardAdded = false;
        // Nothing needs removing when the first addition fails, since F_add leaves no file of its
        // own behind on failure; F_undo then only restores the modified flag.
        if (!F_add(true, forwardAdded))
            return F_undo(false);
        bool backwardAdded = false;
        if (!F_add(false, backwardAdded))
            return F_undo(forwardAdded);
        return true;
    }

    // Removes both files from the project (the disk keeps them); when either cannot go, neither goes.
    bool F_removeBoth()
    {
        // Both files are checked before either is removed. Removing as it goes could leave the
        // project with one intermediate file when the second is refused.
        if (!F_canRemove(true) || !F_canRemove(false))
        {
            m_document.P_showMessage(c_fileCannotBeRemoved);
            return false;
        }
        // Either call does nothing when its reference is empty, so a project with no intermediate
        // files passes through here and succeeds.
        F_remove(true);
        F_remove(false);
        return true;
    }

  private:
    // The forward flag picks the side in these helpers: true for the forward file, false for the
    // backward one. Null means that the project has no reference for that side.
    const CQdfDataFile* F_get(bool forward) const
    {
        return forward ? m_project.F_getForwardResultFile() : m_project.F_getBackwardResultFile();
    }
    // Changes the project's reference only. The data file itself stays in the project's list until
    // P_removeFile takes it out.
    void P_set(bool forward, const CQdfDataFile* file)
    {
        if (forward)
            m_project.P_setForwardResultFile(file);
        else
            m_project.P_setBackwardResultFile(file);
    }

    // Answers true when nothing had to be done as well as when the file was added; only the added
    // flag tells the two apart, and F_addBoth relies on it to know what to take back.
    bool F_add(bool forward, bool& added)
    {
        added = false;
        // Without a result file there is nothing to name them after: the run has no intermediate
        // results to show either.
        const CQdfDataFile* result = m_project.F_getResultFile();
        // A side that already has its file is left alone, which makes repeated calls harmless: a
        // second F_addBoth adds nothing.
        if (result == nullptr || F_get(forward) != nullptr)
            return true;
        // The suffix goes between stem and extension, in the folder of the result. For
        // runs/day1.qdf the stem is day1 and the extension .qdf, giving runs/day1-fw.qdf; only the
        // last dot counts, so a.b.qdf gives a.b-fw.qdf.
        const fs::path resultPath(result->F_getPath());
        const std::string path =
            (resultPath.parent_path() /
             (resultPath.stem().string() + (forward ? "-fw" : "-bw") + resultPath.extension().string()))
                .string();
        // The framework's own action is run directly, nested in the edit in progress, so it works
        // on the same document and takes effect before the outer edit commits.
        Application_Base_UserActions::CAddDataFile addition(
            &m_document, path, forward ? c_forwardDescription : c_backwardDescription);
        if (!addition.F_do())
            return false;
        added = true;
        // The addition does not hand back the file, so it is looked up by the path that was asked
        // for. The reference needs the project's own object.
        const CQdfDataFile* file = m_project.F_findDataFile(path);
        // The fallback takes the last entry of the list, so it counts on a new file being appended
        // at the end.
        if (file == nullptr)
        {
            // Added under another name than the one asked for: it is not this result.
            if (!m_project.F_getDataFiles().empty())
                P_removeFile(m_project.F_getDataFiles().back().get());
            // The file just added has been dealt with here, so the flag goes back to false and the
            // caller does not try to remove it a second time.
            added = false;
            return false;
        }
        // The reference is set only once the file is in the project. From then on F_isResultFile
        // recognises it and refuses it as a source.
        P_set(forward, file);
        return true;
    }

    // Answers whether the file could go, with no lasting change. No reference counts as removable,
    // while a reference to a file that the project does not hold is refused.
    bool F_canRemove(bool forward)
    {
        const CQdfDataFile* file = F_get(forward);
        if (file == nullptr)
            return true;
        if (!m_project.F_isProjectDataFile(file))
            return false;
        // The project refuses to let its result files go; the reference is what is being dropped.
        P_set(forward, nullptr);
        // Asked between the two P_set calls, while the reference is empty; the answer then depends
        // on the other uses of the file. The reference must be put back whatever the answer,
        // because the other side may still refuse.
        const bool removable = m_project.F_canRemoveDataFile(file);
        P_set(forward, file);
        return removable;
    }

    // Expects F_canRemove to have agreed, or the file to have been added a moment ago by
    // F_addBoth.
    void F_remove(bool forward)
    {
        const CQdfDataFile* file = F_get(forward);
        if (file == nullptr)
            return;
        // The reference is dropped before the file: the project would refuse to remove a file it
        // still refers to as a result, and the reference must not outlive the object. The local
        // pointer keeps the file reachable for the next call.
        P_set(forward, nullptr);
        P_removeFile(file);
    }

    // Looks the file up again by its path because the removal needs a non-const pointer, while the
    // result references are const. When the path is no longer in the project there is nothing to
    // do.
    void P_removeFile(const CQdfDataFile* file)
    {
        CQdfDataFile* held = m_project.F_findDataFile(file->F_getPath());
        if (held == nullptr)
            return;
        Application_Base_UserActions::CRemoveDataFile removal(&m_document, held, false);
        removal.F_do();
    }

    // Always answers false so that F_addBoth can return it directly. The argument says whether the
    // forward file has to go; the backward one never needs it, as its failure is what leads here.
    bool F_undo(bool forwardAdded)
    {
        if (forwardAdded)
            F_remove(true);
        // Comes after the removal, because adding and removing files are edits that may raise the
        // flag themselves. A document that was unmodified before the attempt is unmodified again.
        m_document.P_setModified(m_modified);
        return false;
    }

    // The document and project are held by reference: an instance is a local of one F_do and must
    // not outlive it.
    Application_CormalIns::CQorDocument& m_document;
    CCormalInsProject& m_project;
    // The flag as it stood at construction, used by F_undo alone.
    bool m_modified;
};
} // namespace

// The sensor pointer is kept, not owned. It is looked up in the project when the action runs, not
// here.
CChangeAidingSensorAttributes::CChangeAidingSensorAttributes(Application_CormalIns::CQorDocument* document,
                                                             Business_Inertial::CAidingSensor* sensor,
                                                             std::string label, int32_t location)
    : CQorUserAction(document), m_sensor(sensor), m_label(std::move(label)), m_location(location)
{
}

// Makes the label unique first, then decides whether anything changes. The sensor is untouched
// until both the label and the location are known.
bool CChangeAidingSensorAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || !F_isProjectSensor(*project, m_sensor))
        return false;
    // A working copy, since P_makeUniqueSensorLabel may rewrite it into a free label. The label
    // finally stored can therefore differ from the one typed.
    std::string label = m_label;
    // Editing the location sends the label again: a label left as it is keeps its form.
    if (label != m_sensor->F_getLabel())
    {
        // The tracks of one DVL share their label, so the partner's never makes it "taken".
        auto* dvl = dynamic_cast<Business_Inertial::CDvl*>(m_sensor);
        Business_Inertial::CDvl* partner = dvl != nullptr ? dvl->F_getPartner() : nullptr;
        // The partner's label is saved and blanked during the search, then restored whatever the
        // search gave. Without this, typing the partner's current label on one track would count
        // as a clash and be altered.
        const std::string partnerLabel = partner != nullptr ? partner->F_getLabel() : std::string();
        if (partner != nullptr)
            partner->P_setLabel(std::string());
        project->P_makeUniqueSensorLabel(label, m_sensor);
        if (partner != nullptr)
            partner->P_setLabel(partnerLabel);
    }
    // Tested after the label was made unique: if the search leads back to the label the sensor
    // already has, and the location is the same, nothing is committed.
    if (label == m_sensor->F_getLabel() && m_location == m_sensor->F_getMountingLocation())
        return false;
    m_sensor->P_setLabel(label);
    m_sensor->P_setMountingLocation(m_location);
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

CChangeAidingSensorParametersAttributes::CChangeAidingSensorParametersAttributes(
    Application_CormalIns::CQorDocument* document,
    Business_Processing_Ins::CAidingSensorParameters* parameters, bool enabled)
    : CQorUserAction(document), m_parameters(parameters), m_enabled(enabled)
{
}

// The parameters are only tested for null, not looked up in the project, so the caller must pass
// an object that is still alive.
bool CChangeAidingSensorParametersAttributes::F_do()
{
    if (F_getProject() == nullptr || m_parameters == nullptr)
        return false;
    if (m_parameters->F_isEnabled() == m_enabled)
        return false;
    m_parameters->P_setEnabled(m_enabled);
    return F_commit(E_hintAidingSensorParametersChanged, m_parameters);
}

CChangeAidingSensorDataSource::CChangeAidingSensorDataSource(Application_CormalIns::CQorDocument* document,
                                                             const Business_Inertial::CAidingSensor* sensor,
                                                             const CQdfDataFile* dataFile,
                                                             std::string channel)
    : CQorUserAction(document), m_sensor(sensor), m_dataFile(dataFile), m_channel(std::move(channel))
{
}

// The checks run from refusal to no-op to change: a result file is reported with a warning, an
// identical source ends silently, and only then is the project altered.
bool CChangeAidingSensorDataSource::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || !F_isProjectSensor(*project, m_sensor))
        return false;
    // Tested before the comparison, so choosing a result file is answered with the message in any
    // case. A null file is not a result and goes on to clear the source.
    if (F_isResultFile(*project, m_dataFile))
    {
        P_warn(c_resultFeedsSensor);
        return false;
    }
    if (F_sameSource(project->F_getAidingSensorDataSource(m_sensor), m_dataFile, m_channel))
        return false;
    // No file means removing the source. Otherwise the file must belong to the project before it
    // is linked, and a null answer from the project means the link failed; in both cases F_commit
    // is not reached.
    if (m_dataFile == nullptr)
        project->P_removeAidingSensorDataSource(m_sensor);
    else if (!project->F_isProjectDataFile(m_dataFile) ||
             project->F_setAidingSensorDataSource(m_sensor, m_dataFile, m_channel) == nullptr)
        return false;
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

CConnectToGnssEngineDataSource::CConnectToGnssEngineDataSource(Application_CormalIns::CQorDocument* document,
                                                               const Business_Inertial::CAidingSensor* sensor)
    : CQorUserAction(document), m_sensor(sensor)
{
}

// Takes no data file or channel: the project links the sensor to its GNSS engine. The views
// receive the same hint as for a source taken from a file.
bool CConnectToGnssEngineDataSource::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || !F_isProjectSensor(*project, m_sensor))
        return false;
    project->F_setAidingSensorGnssEngineSource(m_sensor);
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

CChangeDepthSensorAttributes::CChangeDepthSensorAttributes(Application_CormalIns::CQorDocument* document,
                                                           Business_Inertial::CDepthSensor* sensor,
                                                           const TInput& offset, int32_t source)
    : CQorUserAction(document), m_sensor(sensor), m_offset(offset), m_source(source)
{
}

// Offset and source form one edit, so changing either writes both and the views are told once. The
// sensor is tested for null only.
bool CChangeDepthSensorAttributes::F_do()
{
    if (F_getProject() == nullptr || m_sensor == nullptr)
        return false;
    if (F_same(m_sensor->F_getDepthOffset(), m_offset) && m_sensor->F_getDepthSource() == m_source)
        return false;
    m_sensor->P_setDepthOffset(m_offset);
    m_sensor->P_setDepthSource(m_source);
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

// One body for the sensor types that have a scale factor. Unlike the lever arm, misalignment and
// speed bias, the value is written to the given sensor only, so a DVL's partner is not written
// here.
template <class TSensor>
CChangeScaleFactor<TSensor>::CChangeScaleFactor(Application_CormalIns::CQorDocument* document,
                                                TSensor* sensor, const TInput& scaleFactor)
    : CQorUserAction(document), m_sensor(sensor), m_scaleFactor(scaleFactor)
{
}

template <class TSensor> bool CChangeScaleFactor<TSensor>::F_do()
{
    if (F_getProject() == nullptr || m_sensor == nullptr)
        return false;
    if (F_same(m_sensor->F_getScaleFactor(), m_scaleFactor))
        return false;
    m_sensor->P_setScaleFactor(m_scaleFactor);
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

// The template's bodies are in this source file, so code elsewhere can link only with the types
// instantiated here. Using the action for another sensor type needs another line like these two.
template class CChangeScaleFactor<Business_Inertial::CDmi>;
template class CChangeScaleFactor<Business_Inertial::CDvl>;

CChangeEmLogAttributes::CChangeEmLogAttributes(Application_CormalIns::CQorDocument* document,
                                               Business_Inertial::CEmLog* sensor, const TInput& scaleFactor,
                                               const TInput& bias)
    : CQorUserAction(document), m_sensor(sensor), m_scaleFactor(scaleFactor), m_bias(bias)
{
}

// Compares scale factor and bias together: editing the bias alone still passes the current scale
// factor, which is then written back unchanged.
bool CChangeEmLogAttributes::F_do()
{
    if (F_getProject() == nullptr || m_sensor == nullptr)
        return false;
    if (F_same(m_sensor->F_getScaleFactor(), m_scaleFactor) && F_same(m_sensor->F_getBias(), m_bias))
        return false;
    m_sensor->P_setScaleFactor(m_scaleFactor);
    m_sensor->P_setBias(m_bias);
    return F_commit(E_hintAidingSensorChanged, m_sensor);
}

namespace
{
// The same values into the object of the DVL partner whose object (lever arm, misalignment or
// speed bias, given by the accessor) is the target.
template <class TValues, class TAccessor>
void P_copyToDvlPartner(const CCormalInsProject& project, const TValues* target, const TInput (&values)[3],
                        TAccessor accessor)
{
    // Finds the DVL by the address of its part, as the part itself is not asked for its owner. A
    // lever arm of a GPS, for instance, matches no DVL, so nothing is copied. If the part belongs
    // to the bottom track, the match is that track and the values go to the water track; editing
    // the water track works the other way round.
    for (const auto& sensor : project.F_getAidingSensors())
    {
        auto* dvl = dynamic_cast<Business_Inertial::CDvl*>(sensor.get());
        if (dvl == nullptr || dvl->F_getPartner() == nullptr || &accessor(*dvl) != target)
            continue;
        P_setValues(accessor(*dvl->F_getPartner()), values);
    }
}

// The change of a three-value part that a DVL shares with its partner: nothing when the values are
// already there, else set on the part and the partner's, then committed.
template <class TValues, class TAccessor, class TCommit>
bool F_changeSharedValues(const CCormalInsProject* project, TValues* target, const TInput (&values)[3],
                          TAccessor accessor, TCommit commit)
{
    // The shared body of the three actions below. The commit comes in as a callable because
    // F_commit is a protected member, which a free function cannot call but a lambda written
    // inside the action can.
    if (project == nullptr || target == nullptr)
        return false;
    if (F_same(*target, values))
        return false;
    P_setValues(*target, values);
    // The partner is written before the commit, so views that redraw on the hint find both tracks
    // already up to date. One hint is sent, naming the edited part.
    P_copyToDvlPartner(*project, target, values, accessor);
    return commit();
}
} // namespace

// The order of the three inputs is the order of the part's components: xv1 becomes index 0 and xv3
// index 2.
CChangeLeverArmAttributes::CChangeLeverArmAttributes(Application_CormalIns::CQorDocument* document,
                                                     Business_Installation::CLeverArm* leverArm,
                                                     const TInput& xv1, const TInput& xv2, const TInput& xv3)
    : CQorUserAction(document), m_leverArm(leverArm), m_values{xv1, xv2, xv3}
{
}

// The lambda's return type must stay an explicit reference. With a deduced type it would return a
// copy, whereas P_copyToDvlPartner needs the address of the DVL's own part to recognise the target
// and a reference to write the partner's.
bool CChangeLeverArmAttributes::F_do()
{
    return F_changeSharedValues(
        F_getProject(), m_leverArm, m_values,
        [](Business_Inertial::CDvl& dvl) -> Business_Installation::CLeverArm& { return dvl.F_getLeverArm(); },
        [this] { return F_commit(E_hintLeverArm, m_leverArm); });
}

// Heading, roll and pitch take places 0, 1 and 2 of the values. They all have the same type, so
// swapping two arguments would compile and store the angles in the wrong components.
CChangeMisalignmentAttributes::CChangeMisalignmentAttributes(
    Application_CormalIns::CQorDocument* document, Business_Installation::CMisalignment* misalignment,
    const TInput& heading, const TInput& roll, const TInput& pitch)
    : CQorUserAction(document), m_misalignment(misalignment), m_values{heading, roll, pitch}
{
}

// The same path as the lever arm, with the accessor choosing the misalignment of each DVL.
bool CChangeMisalignmentAttributes::F_do()
{
    return F_changeSharedValues(
        F_getProject(), m_misalignment, m_values,
        [](Business_Inertial::CDvl& dvl) -> Business_Installation::CMisalignment&
        { return dvl.F_getMisalignment(); },
        [this] { return F_commit(E_hintMisalignment, m_misalignment); });
}

CChangeSpeedBiasAttributes::CChangeSpeedBiasAttributes(Application_CormalIns::CQorDocument* document,
                                                       Business_Inertial::CSpeedBias* speedBias,
                                                       const TInput& xs1, const TInput& xs2,
                                                       const TInput& xs3)
    : CQorUserAction(document), m_speedBias(speedBias), m_values{xs1, xs2, xs3}
{
}

// Here the accessor picks the speed bias. CSpeedBias needs the same indexed getter and the same
// three setters as the other two parts, because the shared templates call them by name.
bool CChangeSpeedBiasAttributes::F_do()
{
    return F_changeSharedValues(
        F_getProject(), m_speedBias, m_values,
        [](Business_Inertial::CDvl& dvl) -> Business_Inertial::CSpeedBias& { return dvl.F_getSpeedBias(); },
        [this] { return F_commit(E_hintSpeedBias, m_speedBias); });
}

CChangeInsAttributes::CChangeInsAttributes(Application_CormalIns::CQorDocument* document,
                                           const _S_insAttributes& attributes)
    : CQorUserAction(document), m_attributes(attributes)
{
}

// The INS is reached through its project by reference, so there is no target to check and the hint
// carries no object.
bool CChangeInsAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Inertial::CIns& ins = project->F_getIns();
    if (ins.F_getRoughMisalignment() == m_attributes.roughMisalignment &&
        ins.F_getEquipment() == m_attributes.equipment &&
        ins.F_getAccelerometer() == m_attributes.accelerometer && ins.F_getGyro() == m_attributes.gyro)
        return false;
    ins.P_setRoughMisalignment(m_attributes.roughMisalignment);
    ins.P_setEquipment(m_attributes.equipment);
    ins.P_setAccelerometer(m_attributes.accelerometer);
    ins.P_setGyro(m_attributes.gyro);
    return F_commit(E_hintInsAttributes, nullptr);
}

CChangeVornaProcessingParametersAttributes::CChangeVornaProcessingParametersAttributes(
    Application_CormalIns::CQorDocument* document, const _S_vornaAttributes& attributes)
    : CQorUserAction(document), m_attributes(attributes)
{
}

// Writes all the algorithm settings as one edit. The intermediate files are brought in line first,
// because that step may fail; the parameters are still untouched at that point, so leaving early
// needs no rollback of them.
bool CChangeVornaProcessingParametersAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CVornaProcessingParameters& parameters = project->F_getVornaParameters();
    constexpr int32_t optimized = Business_Processing_Ins::CVornaProcessingParameters::s_algorithmOptimized;
    if (parameters.F_getAlgorithm() == m_attributes.algorithm &&
        parameters.F_getInitialDirection() == m_attributes.initialDirection &&
        parameters.F_getSystem() == m_attributes.system &&
        parameters.F_getApplication() == m_attributes.application &&
        parameters.F_getSaturation() == m_attributes.saturation &&
        F_same(parameters.F_getSmoothingTime(), m_attributes.smoothingTime) &&
        parameters.F_getAlignmentMode() == m_attributes.alignmentMode &&
        F_same(parameters.F_getProcessingPeriod(), m_attributes.processingPeriod))
        return false;
    // Read before the new algorithm is written, since the file step depends on the transition and
    // not only on the new value.
    const int32_t previous = parameters.F_getAlgorithm();
    CIntermediateFiles files(*F_getQorDocument(), *project);
    // Files are added only on entering the optimized algorithm and removed only on leaving it.
    // Optimized to optimized, or one other algorithm to another, takes neither branch and leaves
    // the files as they are.
    if (m_attributes.algorithm == optimized && previous != optimized)
    {
        // One output that wants the intermediate trajectory is enough. With none, entering the
        // optimized algorithm adds no file; a later change of an output's attributes can still add
        // them.
        const auto& outputs = project->F_getOutputs();
        const bool requested =
            std::any_of(outputs.begin(), outputs.end(),
                        [](const auto& output) { return output->F_isIntermediateTrajectory(); });
        if (requested && !files.F_addBoth())
            return false;
    }
    else if (m_attributes.algorithm != optimized && previous == optimized && !files.F_removeBoth())
        return false;
    parameters.P_setAlgorithm(m_attributes.algorithm);
    parameters.P_setInitialDirection(m_attributes.initialDirection);
    parameters.P_setSystem(m_attributes.system);
    parameters.P_setApplication(m_attributes.application);
    parameters.P_setSaturation(m_attributes.saturation);
    parameters.P_setSmoothingTime(m_attributes.smoothingTime);
    parameters.P_setAlignmentMode(m_attributes.alignmentMode);
    // A fresh period is built from the two bounds and replaces the stored one as a whole, where
    // the period actions further down change the bounds in place.
    parameters.P_setProcessingPeriod(Business_Processing::CUserProcessingPeriod(
        m_attributes.processingPeriod.from, m_attributes.processingPeriod.to));
    return F_commit(E_hintVornaAttributes, nullptr);
}

CChangeVornaAdvancedParameter::CChangeVornaAdvancedParameter(Application_CormalIns::CQorDocument* document,
                                                             std::string name, std::string value)
    : CQorUserAction(document), m_name(std::move(name)), m_value(std::move(value))
{
}

// Values are compared as text, so "10" and "10.0" are different. A parameter for which the lookup
// answers false is written even if the new value is empty.
bool CChangeVornaAdvancedParameter::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    std::string current;
    if (project->F_getVornaParameters().F_getAdvancedParameter(m_name, current) && current == m_value)
        return false;
    project->F_getVornaParameters().P_setAdvancedParameter(m_name, m_value);
    // The hint points at a member of this action, which is destroyed after it has run. A receiver
    // that needs the name later has to copy it while it is being told.
    return F_commit(E_hintAdvancedParameter, &m_name);
}

CChangeInitialPositionAttributes::CChangeInitialPositionAttributes(
    Application_CormalIns::CQorDocument* document, const _S_initialPosition& position)
    : CQorUserAction(document), m_position(position)
{
}

// Mode, coordinates and accuracies are compared as one set, and a single difference rewrites them
// all.
bool CChangeInitialPositionAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CInitialConditions& conditions =
        project->F_getVornaParameters().F_getInitialConditions();
    // Filled by F_getPosition in the next test. If that call answers false, the comparisons are
    // skipped and the new position is written.
    TInput latitude, longitude, altitude;
    if (conditions.F_getPosition(latitude, longitude, altitude) &&
        conditions.F_getPositionMode() == m_position.mode && F_same(latitude, m_position.latitude) &&
        F_same(longitude, m_position.longitude) && F_same(altitude, m_position.altitude) &&
        F_same(conditions.F_getHorizontalAccuracy(), m_position.horizontalAccuracy) &&
        F_same(conditions.F_getVerticalAccuracy(), m_position.verticalAccuracy))
        return false;
    // No check of the coordinates against the mode is made here: they are stored as typed, blank
    // inputs included.
    conditions.P_setPositionMode(m_position.mode);
    conditions.P_setPosition(m_position.latitude, m_position.longitude, m_position.altitude);
    conditions.P_setHorizontalAccuracy(m_position.horizontalAccuracy);
    conditions.P_setVerticalAccuracy(m_position.verticalAccuracy);
    return F_commit(E_hintInitialConditions, nullptr);
}

CChangeInitialAttitudeAttributes::CChangeInitialAttitudeAttributes(
    Application_CormalIns::CQorDocument* document, const _S_initialAttitude& attitude)
    : CQorUserAction(document), m_attitude(attitude)
{
}

bool CChangeInitialAttitudeAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CInitialConditions& conditions =
        project->F_getVornaParameters().F_getInitialConditions();
    // F_same accepts two inputs of the same type, so the plain flag is wrapped before it can be
    // compared with the stored one. The write below wraps it in the same way, which lets a
    // repeated edit compare equal.
    const Business_Processing_Ins::CInitialConditions::TFlagInput onAzimuth(
        m_attitude.headingAccuracyOnAzimuth);
    TInput heading, roll, pitch;
    if (conditions.F_getAttitude(heading, roll, pitch) && F_same(heading, m_attitude.heading) &&
        F_same(roll, m_attitude.roll) && F_same(pitch, m_attitude.pitch) &&
        F_same(conditions.F_getHeadingAccuracy(), m_attitude.headingAccuracy) &&
        F_same(conditions.F_getHeadingAccuracyOnAzimut(), onAzimuth) &&
        F_same(conditions.F_getRollPitchAccuracy(), m_attitude.rollPitchAccuracy))
        return false;
    // The three angles go in with one call, in the order heading, roll, pitch used by the getter
    // above; the accuracies follow separately.
    conditions.P_setAttitude(m_attitude.heading, m_attitude.roll, m_attitude.pitch);
    conditions.P_setHeadingAccuracy(m_attitude.headingAccuracy);
    conditions.P_setHeadingAccuracyOnAzimut(
        Business_Processing_Ins::CInitialConditions::TFlagInput(m_attitude.headingAccuracyOnAzimuth));
    conditions.P_setRollPitchAccuracy(m_attitude.rollPitchAccuracy);
    return F_commit(E_hintInitialConditions, nullptr);
}

CChangeInitialSpeedAttributes::CChangeInitialSpeedAttributes(Application_CormalIns::CQorDocument* document,
                                                             const _S_initialSpeed& speed)
    : CQorUserAction(document), m_speed(speed)
{
}

bool CChangeInitialSpeedAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CInitialConditions& conditions =
        project->F_getVornaParameters().F_getInitialConditions();
    TInput north, east, up, northSd, eastSd, upSd;
    // Speeds and their deviations come from two getters, and both must answer true before the edit
    // can count as unchanged.
    if (conditions.F_getSpeed(north, east, up) && conditions.F_getSpeedSd(northSd, eastSd, upSd) &&
        F_same(north, m_speed.north) && F_same(east, m_speed.east) && F_same(up, m_speed.up) &&
        F_same(northSd, m_speed.northAccuracy) && F_same(eastSd, m_speed.eastAccuracy) &&
        F_same(upSd, m_speed.upAccuracy))
        return false;
    conditions.P_setSpeed(m_speed.north, m_speed.east, m_speed.up);
    conditions.P_setSpeedSd(m_speed.northAccuracy, m_speed.eastAccuracy, m_speed.upAccuracy);
    return F_commit(E_hintInitialConditions, nullptr);
}

CChangeCurrentModelingAttributes::CChangeCurrentModelingAttributes(
    Application_CormalIns::CQorDocument* document, const _S_currentModeling& modeling)
    : CQorUserAction(document), m_modeling(modeling)
{
}

// The stored object is modeling and the new values are m_modeling. The comparison keeps the first
// on the left, and the setters copy from the second into it.
bool CChangeCurrentModelingAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CCurrentModeling& modeling =
        project->F_getVornaParameters().F_getCurrentModeling();
    if (F_same(modeling.F_getAmplitude(), m_modeling.amplitude) &&
        F_same(modeling.F_getTime(), m_modeling.time) &&
        F_same(modeling.F_getDistance(), m_modeling.distance))
        return false;
    modeling.P_setAmplitude(m_modeling.amplitude);
    modeling.P_setTime(m_modeling.time);
    modeling.P_setDistance(m_modeling.distance);
    return F_commit(E_hintCurrentModeling, nullptr);
}

CChangeAtmosphericPressureParametersAttributes::CChangeAtmosphericPressureParametersAttributes(
    Application_CormalIns::CQorDocument* document, const TInput& defaultValue)
    : CQorUserAction(document), m_defaultValue(defaultValue)
{
}

// Changes only the default value. The data source of the pressure is a separate edit, although
// both send the same hint.
bool CChangeAtmosphericPressureParametersAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    if (F_same(project->F_getVornaParameters().F_getAtmosphericPressure().F_getDefaultValue(),
               m_defaultValue))
        return false;
    project->F_getVornaParameters().F_getAtmosphericPressure().P_setDefaultValue(m_defaultValue);
    return F_commit(E_hintAtmosphericPressure, nullptr);
}

CChangeAtmosphericPressureDataSource::CChangeAtmosphericPressureDataSource(
    Application_CormalIns::CQorDocument* document, const CQdfDataFile* dataFile, std::string channel)
    : CQorUserAction(document), m_dataFile(dataFile), m_channel(std::move(channel))
{
}

// Follows the same order as the source of an aiding sensor, for the single pressure source of the
// project: result file refused, identical source ignored, then removed or linked.
bool CChangeAtmosphericPressureDataSource::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    if (F_isResultFile(*project, m_dataFile))
    {
        P_warn(c_resultFeedsSensor);
        return false;
    }
    if (F_sameSource(project->F_getAtmosphericPressureDataSource(), m_dataFile, m_channel))
        return false;
    // The project test comes first in the condition, so a file unknown to the project is not
    // handed to the setter. A null answer from the setter ends the edit before the commit.
    if (m_dataFile == nullptr)
        project->P_removeAtmosphericPressureDataSource();
    else if (!project->F_isProjectDataFile(m_dataFile) ||
             project->F_setAtmosphericPressureDataSource(m_dataFile, m_channel) == nullptr)
        return false;
    return F_commit(E_hintAtmosphericPressure, nullptr);
}

CChangeWaterParametersAttributes::CChangeWaterParametersAttributes(
    Application_CormalIns::CQorDocument* document, const _S_waterAttributes& attributes)
    : CQorUserAction(document), m_attributes(attributes)
{
}

// The method, the profile selection and the density are stored independently: choosing one method
// does not clear the settings of another here.
bool CChangeWaterParametersAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Ins::CWaterParameters& water = project->F_getVornaParameters().F_getWater();
    if (water.F_getMethod() == m_attributes.method &&
        water.F_getProfileSelection() == m_attributes.profileSelection &&
        water.F_isInterpolateProfiles() == m_attributes.interpolateProfiles &&
        F_same(water.F_getDensity(), m_attributes.averageDensity))
        return false;
    water.P_setMethod(m_attributes.method);
    water.P_setProfileSelection(m_attributes.profileSelection);
    water.P_setInterpolateProfiles(m_attributes.interpolateProfiles);
    water.P_setDensity(m_attributes.averageDensity);
    return F_commit(E_hintWaterParameters, nullptr);
}

CChangeWaterProfileDefinitionAttributes::CChangeWaterProfileDefinitionAttributes(
    Application_CormalIns::CQorDocument* document,
    Business_Processing_Ins::CWaterProfileDefinition* definition, const _S_waterProfileAttributes& attributes)
    : CQorUserAction(document), m_definition(definition), m_attributes(attributes)
{
}

// Label, date and position are taken from the attributes as given, together with the path. A new
// path alone therefore keeps the other four values that the caller passes with it.
bool CChangeWaterProfileDefinitionAttributes::F_do()
{
    if (F_getProject() == nullptr || m_definition == nullptr)
        return false;
    if (m_definition->F_getPath() == m_attributes.path && m_definition->F_getLabel() == m_attributes.label &&
        F_same(m_definition->F_getDateTime(), m_attributes.dateTime) &&
        F_same(m_definition->F_getLatitude(), m_attributes.latitude) &&
        F_same(m_definition->F_getLongitude(), m_attributes.longitude))
        return false;
    m_definition->P_setPath(m_attributes.path);
    m_definition->P_setLabel(m_attributes.label);
    m_definition->P_setDateTime(m_attributes.dateTime);
    m_definition->P_setLatitude(m_attributes.latitude);
    m_definition->P_setLongitude(m_attributes.longitude);
    return F_commit(E_hintWaterProfileChanged, m_definition);
}

CChangeAltitudeModeAttributes::CChangeAltitudeModeAttributes(Application_CormalIns::CQorDocument* document,
                                                             Business_Processing_Ins::CAltitudeMode* period,
                                                             int32_t mode, const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_mode(mode), m_bounds(bounds)
{
}

// The period object is changed in place, so its address stays valid for the views and serves as
// the hint's object. Mode and bounds are compared together, so a call that changes neither has no
// effect.
bool CChangeAltitudeModeAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (m_period->F_getMode() == m_mode && F_same(*m_period, m_bounds))
        return false;
    m_period->P_setMode(m_mode);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintAltitudeModeChanged, m_period);
}

CChangeCalibrationModeAttributes::CChangeCalibrationModeAttributes(
    Application_CormalIns::CQorDocument* document, Business_Processing_Ins::CCalibrationMode* period,
    int32_t mode, const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_mode(mode), m_bounds(bounds)
{
}

// Built like the altitude mode edit. The hint is what differs for the views, so it must match the
// kind of period being changed.
bool CChangeCalibrationModeAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (m_period->F_getMode() == m_mode && F_same(*m_period, m_bounds))
        return false;
    m_period->P_setMode(m_mode);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintCalibrationModeChanged, m_period);
}

CChangeZuptAttributes::CChangeZuptAttributes(Application_CormalIns::CQorDocument* document,
                                             Business_Processing_Ins::CZupt* period, int32_t mode,
                                             const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_mode(mode), m_bounds(bounds)
{
}

// The last of the three filter periods that have a mode and bounds but no axis. Overlaps with
// other periods are not examined here.
bool CChangeZuptAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (m_period->F_getMode() == m_mode && F_same(*m_period, m_bounds))
        return false;
    m_period->P_setMode(m_mode);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintZuptChanged, m_period);
}

CChangeOperatingModeAttributes::CChangeOperatingModeAttributes(
    Application_CormalIns::CQorDocument* document, Business_Processing_Ins::COperatingMode* period,
    int32_t mode, int32_t axis, const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_mode(mode), m_axis(axis), m_bounds(bounds)
{
}

// Sensor periods add an axis to the mode and bounds. It has to be part of the comparison, or
// moving a period to another axis alone would be dropped as unchanged.
bool CChangeOperatingModeAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (m_period->F_getMode() == m_mode && m_period->F_getAxis() == m_axis && F_same(*m_period, m_bounds))
        return false;
    m_period->P_setMode(m_mode);
    m_period->P_setAxis(m_axis);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintOperatingModeChanged, m_period);
}

CChangeUserSdAttributes::CChangeUserSdAttributes(Application_CormalIns::CQorDocument* document,
                                                 Business_Processing_Ins::CUserSd* period, int32_t mode,
                                                 int32_t axis, const TInput& value,
                                                 const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_mode(mode), m_axis(axis), m_value(value), m_bounds(bounds)
{
}

// Works on a local copy of the value because a blank one may be replaced; the comparison and the
// write then both use the value that will really be stored.
bool CChangeUserSdAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    constexpr int32_t scaled = Business_Processing_Ins::CUserSd::s_modeScaled;
    TInput value = m_value;
    // A scale factor nobody typed yet starts at 1: the raw deviations as they are.
    if (m_mode == scaled && m_period->F_getMode() != scaled && value.F_isBlank())
        value = TInput(1.0);
    // For a period switched to scaled with a blank value, value is now 1 and the mode differs, so
    // the edit goes through. If the period is already scaled and the user clears the value, it
    // stays blank; a typed 2.5 is kept in either case.
    if (m_period->F_getMode() == m_mode && m_period->F_getAxis() == m_axis &&
        F_same(m_period->F_getValue(), value) && F_same(*m_period, m_bounds))
        return false;
    m_period->P_setMode(m_mode);
    m_period->P_setAxis(m_axis);
    m_period->P_setValue(value);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintUserSdChanged, m_period);
}

CChangeMinimumSdAttributes::CChangeMinimumSdAttributes(Application_CormalIns::CQorDocument* document,
                                                       Business_Processing_Ins::CMinimumSd* period,
                                                       int32_t axis, const TInput& value,
                                                       const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_axis(axis), m_value(value), m_bounds(bounds)
{
}

// This kind of period has no mode, so axis, value and bounds decide alone. A blank value is stored
// as it is, without the replacement made for a user deviation.
bool CChangeMinimumSdAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (m_period->F_getAxis() == m_axis && F_same(m_period->F_getValue(), m_value) &&
        F_same(*m_period, m_bounds))
        return false;
    m_period->P_setAxis(m_axis);
    m_period->P_setValue(m_value);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintMinimumSdChanged, m_period);
}

CChangeOutputParametersAttributes::CChangeOutputParametersAttributes(
    Application_CormalIns::CQorDocument* document, Business_Processing_Ins::COutputParameters* output,
    const _S_outputAttributes& attributes)
    : CQorUserAction(document), m_output(output), m_attributes(attributes)
{
}

namespace
{
// The fields are filled by position, so this order must follow the declaration of the structure.
// Three of them are flags set side by side, and exchanging two would compile without complaint.
_S_outputAttributes F_readAttributes(const Business_Processing_Ins::COutputParameters& output)
{
    return {output.F_getLabel(), output.F_isUserSpeed(), output.F_isIntermediateTrajectory(),
            output.F_isHeave(), output.F_getAltitudeReference()};
}

// Used both to apply the new attributes and to put the old ones back. An attribute added to the
// structure has to appear here, in F_readAttributes and in the comparison of F_do, or it would be
// lost or escape the rollback.
void P_writeAttributes(Business_Processing_Ins::COutputParameters& output,
                       const _S_outputAttributes& attributes)
{
    output.P_setLabel(attributes.label);
    output.P_setUserSpeed(attributes.userSpeed);
    output.P_setIntermediateTrajectory(attributes.intermediateTrajectory);
    output.P_setHeave(attributes.heave);
    output.P_setAltitudeReference(attributes.altitudeReference);
}
} // namespace

bool CChangeOutputParametersAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || m_output == nullptr)
        return false;
    // Taken before anything is written, as it serves twice: for the comparison and for the
    // rollback.
    const _S_outputAttributes previous = F_readAttributes(*m_output);
    if (previous.label == m_attributes.label && previous.userSpeed == m_attributes.userSpeed &&
        previous.intermediateTrajectory == m_attributes.intermediateTrajectory &&
        previous.heave == m_attributes.heave && previous.altitudeReference == m_attributes.altitudeReference)
        return false;
    // Written ahead of the file step, unlike in the algorithm edit, because the project works out
    // the request from its present state, which has to include this output's new flag.
    P_writeAttributes(*m_output, m_attributes);
    // The request is judged on the new attributes; a failed file step puts the old ones back.
    CIntermediateFiles files(*F_getQorDocument(), *project);
    // Runs for any attribute change, even a new label. If the files are wanted and present,
    // F_addBoth finds both and adds none; if they are not wanted and absent, F_removeBoth has
    // nothing to do. Clearing the flag on one output keeps the files as long as the project still
    // reports a request.
    const bool filesFollow =
        project->F_isIntermediateTrajectoryRequested() ? files.F_addBoth() : files.F_removeBoth();
    if (!filesFollow)
    {
        // The files were already put back, or never touched, by the failed step, so restoring the
        // attributes completes the return to the former state.
        P_writeAttributes(*m_output, previous);
        return false;
    }
    return F_commit(E_hintOutputChanged, m_output);
}

CChangeOutputRateAttributes::CChangeOutputRateAttributes(Application_CormalIns::CQorDocument* document,
                                                         Business_Processing_Ins::COutputRate* period,
                                                         const TInput& value, int32_t source,
                                                         const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_value(value), m_source(source), m_bounds(bounds)
{
}

// Value and source are both compared and stored whichever source is selected, so a value typed
// earlier is not cleared when the source changes.
bool CChangeOutputRateAttributes::F_do()
{
    if (F_getProject() == nullptr || m_period == nullptr)
        return false;
    if (F_same(m_period->F_getValue(), m_value) && m_period->F_getSource() == m_source &&
        F_same(*m_period, m_bounds))
        return false;
    m_period->P_setValue(m_value);
    m_period->P_setSource(m_source);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintOutputRateChanged, m_period);
}

CChangeSynchronizedOutputAttributes::CChangeSynchronizedOutputAttributes(
    Application_CormalIns::CQorDocument* document, Business_Processing_Ins::CSynchronizedOutput* period,
    const CQdfDataFile* dataFile, std::string channel, std::string userLabel, const _S_periodInput& bounds)
    : CQorUserAction(document), m_period(period), m_dataFile(dataFile), m_channel(std::move(channel)),
      m_userLabel(std::move(userLabel)), m_bounds(bounds)
{
}

namespace
{
// A source of a project file that is not a result, or none.
bool F_acceptsSynchronizationSource(const CCormalInsProject& project, const CQdfDataFile* dataFile,
                                    Application_CormalIns::CQorDocument& document)
{
    // The document shows the message because a free function cannot call P_warn, a protected
    // member of the action. The other refusal, a file that the project does not hold, is silent.
    if (F_isResultFile(project, dataFile))
    {
        document.P_showMessage(c_resultSynchronizesOutput);
        return false;
    }
    return dataFile == nullptr || project.F_isProjectDataFile(dataFile);
}
} // namespace

// The source is checked before the comparison, so an edit of the label or bounds alone is refused
// too if the file passed with it is a result.
bool CChangeSynchronizedOutputAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || m_period == nullptr ||
        !F_acceptsSynchronizationSource(*project, m_dataFile, *F_getQorDocument()))
        return false;
    if (F_sameSource(m_period->F_getDataSource(), m_dataFile, m_channel) &&
        m_period->F_getUserLabel() == m_userLabel && F_same(*m_period, m_bounds))
        return false;
    // Clearing goes through the same call with a null file; there is no separate removal as for
    // sensor and pressure sources.
    m_period->F_setDataSource(m_dataFile, m_channel);
    m_period->P_setUserLabel(m_userLabel);
    P_setPeriod(*m_period, m_bounds);
    return F_commit(E_hintSynchronizedOutputChanged, m_period);
}

CChangeSynchronizedOutputDataSource::CChangeSynchronizedOutputDataSource(
    Application_CormalIns::CQorDocument* document, Business_Processing_Ins::CSynchronizedOutput* period,
    const CQdfDataFile* dataFile, std::string channel)
    : CQorUserAction(document), m_period(period), m_dataFile(dataFile), m_channel(std::move(channel))
{
}

// Changes the source and leaves the user label and bounds as they are, so the caller does not have
// to supply them. The acceptance rule and the hint are those of the full edit.
bool CChangeSynchronizedOutputDataSource::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || m_period == nullptr ||
        !F_acceptsSynchronizationSource(*project, m_dataFile, *F_getQorDocument()))
        return false;
    if (F_sameSource(m_period->F_getDataSource(), m_dataFile, m_channel))
        return false;
    m_period->F_setDataSource(m_dataFile, m_channel);
    return F_commit(E_hintSynchronizedOutputChanged, m_period);
}

CChangeDazovProcessingParametersAttributes::CChangeDazovProcessingParametersAttributes(
    Application_CormalIns::CQorDocument* document, const _S_dazovAttributes& attributes)
    : CQorUserAction(document), m_attributes(attributes)
{
}

// The GNSS settings are stored as one block, including the rover file and the commands. Switching
// the processing off does not erase them: the values passed in are written whether enabled is true
// or false.
bool CChangeDazovProcessingParametersAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr)
        return false;
    Business_Processing_Gnss::CDazovProcessingParameters& gnss = project->F_getGnssParameters();
    if (gnss.F_isEnabled() == m_attributes.enabled &&
        gnss.F_getRoverDataFile() == m_attributes.roverDataFile &&
        gnss.F_isOutputGnssPvt() == m_attributes.outputGnssPvt &&
        F_same(gnss.F_getElevationMask(), m_attributes.elevationMask) &&
        gnss.F_getCommands() == m_attributes.commands)
        return false;
    gnss.P_setEnabled(m_attributes.enabled);
    gnss.P_setRoverDataFile(m_attributes.roverDataFile);
    gnss.P_setOutputGnssPvt(m_attributes.outputGnssPvt);
    gnss.P_setElevationMask(m_attributes.elevationMask);
    gnss.P_setCommands(m_attributes.commands);
    // The address is that of the project's own parameters, not of a copy, so receivers can read
    // the new values through it.
    return F_commit(E_hintGnssParameters, &gnss);
}

CChangeBaseStationAttributes::CChangeBaseStationAttributes(Application_CormalIns::CQorDocument* document,
                                                           Business_Gnss::CBaseStation* station,
                                                           const _S_baseStationAttributes& attributes)
    : CQorUserAction(document), m_station(station), m_attributes(attributes)
{
}

// The station is looked up in the project before it is read, so a station that has been removed
// meanwhile, or null, ends the edit without a change.
bool CChangeBaseStationAttributes::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || !F_isProjectStation(*project, m_station))
        return false;
    if (m_station->F_getKind() == m_attributes.kind && m_station->F_getId() == m_attributes.siteId &&
        m_station->F_getLabel() == m_attributes.label &&
        m_station->F_isPositionGiven() == m_attributes.positionGiven &&
        F_same(m_station->F_getLatitude(), m_attributes.latitude) &&
        F_same(m_station->F_getLongitude(), m_attributes.longitude) &&
        F_same(m_station->F_getAltitude(), m_attributes.altitude) &&
        m_station->F_getReferenceFrame() == m_attributes.referenceFrame)
        return false;
    m_station->P_setKind(m_attributes.kind);
    m_station->P_setId(m_attributes.siteId);
    m_station->P_setLabel(m_attributes.label);
    m_station->P_setPositionGiven(m_attributes.positionGiven);
    // Position and reference frame are set by one call, since coordinates have a meaning only in
    // their frame. This is also why a new frame with the same three coordinates counts as a
    // change.
    m_station->P_setPosition(m_attributes.latitude, m_attributes.longitude, m_attributes.altitude,
                             m_attributes.referenceFrame);
    return F_commit(E_hintBaseStationChanged, m_station);
}

CChangeBaseStationDataFile::CChangeBaseStationDataFile(Application_CormalIns::CQorDocument* document,
                                                       const Business_Gnss::CBaseStation* station,
                                                       std::string path)
    : CQorUserAction(document), m_station(station), m_path(std::move(path))
{
}

// The path is kept by the GNSS parameters under the station, not in the station itself, which is
// why a const station is enough. The views still get the station's own hint.
bool CChangeBaseStationDataFile::F_do()
{
    CCormalInsProject* project = F_getProject();
    if (project == nullptr || !F_isProjectStation(*project, m_station))
        return false;
    // Compared as plain text: two spellings of the same location count as different files. An
    // empty path is treated like any other value.
    if (project->F_getGnssParameters().F_getBaseStationDataFile(m_station) == m_path)
        return false;
    project->F_getGnssParameters().P_setBaseStationDataFile(m_station, m_path);
    return F_commit(E_hintBaseStationChanged, m_station);
}
} // namespace Application_CormalIns_UserActions
