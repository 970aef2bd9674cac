/*
 * Turns XML attributes and child elements into typed values for one read of a parameters file, and
 * keeps the first reason for giving that read up. A reader checks that the item is present,
 * converts it through the DOM helpers and, on failure, returns the false of a refusal method, so a
 * caller can chain readers and stop at the first false. Refusals that carry a message meet in
 * F_refuse, which only stores it; P_sendRefusal has to be called afterwards for the user to see
 * it. P_sendError bypasses that state and sends at once.
 */
#include "storage_xml/job/parameters_file_reading.h"

#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/storage_xml_exception.h"
#include "storage_xml/project/project_conversions.h"

#include <filesystem>
#include <system_error>

namespace Storage_Xml
{

namespace
{

constexpr int c_errorLevel = 2;

} // namespace

CParametersFileReading::CParametersFileReading(const std::string& parametersFolder,
                                               const std::string& roverPathOverride,
                                               const TSubstitutions& fileSubstitutions,
                                               const TSubstitutions& baseStationSubstitutions,
                                               Communication_Interface::IRizevarcessorNotification& notifier)
    : m_parametersFolder(parametersFolder), m_roverPathOverride(roverPathOverride),
      m_fileSubstitutions(fileSubstitutions), m_baseStationSubstitutions(baseStationSubstitutions),
      m_notifier(notifier)
{
}

// With the current directory /work, "data/../job/run.xml" gives "/work/job". Normalising works on
// the text alone, so the folder need not exist.
std::string CParametersFileReading::F_parametersFolderOf(const std::string& parametersPath)
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(parametersPath).parent_path(), error);
    // The error_code overload reports a failure here instead of throwing; the folder is then
    // returned normalised but not made absolute.
    if (error)
        return std::filesystem::path(parametersPath).parent_path().lexically_normal().string();
    // Normalising keeps a trailing separator, hence the trimming below. Its size check stops the
    // root folder "/" from being cut down to empty text.
    std::string text = folder.lexically_normal().string();
    // "/job/" and "/job" are one folder.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string CParametersFileReading::F_resolvePath(const std::string& path) const
{
    return F_resolveProjectPath(m_parametersFolder, path);
}

// The lookup goes by key, not by path. A substitution is not joined to the parameters folder, so a
// relative one stays relative.
std::string CParametersFileReading::F_resolvePath(const std::string& path,
                                                  const TSubstitutions& substitutions,
                                                  const std::string& key) const
{
    const auto substitution = substitutions.find(key);
    return substitution != substitutions.end() ? substitution->second : F_resolvePath(path);
}

// Outer readers may refuse again while the false travels up; their broader messages are dropped
// here, which keeps the innermost one. The constant false lets a reader write "return
// F_refuse(...)".
bool CParametersFileReading::F_refuse(const std::string& message)
{
    if (!m_refused)
    {
        m_refused = true;
        m_refusal = message;
    }
    return false;
}

// The exception object is built only for its message text and is never thrown; the other refusal
// helpers use their factories the same way.
bool CParametersFileReading::F_refuseMissingElement(const std::string& elementName)
{
    return F_refuse(F_createElementMissingException(elementName)->F_getMessage());
}

bool CParametersFileReading::F_refuseBadElement(const std::string& elementName, const std::string& reason)
{
    std::string message = F_createBadElementValueException(elementName)->F_getMessage();
    if (!reason.empty())
        message += ": " + reason;
    return F_refuse(message);
}

bool CParametersFileReading::F_refuseMissingAttribute(const Platform::CXmlElement& element,
                                                      const std::string& name)
{
    return F_refuse(F_createAttributeAccessException(element, name)->F_getMessage());
}

// The attribute is looked up again so that the factory gets the refused text, or null when the
// attribute is absent. The optional reason is appended after a colon.
bool CParametersFileReading::F_refuseBadAttribute(const Platform::CXmlElement& element,
                                                  const std::string& name, const std::string& reason)
{
    std::string text;
    const bool present = F_getAttribute(element, name, text);
    std::string message =
        F_createBadAttributeValueException(element, present ? &text : nullptr, name)->F_getMessage();
    if (!reason.empty())
        message += ": " + reason;
    return F_refuse(message);
}

// Marks the read as both refused and sent, so P_sendRefusal stays silent and later messages are
// dropped. If a message was noted earlier, nothing changes here and that message is still sent.
bool CParametersFileReading::F_refuseReported()
{
    if (!m_refused)
    {
        m_refused = true;
        m_sent = true;
    }
    return false;
}

