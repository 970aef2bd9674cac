// The project-file load of the engine: document, adaptors, trace file, sections.
#include "platform/file_stream.h"
#include "storage_xml/files/adaptor_library_reader.h"
#include "storage_xml/project/cormal_ins_project_file.h"
#include "storage_xml/project/project_image.h"
#include "storage_xml/project/project_sections.h"

#include "parameters/adaptor_library.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Storage_Xml
{

namespace
{

constexpr const char* c_traceFileName = "dump.tkprjx.txt";

// The process's file-creation mask, read without changing it.
mode_t F_currentUmask()
{
    Platform::CInputFileStream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("Umask:", 0) != 0)
            continue;
        const std::size_t start = line.find_first_not_of(" \t", 6);
        unsigned int mask = 0;
        if (start != std::string::npos &&
            std::from_chars(line.data() + start, line.data() + line.size(), mask, 8).ec == std::errc())
            return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

// The trace file of one load. It is written under a fresh name beside "dump.tkprjx.txt" and
// renamed over it when the load ends, so that whatever sits at that name (a symbolic link
// above all) is replaced, never written through.
class CTraceFile
{
  public:
    CTraceFile()
    {
        CProjectTraceStream& trace = CCormalInsProjectFile::F_getTrace();
        if (trace.F_isOpen())
        {
            // Another read owns the stream: this one loses its trace.
            trace.F_open(c_traceFileName);
            return;
        }
        std::string name = std::string(c_traceFileName) + ".XXXXXX";
        const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor < 0)
        {
            trace.F_open(std::string()); // cannot be opened: the stream is failed
            return;
        }
        ::fchmod(descriptor, 0666 & ~F_currentUmask());
        ::close(descriptor);
        m_temporaryName = name;
        if (!trace.F_open(m_temporaryName))
        {
            std::remove(m_temporaryName.c_str());
            m_temporaryName.clear();
        }
    }
    CTraceFile(const CTraceFile&) = delete;
    CTraceFile& operator=(const CTraceFile&) = delete;

    ~CTraceFile()
    {
        CCormalInsProjectFile::F_getTrace().P_close();
        if (!m_temporaryName.empty() && std::rename(m_temporaryName.c_str(), c_traceFileName) != 0)
            std::remove(m_temporaryName.c_str());
    }

  private:
    std::string m_temporaryName;
};

// The project's UTC origin, read as the parameters file's is: absent keeps none, a text that is no
// date in the ISO form refuses the file.
bool F_readUtcOrigin(CCormalInsProjectFile& context)
{
    std::string text;
    if (!F_getAttribute(context.F_getCurrentNode(), "utcOrigin", text))
        return true;
    Tools_DateTime::CDateTime origin;
    if (!F_parseFileDateTime(text, origin))
    {
        context.P_noteRefusal("bad attribute value ('utcOrigin'=\"" + text +
                              "\") on element 'cormalInsProject'");
        return false;
    }
    context.F_getParameters()->F_getProcessingTimeReference().P_setOrigin(origin);
    return true;
}

// Steps after the document is loaded; false when the file is refused.
bool F_readRoot(CCormalInsProjectFile& context, const Platform::CXmlElement& root)
{
    if (!root || root.F_getName() != "cormalInsProject")
        return false;
    Business_Processing_Ins::CPelkorInsParameters& parameters = context.F_createParameters();
    context.F_getAdaptorLibrary().F_getProcessingTimeAdaptor().P_setTimeReference(
        &parameters.F_getProcessingTimeReference());

    if (const Platform::CXmlElement adaptors = root.F_getFirstChild("adaptors"))
    {
        std::unique_ptr<CStorageXmlException> error;
        if (!F_readAdaptorLibraryElement(adaptors, context.F_getAdaptorLibrary(), error))
        {
            context.P_noteRefusal(error ? error->F_getMessage() : std::string("bad element 'adaptors'"));
            return false;
        }
        context.P_setFileDecimalSeparator(context.F_getAdaptorLibrary().F_getDecimalSeparator());
    }
    if (!F_readUtcOrigin(context))
        return false;

    CProjectImage image;
    return F_readProjectSections(image, context);
}

} // namespace

std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters>
CCormalInsProjectFile::F_load(const std::string& projectPath, const std::string& roverPathOverride,
                              const TSubstitutions& fileSubstitutions,
                              const TSubstitutions& baseStationSubstitutions,
                              Communication_Interface::IRizevarcessorNotification& notifier)
{
    const std::string projectFolder = F_projectFolderOf(projectPath);

    Platform::CXmlDocument document;
    std::string parseError;
    if (!document.F_loadFile(projectPath, parseError))
        return nullptr;

    PelkorIns::Business_Project::CAdaptorLibrary library;
    CCormalInsProjectFile context(roverPathOverride, fileSubstitutions, baseStationSubstitutions,
                                  projectFolder, library, notifier);
    const Platform::CXmlElement root = document.F_getRoot();
    context.P_setCurrentNode(root);

    bool read = false;
    {
        CTraceFile traceFile;
        try
        {
            read = F_readRoot(context, root);
        }
        catch (const std::exception& error)
        {
            // A failed DOM operation ends the load like a refused section.
            context.P_noteRefusal(error.what());
            read = false;
        }
    }
    library.F_getProcessingTimeAdaptor().P_setTimeReference(nullptr);

    if (!read)
    {
        // A file that is no project file is refused in silence: the caller reports it.
        if (context.F_getParameters() != nullptr)
        {
            const std::string& reason = context.F_getRefusal();
            notifier.P_onMessage(2, "failed to read the project file: " +
                                        (reason.empty() ? std::string("unknown error") : reason));
        }
        return nullptr;
    }
    return context.F_takeParameters();
}

} // namespace Storage_Xml
