/*
 * Builds a CGenericTextDefinition, the description of how a text file is cut into records and
 * columns, from an XML file. The loader reads the separators and the tag line, then the channels,
 * then the records, which name their channel by label and so need the channels to exist. The
 * columns and fields of a record are read by a function of their own. Nothing is thrown here:
 * helpers answer false and leave the reason in the error pointer that the caller passed in, and
 * callers hand it on unchanged.
 */
#include "importers/tabulon/generic_text_definition_reader.h"

#include "foundation/text_conversion.h"
#include "platform/xml_element.h"
#include "storage_xml/xml_document_functions.h"

#include <limits>

namespace Application_Tabulon
{

using Business_DataIO::CGenericTextColumnDefinition;
using Business_DataIO::CGenericTextDefinition;
using Business_DataIO::CGenericTextRecordDefinition;
using Business_DataIO::CValue;
using Platform::CXmlElement;
using Storage_Xml::CStorageXmlException;

namespace
{

// Counted in characters of the attribute as written, before its escapes are decoded, so "\t" uses
// two.
constexpr std::size_t c_maxSeparatorLength = 128;

// Replaces in place, from left to right. The search goes on behind the inserted text, so what was
// just put in is not matched again: four backslashes become two, not one. An empty from would be
// found for ever and must not be passed.
void P_replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Makes the error object for a plain message; it is stored in the caller's pointer, not thrown.
std::unique_ptr<CStorageXmlException> F_error(const std::string& text)
{
    return std::make_unique<CStorageXmlException>(text);
}

// The attribute's text; false, with error set, when it is absent.
bool F_readAttribute(const CXmlElement& element, const std::string& name, std::string& value,
                     std::unique_ptr<CStorageXmlException>& error)
{
    if (element.F_getAttribute(name, value))
        return true;
    error = Storage_Xml::F_createAttributeAccessException(element, name);
    return false;
}

// A real attribute when present; false, with error set, when present and not a number.
bool F_readOptionalReal(const CXmlElement& element, const std::string& name, double& value,
                        std::unique_ptr<CStorageXmlException>& error)
{
    // The value is touched only after a successful conversion, so the default set by the caller
    // survives an absent attribute.
    std::string text;
    if (!element.F_getAttribute(name, text))
        return true;
    double read = 0.0;
    if (!Tools::F_textToDouble(text, read))
    {
        error = Storage_Xml::F_createAttributeAccessException(element, name);
        return false;
    }
    value = read;
    return true;
}

// An absent attribute is no error and leaves separator as the caller set it. An attribute that is
// present but empty does replace it, with an empty text.
bool F_readSeparator(const CXmlElement& root, const std::string& name, std::string& separator,
                     std::unique_ptr<CStorageXmlException>& error)
{
    std::string text;
    if (!root.F_getAttribute(name, text))
        return true;
    // The limit counts characters, not the bytes of their UTF-8 form.
    std::size_t characters = 0;
    // In UTF-8 the following bytes of a character have the form 10xxxxxx, and the mask 0xC0 turns
    // them into 0x80. Only other bytes are counted: "é" is C3 A9, where C3 counts and A9 does not,
    // so one character.
    for (const char byte : text)
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    if (characters > c_maxSeparatorLength)
    {
        error = F_error(name + " is too long (128 cars max)");
        return false;
    }
    separator = F_decodeSeparator(text);
    return true;
}

} // namespace

// Turns the escapes written in the XML into the characters they stand for, as an attribute cannot
// conveniently hold a tab or a line end.
std::string F_decodeSeparator(const std::string& text)
{
    std::string decoded = text;
    P_replaceAll(decoded, "\\\\", "\\");
    // Each pair is a backslash sequence and its single character. A sequence not listed, such as
    // "\x", stays as it is.
    const std::pair<const char*, const char*> controls[] = {
        {"\\a", "\a"}, {"\\b", "\b"}, {"\\f", "\f"}, {"\\n", "\n"},  {"\\r", "\r"},
        {"\\t", "\t"}, {"\\v", "\v"}, {"\\'", "'"},  {"\\\"", "\""}, {"\\?", "?"},
    };
    for (const auto& [from, to] : controls)
        P_replaceAll(decoded, from, to);
    return decoded;
}

// Fills the record with its columns, then its fields. On false the record may already hold some of
// them, so the caller must drop it; the loader does so by giving up the whole definition.
bool F_readGenericTextRecord(const CXmlElement& recordElement, CGenericTextRecordDefinition& record,
                             std::unique_ptr<CStorageXmlException>& error)
{
    for (const CXmlElement& column : recordElement.F_getChildren("column"))
    {
        std::string name;
        std::string typeText;
        if (!F_readAttribute(column, "name", name, error) ||
            !F_readAttribute(column, "type", typeText, error))
            return false;
        CValue::E_type type = CValue::E_none;
        if (!CGenericTextColumnDefinition::F_typeFromName(typeText, type))
        {
            error = Storage_Xml::F_createBadAttributeValueException(column, &typeText, "type");
            return false;
        }
        // Only real types are scaled. On other columns the three attributes are not even read, so
        // a malformed multiplier there causes no error.
        const bool real = type == CValue::E_float || type == CValue::E_double;
        double multiplier = 1.0;
        double divisor = 1.0;
        double offset = 0.0;
        // The first attribute that does not read ends the chain, and error describes that one.
        if (real && (!F_readOptionalReal(column, "multiplier", multiplier, error) ||
                     !F_readOptionalReal(column, "divisor", divisor, error) ||
                     !F_readOptionalReal(column, "offset", offset, error)))
            return false;
        // The name is refused whatever the type, and only in this exact spelling.
        if (name == "timeStamp")
        {
            error = F_error("reserved column name " + name + " (type=" + typeText + ")");
            return false;
        }
        // A null result means that the record did not take the column; it is reported with name
        // and type so that the user can find it in the XML.
        CGenericTextColumnDefinition* added = record.F_addColumn(name, type);
        if (!added)
        {
            error = F_error("can't create column " + name + " (type=" + typeText + ")");
            return false;
        }
        if (real)
        {
            added->P_setMultiplier(multiplier);
            added->P_setDivisor(divisor);
            added->P_setOffset(offset);
        }
    }
    for (const CXmlElement& field : recordElement.F_getChildren("field"))
    {
        std::string name;
        std::string value;
        if (!F_readAttribute(field, "name", name, error) || !F_readAttribute(field, "value", value, error))
            return false;
        // The attribute may be present and still be empty, which is refused for the name. An empty
        // value is passed on.
        if (name.empty())
        {
            error = Storage_Xml::F_createBadAttributeValueException(field, &name, "name");
            return false;
        }
        if (!record.F_addField(name, value))
        {
            error = F_error("can't create field " + name + " (value=" + value + ")");
            return false;
        }
    }
    return true;
}

// Null means failure, with the reason in error. The definition is built locally and released on
// the early returns, so a half-read one does not get out.
std::unique_ptr<CGenericTextDefinition>
F_loadGenericTextDefinition(const std::string& path, std::unique_ptr<CStorageXmlException>& error)
{
    // Clears what an earlier call may have left, so that an error found afterwards comes from this
    // load.
    error.reset();
    std::unique_ptr<Platform::CXmlDocument> document = Storage_Xml::F_loadXmlDocument(path, error);
    if (!document)
        return nullptr;
    const CXmlElement root = document->F_getRoot();
    // An absent root and a root of another name give the same error.
    if (!root || root.F_getName() != "genericTextDefinition")
    {
        error = Storage_Xml::F_createElementMissingException("genericTextDefinition");
        return nullptr;
    }

    auto definition = std::make_unique<CGenericTextDefinition>();
    // Starts from the definition's own separator, so that a missing attribute just puts the
    // default back.
    std::string separator = definition->F_getColumnSeparator();
    if (!F_readSeparator(root, "columnSeparator", separator, error))
        return nullptr;
    definition->P_setColumnSeparator(separator);
    // The variable still holds the column separator and must be loaded again. Without this line, a
    // file lacking recordSeparator would have its records split at the column separator.
    separator = definition->F_getRecordSeparator();
    if (!F_readSeparator(root, "recordSeparator", separator, error))
        return nullptr;
    definition->P_setRecordSeparator(separator);

    if (const CXmlElement tagLine = root.F_getFirstChild("tagLine"))
    {
        const std::string text = tagLine.F_getText();
        if (text.empty())
            error = F_error("tagLine is empty");
        else
            definition->P_setTagLine(text);
    }

    // All four attributes are required; a channel without a description attribute ends the load.
    for (const CXmlElement& channel : root.F_getChildren("channel"))
    {
        std::string label;
        std::string description;
        std::string type;
        std::string versionText;
        if (!F_readAttribute(channel, "label", label, error) ||
            !F_readAttribute(channel, "description", description, error) ||
            !F_readAttribute(channel, "type", type, error) ||
            !F_readAttribute(channel, "version", versionText, error))
            return nullptr;
        uint32_t version = 0;
        // Read as unsigned, then limited to 2147483647, so the cast to int32_t below cannot turn
        // the number negative: 2147483648 is refused.
        if (!Tools::F_textToUInt(versionText, version, 10) ||
            version > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        {
            error = Storage_Xml::F_createAttributeAccessException(channel, "version");
            return nullptr;
        }
        if (!definition->F_addChannel(label, description, type, static_cast<int32_t>(version)))
        {
            error = F_error("channel " + label + " is duplicated");
            return nullptr;
        }
    }

    // Runs after all channels are in, so a record may stand before its channel in the XML.
    for (const CXmlElement& recordElement : root.F_getChildren("record"))
    {
        std::string when;
        // The presence of the attribute decides, not its content: when="" still makes a tagged
        // record, while a record without it goes to the overload that takes no tag.
        const bool tagged = recordElement.F_getAttribute("when", when);
        std::string channelLabel;
        if (!F_readAttribute(recordElement, "channel", channelLabel, error))
            return nullptr;
        const Business_DataIO::CGenericTextChannelDefinition* channel =
            definition->F_findChannel(channelLabel);
        if (!channel)
        {
            error = F_error("undefined channel: " + channelLabel);
            return nullptr;
        }
        CGenericTextRecordDefinition* record =
            tagged ? definition->F_addRecord(when, *channel) : definition->F_addRecord(*channel);
        if (!record)
        {
            error = F_error(tagged ? "can't create record (when=" + when + ", channel=" + channelLabel + ")"
                                   : "can't create record (channel=" + channelLabel + ")");
            return nullptr;
        }
        // The record is already part of the definition when its columns are read, so a failure
        // here has to abandon the definition as a whole.
        if (!F_readGenericTextRecord(recordElement, *record, error))
            return nullptr;
    }
    return definition;
}

} // namespace Application_Tabulon
