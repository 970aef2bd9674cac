/*
 * Builds a generic text definition from an XML file: separators and tag line first, then the
 * channels, then the records with their columns and fields. The reading helpers return false and
 * fill the exception at the first fault they meet, and the loader then drops the half-built
 * definition. Exceptions thrown by the DOM layer and memory shortage are caught in the loader and
 * handed over in the same form. The order matters, because a record refers to its channel by
 * label.
 */
#include "storage_xml/files/generic_text_definition_file.h"

#include "foundation/text_conversion.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Storage_Xml
{

namespace
{

using Business_DataIO::CGenericTextColumnDefinition;
using Business_DataIO::CGenericTextDefinition;
using Business_DataIO::CGenericTextRecordDefinition;
using Business_DataIO::CValue;

// Counted in characters of the attribute as written, before decoding, so an escaped tab uses up
// two of the 128.
constexpr std::size_t c_maxSeparatorLength = 128;

// Settles only whether the attribute can be read. What the text contains, such as a valid version,
// a known type or a field name that is not empty, is left to the caller.
bool F_required(const Platform::CXmlElement& element, const char* name, std::string& value,
                std::unique_ptr<CStorageXmlException>& exception)
{
    if (element.F_getAttribute(name, value))
        return true;
    exception = F_createAttributeAccessException(element, name);
    return false;
}

std::unique_ptr<CStorageXmlException> F_message(const std::string& text)
{
    return std::make_unique<CStorageXmlException>(text);
}

// Counts characters, not the bytes of their UTF-8 form.
std::size_t F_characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A missing attribute is a success that leaves the separator alone, so the caller must fill it
// with the default first. The value is replaced only after the length test has passed.
bool F_readSeparator(const Platform::CXmlElement& root, const std::string& name, std::string& separator,
                     std::unique_ptr<CStorageXmlException>& exception)
{
    std::string text;
    if (!root.F_getAttribute(name, text))
        return true;
    if (F_characterCount(text) > c_maxSeparatorLength)
    {
        exception = F_message(name + " is too long (128 cars max)");
        return false;
    }
    separator = F_decodeSeparator(text);
    return true;
}

// Only "float" and "double" columns read their factors; a present factor must be a number.
bool F_readFactor(const Platform::CXmlElement& column, const char* name, double& value,
                  std::unique_ptr<CStorageXmlException>& exception)
{
    // Keeps the caller's default when the factor is absent; a factor that is present but no number
    // is reported instead of being replaced by the default.
    if (!F_hasAttribute(column, name))
        return true;
    if (F_getRealAttribute(column, name, value))
        return true;
    exception = F_createAttributeAccessException(column, name);
    return false;
}

bool F_readChannels(const Platform::CXmlElement& root, CGenericTextDefinition& definition,
                    std::unique_ptr<CStorageXmlException>& exception)
{
    for (const Platform::CXmlElement& channel : root.F_getChildren("channel"))
    {
        std::string label, description, type, versionText;
        if (!F_required(channel, "label", label, exception) ||
            !F_required(channel, "description", description, exception) ||
            !F_required(channel, "type", type, exception) ||
            !F_required(channel, "version", versionText, exception))
            return false;
        // The largest version accepted is 2147483647. The next number, 2147483648, still fits the
        // unsigned variable but not the signed one of the model.
        uint32_t version = 0;
        // The model keeps the version signed: a number beyond it is refused rather than wrapped.
        if (!Tools::F_textToUInt(versionText, version, 10) ||
            version > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        {
            exception = F_createAttributeAccessException(channel, "version");
            return false;
        }
        // The definition itself detects the duplicate; a false result is reported here as a label
        // used twice.
        if (!definition.F_addChannel(label, description, type, static_cast<int32_t>(version)))
        {
            exception = F_message("channel " + label + " is duplicated");
            return false;
        }
    }
    return true;
}

// Needs the channels to be in the definition already. Each record is created there first and then
// filled in place, so a fault in its columns leaves an incomplete record behind; the loader
// discards the whole definition in that case.
bool F_readRecords(const Platform::CXmlElement& root, CGenericTextDefinition& definition,
                   std::unique_ptr<CStorageXmlException>& exception)
{
    for (const Platform::CXmlElement& element : root.F_getChildren("record"))
    {
        std::string when;
        // Whether the attribute exists decides which F_addRecord is called and which message a
        // failure gives, not what its text says.
        const bool tagged = element.F_getAttribute("when", when);
        std::string channelLabel;
        if (!F_required(element, "channel", channelLabel, exception))
            return false;
        const auto* channel = definition.F_findChannel(channelLabel);
        if (channel == nullptr)
        {
            exception = F_message("undefined channel: " + channelLabel);
            return false;
        }
        // The definition hands out a plain pointer to the record, which is filled through it and
        // not deleted here.
        CGenericTextRecordDefinition* const record =
            tagged ? definition.F_addRecord(when, *channel) : definition.F_addRecord(*channel);
        if (record == nullptr)
        {
            exception =
                F_message(tagged ? "can't create record (when=" + when + ", channel=" + channelLabel + ")"
                                 : "can't create record (channel=" + channelLabel + ")");
            return false;
        }
        if (!F_readGenericTextRecord(element, *record, exception))
            return false;
    }
    return true;
}

} // namespace

// Decodes in a single pass from left to right, with each sequence used up once. Two backslashes
// followed by "n" therefore give one backslash and the letter "n", not a line break.
std::string F_decodeSeparator(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // A backslash at the very end has no partner and is kept as an ordinary character.
        if (text[at] != '\\' || at + 1 == text.size())
        {
            decoded += text[at];
            continue;
        }
        // Zero means that no sequence matched. That is unambiguous as long as no sequence stands
        // for the zero character; adding one would need a separate flag.
        char replaced = 0;
        switch (text[at + 1])
        {
        case '\\':
            replaced = '\\';
            break;
        case 'a':
            replaced = '\a';
            break;
        case 'b':
            replaced = '\b';
            break;
        case 'f':
            replaced = '\f';
            break;
        case 'n':
            replaced = '\n';
            break;
        case 'r':
            replaced = '\r';
            break;
        case 't':
            replaced = '\t';
            break;
        case 'v':
            replaced = '\v';
            break;
        case '\'':
            replaced = '\'';
            break;
        case '"':
            replaced = '"';
            break;
        case '?':
            replaced = '?';
            break;
        default:
            break;
        }
        // For an unknown sequence only the backslash is copied here; the next turn of the loop
        // copies the character after it. Backslash and "x" thus remain as two characters.
        if (replaced == 0)
        {
            decoded += '\\';
            continue;
        }
        decoded += replaced;
        // Steps over the second character of the sequence, which the loop would otherwise copy as
        // well: backslash, "r", backslash, "n" has to yield two characters, not four.
        ++at;
    }
    return decoded;
}

// Reads all columns before the first field, wherever they stand in the element. After a false
// result the record may hold the entries read up to the fault.
bool F_readGenericTextRecord(const Platform::CXmlElement& element, CGenericTextRecordDefinition& record,
                             std::unique_ptr<CStorageXmlException>& exception)
{
    for (const Platform::CXmlElement& column : element.F_getChildren("column"))
    {
        std::string name, typeText;
        if (!F_required(column, "name", name, exception) || !F_required(column, "type", typeText, exception))
            return false;
        CValue::E_type type = CValue::E_none;
        if (!CGenericTextColumnDefinition::F_typeFromName(typeText, type))
        {
            exception = F_createBadAttributeValueException(column, &typeText, "type");
            return false;
        }
        // Columns of other types skip the factors altogether, so even a malformed multiplier on
        // one of them raises no error.
        const bool real = type == CValue::E_float || type == CValue::E_double;
        // These defaults apply to each factor separately: a column that gives only a multiplier of
        // 0.5 keeps divisor 1 and offset 0.
        double multiplier = 1.0, divisor = 1.0, offset = 0.0;
        if (real && (!F_readFactor(column, "multiplier", multiplier, exception) ||
                     !F_readFactor(column, "divisor", divisor, exception) ||
                     !F_readFactor(column, "offset", offset, exception)))
            return false;
        // The name is refused for every column type. The test follows the type and the factors, so
        // a fault in those is reported first.
        if (name == "timeStamp")
        {
            exception = F_message("reserved column name " + name + " (type=" + typeText + ")");
            return false;
        }
        CGenericTextColumnDefinition* const added = record.F_addColumn(name, type);
        if (added == nullptr)
        {
            exception = F_message("can't create column " + name + " (type=" + typeText + ")");
            return false;
        }
        if (real)
        {
            added->P_setMultiplier(multiplier);
            added->P_setDivisor(divisor);
            added->P_setOffset(offset);
        }
    }
    for (const Platform::CXmlElement& field : element.F_getChildren("field"))
    {
        std::string name, value;
        if (!F_required(field, "name", name, exception) || !F_required(field, "value", value, exception))
            return false;
        // A name attribute that is present but empty gets past F_required and is caught here.
        if (name.empty())
        {
            exception = F_createBadAttributeValueException(field, &name, "name");
            return false;
        }
        if (!record.F_addField(name, value))
        {
            exception = F_message("can't create field " + name + " (value=" + value + ")");
            return false;
        }
    }
    return true;
}

std::unique_ptr<CGenericTextDefinition>
F_loadGenericTextDefinition(const std::string& path, std::unique_ptr<CStorageXmlException>& exception)
{
    // Clears what an earlier call may have left, so that an exception seen afterwards stems from
    // this load.
    exception.reset();
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        // The element is tested before its name is asked for, so a document without a root ends in
        // the same exception as one with a different root.
        if (!root || root.F_getName() != "genericTextDefinition")
        {
            exception = F_createElementMissingException("genericTextDefinition");
            return nullptr;
        }
        auto definition = std::make_unique<CGenericTextDefinition>();
        // Starts from the separators a new definition already has, which is how a file without
        // these attributes keeps them.
        std::string columnSeparator = definition->F_getColumnSeparator();
        std::string recordSeparator = definition->F_getRecordSeparator();
        if (!F_readSeparator(root, "columnSeparator", columnSeparator, exception) ||
            !F_readSeparator(root, "recordSeparator", recordSeparator, exception))
            return nullptr;
        definition->P_setColumnSeparator(columnSeparator);
        definition->P_setRecordSeparator(recordSeparator);
        if (const Platform::CXmlElement tagLine = root.F_getFirstChild("tagLine"))
        {
            const std::string text = tagLine.F_getText();
            if (text.empty())
                exception = F_message("tagLine is empty");
            else
                definition->P_setTagLine(text);
        }
        // Every channel is known before any record names one.
        if (!F_readChannels(root, *definition, exception) || !F_readRecords(root, *definition, exception))
            return nullptr;
        return definition;
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        // Wrapped in the DOM exception's out-of-memory code, so callers deal with one exception
        // type for both kinds of failure.
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    return nullptr;
}

// Wraps the loader for callers that want a function of the path alone. The exception is dropped,
// leaving an empty pointer as the sign of failure. The lambda captures nothing, so it can be kept
// for as long as needed.
std::function<std::unique_ptr<CGenericTextDefinition>(const std::string& path)>
F_genericTextDefinitionLoader()
{
    return [](const std::string& path)
    {
        std::unique_ptr<CStorageXmlException> ignored;
        return F_loadGenericTextDefinition(path, ignored);
    };
}

} // namespace Storage_Xml
