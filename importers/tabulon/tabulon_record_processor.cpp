/*
 * Turns the split columns of one text line into one packet of a QDF channel. A line passes through
 * three steps in F_processLine: its columns are parsed into variables, a time stamp is computed
 * from the time columns, and the packet's fields are filled and written. Those variables are the
 * shared state: parsing and the time step fill them, and the time step reads them too. The column
 * layout is settled in the constructor or, when the definition names no time columns, by the first
 * line that fits; the channel is bound on the first record that reaches writing. A refused line
 * leaves its reason in m_rejection, while continueImport is cleared for failures that would hit
 * later lines too.
 */
#include "importers/tabulon/tabulon_record_processor.h"

#include "foundation/numeric_value_adaptor.h"
#include "foundation/text_conversion.h"
#include "importers/tabulon/tabulon_field_constant.h"
#include "importers/tabulon/tabulon_field_variable.h"
#include "importers/tabulon/tabulon_messages.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <cmath>
#include <limits>

namespace Application_Tabulon
{

using Business_DataIO::CValue;
using Tools_DateTime::CDateTime;

namespace
{

// A double narrowed to float; false when it lies beyond the float range, which no measured value
// does (an infinity, from a divisor of 0 or a huge multiplier, neither).
bool F_toFloat(double value, float& result)
{
    // The test comes before the cast because converting a double outside the float range is
    // undefined behaviour in C++.
    if (!Tools::F_isMeasurement(value))
        return false;
    result = static_cast<float>(value);
    return true;
}

// An unsigned column: decimal, hexadecimal only with an explicit "0x" or "0X" (leading zeros are
// decimal, as instruments pad their columns).
int F_unsignedBase(const std::string& text)
{
    // Leading blanks and one plus sign are stepped over before the prefix is looked for: " +0x1F"
    // gives 16, "0012" gives 10. Text made of blanks alone also gives 10 and is left to the number
    // reader to judge.
    std::size_t at = text.find_first_not_of(" \t");
    if (at != std::string::npos && text[at] == '+')
        ++at;
    if (at != std::string::npos && at + 1 < text.size() && text[at] == '0' &&
        (text[at + 1] == 'x' || text[at + 1] == 'X'))
        return 16;
    return 10;
}

// Reads one column as its declared type and stores it in value only on success, so a refused
// column leaves the variable's former value in place. Multiplier, divisor and offset act on float
// and double alone; integer and string columns ignore them. A type without a case here is refused.
bool F_parseValue(const std::string& text, CValue::E_type type, double multiplier, double divisor,
                  double offset, CValue& value)
{
    switch (type)
    {
    case CValue::E_byte:
    {
        uint8_t read = 0;
        if (!Tools::F_textToUChar(text, read, F_unsignedBase(text)))
            return false;
        value.P_setByte(read);
        return true;
    }
    case CValue::E_word:
    {
        uint16_t read = 0;
        if (!Tools::F_textToUShort(text, read, F_unsignedBase(text)))
            return false;
        value.P_setWord(read);
        return true;
    }
    case CValue::E_dword:
    {
        uint32_t read = 0;
        if (!Tools::F_textToUInt(text, read, F_unsignedBase(text)))
            return false;
        value.P_setDword(read);
        return true;
    }
    case CValue::E_char:
    {
        int8_t read = 0;
        if (!Tools::F_textToChar(text, read))
            return false;
        value.P_setChar(read);
        return true;
    }
    case CValue::E_short:
    {
        int16_t read = 0;
        if (!Tools::F_textToShort(text, read))
            return false;
        value.P_setShort(read);
        return true;
    }
    case CValue::E_int:
    {
        int32_t read = 0;
        if (!Tools::F_textToInt(text, read))
            return false;
        value.P_setInt(read);
        return true;
    }
    case CValue::E_float:
    {
        double read = 0.0;
        float narrowed = 0.0F;
        float scaled = 0.0F;
        // The number is rounded to float before scaling, the scaling itself runs in double, and
        // the result is narrowed again. So "16777217" with multiplier 1, divisor 1 and offset
        // -16777216 gives 0, since the float nearest to the text is 16777216. Both narrowings are
        // checked, as a value in range can leave it once scaled.
        if (!Tools::F_textToDouble(text, read) || !F_toFloat(read, narrowed) ||
            !F_toFloat(narrowed * multiplier / divisor + offset, scaled))
            return false;
        value.P_setFloat(scaled);
        return true;
    }
    case CValue::E_double:
    {
        double read = 0.0;
        // Both the number read and the scaled result must be in range, although the result is
        // stored as a double. With multiplier 2, divisor 10 and offset 1, the text "250" becomes 2
        // * 250 / 10 + 1 = 51.
        if (!Tools::F_textToDouble(text, read) || !Tools::F_isMeasurement(read) ||
            !Tools::F_isMeasurement(multiplier * read / divisor + offset))
            return false;
        value.P_setDouble(multiplier * read / divisor + offset);
        return true;
    }
    case CValue::E_string:
        value.P_setString(text);
        return true;
    default:
        return false;
    }
}

// A column's text as a message shows it.
std::string F_shown(const std::string& text)
{
    std::string shown = text.substr(0, 24);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return "'" + shown + (text.size() > 24 ? "...'" : "'");
}

// Serves the messages only; the types named here are the same ones that F_parseValue can read.
const char* F_typeName(CValue::E_type type)
{
    switch (type)
    {
    case CValue::E_byte:
        return "byte";
    case CValue::E_word:
        return "word";
    case CValue::E_dword:
        return "dword";
    case CValue::E_char:
        return "char";
    case CValue::E_short:
        return "short";
    case CValue::E_int:
        return "int";
    case CValue::E_float:
        return "float";
    case CValue::E_double:
        return "double";
    case CValue::E_string:
        return "string";
    default:
        return "unknown type";
    }
}

} // namespace

// Returns false each time, so that a step can record its reason and fail in one return statement.
// A later call replaces the reason of an earlier one.
bool CTabulonRecordProcessor::F_reject(const std::string& reason)
{
    m_rejection = reason;
    return false;
}

// Positions count from 0 in the code and from 1 in messages, so position 2 reads "column 3". The
// tag column is stored with an empty name and is shown as "tag"; a position past the layout gives
// the number alone.
std::string CTabulonRecordProcessor::F_describeColumn(std::size_t position) const
{
    std::string text = "column " + std::to_string(position + 1);
    if (position < m_columns.size())
        text += " (" +
                (m_columns[position].m_name.empty() ? std::string("tag") : m_columns[position].m_name) +
                ", " + F_typeName(m_columns[position].m_type) + ")";
    return text;
}

// Takes the column layout from the definition and looks for its time columns. Positions are those
// of the line, so a leading tag shifts each one by 1: the first defined column is at 1 in a tagged
// record and at 0 otherwise.
CTabulonRecordProcessor::CTabulonRecordProcessor(bool tagged,
                                                 const Business_DataIO::CGenericTextDefinition& definition,
                                                 TNotification& notifier,
                                                 const Business_DataIO::CGenericTextRecordDefinition& record)
    : m_notifier(notifier), m_definition(definition), m_record(record), m_tagged(tagged)
{
    m_dateTimeAdaptor.P_setMode(Business_UserInterface_Text::CDateTimeAdaptor::E_yearMonthDay);

    const auto& columns = record.F_getColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const uint16_t position = static_cast<uint16_t>(tagged ? i + 1 : i);
        const std::string& name = columns[i]->F_getName();
        if (name == "elapsedTime")
        {
            // An elapsedTime column settles the mode at once, even after a date or a time column
            // has been met alone. If date and time are both met first, the loop has already ended
            // and they win.
            m_elapsedTimeIndex = position;
            m_timeMode = E_timeMode::elapsedTime;
            break;
        }
        if (name == "date")
            m_dateIndex = position;
        else if (name == "time")
            m_timeIndex = position;
        if (m_dateIndex != c_noColumn && m_timeIndex != c_noColumn)
        {
            m_timeMode = E_timeMode::dateAndTime;
            break;
        }
    }
    // A date without a time, or the reverse, does not give a time stamp. Its index is dropped and
    // the record is treated as having no time columns, so F_detectTimeColumns looks for them in
    // front of the defined ones.
    if (m_timeMode == E_timeMode::none)
        m_dateIndex = m_timeIndex = m_elapsedTimeIndex = c_noColumn;

