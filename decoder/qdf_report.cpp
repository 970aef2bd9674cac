/*
 * Builds the decoding report as an XML tree in memory and writes it to disk only when saving is
 * asked for. Messages are appended under the log element held in m_log; input files, data entries,
 * skipped spans and the result go straight under the root, so their order in the file is the order
 * of the calls. When the constructor cannot build the tree, m_document stays null, the adding
 * methods do nothing and saving returns false. DOM errors and memory shortage are caught inside
 * each adding method, so a failed addition costs report content but does not interrupt the
 * decoding.
 */
#include "decoder/qdf_report.h"

#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <filesystem>
#include <new>

namespace Application_PelkorDecode
{

namespace
{

// Three bytes stand in for one replaced byte, so a repaired text can grow past the size reserved
// from its source.
constexpr const char* c_replacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence of an XML character at position, 0 when there is none.
std::size_t F_xmlCharacterLength(const std::string& text, std::size_t position)
{
    // The position must lie inside the text. The cast matters where char is signed: a byte such as
    // 0xC3 would be negative and pass the ASCII test below.
    const auto lead = static_cast<unsigned char>(text[position]);
    // Of the control characters below 0x20, XML 1.0 admits only tab, line feed and carriage
    // return.
    if (lead < 0x80)
        return lead >= 0x20 || lead == 0x09 || lead == 0x0A || lead == 0x0D ? 1 : 0;
    std::size_t length = 0;
    uint32_t codePoint = 0;
    // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    }
    else
        return 0;
    // A sequence cut off by the end of the text counts as malformed. The subtraction cannot wrap,
    // because position is below the size.
    if (text.size() - position < length)
        return 0;
    for (std::size_t index = 1; index < length; ++index)
    {
        const auto next = static_cast<unsigned char>(text[position + index]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Surrogates, U+FFFE and U+FFFF can be encoded in this bit pattern but are not XML characters;
    // the upper bound cuts off four-byte values beyond Unicode.
    const bool allowed = codePoint >= minimum && codePoint <= 0x10FFFF &&
                         !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && codePoint != 0xFFFE &&
                         codePoint != 0xFFFF;
    return allowed ? length : 0;
}

// The text with U+FFFD in place of every byte that does not begin an XML character.
std::string F_toXmlText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size())
    {
        const std::size_t length = F_xmlCharacterLength(text, position);
        if (length == 0)
        {
            // Only one byte is passed over, so a good character right behind a broken lead byte
            // survives: C3 41 becomes U+FFFD followed by "A".
            result += c_replacement;
            ++position;
            continue;
        }
        result.append(text, position, length);
        position += length;
    }
    return result;
}

// With /data/run as current folder, "../a.qdf" becomes "/data/a.qdf". The steps are resolved on
// the text alone, so the file need not exist and symbolic links are not followed. When the current
// folder cannot be read, the path comes back as given.
std::string F_absolutePath(const std::string& path)
{
    const std::filesystem::path given(path);
    if (given.is_absolute())
        return path;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return path;
    return (current / given).lexically_normal().string();
}

} // namespace

CQdfReport::CQdfReport()
{
    try
    {
        auto document = std::make_unique<Platform::CXmlDocument>();
        if (!document->F_createNew("pelkorDecodeLog"))
            return;
        // The log element is attached before the document moves into m_document, so a non-null
        // m_document implies that both root and log were created. Moving the pointer leaves the
        // document object where it is, which keeps m_log usable.
        m_log = Storage_Xml::F_appendChildElement(document->F_getRoot(), "log");
        m_document = std::move(document);
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

CQdfReport::~CQdfReport() = default;

void CQdfReport::P_addInputFile(const std::string& path)
{
    if (!m_document)
        return;
    try
    {
        const Platform::CXmlElement element =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), "inputFile");
        Storage_Xml::F_setAttribute(element, "path", F_toXmlText(F_absolutePath(path)));
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

// Common path of the three message methods. The element name goes to the DOM as it is, so it must
// be a valid XML name; type and text are repaired first.
void CQdfReport::P_addMessage(const char* element, const std::string& type, const std::string& text)
{
    if (!m_document || m_log.F_isNull())
        return;
    try
    {
        const Platform::CXmlElement message = Storage_Xml::F_appendChildElement(m_log, element);
        Storage_Xml::F_setAttribute(message, "type", F_toXmlText(type));
        Storage_Xml::F_setNodeText(message, F_toXmlText(text));
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

void CQdfReport::P_addInfo(const std::string& type, const std::string& text)
{
    P_addMessage("info", type, text);
}

void CQdfReport::P_addWarning(const std::string& type, const std::string& text)
{
    P_addMessage("warning", type, text);
}

void CQdfReport::P_addError(const std::string& type, const std::string& text)
{
    P_addMessage("error", type, text);
}

void CQdfReport::P_addEntry(const char* element, const std::string& data, const std::string& conf,
                            const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to)
{
    if (!m_document)
        return;
    try
    {
        const Platform::CXmlElement entry =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), element);
        // The files lie beside the report, and its readers look for them from its folder: their
        // names alone, whatever form the output path had.
        Storage_Xml::F_setAttribute(entry, "data",
                                    F_toXmlText(std::filesystem::path(data).filename().string()));
        if (!conf.empty())
            Storage_Xml::F_setAttribute(entry, "conf",
                                        F_toXmlText(std::filesystem::path(conf).filename().string()));
        Business_UserInterface_Text::CDateTimeAdaptor adaptor;
        adaptor.P_initIso(3);
        std::string text;
        // The two dates are handled independently: one that is invalid or cannot be formatted
        // loses its attribute and leaves the other untouched.
        if (from.F_isValid() && adaptor.F_format(from, text, 3))
            Storage_Xml::F_setAttribute(entry, "from", text);
        if (to.F_isValid() && adaptor.F_format(to, text, 3))
            Storage_Xml::F_setAttribute(entry, "to", text);
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

void CQdfReport::P_addUsbl(const std::string& data, const std::string& conf,
                           const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to)
{
    P_addEntry("usbl", data, conf, from, to);
}

void CQdfReport::P_addHaldor(const std::string& data, const std::string& conf,
                             const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to)
{
    P_addEntry("haldor", data, conf, from, to);
}

void CQdfReport::P_addIns(const std::string& data, const std::string& conf,
                          const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to)
{
    P_addEntry("ins", data, conf, from, to);
}

void CQdfReport::P_addSkipped(const _S_skippedSpan& span)
{
    if (!m_document)
        return;
    try
    {
        const Platform::CXmlElement element =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), "skipped");
        // Written through the same path conversion as inputFile, so the two texts match for one
        // file as long as the current folder does not change between the calls.
        Storage_Xml::F_setAttribute(element, "file", F_toXmlText(F_absolutePath(span.path)));
        Storage_Xml::F_setAttribute(element, "offset", std::to_string(span.offset));
        Storage_Xml::F_setAttribute(element, "bytes", std::to_string(span.bytes));
        Storage_Xml::F_setAttribute(element, "reason", F_toXmlText(span.reason));
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

void CQdfReport::P_setResult(E_decodingResult result, bool incomplete)
{
    if (!m_document)
        return;
    // The incomplete flag counts only for a run that succeeded: a stopped run with the flag set
    // still reads "stopped". Any result other than succeeded and stopped reads "failed".
    const char* text = result == E_decodingResult::succeeded ? (incomplete ? "incomplete" : "success")
                       : result == E_decodingResult::stopped ? "stopped"
                                                             : "failed";
    try
    {
        // Each call appends another result element, so call this once per run.
        const Platform::CXmlElement element =
            Storage_Xml::F_appendChildElement(m_document->F_getRoot(), "result");
        Storage_Xml::F_setNodeText(element, text);
    }
    catch (const Storage_Xml::CDomException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

bool CQdfReport::F_save(const std::string& path, std::string* error) const
{
    if (!m_document)
    {
        if (error != nullptr)
            *error = "the report could not be built";
        return false;
    }
    if (Storage_Xml::F_saveIndented(*m_document, path, error))
        return true;
    // The caller names the file: the reason alone.
    const std::string named = path + ": ";
    // With the path "out.log.xml", the error "out.log.xml: disk full" is cut to "disk full". A
    // reason without that prefix, or shorter than it, compares unequal and stays whole.
    if (error != nullptr && error->compare(0, named.size(), named) == 0)
        error->erase(0, named.size());
    return false;
}

} // namespace Application_PelkorDecode
