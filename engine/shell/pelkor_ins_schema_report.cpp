/*
 * Loads the parameters file against its XML schema only to learn whether it validates, and sends
 * each parse error as a message on one line.
 */
#include "engine/passes/pelkor_ins_worker_thread.h"

#include "storage_xml/dom/validated_xml_document.h"

#include <filesystem>

namespace Application_PelkorIns
{

namespace
{

// Each line end ("\r\n", "\n" or "\r") becomes one blank.
std::string F_oneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        // Steps onto the '\n' of a pair, so that "a\r\nb" gives "a b" with one blank, not two.
        if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n')
            ++n;
        line += text[n] == '\r' || text[n] == '\n' ? ' ' : text[n];
    }
    return line;
}

} // namespace

bool CPelkorInsWorkerThread::F_reportSchemaErrors(const std::string& parametersFile)
{
    const std::string location = m_settings ? m_settings->m_general.m_schemaLocation.F_getText()
                                            : std::string("pelkor-ins-parameters.xsd");
    // An empty location switches the check off: nothing is loaded and the file counts as valid.
    if (location.empty())
        return true;
    std::filesystem::path schema(location);
    // A relative path, such as the fallback name above, is resolved against the program's folder.
    if (schema.is_relative())
        schema = std::filesystem::path(F_getProgramFolder()) / schema;

    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    if (Storage_Xml::F_loadValidatedXmlDocument(parametersFile, schema.string(), parseError))
        return true;
    // A failure without an error object has no details to quote, so one general message stands for
    // it.
    if (!parseError)
    {
        P_sendMessage(E_error, MessageId::schemaUnknownError);
        return false;
    }
    for (const auto& error : parseError->F_getAllErrors())
        P_sendMessage(E_error, MessageId::schemaError, {F_oneLine(error.m_message)});
    return false;
}

} // namespace Application_PelkorIns
