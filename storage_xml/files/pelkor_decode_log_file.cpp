/*
 * Builds a decode log from a report. The report's folder is made absolute, the document is loaded,
 * and the entries are read in the order ins, haldor, usbl and handed to the log.
 * F_loadPelkorDecodeLogEntry reads the attributes of each entry and resolves its paths against
 * that folder. A unique_ptr holds the log, so an early return frees a half-filled one.
 */
#include "storage_xml/files/pelkor_decode_log_file.h"

#include "foundation/date_time_adaptor.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <new>
#include <system_error>

namespace Storage_Xml
{

namespace
{

// False only for a text that is present and does not parse. An absent attribute overwrites date
// with a default one, so no earlier value survives in it.
bool F_readDate(const Platform::CXmlElement& element, const char* name, Tools_DateTime::CDateTime& date)
{
    std::string text;
    if (!element.F_getAttribute(name, text))
    {
        date = Tools_DateTime::CDateTime();
        return true;
    }
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(3);
    return adaptor.F_parse(text, date);
}

// Empty and absolute paths come back unchanged; joining an empty one would turn "no file" into the
// folder itself. With folder "/data/run", "../raw/a.bin" becomes "/data/raw/a.bin". The
// normalising works on the text alone, so the file need not exist and symbolic links are not
// followed.
std::string F_fromFolder(const std::filesystem::path& folder, const std::string& path)
{
    if (path.empty() || !std::filesystem::path(path).is_relative())
        return path;
    return (folder / path).lexically_normal().string();
}

// For "out/a.log.xml" with current directory "/work" this gives "/work/out". If the current
// directory cannot be determined, the error code is swallowed and the folder stays relative.
std::filesystem::path F_absoluteFolder(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.is_relative())
    {
        std::error_code code;
        const std::filesystem::path current = std::filesystem::current_path(code);
        if (!code)
            folder = current / folder;
    }
    return folder.lexically_normal();
}

} // namespace

bool F_loadPelkorDecodeLogEntry(const Platform::CXmlElement& element,
                                const std::filesystem::path& reportFolder, std::string& dataFile,
                                std::string& configurationFile, Tools_DateTime::CDateTime& from,
                                Tools_DateTime::CDateTime& to)
{
    // Everything is read into locals and copied out at the end, which keeps the caller's values
    // intact on each false return.
    std::string data, conf;
    if (!element.F_getAttribute("data", data))
        return false;
    // The result is ignored on purpose of the format: without "conf" the local stays usable as an
    // empty path, which F_fromFolder passes through.
    element.F_getAttribute("conf", conf);
    Tools_DateTime::CDateTime first, last;
    if (!F_readDate(element, "from", first) || !F_readDate(element, "to", last))
        return false;
    dataFile = F_fromFolder(reportFolder, data);
    configurationFile = F_fromFolder(reportFolder, conf);
    from = first;
    to = last;
    return true;
}

std::unique_ptr<Business_Processing::CPelkorDecodeLog>
F_loadPelkorDecodeLog(const std::string& path, std::unique_ptr<CStorageXmlException>& exception)
{
    exception.reset();
    try
    {
        const std::filesystem::path folder = F_absoluteFolder(path);
        const std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
        if (!document)
            return nullptr;
        auto log = std::make_unique<Business_Processing::CPelkorDecodeLog>();
        const Platform::CXmlElement root = document->F_getRoot();
        if (!root || root.F_getName() != "pelkorDecodeLog")
            return log;
        // Shared by all entries below. A successful read assigns all four, so an entry without
        // "conf" or dates does not inherit those of the entry before it.
        std::string data, conf;
        Tools_DateTime::CDateTime from, to;
        for (const Platform::CXmlElement& entry : root.F_getChildren("ins"))
        {
            if (!F_loadPelkorDecodeLogEntry(entry, folder, data, conf, from, to))
                return nullptr;
            log->F_addInsEntry(data, conf, from, to);
        }
        // An absent "haldor" is no failure and leaves that entry of the log unset; one that is
        // present but unreadable drops the log, as with "ins".
        if (const Platform::CXmlElement haldor = root.F_getFirstChild("haldor"))
        {
            if (!F_loadPelkorDecodeLogEntry(haldor, folder, data, conf, from, to))
                return nullptr;
            log->P_setHaldorEntry(data, conf, from, to);
        }
        if (const Platform::CXmlElement usbl = root.F_getFirstChild("usbl"))
        {
            if (!F_loadPelkorDecodeLogEntry(usbl, folder, data, conf, from, to))
                return nullptr;
            log->P_setUsblEntry(data, conf, from, to);
        }
        return log;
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
