/*
 * Turns the packets of several channels into one set of values for each packet of a primary
 * channel. Channels are opened first, then template objects are bound to entries, which are
 * channel fields, or to slots, which are variables, and then the primary is chosen. F_start reads
 * the first packets, F_advance moves the primary by one, and both bring the other channels up to
 * the primary time and load the entries. The getters copy what that left. Times are file ticks
 * plus the shift of the channel's reader, which makes channels with different origins comparable.
 */
#include "business/data_io/udt_data_engine.h"

#include "qdf/qdf_byte_order.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_packet_def.h"

#include <limits>

namespace Business_DataIO
{

namespace
{

using Tools_DateTime::CDateTimeSpan;

// The type codes found in a field definition. F_readEntry chooses the packet getter by them, and a
// code outside this list gives an empty value, not an error.
constexpr uint8_t c_typeByte = 0;
constexpr uint8_t c_typeWord = 1;
constexpr uint8_t c_typeDword = 2;
constexpr uint8_t c_typeChar = 3;
constexpr uint8_t c_typeShort = 4;
constexpr uint8_t c_typeInt = 5;
constexpr uint8_t c_typeFloat = 6;
constexpr uint8_t c_typeDouble = 7;
constexpr uint8_t c_typeDate = 8;

// Marks a time as unknown. Zero ticks alone could not do so, because 0 is a proper time.
CDateTimeSpan F_invalidTime()
{
    return CDateTimeSpan(0, CDateTimeSpan::E_invalid);
}

// ticks + shift as a time; invalid when the shift is or the sum does not fit.
CDateTimeSpan F_shifted(int64_t ticks, const CDateTimeSpan& shift)
{
    // The sum is checked because signed overflow is undefined behaviour. Ticks at the largest
    // int64_t with a shift of 1 give an invalid time, not a wrapped negative one.
    int64_t sum = 0;
    if (!shift.F_isValid() || __builtin_add_overflow(ticks, shift.F_getTicks(), &sum))
        return F_invalidTime();
    return CDateTimeSpan(sum);
}

// The date of the definition's first field, read as signed ticks.
bool F_firstFieldTicks(const Storage_Qdf::CQdfFixedSizePacket& packet, int64_t& ticks)
{
    Tools_DateTime::CDateTime date;
    if (!packet.F_getFieldDate(0, date))
        return false;
    ticks = static_cast<int64_t>(date.F_getTicks());
    return true;
}

} // namespace

// The reading state of one channel: a current packet and, at times, the one after it. Looking one
// packet ahead lets F_alignChannels see that the next packet is too late without giving up the
// current one.
struct CUdtDataEngine::_S_reader
{
    explicit _S_reader(Storage_Qdf::CQdfChannel& channel, const CDateTimeSpan& shift)
        : m_channel(&channel), m_shift(shift), m_checked(channel, channel.F_getPacketDef().F_getTotalSize())
    {
    }

    // Not owned: the channel and its file must outlive the engine.
    Storage_Qdf::CQdfChannel* m_channel;
    // Added to packet times by F_timeOf and to date fields by F_readEntry, so both stay on the
    // same scale.
    CDateTimeSpan m_shift;
    // The channel's records in time order, damage passed and accounted for.
    Storage_Qdf::CQdfCheckedChannelReader m_checked;
    // Both buffers are created once and swapped, never reallocated while the export runs.
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_current;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_next;
    // Holding a packet and knowing its time are separate facts. If the shift overflows, the packet
    // is held but its time is invalid, which is why the F_hasValid checks test both.
    bool m_hasCurrent = false;
    bool m_hasNext = false;
    Storage_Qdf::_S_qdfPacketHead m_currentHead;
    Storage_Qdf::_S_qdfPacketHead m_nextHead;
    CDateTimeSpan m_currentTime = F_invalidTime();
    CDateTimeSpan m_nextTime = F_invalidTime();
    // A following packet could not be read: the channel holds no more for this pass.
    bool m_ended = false;

