/*
 * Keeps a project's data files, labels, views, instant values and statistics consistent with one
 * another, and reads the UTC time span of a QDF file from its packets. The other parts refer to
 * data files by raw pointer or reference, so removing a file first clears it out of each of them
 * and deletes it last. Each sheet sits in an owning list for its kind and again as a raw pointer
 * in m_sheets, so the two must change together. The UTC range function uses no project state: it
 * scans a limited number of packets from each end of the file and adds the extreme time tags to
 * the UTC origin.
 */
#include "business/project/project.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/project/data_file_path.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_records.h"
#include "qdf/qdf_utc_origin.h"

#include <algorithm>
#include <cstring>

namespace Business_Project
{

using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;

CProject::CProject()
    : m_dataModel(std::make_unique<Business_DataModel::CDataModel>()),
      m_instantValues(std::make_unique<Business_InstantValues::CIVSettings>())
{
}

CProject::~CProject()
{
    m_statistics.clear();
    // Holds only raw pointers into the two owning lists below, so it is emptied before they delete
    // the sheets.
    m_sheets.clear();
    m_timeSheets.clear();
    m_planSheets.clear();
    m_instantValues.reset();
    // F_addDataFile hands each data file to the model by reference, so the model goes while the
    // files still exist. The files in turn point to m_timeReference, a plain member that outlives
    // this body.
    m_dataModel.reset();
    m_dataFileLabels.clear();
    m_dataFiles.clear();
    m_spatialReference.reset();
}

bool CProject::F_removeStatistics(const CStatistics* statistics)
{
    return Business::F_removeOwned(m_statistics, statistics);
}

bool CProject::F_isProjectDataFile(const CQdfDataFile* dataFile) const
{
    return std::any_of(m_dataFiles.begin(), m_dataFiles.end(),
                       [dataFile](const std::unique_ptr<CQdfDataFile>& held)
                       { return held.get() == dataFile; });
}

bool CProject::F_removeDataFile(const CQdfDataFile* dataFile)
{
    // Both checks come before the first change, so a refusal leaves the project as it was.
    // F_canRemoveDataFile runs first and can therefore be handed a pointer that is not in the
    // project.
    if (!F_canRemoveDataFile(dataFile) || !F_isProjectDataFile(dataFile))
        return false;
    std::erase_if(m_statistics, [dataFile](const std::unique_ptr<CStatistics>& statistics)
                  { return statistics->F_getDataFile() == dataFile; });
    for (const auto& sheet : m_timeSheets)
        sheet->F_removeDataFile(dataFile);
    for (const auto& sheet : m_planSheets)
        sheet->P_removeDataFile(dataFile);
    m_instantValues->F_removeDataFile(dataFile);
    m_dataModel->P_removeDataFile(dataFile);
    // A label left behind would be keyed by a freed address, which a data file added later could
    // be given again.
    m_dataFileLabels.erase(dataFile);
    // The steps above use the pointer to find what belongs to the file, so the deletion comes
    // last; the caller's pointer dangles afterwards.
    return Business::F_removeOwned(m_dataFiles, dataFile);
}

bool CProject::F_isCoveredByInsData(const std::string&, bool&) const
{
    return false;
}

CProcessingPeriod CProject::F_getProcessingPeriod() const
{
    // An invalid start, which the union replaces; an undefined one would stay open.
    CProcessingPeriod period(false);
    for (const std::unique_ptr<CQdfDataFile>& dataFile : m_dataFiles)
        period.P_extend(dataFile->F_getProcessingPeriod());
    // Without data files the period comes back as constructed, and F_addGraphicSheet then falls
    // back to its default hour.
    return period;
}

CQdfDataFile* CProject::F_findDataFile(const std::string& path) const
{
    const std::string resolved = Business::F_resolveDataFilePath(path);
    for (const std::unique_ptr<CQdfDataFile>& dataFile : m_dataFiles)
    {
        // The stored path is resolved again for each comparison, because P_setPath stores whatever
        // it is given.
        if (Business::F_resolveDataFilePath(dataFile->F_getPath()) == resolved)
            return dataFile.get();
    }
    return nullptr;
}

bool CProject::F_hasDataFile(const std::string& path) const
{
    return F_findDataFile(path) != nullptr;
}

CQdfDataFile* CProject::F_addDataFile(const std::string& path)
{
    if (F_hasDataFile(path))
        return nullptr;
    // The file keeps a pointer to m_timeReference, so a later change of the reference reaches its
    // conversions without another call. Its file-wide offset starts at zero.
    m_dataFiles.push_back(std::make_unique<CQdfDataFile>(Business::F_resolveDataFilePath(path),
                                                         Tools_DateTime::CDateTimeSpan(), m_timeReference));
    // The file is held through a unique_ptr, so this pointer and the reference given to the model
    // stay good when the list grows.
    CQdfDataFile* added = m_dataFiles.back().get();
    m_dataModel->F_addDataFile(*added);
    return added;
}

std::string CProject::F_getDataFileLabel(const CQdfDataFile* dataFile) const
{
    const auto found = m_dataFileLabels.find(dataFile);
    // An empty result means either that no label was set or that an empty one was stored.
    return found == m_dataFileLabels.end() ? std::string() : found->second;
}

void CProject::P_setDataFileLabel(const CQdfDataFile* dataFile, const std::string& label)
{
    if (F_isProjectDataFile(dataFile))
        m_dataFileLabels[dataFile] = label;
}

Business_Graphics::C1DGraphicSheet* CProject::F_addGraphicSheet()
{
    m_timeSheets.push_back(std::make_unique<Business_Graphics::C1DGraphicSheet>());
    Business_Graphics::C1DGraphicSheet* sheet = m_timeSheets.back().get();
    // Both kinds of sheet are appended here as they are made, which gives m_sheets its creation
    // order.
    m_sheets.push_back(sheet);

    const CProcessingPeriod period = F_getProcessingPeriod();
    // The duration is asked for only when both bounds are usable. Files covering 10 s to 250 s
    // give a sheet over just that span, while 10.0 s to 10.4 s is under the limit and gives 0 s to
    // 3600 s.
    if (period.F_getStart().F_isUsable() && period.F_getEnd().F_isUsable() && period.F_getDuration() >= 1.0)
        sheet->P_setPeriod(period);
    else
        sheet->P_setPeriod(CProcessingPeriod(
            CProcessingTime(),
            CProcessingTime(Tools_DateTime::CDateTimeSpan(3600 * Tools_DateTime::c_ticksPerSecond))));
    return sheet;
}

bool CProject::F_removeGraphicSheet(const Business_Graphics::C1DGraphicSheet* sheet)
{
    const auto found = std::find_if(m_timeSheets.begin(), m_timeSheets.end(),
                                    [sheet](const auto& held) { return held.get() == sheet; });
    if (found == m_timeSheets.end())
        return false;
    // m_sheets stores base pointers, hence the cast. Its entry goes first, while the sheet still
    // exists; the next erase deletes the sheet.
    std::erase(m_sheets, static_cast<const CSheet*>(sheet));
    m_timeSheets.erase(found);
    return true;
}

bool CProject::F_removeGraphic(const Business_Graphics::C1DGraphic* graphic)
{
    for (const auto& sheet : m_timeSheets)
    {
        if (sheet->F_removeGraphic(graphic))
            return true;
    }
    return false;
}

Business_Plan::CPlanSheet* CProject::F_addPlanSheet()
{
    m_planSheets.push_back(std::make_unique<Business_Plan::CPlanSheet>());
    Business_Plan::CPlanSheet* sheet = m_planSheets.back().get();
    m_sheets.push_back(sheet);
    return sheet;
}

bool CProject::F_removePlanSheet(const Business_Plan::CPlanSheet* sheet)
{
    const auto found = std::find_if(m_planSheets.begin(), m_planSheets.end(),
                                    [sheet](const auto& held) { return held.get() == sheet; });
    if (found == m_planSheets.end())
        return false;
    // Same order as for time sheets: drop the raw pointer, then let the owning list delete the
    // sheet.
    std::erase(m_sheets, static_cast<const CSheet*>(sheet));
    m_planSheets.erase(found);
    return true;
}

void CProject::P_addGroupToInstantValues(const Business_DataModel::CDataGroup& group)
{
    for (const std::unique_ptr<Business_DataModel::CDataLayerChild>& child : group.F_getChildren())
    {
        // The layer supplies the data file and the name the item is filed under, so a measure or
        // enumeration without a layer is skipped. A nested group is entered whether or not it has
        // one, and a child of another kind is passed over.
        const Business_DataModel::CDataLayer* layer = child->F_getLayer();
        if (const auto* measure = dynamic_cast<const Business_DataModel::CDataMeasureDef*>(child.get()))
        {
            if (layer != nullptr)
                m_instantValues->F_addMeasureItem(layer->F_getDataFile(), layer->F_getName(),
                                                  measure->F_getPacketFieldName(), measure->F_getNature());
        }
        else if (const auto* enumeration = dynamic_cast<const Business_DataModel::CDataEnumDef*>(child.get()))
        {
            if (layer != nullptr)
                m_instantValues->F_addEnumItem(layer->F_getDataFile(), layer->F_getName(),
                                               enumeration->F_getPacketFieldName(), enumeration->F_getName());
        }
        else if (const auto* nested = dynamic_cast<const Business_DataModel::CDataGroup*>(child.get()))
            P_addGroupToInstantValues(*nested);
    }
}

CStatistics* CProject::F_addStatistics(const CProcessingTime& from, const CProcessingTime& to,
                                       const std::string& label, const CQdfDataFile* dataFile,
                                       const std::string& channel, const std::string& field,
                                       const std::string& groupingField, int32_t groupingValue)
{
    m_statistics.push_back(std::make_unique<CStatistics>(from, to, label, dataFile, channel, field,
                                                         groupingField, groupingValue));
    return m_statistics.back().get();
}

CStatistics* CProject::F_findStatistics(const std::string& name) const
{
    for (const std::unique_ptr<CStatistics>& statistics : m_statistics)
    {
        // F_addStatistics accepts a label already in use; with duplicates the one added earliest
        // is returned.
        if (statistics->F_getLabel() == name)
            return statistics.get();
    }
    return nullptr;
}

void CProject::P_setSpatialReference(const std::string& name, int32_t syntax, const std::string& definition)
{
    // An existing object is updated in place, so a pointer from F_getSpatialReference stays good
    // until P_removeSpatialReference or the end of the project.
    if (!m_spatialReference)
        m_spatialReference = std::make_unique<Business_Positioning::CSpatialReference>();
    m_spatialReference->P_setName(name);
    m_spatialReference->P_setSyntax(syntax);
    m_spatialReference->P_setDefinition(definition);
}

namespace
{

// How many packets each pass looks at.
constexpr int s_passLength = 100;
// The most payload bytes the range needs: the time tag and the largest UTC layout.
constexpr uint32_t s_payloadNeeded = 32;

// The start of one packet. payloadSize is the full size even when bytes holds less, and a reused
// object keeps old bytes beyond what the latest read filled, so payloadSize must be checked before
// bytes are decoded.
struct _S_packetStart
{
    uint16_t channelId = 0;
    uint32_t payloadSize = 0;
    uint8_t bytes[s_payloadNeeded] = {};
};

// Checks the frame of the packet at position and reads the start of its payload; the position is
// left after the packet.
bool F_readPacketStart(Storage_Qdf::CQdfFile& file, uint64_t position, _S_packetStart& packet)
{
    Storage_Qdf::_S_qdfPacketHead head;
    if (!file.F_readValidPacketAt(position, head))
        return false;
    packet.channelId = head.channelId;
    packet.payloadSize = head.F_getPayloadSize();
    // A payload of 200 bytes is cut to 32, and one of 12 bytes is read whole.
    const uint32_t wanted = std::min(packet.payloadSize, s_payloadNeeded);
    if (!file.F_read(packet.bytes, wanted))
        return false;
    // The step is taken from the packet's start, not from where the read stopped, so any unread
    // payload is skipped: a packet of size 60 at 1000 leaves the position at 1060.
    return file.F_setPosition(position + head.size);
}

// Decodes eight little-endian bytes, whatever the byte order of the machine, by shifting them in
// from the last to the first: 01 02 followed by six zeros gives 0x0201, or 513. The caller must
// have eight filled bytes.
uint64_t F_u64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether the packets of the channel begin with a single date, the time tag; false for an unknown
// channel.
bool F_isDateTagged(const Storage_Qdf::CQdfFile& file, uint16_t channelId)
{
    const Storage_Qdf::CQdfChannel* channel = file.F_getChannel(channelId);
    if (channel == nullptr)
        return false;
    const Storage_Qdf::CQdfFieldDef* first = channel->F_getPacketDef().F_getFieldDef(uint16_t{0});
    // A first field holding an array of dates does not count as a time tag.
    return first != nullptr && first->F_getType() == Storage_Qdf::CQdfFieldDef::typeDate &&
           first->F_getCount() == 1;
}

} // namespace

bool CProject::F_getQdfFileUtcRange(const std::string& path, Tools_DateTime::CDateTime& firstUtc,
                                    Tools_DateTime::CDateTime& lastUtc)
{
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return false;

    // The origin as every program reads it, checked against the UTC packets after the first.
    Tools_DateTime::CDateTime origin;
    if (!Storage_Qdf_Common::F_searchUtcOrigin(file, s_passLength, {}, origin) || !origin.F_isValid())
        return false;
    const uint64_t end = file.F_getEndPosition();
    bool haveFirst = false;
    uint64_t firstTag = 0;
    // The forward scan starts where the reader stands after the origin search, so a call added in
    // between must not move it.
    uint64_t position = file.F_getPosition();
    _S_packetStart packet;
    for (int count = 0; count < s_passLength; ++count)
    {
        // A remainder too short for a packet head ends the scan normally, whereas a packet that
        // fails its check fails the whole call.
        if (position + Storage_Qdf::_S_qdfPacketHead::kSize > end)
            break; // the end of the file
        if (!F_readPacketStart(file, position, packet))
            return false;
        position = file.F_getPosition();
        const bool tagged = F_isDateTagged(file, packet.channelId);
        // With fewer than 8 bytes, F_u64 would mix in bytes left from an earlier packet.
        if (tagged && packet.payloadSize < 8)
            return false;
        const uint64_t tag = tagged ? F_u64(packet.bytes) : 0;
        // Takes the smallest tag rather than the first one met, as packets need not be in time
        // order: 500, 480, 510 gives 480.
        if (tagged && (!haveFirst || tag < firstTag))
        {
            firstTag = tag;
            haveFirst = true;
        }
    }
    if (!haveFirst)
        return false;

    if (end == 0 || !file.F_setPosition(end))
        return false;
    bool haveLast = false;
    uint64_t lastTag = 0;
    for (int count = 0; count < s_passLength; ++count)
    {
        Storage_Qdf::_S_qdfPacketHead head;
        // Failure here only ends the pass, and the tags found so far still count. On success the
        // reader stands at the start of the packet found, which is the position F_readPacketStart
        // needs.
        if (!file.F_readPreviousPacket(head))
            break;
        const uint64_t packetPosition = file.F_getPosition();
        if (!F_readPacketStart(file, packetPosition, packet))
            return false;
        if (F_isDateTagged(file, packet.channelId))
        {
            if (packet.payloadSize < 8)
                return false;
            const uint64_t tag = F_u64(packet.bytes);
            // In a short file both passes see the same packets, so a single tagged packet gives
            // equal first and last times.
            if (!haveLast || tag > lastTag)
            {
                lastTag = tag;
                haveLast = true;
            }
        }
        // F_readPacketStart left the reader after this packet; without the step back, the next
        // backward read would find the same packet again.
        if (!file.F_setPosition(packetPosition))
            return false;
    }
    if (!haveLast)
        return false;

    // Tags are ticks counted from the origin: with an origin at 12:00:00, a tag of 90 *
    // c_ticksPerSecond gives 12:01:30.
    const Tools_DateTime::CDateTime first =
        origin + Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(firstTag));
    const Tools_DateTime::CDateTime last =
        origin + Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(lastTag));
    if (!first.F_isValid() || !last.F_isValid())
        return false;
    // The results are written only here, so a failed call leaves the caller's values untouched.
    firstUtc = first;
    lastUtc = last;
    return true;
}

} // namespace Business_Project
