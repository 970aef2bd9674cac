/*
 * Converts water profile definitions between their XML form and the model, in both directions.
 * Loading checks the root, its two required attributes and then each quantity in index order,
 * stopping at the first refusal. Saving builds a new document in memory from the same attribute
 * names and writes it out as its last step, so the two directions must be changed together. Both
 * entry points turn DOM and memory exceptions into the caller's exception slot.
 */
#include "storage_xml/files/water_profile_definition_file.h"

#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <new>

namespace Storage_Xml
{

namespace
{

using Business_DataIO::CWpdDefinition;

const char* const c_rootName = "waterProfileDefinition";
constexpr std::size_t c_maxSeparatorLength = 128;

// An absent attribute counts as success and leaves value alone, so the caller's default stands.
// The number is parsed into a local, so value also stays as it was when the text is refused.
bool F_readOptionalReal(const Platform::CXmlElement& element, const char* name, double& value, bool nonZero,
                        std::unique_ptr<CStorageXmlException>& exception)
{
    if (!F_hasAttribute(element, name))
        return true;
    double read = 0.0;
    // With nonZero set, "0" and "-0" are both refused, since negative zero compares equal to 0.0.
    // The divisor needs this.
    if (!F_getDoubleAttribute(element, name, read) || (nonZero && read == 0.0))
    {
        exception = F_createBadAttributeValueException(element, nullptr, name);
        return false;
    }
    value = read;
    return true;
}

// A quantity without an element is no error and keeps what the new definition gave it. Once the
// element exists, its column attribute is required.
bool F_readQuantity(const Platform::CXmlElement& root, int32_t quantity, CWpdDefinition& definition,
                    std::unique_ptr<CStorageXmlException>& exception)
{
    const Platform::CXmlElement element = root.F_getFirstChild(CWpdDefinition::F_quantityName(quantity));
    if (!element)
        return true;
    if (!F_hasAttribute(element, "column"))
    {
        exception = F_createAttributeAccessException(element, "column");
        return false;
    }
    CWpdDefinition::_S_column column;
    // Columns count from 1, so "0" and negative numbers are refused like text that is not a
    // number.
    if (!F_getIntAttribute(element, "column", column.m_index) || column.m_index < 1)
    {
        exception = F_createBadAttributeValueException(element, nullptr, "column");
        return false;
    }
    // The three reads fill the local column, so the definition is untouched if one of them fails.
    // They run for the salinity too: a bad multiplier there refuses the file even though the value
    // would not be kept.
    if (!F_readOptionalReal(element, "multiplier", column.m_multiplier, false, exception) ||
        !F_readOptionalReal(element, "divisor", column.m_divisor, true, exception) ||
        !F_readOptionalReal(element, "offset", column.m_offset, false, exception))
        return false;
    CWpdDefinition::_S_column& stored =
        definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(quantity));
    stored.m_index = column.m_index;
    // The salinity keeps only its column; its conversion stays the identity.
    if (quantity != CWpdDefinition::E_salinity)
        stored = column;
    return true;
}

std::unique_ptr<CWpdDefinition> F_readDefinition(const Platform::CXmlElement& root,
                                                 std::unique_ptr<CStorageXmlException>& exception)
{
    auto definition = std::make_unique<CWpdDefinition>();
    if (!F_hasAttribute(root, "skipLines"))
    {
        exception = F_createAttributeAccessException(root, "skipLines");
        return nullptr;
    }
    uint32_t skipLines = 0;
    // The model counts lines in a signed number: a count beyond it is refused, not wrapped.
    if (!F_getUnsignedAttribute(root, "skipLines", skipLines) ||
        skipLines > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    {
        exception = F_createBadAttributeValueException(root, nullptr, "skipLines");
        return nullptr;
    }
    definition->P_setLinesToSkip(static_cast<int32_t>(skipLines));
    std::string separator;
    if (!F_getAttribute(root, "columnSeparator", separator))
    {
        exception = F_createAttributeAccessException(root, "columnSeparator");
        return nullptr;
    }
    // The length is counted in bytes, so a separator with multi-byte characters reaches the limit
    // with fewer characters. Exactly 128 bytes still pass.
    if (separator.size() > c_maxSeparatorLength)
    {
        exception = std::make_unique<CStorageXmlException>("columnSeparator is too long (128 cars max)");
        return nullptr;
    }
    definition->P_setColumnSeparator(separator);
    // The loop index is also the quantity's number, used both to find the element's name and to
    // choose the column to fill.
    for (int32_t quantity = 0; quantity < CWpdDefinition::QUANTITY_COUNT; ++quantity)
        if (!F_readQuantity(root, quantity, *definition, exception))
            return nullptr;
    return definition;
}

// The shortest text that reads back to the same value.
std::string F_realText(double value)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot run out and the error code needs no test. 0.1 gives "0.1", not a long
    // run of digits.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Turns a refused attribute into an exception, so the save has one way out for DOM failures. It
// returns true or throws, which is why its callers ignore the result.
bool F_setAttribute(const Platform::CXmlElement& element, const char* name, const std::string& value)
{
    if (!element.F_setAttribute(name, value))
        throw CDomException(CDomException::s_outOfMemory);
    return true;
}

} // namespace

std::unique_ptr<CWpdDefinition> F_loadWaterProfileDefinition(const std::string& path,
                                                             std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        const Platform::CXmlElement root = document->F_getRoot();
        if (!root || root.F_getName() != c_rootName)
        {
            exception = F_createElementMissingException(c_rootName);
            return nullptr;
        }
        return F_readDefinition(root, exception);
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
    }
    catch (const std::bad_alloc&)
    {
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    return nullptr;
}

bool F_saveWaterProfileDefinition(const CWpdDefinition& definition, const std::string& path,
                                  std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        Platform::CXmlDocument document;
        // The path is not used before the final save call, so a failure while the document is
        // being built does not touch the file.
        if (!document.F_createNew(c_rootName))
            throw CDomException(CDomException::s_outOfMemory);
        const Platform::CXmlElement root = document.F_getRoot();
        F_setAttribute(root, "skipLines", std::to_string(definition.F_getLinesToSkip()));
        F_setAttribute(root, "columnSeparator", definition.F_getColumnSeparator());
        for (int32_t quantity = 0; quantity < CWpdDefinition::QUANTITY_COUNT; ++quantity)
        {
            const CWpdDefinition::_S_column& column =
                definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(quantity));
            // An index of -1 marks a quantity without a column. It gets no element, which the
            // loader accepts as an absent quantity.
            if (column.m_index == -1)
                continue;
            Platform::CXmlElement element;
            F_getOrCreateChildElement(root, CWpdDefinition::F_quantityName(quantity), element);
            F_setAttribute(element, "column", std::to_string(column.m_index));
            // The conversion is written as a whole or not at all. Multiplier 2, divisor 1 and
            // offset 0 give all three attributes, whereas 1, 1 and 0 leave just the column.
            const bool identity =
                column.m_multiplier == 1.0 && column.m_divisor == 1.0 && column.m_offset == 0.0;
            if (quantity == CWpdDefinition::E_salinity || identity)
                continue;
            F_setAttribute(element, "multiplier", F_realText(column.m_multiplier));
            F_setAttribute(element, "divisor", F_realText(column.m_divisor));
            F_setAttribute(element, "offset", F_realText(column.m_offset));
        }
        return F_saveIndented(document, path);
    }
    catch (const CDomException& error)
    {
        // The writer's failures carry the storage's own code, the reason being the DOM's.
        exception = std::make_unique<CStorageXmlException>(CStorageXmlException(error).F_getMessage());
    }
    catch (const std::bad_alloc&)
    {
        exception = std::make_unique<CStorageXmlException>(CDomException(CDomException::s_outOfMemory));
    }
    return false;
}

} // namespace Storage_Xml
