/*
 * Turns an XML specification into a tree of parameter group definitions. The loader opens the
 * document, checks the name of its root, then hands the root to a recursive reader that fills one
 * group and calls itself for the nested ones. The reader reports a refusal by returning false with
 * the exception slot filled. DOM and memory failures come up as C++ exceptions instead, and the
 * loader converts them into that same slot.
 */
#include "storage_xml/files/vorna_advanced_parameters_file.h"

#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <new>

namespace Storage_Xml
{

namespace
{

const char* const c_rootName = "vornaAdvancedParametersSpecification";

// Only a missing child is refused, and text then keeps its former content. The text itself is not
// checked here.
bool F_readChildText(const Platform::CXmlElement& parent, const char* name, std::string& text,
                     std::unique_ptr<CStorageXmlException>& exception)
{
    const Platform::CXmlElement child = parent.F_getFirstChild(name);
    if (!child)
    {
        exception = F_createElementMissingException(name);
        return false;
    }
    text = child.F_getText();
    return true;
}

} // namespace

bool F_readVornaAdvParameterGroup(const Platform::CXmlElement& element,
                                  Business_Processing_Ins::CVornaAdvParameterGroupDef& group,
                                  std::unique_ptr<CStorageXmlException>& exception)
{
    std::string label;
    if (element.F_getAttribute("label", label))
        group.P_setLabel(label);
    for (const Platform::CXmlElement& parameter : element.F_getChildren("parameter"))
    {
        // All three parts are read into locals first, so a parameter joins the group only when it
        // is complete.
        std::string name, parameterLabel, description;
        if (!F_readChildText(parameter, "name", name, exception))
            return false;
        if (!parameter.F_getAttribute("label", parameterLabel))
        {
            exception = F_createAttributeAccessException(parameter, "label");
            return false;
        }
        if (!F_readChildText(parameter, "description", description, exception))
            return false;
        group.F_addParameterDef(name, parameterLabel, description);
    }
    // The parser bounds the nesting depth, so the recursion is bounded too.
    for (const Platform::CXmlElement& child : element.F_getChildren("group"))
        if (!F_readVornaAdvParameterGroup(child, *group.F_addGroup(), exception))
            return false;
    return true;
}

std::unique_ptr<Business_Processing_Ins::CVornaAdvParameterGroupDef>
F_loadVornaAdvancedParametersSpecification(const std::string& path,
                                           std::unique_ptr<CStorageXmlException>& exception)
{
    // Drops the reason of an earlier call, so that one found afterwards belongs to this load.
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
        auto group = std::make_unique<Business_Processing_Ins::CVornaAdvParameterGroupDef>();
        // On failure the local owner frees the groups read so far.
        if (!F_readVornaAdvParameterGroup(root, *group, exception))
            return nullptr;
        return group;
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

} // namespace Storage_Xml