    m_columnCount = static_cast<uint16_t>(columns.size() + (tagged ? 1 : 0));
    // The tag takes a place in m_columns so that this list, m_variableVector and the split line
    // share the same positions.
    if (tagged)
        m_columns.push_back({"", CValue::E_string});
    for (const auto& column : columns)
        m_columns.push_back({column->F_getName(), column->F_getType(), column->F_getMultiplier(),
                             column->F_getDivisor(), column->F_getOffset()});
    // Without a time mode the variables must wait: the time columns found later are inserted in
    // front and would shift the positions built now.
    if (m_timeMode != E_timeMode::none)
        P_buildVariables();
}

// Defined here, where the included headers make the field, variable and packet types complete, as
// deleting them through unique_ptr requires.
CTabulonRecordProcessor::~CTabulonRecordProcessor() = default;

// Creates one variable for each column except the tag, plus the computed timeStamp. m_variables
// owns them; the table (by name) and the vector (by position) hold plain pointers, which stay good
// while m_variables grows because each variable is a separate heap object. Calling this again
// would invalidate pointers already handed out by F_findVariable, so it must run before the fields
// are bound.
void CTabulonRecordProcessor::P_buildVariables()
{
    m_variables.clear();
    m_variableTable.clear();
    // The tag's slot stays null, which is how F_parseColumns knows to skip it.
    m_variableVector.assign(m_columnCount, nullptr);
    for (std::size_t position = m_tagged ? 1 : 0; position < m_columns.size(); ++position)
    {
        m_variables.push_back(std::make_unique<CTabulonVariable>(m_columns[position].m_name));
        // When two columns share a name, the table keeps the later one, while each still has its
        // own variable by position.
        m_variableTable[m_columns[position].m_name] = m_variables.back().get();
        m_variableVector[position] = m_variables.back().get();
    }
    m_variables.push_back(std::make_unique<CTabulonVariable>("timeStamp"));
    m_timeStamp = m_variables.back().get();
    // Entered last, so the computed stamp takes the name even if a column is called timeStamp too.
    m_variableTable["timeStamp"] = m_timeStamp;
}

