#pragma once

#include "business/rules/numerical_input.h"
#include "foundation/date_time.h"
#include "foundation/process_interfaces.h"
#include "platform/xml_element.h"
#include "storage_xml/dom/element_readers.h"

#include <cstdint>
#include <map>
#include <string>

namespace Storage_Xml
{

// The state of one read of an engine parameters file: the caller's inputs, the folder that
// relative paths are resolved against, and why the read was refused.
//
// Every refusal of the read is told to the user once: the first (innermost) reader that gives up
// notes a message naming the element and the attribute or value it refused, and the entry point
// sends it when the read has failed. A reader that has already sent its own messages (the period
// checks, the GPS identifier check) notes that instead, so no second message follows.
//
// The typed readers below follow the file's conventions: an optional item that is absent keeps
// the caller's default and answers true; a mandatory one that is absent, or any present item that
// does not read, notes the refusal and answers false.
class CParametersFileReading
{
  public:
    using TSubstitutions = std::map<std::string, std::string>;

    // The substitutions and the notifier are the caller's and must outlive the reading.
    CParametersFileReading(const std::string& parametersFolder, const std::string& roverPathOverride,
                           const TSubstitutions& fileSubstitutions,
                           const TSubstitutions& baseStationSubstitutions,
                           Communication_Interface::IRizevarcessorNotification& notifier);
    CParametersFileReading(const CParametersFileReading&) = delete;
    CParametersFileReading& operator=(const CParametersFileReading&) = delete;

    // The folder of a parameters file: made absolute from the current directory, without "." and
    // ".." steps (symbolic links are not followed).
    static std::string F_parametersFolderOf(const std::string& parametersPath);

    const std::string& F_getParametersFolder() const { return m_parametersFolder; }
    const std::string& F_getRoverPathOverride() const { return m_roverPathOverride; }
    const TSubstitutions& F_getFileSubstitutions() const { return m_fileSubstitutions; }
    const TSubstitutions& F_getBaseStationSubstitutions() const { return m_baseStationSubstitutions; }
    Communication_Interface::IRizevarcessorNotification& F_getNotifier() const { return m_notifier; }

    // A path of the document: a relative one (backslashes taken as separators) joined to the
    // parameters folder, every path in normal form; an empty path stays empty.
    std::string F_resolvePath(const std::string& path) const;
    // The resolved path, replaced unchanged by the substitution of the key when the table has one.
    std::string F_resolvePath(const std::string& path, const TSubstitutions& substitutions,
                              const std::string& key) const;

    // Refusals; each answers false. The first message noted is the one sent.
    bool F_refuse(const std::string& message);
    bool F_refuseMissingElement(const std::string& elementName);
    bool F_refuseBadElement(const std::string& elementName, const std::string& reason = {});
    bool F_refuseMissingAttribute(const Platform::CXmlElement& element, const std::string& name);
    bool F_refuseBadAttribute(const Platform::CXmlElement& element, const std::string& name,
                              const std::string& reason = {});
    // The refusal was already told to the user.
    bool F_refuseReported();
    bool F_isRefused() const { return m_refused; }
    const std::string& F_getRefusal() const { return m_refusal; }
    // Sends the noted message as an error, once.
    void P_sendRefusal();
    void P_sendError(const std::string& text) const;

    // Typed attribute readers. A mandatory reader refuses an absent attribute.
    bool F_readText(const Platform::CXmlElement& element, const std::string& name, std::string& value,
                    bool mandatory);
    bool F_readReal(const Platform::CXmlElement& element, const std::string& name, double& value,
                    bool mandatory);
    bool F_readFlag(const Platform::CXmlElement& element, const std::string& name, bool& value,
                    bool mandatory = false);
    bool F_readKeyword(const Platform::CXmlElement& element, const std::string& name, TKeywordTable table,
                       bool anyNumber, int32_t& value, bool mandatory);
    bool F_readDate(const Platform::CXmlElement& element, const std::string& name,
                    Tools_DateTime::CDateTime& value);
    // A real stored as a numerical input: empty text, not set, the value, valid.
    bool F_readInput(const Platform::CXmlElement& element, const std::string& name,
                     Business_UserInterface_Text::CNumericalInput<double>& value, bool mandatory);

    // Element texts: the first child of that name. A mandatory reader refuses an absent child.
    bool F_readRealText(const Platform::CXmlElement& parent, const std::string& childName, double& value,
                        bool mandatory);
    bool F_readInputText(const Platform::CXmlElement& parent, const std::string& childName,
                         Business_UserInterface_Text::CNumericalInput<double>& value, bool mandatory);

  private:
    std::string m_parametersFolder;
    std::string m_roverPathOverride;
    const TSubstitutions& m_fileSubstitutions;
    const TSubstitutions& m_baseStationSubstitutions;
    Communication_Interface::IRizevarcessorNotification& m_notifier;
    bool m_refused = false;
    bool m_sent = false;
    std::string m_refusal;
};

} // namespace Storage_Xml
