#pragma once

#include "decoder/decoding_result.h"
#include "foundation/date_time.h"
#include "platform/xml_document.h"

#include <memory>
#include <string>

namespace Application_PelkorDecode
{

// The decoding report of a QDF decoding: an XML document built in memory during the run and saved
// once at the end, beside the outputs (the output path without its extension, ".log.xml").
//
//   <pelkorDecodeLog>
//     <log>                                   the messages of the family handlers, in order
//       <info|warning|error type="ins|haldor|usbl|decoder">text</...>   "decoder": the run's own
//     </log>
//     <inputFile path="absolute path"/>       one per input, in decoding order
//     <skipped file="absolute path" offset="stream offset" bytes="count" reason="..."/>
//                                             input bytes passed over without being decoded
//     <usbl|haldor|ins data="..." conf="..." from="..." to="..."/>   one per data file written
//     <result>success|incomplete|failed|stopped</result>
//   </pelkorDecodeLog>
//
// "data" and "conf" are the names of files beside the report; "conf" is left out when empty, "from" and "to"
// when the date is invalid; dates read 2019-05-14T10:22:33.125. Texts that an XML file cannot carry (bytes
// that are not UTF-8, control characters) are written with U+FFFD in their place, so no entry is lost. The
// file is saved indented, encoding "iso-8859-1". The GUI reads the family elements back.
class CQdfReport
{
  public:
    // Creates the document with its root and the "log" element.
    CQdfReport();
    ~CQdfReport();
    CQdfReport(const CQdfReport&) = delete;
    CQdfReport& operator=(const CQdfReport&) = delete;

    // A relative path is written joined to the current folder, without "." and ".." steps; an
    // absolute one unchanged.
    void P_addInputFile(const std::string& path);

    // A message of a family handler, type its kind.
    void P_addInfo(const std::string& type, const std::string& text);
    void P_addWarning(const std::string& type, const std::string& text);
    void P_addError(const std::string& type, const std::string& text);

    // One data file of a family with its configuration log and its first and last dates.
    void P_addUsbl(const std::string& data, const std::string& conf, const Tools_DateTime::CDateTime& from,
                   const Tools_DateTime::CDateTime& to);
    void P_addHaldor(const std::string& data, const std::string& conf, const Tools_DateTime::CDateTime& from,
                     const Tools_DateTime::CDateTime& to);
    void P_addIns(const std::string& data, const std::string& conf, const Tools_DateTime::CDateTime& from,
                  const Tools_DateTime::CDateTime& to);

    // Input bytes the run passed over (damage, a frame cut by the end, an empty input).
    void P_addSkipped(const _S_skippedSpan& span);

    // "success" for a run that succeeded, "incomplete" for one that went to its end but lost input
    // on its way (left out, passed over, cut), "stopped" for one that a stop request ended, else
    // "failed".
    void P_setResult(E_decodingResult result, bool incomplete = false);

    // False when there is no document or the file cannot be written (the old file then stays),
    // with the reason in error when asked for.
    bool F_save(const std::string& path, std::string* error = nullptr) const;

    // The document; null when it could not be created.
    const Platform::CXmlDocument* F_getDocument() const { return m_document.get(); }

  private:
    void P_addMessage(const char* element, const std::string& type, const std::string& text);
    void P_addEntry(const char* element, const std::string& data, const std::string& conf,
                    const Tools_DateTime::CDateTime& from, const Tools_DateTime::CDateTime& to);

    std::unique_ptr<Platform::CXmlDocument> m_document;
    Platform::CXmlElement m_log;
};

} // namespace Application_PelkorDecode