// Gives null for an unknown name. The pointer remains owned by this processor and its value
// changes with each line parsed.
const CTabulonVariable* CTabulonRecordProcessor::F_findVariable(const std::string& name) const
{
    const auto found = m_variableTable.find(name);
    return found == m_variableTable.end() ? nullptr : found->second;
}

// Infers time columns the definition does not name from how many extra columns the line has,
// expecting them first, after any tag. For an untagged record of 3 columns, a line of 4 must start
// with elapsed seconds and a line of 5 with a date and a time. Nothing in the layout changes
// unless those columns read properly, so a bad first line leaves detection open for the next; once
// it succeeds the layout is fixed for later lines.
bool CTabulonRecordProcessor::F_detectTimeColumns(const std::vector<std::string>& columns)
{
    const uint16_t first = m_tagged ? 1 : 0;
    const std::size_t count = m_columnCount;
    if (columns.size() == count + 1)
    {
        double seconds = 0.0;
        if (!Business_UserInterface_Text::CNumericValueAdaptor().F_parse(columns[first], seconds))
            return F_reject("column " + std::to_string(first + 1) + " " + F_shown(columns[first]) +
                            " is no elapsed time in seconds");
        m_timeMode = E_timeMode::elapsedTime;
        m_elapsedTimeIndex = first;
        m_columns.insert(m_columns.begin() + first, _S_column{"elapsedTime", CValue::E_double});
        m_columnCount = static_cast<uint16_t>(count + 1);
    }
    else if (columns.size() == count + 2)
    {
        CDateTime date;
        if (!m_dateTimeAdaptor.F_parse(columns[first] + " " + columns[first + 1], date))
            return F_reject("columns " + std::to_string(first + 1) + " and " + std::to_string(first + 2) +
                            " " + F_shown(columns[first] + " " + columns[first + 1]) +
                            " are no date and time (year/month/day hh:mm:ss)");
        m_timeMode = E_timeMode::dateAndTime;
        m_dateIndex = first;
        m_timeIndex = static_cast<uint16_t>(first + 1);
        m_columns.insert(m_columns.begin() + first,
                         {_S_column{"date", CValue::E_string}, _S_column{"time", CValue::E_string}});
        m_columnCount = static_cast<uint16_t>(count + 2);
    }
    else
        return false;
    P_buildVariables();
    return true;
}

