#pragma once

#include "business/data_model/value.h"
#include "business/text_formats/generic_text_definition.h"
#include "foundation/date_time.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/process_interfaces.h"
#include "importers/tabulon/tabulon_field.h"
#include "importers/tabulon/tabulon_variable.h"
#include "platform/format_message.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Storage_Qdf
{
class CQdfChannel;
class CQdfFile;
class CQdfFixedSizePacket;
} // namespace Storage_Qdf

namespace Application_Tabulon
{

// Turns the lines of one record definition into packets of its channel: the columns become
// variables, the time columns give the record's time stamp, and each field of the channel's packet
// takes a constant or a variable.
class CTabulonRecordProcessor
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    enum class E_timeMode
    {
        none,
        dateAndTime,
        elapsedTime
    };
    static constexpr uint16_t c_noColumn = 0xFFFF;

    CTabulonRecordProcessor(bool tagged, const Business_DataIO::CGenericTextDefinition& definition,
                            TNotification& notifier,
                            const Business_DataIO::CGenericTextRecordDefinition& record);
    ~CTabulonRecordProcessor();
    CTabulonRecordProcessor(const CTabulonRecordProcessor&) = delete;
    CTabulonRecordProcessor& operator=(const CTabulonRecordProcessor&) = delete;

    // True when the line (its columns, the tag first when tagged) became a packet. continueImport is
    // cleared when the import must stop. referenceDate is the origin of the date-and-time stamps
    // shared by every processor of the import (invalid until the first such record).
    bool F_processLine(const std::vector<std::string>& columns, bool& continueImport,
                       Tools_DateTime::CDateTime& referenceDate, Storage_Qdf::CQdfFile& output);
    bool F_parseColumns(const std::vector<std::string>& columns);
    bool F_computeTimeStamp(Tools_DateTime::CDateTime& referenceDate);
    bool F_writeRecord(Storage_Qdf::CQdfFile& output, bool& continueImport);

    // Why the last line that F_processLine refused was refused, naming its column (1 the first)
    // where one is at fault.
    const std::string& F_getRejection() const { return m_rejection; }
    // The system's error number of the packet write that failed and stopped the import; 0 when no
    // write failed.
    int F_getWriteError() const { return m_writeError; }

    // The variable of that name (case-sensitive), or none.
    const CTabulonVariable* F_findVariable(const std::string& name) const;
    E_timeMode F_getTimeMode() const { return m_timeMode; }

  private:
    struct _S_column
    {
        std::string m_name;
        Business_DataIO::CValue::E_type m_type;
        double m_multiplier = 1.0;
        double m_divisor = 1.0;
        double m_offset = 0.0;
    };

    void P_buildVariables();
    bool F_detectTimeColumns(const std::vector<std::string>& columns);
    bool F_bind(Storage_Qdf::CQdfFile& output, bool& continueImport);
    void P_stop(bool& continueImport, uint32_t id, const std::vector<Platform::CMessageArg>& inserts);
    // Notes why the line is refused; answers false.
    bool F_reject(const std::string& reason);
    // "column 3 (heading, float)", 1 the first column of the line.
    std::string F_describeColumn(std::size_t position) const;

    TNotification& m_notifier;
    const Business_DataIO::CGenericTextDefinition& m_definition;
    const Business_DataIO::CGenericTextRecordDefinition& m_record;
    bool m_tagged;
    uint16_t m_columnCount = 0;
    E_timeMode m_timeMode = E_timeMode::none;
    uint16_t m_dateIndex = c_noColumn;
    uint16_t m_timeIndex = c_noColumn;
    uint16_t m_elapsedTimeIndex = c_noColumn;
    std::vector<_S_column> m_columns;
    std::vector<std::unique_ptr<CTabulonVariable>> m_variables;
    std::map<std::string, CTabulonVariable*> m_variableTable;
    std::vector<CTabulonVariable*> m_variableVector;
    CTabulonVariable* m_timeStamp = nullptr;
    Business_UserInterface_Text::CDateTimeAdaptor m_dateTimeAdaptor;

    bool m_bindingDone = false;
    Storage_Qdf::CQdfChannel* m_channel = nullptr;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
    std::vector<std::unique_ptr<CTabulonField>> m_fields;
    std::optional<int64_t> m_lastWrittenDate;
    std::string m_rejection;
    int m_writeError = 0;
};

} // namespace Application_Tabulon
