#pragma once

#include "business/data_model/value.h"
#include "business/templates/udt_coordinate_transformation.h"
#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "business/templates/udt_filter.h"
#include "business/templates/udt_line_context.h"
#include "business/templates/udt_parameter.h"
#include "foundation/business_object.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_checked_channel_reader.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Business_DataIO
{

// The values of one record of a user-defined template, read from QDF channels. One reader per
// distinct (file, channel), one entry per distinct (reader, QDF field): however many fields, filters
// and transformations name a field, it is read once per packet. The primary channel is stepped
// packet by packet; every other channel holds its last packet whose time is not later than the
// primary packet's (no interpolation, never backwards). The engine also holds the value slots of the
// template's parameters and of the transformations' target variables.
//
// Registration first (readers, fields, filters, transformations, primary channel), then the
// parameter values, then F_start and the loop of F_isAtEnd / values / F_advance. The QDF files stay
// the caller's and must outlive the engine. One thread uses it.
class CUdtDataEngine : public Business::CBusinessObject, public IUdtLineContext
{
  public:
    CUdtDataEngine();
    ~CUdtDataEngine() override;
    CUdtDataEngine(const CUdtDataEngine&) = delete;
    CUdtDataEngine& operator=(const CUdtDataEngine&) = delete;

    // The channel of the engine's reader of that label in that file; none when there is none.
    Storage_Qdf::CQdfChannel* F_findChannelReader(const Storage_Qdf::CQdfFile& file,
                                                  const std::string& label) const;
    // A new reader on the channel, whose packet times are shifted by timeShift. None when the
    // channel's definition is not fixed-size or its first field is not one date.
    Storage_Qdf::CQdfChannel* F_openChannelReader(Storage_Qdf::CQdfChannel& channel,
                                                  const Tools_DateTime::CDateTimeSpan& timeShift);
    // The reader of that channel drives the records; none when the engine has no reader of it.
    void P_setPrimaryChannel(const Storage_Qdf::CQdfChannel* channel);

    // Binds the object to the entry of its QDF field in the channel; false, nothing bound, when the
    // channel's definition has no such field.
    bool F_addDataSourceField(const CUdtFieldDataSource& field, const Storage_Qdf::CQdfChannel& channel);
    // The same for any key of the caller and a field name it gives (F_getDataSourceFieldValue).
    bool F_addNamedDataSourceField(const void* key, const Storage_Qdf::CQdfChannel& channel,
                                   const std::string& fieldName);
    // Also creates the slot of the filter's parameter.
    bool F_addFilter(const CUdtFilter& filter, const Storage_Qdf::CQdfChannel& channel);
    // Binds the field to its variable's slot (created when missing). Always true.
    bool F_addVariableField(const CUdtFieldVariable& field);
    // The entries of the source X, Y and (when the transformation has a source Z field or a target Z
    // variable) Z fields, and the slots of the targets.
    bool F_addCoordinateTransformation(const CUdtCoordinateTransformation& transformation,
                                       const Storage_Qdf::CQdfChannel& channel);

    // False when the variable has no slot; else the slot holds a copy of the value.
    bool F_setVariableValue(const CUdtVariable& variable, const CValue& value);

    // Every reader on its first packets and the values of the primary channel's first packet; false
    // when the primary channel has no first packet with a valid time or a field read fails. May be
    // called again to restart (the parameter values stay).
    bool F_start();
    // True when there is no primary reader or it holds no packet.
    bool F_isAtEnd() const;
    // The primary channel's next packet with the other channels aligned and the values loaded;
    // false at the end of the primary channel.
    bool F_advance();
    // The primary packet's share of the primary channel, 0 to 100.
    float F_getProgress() const;
    // The time of the primary packet (invalid when there is none).
    Tools_DateTime::CDateTimeSpan F_getPrimaryTime() const;

    // Lookups: false only for what was never registered. An empty value (type 0) stands for no value.
    bool F_getParameterValue(const CUdtVariable& variable, CValue& value) const;
    bool F_getVariableFieldValue(const CUdtFieldVariable& field, CValue& value) const;
    bool F_getDataSourceFieldValue(const void* key, CValue& value) const;
    bool F_getFilterFieldValue(const CUdtFilter& filter, CValue& value) const;
    bool F_getTransformationInputs(const CUdtCoordinateTransformation& transformation, CValue& x, CValue& y,
                                   CValue& z) const;

    // The reading of each channel reader since F_start, in the order of the readers: what it lost to
    // damage and whether it found its file cut short, with the shift of its times.
    struct _S_channelReading
    {
        const Storage_Qdf::CQdfCheckedChannelReader* m_reading = nullptr;
        Tools_DateTime::CDateTimeSpan m_shift;
    };
    std::vector<_S_channelReading> F_getChannelReadings() const;

    // The line context of the record's fields: a data-source field's value or a variable field's
    // value; false when the field has none at the current packet.
    bool F_getValue(const CUdtField& field, CValue& value) const override;

  private:
    struct _S_reader;
    struct _S_entry;
    struct _S_slot
    {
        bool m_set = false;
        CValue m_value;
    };
    struct _S_triple
    {
        _S_entry* m_x = nullptr;
        _S_entry* m_y = nullptr;
        _S_entry* m_z = nullptr;
    };

    _S_reader* F_findReader(const Storage_Qdf::CQdfChannel& channel) const;
    _S_entry* F_findOrCreateEntry(const Storage_Qdf::CQdfChannel& channel, const std::string& fieldName);
    _S_slot& F_slotOf(const CUdtVariable& variable);
    bool F_readPacket(_S_reader& reader, bool intoNext);
    bool F_alignChannels();
    bool F_loadValues();
    static bool F_readEntry(const _S_entry& entry, const Storage_Qdf::CQdfFixedSizePacket& packet,
                            const Tools_DateTime::CDateTimeSpan& shift, CValue& value);

    std::vector<std::unique_ptr<_S_reader>> m_readers;
    std::vector<std::unique_ptr<_S_entry>> m_entries;
    std::map<const CUdtVariable*, std::unique_ptr<_S_slot>> m_slots;
    std::map<const void*, _S_entry*> m_fieldEntries;
    std::map<const CUdtFilter*, _S_entry*> m_filterEntries;
    std::map<const CUdtFieldVariable*, _S_slot*> m_variableFields;
    std::map<const CUdtCoordinateTransformation*, _S_triple> m_transformations;
    _S_reader* m_primary = nullptr;
    uint32_t m_firstIndex = 0;
    uint32_t m_lastIndex = 0;
};

} // namespace Business_DataIO