bool CTabulonRecordProcessor::F_processLine(const std::vector<std::string>& columns, bool& continueImport,
                                            CDateTime& referenceDate, Storage_Qdf::CQdfFile& output)
{
    // Must come first: the test after detection takes a non-empty reason as one set for this very
    // line.
    m_rejection.clear();
    if (m_timeMode == E_timeMode::none && !F_detectTimeColumns(columns))
    {
        // Detection has already given the exact reason when the count fitted but the time did not
        // read; the general message below is for a count that did not fit.
        if (!m_rejection.empty())
            return false;
        const std::size_t count = m_columnCount;
        return F_reject(std::to_string(columns.size()) + " columns, where the record's " +
                        std::to_string(count) +
                        " columns and its time (1 column of elapsed seconds or 2 of "
                        "date and time) make " +
                        std::to_string(count + 1) + " or " + std::to_string(count + 2));
    }
    if (columns.size() != m_columnCount)
    {
        std::string reason =
            std::to_string(columns.size()) + " columns, the record has " + std::to_string(m_columnCount);
        if (columns.size() == m_columnCount + 1u && columns.back().empty())
            reason += " (column " + std::to_string(columns.size()) +
                      " is empty: a separator at the end of the line?)";
        return F_reject(reason);
    }
    // The order matters and the first failure ends the line: the time stamp is computed from the
    // parsed variables, and the packet is written from both.
    return F_parseColumns(columns) && F_computeTimeStamp(referenceDate) &&
           F_writeRecord(output, continueImport);
}

bool CTabulonRecordProcessor::F_parseColumns(const std::vector<std::string>& columns)
{
    for (std::size_t position = 0; position < m_variableVector.size() && position < columns.size();
         ++position)
    {
        CTabulonVariable* variable = m_variableVector[position];
        if (!variable)
            continue;
        const _S_column& column = m_columns[position];
        if (!F_parseValue(columns[position], column.m_type, column.m_multiplier, column.m_divisor,
                          column.m_offset, variable->F_getValue()))
        {
            const std::string& text = columns[position];
            double read = 0.0;
            // For a real number the text is read again only to choose the message: text that reads
            // as a number was refused for its range, either as it stands or after scaling, and
            // other text is reported as empty or unreadable.
            const bool real = column.m_type == CValue::E_float || column.m_type == CValue::E_double;
            if (real && Tools::F_textToDouble(text, read))
                return F_reject(
                    F_describeColumn(position) + " " + F_shown(text) +
                    (Tools::F_isMeasurement(read) ? " with its multiplier, divisor and offset" : "") +
                    " is beyond any measured value (at most 3.4e38)");
            return F_reject(F_describeColumn(position) + (text.empty()
                                                              ? std::string(" is empty")
                                                              : " " + F_shown(text) + " does not read"));
        }
    }
    return true;
}

