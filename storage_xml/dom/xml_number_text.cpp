/*
 * Thin wrappers that pass number texts and child lookups on to the shared document functions,
 * whose exceptions pass through unchanged.
 */
#include "storage_xml/dom/xml_number_text.h"

#include "storage_xml/dom/xml_document_functions.h"

namespace Storage_Xml
{

void P_setFloatText(const Platform::CXmlElement& element, float value, int32_t precision)
{
    F_setDoubleNodeValue(element, static_cast<double>(value), precision);
}

void P_setWordText(const Platform::CXmlElement& element, uint16_t value)
{
    F_setUnsignedNodeValue(element, value);
}

void P_setIntText(const Platform::CXmlElement& element, int32_t value)
{
    F_setIntNodeValue(element, value);
}

Platform::CXmlElement F_getChildElement(const Platform::CXmlElement& parent, const std::string& name,
                                        bool* existed)
{
    // Looked up before the call below, which may create the child and so hide the answer; a null
    // parent is left for that call to refuse.
    const bool found = !parent.F_isNull() && !parent.F_getFirstChild(name).F_isNull();
    Platform::CXmlElement element;
    F_getOrCreateChildElement(parent, name, element);
    if (existed != nullptr)
        *existed = found;
    return element;
}

} // namespace Storage_Xml