    bool F_hasValidCurrent() const { return m_hasCurrent && m_currentTime.F_isValid(); }
    bool F_hasValidNext() const { return m_hasNext && m_nextTime.F_isValid(); }
    // Forgets the packets but keeps both buffers for the next pass. Clearing m_ended allows the
    // channel to be read again.
    void P_drop()
    {
        m_hasCurrent = false;
        m_hasNext = false;
        m_currentTime = F_invalidTime();
        m_nextTime = F_invalidTime();
        m_ended = false;
    }
    // Makes the next packet the current one without copying it. The caller must have checked that
    // a next packet is held. The old current buffer becomes the free one, and its content is
    // overwritten by the next read.
    void P_swap()
    {
        std::swap(m_current, m_next);
        std::swap(m_currentHead, m_nextHead);
        m_currentTime = m_nextTime;
        m_hasCurrent = true;
        m_hasNext = false;
        m_nextTime = F_invalidTime();
    }
    CDateTimeSpan F_timeOf(const Storage_Qdf::CQdfFixedSizePacket& packet) const
    {
        int64_t ticks = 0;
        return F_firstFieldTicks(packet, ticks) ? F_shifted(ticks, m_shift) : F_invalidTime();
    }
};

// One field of one channel with its value at the current primary packet. Fields, filters and
// transformations that name the same field share the entry, so it is read once per packet. m_value
// counts only while m_hasValue is true.
struct CUdtDataEngine::_S_entry
{
    _S_reader* m_reader = nullptr;
    std::string m_name;
    uint8_t m_type = 0;
    uint16_t m_index = 0;
    int32_t m_count = 0;
    bool m_hasValue = false;
    CValue m_value;
};

// Defined here, where _S_reader and _S_entry are complete, because destroying a unique_ptr needs
// the full type.
CUdtDataEngine::CUdtDataEngine() = default;
CUdtDataEngine::~CUdtDataEngine() = default;

Storage_Qdf::CQdfChannel* CUdtDataEngine::F_findChannelReader(const Storage_Qdf::CQdfFile& file,
                                                              const std::string& label) const
{
    // The file is compared by address as well as the name, because two input files may each have a
    // channel with the same label.
    for (const auto& reader : m_readers)
        if (&reader->m_channel->F_getFile() == &file && reader->m_channel->F_getName() == label)
            return reader->m_channel;
    return nullptr;
}

Storage_Qdf::CQdfChannel* CUdtDataEngine::F_openChannelReader(Storage_Qdf::CQdfChannel& channel,
                                                              const CDateTimeSpan& timeShift)
{
    const Storage_Qdf::CQdfPacketDef& packetDef = channel.F_getPacketDef();
    const Storage_Qdf::CQdfFieldDef* first =
        packetDef.F_getFieldCount() > 0 ? packetDef.F_getFieldDef(uint16_t{0}) : nullptr;
    // The first field must be exactly one date, since the packet time is read from field 0, and
    // the size must be fixed because one buffer per side is reused for each packet.
    if (!packetDef.F_isFixedSize() || first == nullptr || first->F_getType() != c_typeDate ||
        first->F_getCount() != 1)
        return nullptr;
    // When the channel may already be open, ask F_findChannelReader first: F_findReader returns
    // the first reader it meets, so a second one for the same channel would not be used by new
    // entries. The unique_ptr keeps the reader's address fixed for the entries and for m_primary.
    m_readers.push_back(std::make_unique<_S_reader>(channel, timeShift));
    return &channel;
}

CUdtDataEngine::_S_reader* CUdtDataEngine::F_findReader(const Storage_Qdf::CQdfChannel& channel) const
{
    for (const auto& reader : m_readers)
        if (reader->m_channel == &channel)
            return reader.get();
    return nullptr;
}

// The channel must have been opened before. With null or an unopened channel there is no primary,
// and F_start then returns false.
void CUdtDataEngine::P_setPrimaryChannel(const Storage_Qdf::CQdfChannel* channel)
{
    m_primary = channel != nullptr ? F_findReader(*channel) : nullptr;
}

CUdtDataEngine::_S_entry* CUdtDataEngine::F_findOrCreateEntry(const Storage_Qdf::CQdfChannel& channel,
                                                              const std::string& fieldName)
{
    // The reader is looked up when the entry is made and not again later, so the channel has to be
    // opened before its fields are added. An entry without a reader gets no value.
    _S_reader* reader = F_findReader(channel);
    for (const auto& entry : m_entries)
        if (entry->m_reader != nullptr && entry->m_reader == reader && entry->m_name == fieldName)
            return entry.get();
    const Storage_Qdf::CQdfPacketDef& packetDef = channel.F_getPacketDef();
    uint16_t index = 0;
    const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(fieldName);
    if (field == nullptr || !packetDef.F_getFieldIndex(fieldName, index))
        return nullptr;
    auto entry = std::make_unique<_S_entry>();
    entry->m_reader = reader;
    entry->m_name = fieldName;
    entry->m_type = field->F_getType();
    entry->m_index = index;
    entry->m_count = field->F_getCount();
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

// Gives the one slot of a variable and creates it unset on first use. Slots are held by pointer,
// so the addresses kept in m_variableFields stay good while the map grows.
CUdtDataEngine::_S_slot& CUdtDataEngine::F_slotOf(const CUdtVariable& variable)
{
    auto& slot = m_slots[&variable];
    if (!slot)
        slot = std::make_unique<_S_slot>();
    return *slot;
}

bool CUdtDataEngine::F_addDataSourceField(const CUdtFieldDataSource& field,
                                          const Storage_Qdf::CQdfChannel& channel)
{
    _S_entry* entry = F_findOrCreateEntry(channel, field.F_getFieldName());
    if (entry == nullptr)
        return false;
    m_fieldEntries[&field] = entry;
    return true;
}

// Binds a field under a key chosen by the caller. It shares the map with F_addDataSourceField, so
// F_getDataSourceFieldValue serves both, and using a key again replaces its earlier binding.
bool CUdtDataEngine::F_addNamedDataSourceField(const void* key, const Storage_Qdf::CQdfChannel& channel,
                                               const std::string& fieldName)
{
    _S_entry* entry = F_findOrCreateEntry(channel, fieldName);
    if (entry == nullptr)
        return false;
    m_fieldEntries[key] = entry;
    return true;
}

bool CUdtDataEngine::F_addFilter(const CUdtFilter& filter, const Storage_Qdf::CQdfChannel& channel)
{
    _S_entry* entry = F_findOrCreateEntry(channel, filter.F_getFieldName());
    if (entry == nullptr)
        return false;
    m_filterEntries[&filter] = entry;
    // Called for its side effect: it creates the parameter's slot, without which
    // F_setVariableValue would refuse the value.
    F_slotOf(filter.F_getParameter());
    return true;
}

bool CUdtDataEngine::F_addVariableField(const CUdtFieldVariable& field)
{
    m_variableFields[&field] = &F_slotOf(field.F_getVariable());
    return true;
}

bool CUdtDataEngine::F_addCoordinateTransformation(const CUdtCoordinateTransformation& transformation,
                                                   const Storage_Qdf::CQdfChannel& channel)
{
    // z takes part as soon as either end of it is named. Otherwise triple.m_z stays without an
    // entry and the input for z is given as empty.
    const bool useZ = !transformation.F_getSourceZ().empty() || transformation.F_getTargetZ() != nullptr;
    _S_triple triple;
    triple.m_x = F_findOrCreateEntry(channel, transformation.F_getSourceX());
    // y is looked up only when x was found, so the single check on m_y covers both.
    triple.m_y =
        triple.m_x != nullptr ? F_findOrCreateEntry(channel, transformation.F_getSourceY()) : nullptr;
    if (triple.m_y == nullptr)
        return false;
    if (useZ)
    {
        triple.m_z = F_findOrCreateEntry(channel, transformation.F_getSourceZ());
        if (triple.m_z == nullptr)
            return false;
    }
    // Stored after the lookups have succeeded, so a refused transformation is not half bound.
    m_transformations[&transformation] = triple;
    F_slotOf(transformation.F_getTargetX());
    F_slotOf(transformation.F_getTargetY());
    if (const CUdtVariable* z = transformation.F_getTargetZ())
        F_slotOf(*z);
    return true;
}

// Accepts a value only for a variable that already has a slot. The result false tells the caller
// that nothing added to the engine uses it.
bool CUdtDataEngine::F_setVariableValue(const CUdtVariable& variable, const CValue& value)
{
    const auto found = m_slots.find(&variable);
    if (found == m_slots.end())
        return false;
    found->second->m_set = true;
    found->second->m_value = value;
    return true;
}

// Reads the channel's next record into the chosen side of the window. On failure that side is
// marked empty, so a failed read into the current side also gives up the packet held there.
bool CUdtDataEngine::F_readPacket(_S_reader& reader, bool intoNext)
{
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>& buffer = intoNext ? reader.m_next : reader.m_current;
    if (!buffer)
        buffer = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(reader.m_channel->F_getPacketDef());
    // These references choose the side once, so that flag, time and head are always updated
    // together.
    bool& holds = intoNext ? reader.m_hasNext : reader.m_hasCurrent;
    CDateTimeSpan& time = intoNext ? reader.m_nextTime : reader.m_currentTime;
    Storage_Qdf::_S_qdfPacketHead& head = intoNext ? reader.m_nextHead : reader.m_currentHead;
    if (buffer->F_getSize() == 0 || reader.m_checked.F_readNext(buffer->F_getData(), &head) !=
                                        Storage_Qdf::CQdfCheckedChannelReader::E_read::record)
    {
        holds = false;
        time = F_invalidTime();
        return false;
    }
    holds = true;
    // The read counts as a success even when the time comes out invalid. Callers that compare
    // times must use the F_hasValid checks.
    time = reader.F_timeOf(*buffer);
    return true;
}

// The returned pointers lead into the engine's readers and are valid as long as the engine lives.
// What they report belongs to the latest pass.
std::vector<CUdtDataEngine::_S_channelReading> CUdtDataEngine::F_getChannelReadings() const
{
    std::vector<_S_channelReading> readings;
    for (const auto& reader : m_readers)
        readings.push_back({&reader->m_checked, reader->m_shift});
    return readings;
}

// Begins a pass from the first packet and may be called again for another one. It returns false
// when the primary has no packet with a valid time or when a value cannot be read.
bool CUdtDataEngine::F_start()
{
    m_firstIndex = 0;
    m_lastIndex = 0;
    // Results of the previous pass must not show up before they are computed anew. Parameters are
    // not reset here, because they were set from outside for the whole run.
    for (const auto& [transformation, triple] : m_transformations)
    {
        F_slotOf(transformation->F_getTargetX()).m_set = false;
        F_slotOf(transformation->F_getTargetY()).m_set = false;
        if (const CUdtVariable* z = transformation->F_getTargetZ())
            F_slotOf(*z).m_set = false;
    }
    for (const auto& entry : m_entries)
        entry->m_hasValue = false;
    for (const auto& reader : m_readers)
        reader->P_drop();
    if (m_primary != nullptr)
    {
        // The two heads serve F_getProgress alone. If one of the reads fails, both indexes stay 0
        // and the progress is reported as 0.
        Storage_Qdf::_S_qdfPacketHead first;
        Storage_Qdf::_S_qdfPacketHead last;
        if (m_primary->m_channel->F_readFirstPacket(&first) && m_primary->m_channel->F_readLastPacket(&last))
        {
            m_firstIndex = first.index;
            m_lastIndex = last.index;
        }
    }
    // What a reading lost, or found cut short, stays known after the pass, until the next start.
    for (const auto& reader : m_readers)
    {
        // A channel that cannot be started stays without a packet, so its entries are empty. That
        // stops the run only when it is the primary.
        if (!reader->m_checked.F_start())
            continue;
        // Fills both sides of the window. A channel with a single packet is marked as ended here,
        // so the alignment does not try to read on.
        if (F_readPacket(*reader, false) && !F_readPacket(*reader, true))
            reader->m_ended = true;
    }
    F_alignChannels();
    if (m_primary == nullptr || !m_primary->F_hasValidCurrent())
        return false;
    return F_loadValues();
}

// Moves each secondary channel forward to its last packet not after the primary time. With packets
// at 2.0 and 3.5, a primary time of 3.0 keeps 2.0 and a time of 4.0 moves on to 3.5. Channels do
// not go back when the primary does; F_loadValues then leaves their values out.
bool CUdtDataEngine::F_alignChannels()
{
    if (m_primary == nullptr || !m_primary->F_hasValidCurrent())
        return false;
    const CDateTimeSpan primaryTime = m_primary->m_currentTime;
    for (const auto& reader : m_readers)
    {
        if (reader.get() == m_primary)
            continue;
        // The comparison is strict, so a packet at exactly the primary time ends the search. Of
        // several packets with that same time, the first one reached is used.
        while (reader->F_hasValidCurrent() && reader->m_currentTime < primaryTime)
        {
            if (reader->F_hasValidNext() && reader->m_nextTime > primaryTime)
                break;
            // A forward distance of 0 is taken to mean that nothing follows, which spares a read
            // that could not succeed.
            if (reader->m_currentHead.distanceForward == 0 && !reader->m_hasNext)
                break;
            // Reached when no next packet is held or the held one has no valid time. The read
            // replaces such a packet, so it is skipped.
            if (!reader->F_hasValidNext())
            {
                // Once a read has failed, m_ended prevents another attempt for each further
                // primary packet. The current packet stays in use.
                if (reader->m_ended || !F_readPacket(*reader, true))
                {
                    reader->m_ended = true;
                    break;
                }
                if (!reader->F_hasValidNext())
                    break;
            }
            // Needed in addition to the check above, because the next packet may just have been
            // read and can lie after the primary time. It is then kept for a later call.
            if (!(reader->m_nextTime <= primaryTime))
                break;
            reader->P_swap();
        }
    }
    return true;
}

// Converts one field of a packet into a value of the matching type. It returns false when the
// packet does not give the field, while an unknown type code or a date that cannot be shifted
// counts as read but empty.
bool CUdtDataEngine::F_readEntry(const _S_entry& entry, const Storage_Qdf::CQdfFixedSizePacket& packet,
                                 const CDateTimeSpan& shift, CValue& value)
{
    const uint16_t index = entry.m_index;
    switch (entry.m_type)
    {
    case c_typeByte:
    {
        uint8_t v = 0;
        if (!packet.F_getFieldByte(index, v))
            return false;
        value.P_setByte(v);
        return true;
    }
    case c_typeWord:
    // Both kinds are fetched as 16 raw bits and differ in the cast alone: 65236 stays as it is for
    // a word and becomes -300 for a short.
    case c_typeShort:
    {
        uint16_t v = 0;
        if (!packet.F_getFieldWord(index, v))
            return false;
        if (entry.m_type == c_typeWord)
            value.P_setWord(v);
        else
            value.P_setShort(static_cast<int16_t>(v));
        return true;
    }
    case c_typeDword:
    // The same for 32 bits: 4294897296 is kept for a dword and becomes -70000 for an int.
    case c_typeInt:
    {
        uint32_t v = 0;
        if (!packet.F_getFieldDword(index, v))
            return false;
        if (entry.m_type == c_typeDword)
            value.P_setDword(v);
        else
            value.P_setInt(static_cast<int32_t>(v));
        return true;
    }
    case c_typeChar:
    {
        // A count of 1 is a small number, a larger count is text.
        if (entry.m_count <= 1)
        {
            uint8_t v = 0;
            if (!packet.F_getFieldByte(index, v))
                return false;
            value.P_setChar(static_cast<int8_t>(v));
            return true;
        }
        uint32_t offset = 0;
        const uint32_t count = static_cast<uint32_t>(entry.m_count);
        // The offset is compared with the size before the subtraction. An offset past the end
        // would otherwise make the unsigned difference wrap to a huge number and pass the length
        // check.
        if (!packet.F_getPacketDef().F_getFieldOffset(index, offset) || offset > packet.F_getSize() ||
            packet.F_getSize() - offset < count)
            return false;
        const char* bytes = reinterpret_cast<const char*>(packet.F_getData() + offset);
        std::string text;
        // Stops at the first zero byte or at the field's length, whichever comes first, so a text
        // that fills its field needs no terminator. In a field of 8, "AB" gives two characters.
        for (uint32_t n = 0; n < count && bytes[n] != '\0'; ++n)
            text += bytes[n];
        value.P_setString(text);
        return true;
    }
    case c_typeFloat:
    {
        float v = 0.0F;
        if (!packet.F_getFieldFloat(index, v))
            return false;
        value.P_setFloat(v);
        return true;
    }
    case c_typeDouble:
    {
        double v = 0.0;
        if (!packet.F_getFieldDouble(index, v))
            return false;
        value.P_setDouble(v);
        return true;
    }
    case c_typeDate:
    {
        Tools_DateTime::CDateTime date;
        if (!packet.F_getFieldDate(index, date))
            return false;
        const CDateTimeSpan time = F_shifted(static_cast<int64_t>(date.F_getTicks()), shift);
        if (time.F_isValid())
            value.P_setDate(time.F_getTicks());
        else
            value.P_clear();
        return true;
    }
    default:
        value.P_clear();
        return true;
    }
}

bool CUdtDataEngine::F_loadValues()
{
    if (m_primary == nullptr || !m_primary->F_hasValidCurrent())
        return false;
    const CDateTimeSpan primaryTime = m_primary->m_currentTime;
    for (const auto& entry : m_entries)
    {
        entry->m_hasValue = false;
        const _S_reader* reader = entry->m_reader;
        // A secondary packet later than the primary time has no value yet. This happens before the
        // channel's first packet is due and after the primary time has gone back.
        if (reader == nullptr || !reader->F_hasValidCurrent() ||
            (reader != m_primary && reader->m_currentTime > primaryTime))
            continue;
        if (!F_readEntry(*entry, *reader->m_current, reader->m_shift, entry->m_value))
            return false;
        // A field that was read but came out empty counts as having no value, so the getters clear
        // the result for it.
        entry->m_hasValue = entry->m_value.F_getType() != CValue::E_none;
    }
    return true;
}

// Tests whether a packet is held, not whether its time is valid, so a primary packet with an
// unusable date does not end the run.
bool CUdtDataEngine::F_isAtEnd() const
{
    return m_primary == nullptr || !m_primary->m_hasCurrent;
}

bool CUdtDataEngine::F_advance()
{
    if (m_primary != nullptr && m_primary->m_hasCurrent)
    {
        bool advanced = false;
        // The next side of the primary is filled by F_start alone, because F_alignChannels skips
        // the primary. The first advance therefore swaps, and later ones read straight into the
        // current side.
        if (m_primary->m_hasNext)
        {
            m_primary->P_swap();
            advanced = true;
        }
        else
            advanced = F_readPacket(*m_primary, false);
        if (advanced)
        {
            F_alignChannels();
            F_loadValues();
            return true;
        }
    }
    // Dropping the packet makes F_isAtEnd true, and further calls keep returning false until the
    // next F_start.
    if (m_primary != nullptr)
        m_primary->P_drop();
    return false;
}

float CUdtDataEngine::F_getProgress() const
{
    // Equal indexes, as in a channel with one packet, would lead to a division by zero. After the
    // end no packet is held, so the result is 0 again and not 100.
    if (m_firstIndex >= m_lastIndex || m_primary == nullptr || !m_primary->F_hasValidCurrent())
        return 0.0F;
    // The indexes are converted before they are subtracted, so the difference cannot wrap. With
    // indexes 0 to 6 and the packet at 1, the result is 100 / 6, about 16.7.
    const long double done = static_cast<long double>(m_primary->m_currentHead.index) - m_firstIndex;
    return static_cast<float>(done * 100.0L / (static_cast<long double>(m_lastIndex) - m_firstIndex));
}

CDateTimeSpan CUdtDataEngine::F_getPrimaryTime() const
{
    return m_primary != nullptr && m_primary->m_hasCurrent ? m_primary->m_currentTime : F_invalidTime();
}

// Separates two cases: false means the variable has no slot here, while true with an empty value
// means it is known but not set. The other getters below follow the same rule.
bool CUdtDataEngine::F_getParameterValue(const CUdtVariable& variable, CValue& value) const
{
    const auto found = m_slots.find(&variable);
    if (found == m_slots.end())
        return false;
    if (found->second->m_set)
        value = found->second->m_value;
    else
        value.P_clear();
    return true;
}

bool CUdtDataEngine::F_getVariableFieldValue(const CUdtFieldVariable& field, CValue& value) const
{
    // The map leads to the slot itself, so a value set through F_setVariableValue is seen at once,
    // without another load.
    const auto found = m_variableFields.find(&field);
    if (found == m_variableFields.end())
        return false;
    if (found->second->m_set)
        value = found->second->m_value;
    else
        value.P_clear();
    return true;
}

bool CUdtDataEngine::F_getDataSourceFieldValue(const void* key, CValue& value) const
{
    const auto found = m_fieldEntries.find(key);
    if (found == m_fieldEntries.end())
        return false;
    if (found->second->m_hasValue)
        value = found->second->m_value;
    else
        value.P_clear();
    return true;
}

bool CUdtDataEngine::F_getFilterFieldValue(const CUdtFilter& filter, CValue& value) const
{
    const auto found = m_filterEntries.find(&filter);
    if (found == m_filterEntries.end())
        return false;
    if (found->second->m_hasValue)
        value = found->second->m_value;
    else
        value.P_clear();
    return true;
}

bool CUdtDataEngine::F_getTransformationInputs(const CUdtCoordinateTransformation& transformation, CValue& x,
                                               CValue& y, CValue& z) const
{
    const auto found = m_transformations.find(&transformation);
    if (found == m_transformations.end())
        return false;
    // Covers an input without an entry, as z may be, and an entry without a value at this packet.
    // Both clear the target, so nothing from an earlier call stays in it.
    const auto take = [](const _S_entry* entry, CValue& value)
    {
        if (entry != nullptr && entry->m_hasValue)
            value = entry->m_value;
        else
            value.P_clear();
    };
    take(found->second.m_x, x);
    take(found->second.m_y, y);
    take(found->second.m_z, z);
    return true;
}

// Stricter than the getters it uses: a field that is known but has no value gives false too, as
// does a field of another kind.
bool CUdtDataEngine::F_getValue(const CUdtField& field, CValue& value) const
{
    // The cast also matters for the key: the map was filled with the address as a
    // CUdtFieldDataSource, and a base class address need not be the same once both are turned into
    // void pointers.
    bool known = false;
    if (const auto* source = dynamic_cast<const CUdtFieldDataSource*>(&field))
        known = F_getDataSourceFieldValue(source, value);
    else if (const auto* variable = dynamic_cast<const CUdtFieldVariable*>(&field))
        known = F_getVariableFieldValue(*variable, value);
    return known && value.F_getType() != CValue::E_none;
}

} // namespace Business_DataIO