// Sets the timeStamp variable in ticks: straight from the seconds in elapsed mode, or relative to
// referenceDate in date and time mode.
bool CTabulonRecordProcessor::F_computeTimeStamp(CDateTime& referenceDate)
{
    int64_t ticks = 0;
    switch (m_timeMode)
    {
    case E_timeMode::elapsedTime:
    {
        const CValue& elapsed = m_variableVector[m_elapsedTimeIndex]->F_getValue();
        // F_getDouble is reached only for a double, so a definition that declares elapsedTime with
        // another type has its lines refused here.
        if (elapsed.F_getType() != CValue::E_double ||
            !CTabulonField::F_secondsToTicks(elapsed.F_getDouble(), ticks))
            return F_reject(F_describeColumn(m_elapsedTimeIndex) + " is no elapsed time in seconds");
        break;
    }
    case E_timeMode::dateAndTime:
    {
        const CValue& date = m_variableVector[m_dateIndex]->F_getValue();
        const CValue& time = m_variableVector[m_timeIndex]->F_getValue();
        if (date.F_getType() != CValue::E_string || time.F_getType() != CValue::E_string)
            return F_reject("the date and time columns are not of type string");
        CDateTime stamp;
        if (!m_dateTimeAdaptor.F_parse(date.F_getString() + " " + time.F_getString(), stamp))
            return F_reject("columns " + std::to_string(m_dateIndex + 1) + " and " +
                            std::to_string(m_timeIndex + 1) + " " +
                            F_shown(date.F_getString() + " " + time.F_getString()) +
                            " are no date and time (year/month/day hh:mm:ss)");
        // The caller holds the reference date. The first stamp that reads while it is invalid
        // becomes the reference and gets 0 ticks, and it stays so even if writing that record
        // fails afterwards.
        if (!referenceDate.F_isValid())
        {
            referenceDate = stamp;
            ticks = 0;
        }
        else
        {
            const Tools_DateTime::CDateTimeSpan difference = stamp.F_difference(referenceDate);
            if (!difference.F_isValid())
                return F_reject("its date is too far from the first record's");
            ticks = difference.F_getTicks();
        }
        break;
    }
    case E_timeMode::none:
        return F_reject("the record has no time columns");
    }
    m_timeStamp->F_getValue().P_setDate(ticks);
    return true;
}

// Reports an error that ends the import and takes the binding apart, so that F_writeRecord refuses
// further records through its check for a missing packet.
void CTabulonRecordProcessor::P_stop(bool& continueImport, uint32_t id,
                                     const std::vector<Platform::CMessageArg>& inserts)
{
    m_notifier.P_onMessage(E_error, F_formatMessage(id, inserts));
    continueImport = false;
    // The binding is not tried again: every later record of this kind fails.
    m_packet.reset();
    m_fields.clear();
}