void CParametersFileReading::P_sendRefusal()
{
    if (!m_refused || m_sent)
        return;
    // Set before the notifier is called, so a second call sends nothing, even one made from inside
    // the notifier.
    m_sent = true;
    P_sendError(m_refusal);
}

void CParametersFileReading::P_sendError(const std::string& text) const
{
    m_notifier.P_onMessage(c_errorLevel, text);
}

// The presence test comes first in this and the similar readers because absence and a bad value
// end differently: an absent optional item leaves value untouched, while a present one that does
// not convert is refused even when optional.
bool CParametersFileReading::F_readText(const Platform::CXmlElement& element, const std::string& name,
                                        std::string& value, bool mandatory)
{
    if (!F_hasAttribute(element, name))
        return mandatory ? F_refuseMissingAttribute(element, name) : true;
    F_getAttribute(element, name, value);
    return true;
}

bool CParametersFileReading::F_readReal(const Platform::CXmlElement& element, const std::string& name,
                                        double& value, bool mandatory)
{
    if (!F_hasAttribute(element, name))
        return mandatory ? F_refuseMissingAttribute(element, name) : true;
    // The refusal runs only when the conversion fails, and its false becomes the result.
    return F_getRealAttribute(element, name, value) || F_refuseBadAttribute(element, name);
}

bool CParametersFileReading::F_readFlag(const Platform::CXmlElement& element, const std::string& name,
                                        bool& value, bool mandatory)
{
    if (!F_hasAttribute(element, name))
        return mandatory ? F_refuseMissingAttribute(element, name) : true;
    return F_getBoolAttribute(element, name, value) || F_refuseBadAttribute(element, name);
}

// Which words and numbers are accepted is decided in F_readKeywordAttribute; the table and
// anyNumber are only passed on.
bool CParametersFileReading::F_readKeyword(const Platform::CXmlElement& element, const std::string& name,
                                           TKeywordTable table, bool anyNumber, int32_t& value,
                                           bool mandatory)
{
    if (!F_hasAttribute(element, name))
        return mandatory ? F_refuseMissingAttribute(element, name) : true;
    return F_readKeywordAttribute(element, name, table, anyNumber, value) ||
           F_refuseBadAttribute(element, name);
}

// There is no mandatory switch: an absent date is always accepted and leaves value as it was.
bool CParametersFileReading::F_readDate(const Platform::CXmlElement& element, const std::string& name,
                                        Tools_DateTime::CDateTime& value)
{
    std::string text;
    if (!F_getAttribute(element, name, text))
        return true;
    return F_parseFileDateTime(text, value) || F_refuseBadAttribute(element, name);
}

bool CParametersFileReading::F_readInput(const Platform::CXmlElement& element, const std::string& name,
                                         Business_UserInterface_Text::CNumericalInput<double>& value,
                                         bool mandatory)
{
    double number = 0.0;
    if (!F_hasAttribute(element, name))
        return mandatory ? F_refuseMissingAttribute(element, name) : true;
    // Presence is already established, so passing true changes nothing for the caller, and a
    // failure here means that the number did not convert.
    if (!F_readReal(element, name, number, true))
        return false;
    // The whole input is replaced, not just its number, and only after a successful read.
    value = Business_UserInterface_Text::CNumericalInput<double>(number);
    return true;
}

bool CParametersFileReading::F_readRealText(const Platform::CXmlElement& parent, const std::string& childName,
                                            double& value, bool mandatory)
{
    const Platform::CXmlElement child = parent.F_getFirstChild(childName);
    if (child.F_isNull())
        return mandatory ? F_refuseMissingElement(childName) : true;
    return F_getRealNodeValue(child, value) || F_refuseBadElement(childName);
}

// Converts into a local first, so a refused text leaves the caller's input intact.
bool CParametersFileReading::F_readInputText(const Platform::CXmlElement& parent,
                                             const std::string& childName,
                                             Business_UserInterface_Text::CNumericalInput<double>& value,
                                             bool mandatory)
{
    const Platform::CXmlElement child = parent.F_getFirstChild(childName);
    if (child.F_isNull())
        return mandatory ? F_refuseMissingElement(childName) : true;
    double number = 0.0;
    if (!F_getRealNodeValue(child, number))
        return F_refuseBadElement(childName);
    value = Business_UserInterface_Text::CNumericalInput<double>(number);
    return true;
}

} // namespace Storage_Xml
