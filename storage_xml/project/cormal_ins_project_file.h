#pragma once

#include "business/data_model/adaptor_library.h"
#include "foundation/physical_value_adaptor.h"
#include "foundation/process_interfaces.h"
#include "parameters/pelkor_ins_parameters.h"
#include "platform/xml_element.h"
#include "storage_xml/project/project_file.h"
#include "storage_xml/project/project_trace_stream.h"

#include <map>
#include <memory>
#include <string>

namespace Storage_Xml
{

// The context of one read of a GUI project file by the engine: the caller's inputs, the
// parameter set being built, the project's adaptors, the node being read and the reading state
// that the element readers share.
class CCormalInsProjectFile : public CProjectFile
{
  public:
    using TSubstitutions = std::map<std::string, std::string>;

    // The substitutions, the library and the notifier are the caller's and must outlive the
    // context.
    CCormalInsProjectFile(const std::string& roverPathOverride, const TSubstitutions& fileSubstitutions,
                          const TSubstitutions& baseStationSubstitutions, const std::string& projectFolder,
                          Business_Project::CAdaptorLibrary& adaptorLibrary,
                          Communication_Interface::IRizevarcessorNotification& notifier);
    CCormalInsProjectFile(const CCormalInsProjectFile&) = delete;
    CCormalInsProjectFile& operator=(const CCormalInsProjectFile&) = delete;
    ~CCormalInsProjectFile() override;

    // The folder of a project file: absolute (from the current directory) and canonical.
    static std::string F_projectFolderOf(const std::string& projectPath);

    // Reads a GUI project file (root "cormalInsProject") into a new parameter set, owned by the
    // caller, and writes the trace of the read to "dump.tkprjx.txt" in the current directory. None
    // when the file does not load or is no project file (without a message), or when a part of it
    // is refused (with an error message naming it).
    static std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters>
    F_load(const std::string& projectPath, const std::string& roverPathOverride,
           const TSubstitutions& fileSubstitutions, const TSubstitutions& baseStationSubstitutions,
           Communication_Interface::IRizevarcessorNotification& notifier);

    const std::string& F_getRoverPathOverride() const { return m_roverPathOverride; }
    const TSubstitutions& F_getFileSubstitutions() const { return m_fileSubstitutions; }
    const TSubstitutions& F_getBaseStationSubstitutions() const { return m_baseStationSubstitutions; }
    const std::string& F_getProjectFolder() const { return m_projectFolder; }

    // The set being built; none before it is created and after it was handed over.
    Business_Processing_Ins::CPelkorInsParameters* F_getParameters() const { return m_parameters.get(); }
    // Creates a new, empty set (a former one is deleted) and answers it.
    Business_Processing_Ins::CPelkorInsParameters& F_createParameters();
    // Hands the set over to the caller (none is left).
    std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters> F_takeParameters();
    // Deletes the set being built.
    void P_discardParameters() { m_parameters.reset(); }

    // One character (UTF-8), "." until the project's adaptors give another.
    const std::string& F_getFileDecimalSeparator() const { return m_fileDecimalSeparator; }
    void P_setFileDecimalSeparator(const std::string& separator) { m_fileDecimalSeparator = separator; }

    Business_Project::CAdaptorLibrary& F_getAdaptorLibrary() const { return m_adaptorLibrary; }
    Communication_Interface::IRizevarcessorNotification& F_getNotifier() const { return m_notifier; }

    const Platform::CXmlElement& F_getCurrentNode() const { return m_currentNode; }
    void P_setCurrentNode(const Platform::CXmlElement& node) { m_currentNode = node; }

    // Reading state of the sensor lists: the adaptors of the user and minimum standard
    // deviations, and whether the current entry is scaled.
    Business_UserInterface_Text::CPhysicalValueAdaptor* F_getStandardDeviationAdaptor() const
    {
        return m_sdAdaptor;
    }
    void P_setStandardDeviationAdaptor(Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor)
    {
        m_sdAdaptor = adaptor;
    }
    Business_UserInterface_Text::CPhysicalValueAdaptor* F_getScaleFactorAdaptor() const
    {
        return m_scaleAdaptor;
    }
    void P_setScaleFactorAdaptor(Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor)
    {
        m_scaleAdaptor = adaptor;
    }
    bool F_isScaled() const { return m_scaled; }
    void P_setScaled(bool scaled) { m_scaled = scaled; }
    // Whether aiding sensors start on the gyro-stabilized platform; false at the start of a load.
    bool F_getLocationDefault() const { return m_locationDefault; }
    void P_setLocationDefault(bool onPlatform) { m_locationDefault = onPlatform; }

    // Why the read was refused: the first reason noted wins (the innermost reader notes first).
    void P_noteRefusal(const std::string& reason)
    {
        if (m_refusal.empty())
            m_refusal = reason;
    }
    const std::string& F_getRefusal() const { return m_refusal; }
    void P_setRefusal(const std::string& reason) { m_refusal = reason; }

    // The program's trace of project reads.
    static CProjectTraceStream& F_getTrace() { return CProjectTraceStream::F_get(); }

  private:
    std::string m_roverPathOverride;
    const TSubstitutions& m_fileSubstitutions;
    const TSubstitutions& m_baseStationSubstitutions;
    std::string m_projectFolder;
    std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters> m_parameters;
    std::string m_fileDecimalSeparator = ".";
    Business_Project::CAdaptorLibrary& m_adaptorLibrary;
    Communication_Interface::IRizevarcessorNotification& m_notifier;
    Platform::CXmlElement m_currentNode;
    Business_UserInterface_Text::CPhysicalValueAdaptor* m_sdAdaptor = nullptr;
    Business_UserInterface_Text::CPhysicalValueAdaptor* m_scaleAdaptor = nullptr;
    bool m_scaled = false;
    bool m_locationDefault = false;
    std::string m_refusal;
};

} // namespace Storage_Xml