bool CTabulonRecordProcessor::F_bind(Storage_Qdf::CQdfFile& output, bool& continueImport)
{
    const std::string& label = m_record.F_getChannel().F_getLabel();
    // The lookup uses at most 16 characters, then the full label is compared. A label of 20
    // characters would otherwise be accepted for a channel named by its first 16 only.
    m_channel = output.F_getChannelByName(label.substr(0, 16));
    if (!m_channel || m_channel->F_getName() != label)
    {
        m_channel = nullptr;
        P_stop(continueImport, MessageId::channelMissing, {label});
        return false;
    }
    const Storage_Qdf::CQdfPacketDef& packetDef = m_channel->F_getPacketDef();
    if (!packetDef.F_isFixedSize())
    {
        P_stop(continueImport, MessageId::channelNotFixedSize, {label});
        return false;
    }
    const Storage_Qdf::CQdfFieldDef* first =
        packetDef.F_getFieldCount() > 0 ? packetDef.F_getFieldDef(uint16_t{0}) : nullptr;
    // F_writeRecord reads field 0 back as a date to keep the packets in order, so a packet that
    // starts with anything else is refused.
    if (!first || first->F_getType() != Storage_Qdf::CQdfFieldDef::typeDate)
    {
        P_stop(continueImport, MessageId::firstFieldNotDate, {label});
        return false;
    }
    for (uint16_t index = 0; index < packetDef.F_getFieldCount(); ++index)
    {
        const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(index);
        // A field must hold one value; only a char field may have a count above 1. A count of 0 is
        // refused as well.
        if (field->F_getCount() != 1 &&
            !(field->F_getType() == Storage_Qdf::CQdfFieldDef::typeChar && field->F_getCount() > 1))
        {
            P_stop(continueImport, MessageId::arrayFieldNotSupported, {label, field->F_getName()});
            return false;
        }
    }
    m_packet = std::make_unique<Storage_Qdf::CQdfFixedSizePacket>(packetDef);

    // Fields are made in the packet's order, and each needs an entry of the same name in the
    // record's definition.
    for (uint16_t index = 0; index < packetDef.F_getFieldCount(); ++index)
    {
        const std::string name = packetDef.F_getFieldDef(index)->F_getName();
        const Business_DataIO::CGenericTextFieldDefinition* fieldDef = m_record.F_findField(name);
        if (!fieldDef)
        {
            P_stop(continueImport, MessageId::fieldMissing, {label, name});
            return false;
        }
        std::unique_ptr<CTabulonField> field;
        // A value starting with '$' is filled from a variable of this processor, while any other
        // value, an empty one included, is a constant.
        if (!fieldDef->F_getValue().empty() && fieldDef->F_getValue()[0] == '$')
            field = std::make_unique<CTabulonFieldVariable>(m_notifier, packetDef, *fieldDef, *this);
        else
            field = std::make_unique<CTabulonFieldConstant>(m_notifier, packetDef, *fieldDef);
        const bool initialized = field->F_initialize();
        // A field that failed stays in the list, so that every later record of this kind fails there.
        m_fields.push_back(std::move(field));
        if (!initialized)
            return false;
    }
    return true;
}

// Binds on first use, fills the packet, checks its date and writes it. The binding is kept for
// later records, so each call must pass the same output file.
bool CTabulonRecordProcessor::F_writeRecord(Storage_Qdf::CQdfFile& output, bool& continueImport)
{
    if (!m_bindingDone)
    {
        // Set before the attempt, so a failed binding is not repeated and its error is reported
        // once.
        m_bindingDone = true;
        if (!F_bind(output, continueImport))
            return F_reject("the channel of the record cannot take its packets (see above)");
    }
    // Catches later records after a failed binding. The field count matters when a field failed to
    // initialize before the last one: the packet exists then, but the list is short.
    if (!m_channel || !m_packet || m_fields.size() < m_packet->F_getPacketDef().F_getFieldCount())
        return F_reject("the channel of the record cannot take its packets (see above)");
    for (const auto& field : m_fields)
        if (!field->F_write(*m_packet, continueImport))
            return F_reject("the value of field " + field->F_getName() +
                            " does not fit its type in the packet");

    CDateTime dateField;
    // The date is taken from the filled packet rather than from the timeStamp variable, so the
    // order check applies to the value that is really written.
    if (!m_packet->F_getFieldDate(0, dateField))
        return F_reject("the packet's date cannot be read back");
    const int64_t date = static_cast<int64_t>(dateField.F_getTicks());
    // Equal dates pass; only an earlier one is refused. After a packet at 500 ticks, one at 500 is
    // written and one at 499 is not.
    if (m_lastWrittenDate && date < *m_lastWrittenDate)
        return F_reject(F_formatMessage(MessageId::antiChronological, {m_channel->F_getName()}));
    if (!output.F_writePacket(m_channel->F_getId(), m_packet->F_getData(), m_packet->F_getSize()))
    {
        // A file the system refuses to grow (a full disk) would lose every later line as well.
        m_writeError = output.F_getWriteError();
        // A refusal without a system error costs this record only, and the import goes on.
        if (m_writeError != 0)
            continueImport = false;
        return F_reject("the packet could not be written");
    }
    // Moved forward only after a successful write, so a refused record does not affect the order
    // check of the next ones.
    m_lastWrittenDate = date;
    return true;
}

} // namespace Application_Tabulon
