/*
 * Converts times, dates and data-source references between their input objects and XML attributes,
 * and carries the project's UTC origin and data files to and from their elements. Typed texts
 * change their decimal separator on the way, since the application, the file and the adaptor may
 * each use another one. On loading, F_loadDataFiles fills the identifier map in which
 * F_getDataSourceAttribute looks names up, so it has to run before the sections that refer to data
 * files. On saving, F_saveDataFiles fills the identifier table in the same way. A load that fails
 * midway leaves the files added so far in the project.
 */
#include "storage_xml/project/project_storage_codecs.h"

#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/pelkor_ins_parameters_shapes.h"
#include "storage_xml/project/project_conversions.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Storage_Xml
{

namespace
{

using Tools_DateTime::c_ticksPerSecond;

// The typed text with the application's separator exchanged for the file's.
std::string F_fileText(const std::string& text, const std::string& applicationSeparator,
                       const std::string& fileSeparator)
{
    // With no application separator there is nothing to search for. Otherwise a typed "12,5" with
    // "," for the application and "." for the file becomes "12.5".
    if (applicationSeparator.empty() || applicationSeparator == fileSeparator)
        return text;
    return F_replaceEvery(text, applicationSeparator, fileSeparator);
}

// The text read from a file with the adaptor's separator exchanged for the application's.
std::string F_shownText(const std::string& text, const std::string& adaptorSeparator,
                        const std::string* applicationSeparator)
{
    // The pointer is tested before it is dereferenced. Null, or an empty separator on either side,
    // leaves the text exactly as the file has it.
    if (applicationSeparator == nullptr || applicationSeparator->empty() || adaptorSeparator.empty() ||
        *applicationSeparator == adaptorSeparator)
        return text;
    return F_replaceEvery(text, adaptorSeparator, *applicationSeparator);
}

// Seconds of a "timeOffset" attribute as ticks; absent leaves the span as it was.
bool F_readOffset(const Platform::CXmlElement& element, Tools_DateTime::CDateTimeSpan& span)
{
    if (!F_hasAttribute(element, "timeOffset"))
        return true;
    double seconds = 0.0;
    if (!F_getRealAttribute(element, "timeOffset", seconds))
        return false;
    // A number that parses can still give an invalid span. It is checked in a local first, so a
    // refusal leaves the caller's span untouched.
    const Tools_DateTime::CDateTimeSpan read = F_secondsToSpan(seconds);
    if (!read.F_isValid())
        return false;
    span = read;
    return true;
}

} // namespace

std::string F_formatSpanSeconds(const Tools_DateTime::CDateTimeSpan& span)
{
    const int64_t ticks = span.F_getTicks();
    // The magnitude as unsigned, so that the most negative count has one too.
    const uint64_t magnitude = ticks < 0 ? 0u - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    char text[48];
    // Sign, whole seconds and remainder are printed apart: -15000000 ticks give "-", 1 and
    // 5000000, hence "-1.5000000". The separate sign also keeps the minus below one second, where
    // the whole part is 0: -5000000 ticks give "-0.5000000".
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%07" PRIu64, ticks < 0 ? "-" : "",
                  magnitude / static_cast<uint64_t>(c_ticksPerSecond),
                  magnitude % static_cast<uint64_t>(c_ticksPerSecond));
    return text;
}

bool F_setProcessingTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const TTimeInput& input, const std::string& applicationSeparator,
                                  const std::string& fileSeparator)
{
    // A typed text takes precedence over the value, so the user's own spelling survives a save,
    // apart from the separator.
    if (input.F_isSet())
        return F_setAttribute(element, name,
                              F_fileText(input.F_getText(), applicationSeparator, fileSeparator));
    if (!input.F_isValid())
        return false;
    const Business_Processing::CProcessingTime& time = input.F_getValue();
    // Tested before the time's own validity, so that an undefined time is stored as an empty
    // attribute whatever F_isValid says of it.
    if (time.F_isUndefined())
        return F_setAttribute(element, name, std::string());
    if (!time.F_isValid())
        return false;
    // F_formatSpanSeconds writes a "." whatever the settings are, so here the "." is exchanged for
    // the file's separator and the application's plays no part.
    return F_setAttribute(element, name,
                          F_replaceEvery(F_formatSpanSeconds(time.F_getElapsedTime()), ".", fileSeparator));
}

bool F_getProcessingTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                                  const Business_Project::CProcessingTimeAdaptor* adaptor,
                                  const std::string* applicationSeparator, TTimeInput& input)
{
    std::string text;
    if (!F_getAttribute(element, name, text))
        return false;
    if (adaptor == nullptr)
    {
        input = TTimeInput(text);
        return true;
    }
    Business_Processing::CProcessingTime time;
    const std::string shown =
        F_shownText(text, adaptor->F_getSpanAdaptor().F_getDecimalSeparator(), applicationSeparator);
    // The raw text is parsed, not the shown one, because the adaptor expects its own separator.
    // With "." for the adaptor and "," for the application, "12.5" is parsed and "12,5" is kept
    // for display. A text that does not parse is still a successful read: the input keeps it
    // without a value, and true is returned.
    if (adaptor->F_parse(text, time))
        input = TTimeInput(shown, time);
    else
        input = TTimeInput(shown);
    return true;
}

bool F_setDateTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                            const TDateInput& input,
                            const Business_UserInterface_Text::CDateTimeAdaptor& adaptor,
                            const std::string& applicationSeparator, const std::string& fileSeparator)
{
    std::string text;
    if (input.F_isSet())
        text = input.F_getText();
    else if (input.F_isValid() && input.F_getValue().F_isValid())
    {
        // More decimals (up to the tick) only when the adaptor's own would lose the date.
        for (int32_t decimals = std::max(adaptor.F_getDecimals(), 0); decimals <= 7; ++decimals)
        {
            // Each text is parsed back and accepted once it gives the same ticks. If the adaptor
            // shows 3 decimals and the date has 1.2345 s, the 3-decimal text reads back
            // differently and the 4-decimal one ends the loop. If no text matches, the one with 7
            // decimals remains.
            adaptor.F_format(input.F_getValue(), text, decimals);
            Tools_DateTime::CDateTime read;
            if (adaptor.F_parse(text, read) && read.F_getTicks() == input.F_getValue().F_getTicks())
                break;
        }
    }
    else
        return false;
    return F_setAttribute(element, name, F_fileText(text, applicationSeparator, fileSeparator));
}

bool F_getDateTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                            const Business_UserInterface_Text::CDateTimeAdaptor* adaptor,
                            const std::string* applicationSeparator, TDateInput& input)
{
    std::string text;
    if (!F_getAttribute(element, name, text))
        return false;
    if (adaptor == nullptr)
    {
        input = TDateInput(text);
        return true;
    }
    Tools_DateTime::CDateTime date;
    const std::string shown = F_shownText(text, adaptor->F_getDecimalSeparator(), applicationSeparator);
    // As for processing times, the file's own text is parsed and only the displayed copy has its
    // separator exchanged.
    if (adaptor->F_parse(text, date))
        input = TDateInput(shown, date);
    else
        input = TDateInput(shown);
    return true;
}

bool F_getDataSourceAttribute(const Platform::CXmlElement& element, const TDataFileIdentifiers& identifiers,
                              const Business_Processing::CQdfDataFile*& dataFile, std::string& channelName)
{
    std::string path;
    if (!F_getAttribute(element, "path", path))
        return false;
    const std::size_t dot = path.find('.');
    // Without a dot the whole path is the identifier and the channel stays empty. "file01.acc.x"
    // gives the identifier "file01" and the channel "acc.x". The outputs are assigned only after
    // the lookup has succeeded.
    const auto found = identifiers.find(path.substr(0, dot));
    if (found == identifiers.end())
        return false;
    dataFile = found->second;
    channelName = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return true;
}

bool F_loadUtcOrigin(Business_Project::CProject& project, const Platform::CXmlElement& root)
{
    Tools_DateTime::CDateTime origin;
    std::string text;
    if (F_getAttribute(root, "utcOrigin", text) && !F_parseFileDateTime(text, origin))
        return false;
    // Runs for an absent attribute too, with the default-constructed date, so the project's
    // previous origin is replaced in either case.
    project.F_getTimeReference().P_setOrigin(origin);
    return true;
}

bool F_loadDataFiles(Business_Project::CProject& project, const Platform::CXmlElement& root,
                     const std::string& projectFolder, TDataFileIdentifiers& identifiers)
{
    for (const Platform::CXmlElement& element : root.F_getChildren("dataFile"))
    {
        std::string path;
        std::string identifier;
        std::string label;
        Tools_DateTime::CDateTimeSpan offset(0);
        Tools_DateTime::CDateTime origin;
        std::string originText;
        if (!F_getAttribute(element, "path", path) || !F_readOffset(element, offset))
            return false;
        if (F_getAttribute(element, "utcOrigin", originText) && !F_parseFileDateTime(originText, origin))
            return false;
        if (!F_getAttribute(element, "id", identifier))
            return false;
        // The label is optional, so the result is not checked; an empty one is not passed on to
        // the project.
        F_getAttribute(element, "label", label);
        // A repeated identifier is refused before the file joins the project.
        if (identifiers.count(identifier) != 0)
            return false;
        Business_Processing::CQdfDataFile* dataFile =
            project.F_addDataFile(F_resolveProjectPath(projectFolder, path));
        if (dataFile == nullptr)
            return false;
        if (!label.empty())
            project.P_setDataFileLabel(dataFile, label);
        dataFile->P_setTimeOffset(offset);
        // The flag is set only for an origin present in the file. F_saveDataFiles tests it, so a
        // file without its own origin is saved without the attribute.
        if (origin.F_isValid())
        {
            dataFile->P_setUtcOrigin(origin);
            dataFile->P_setUtcOriginGiven(true);
        }
        identifiers[identifier] = dataFile;
        for (const Platform::CXmlElement& channel : element.F_getChildren("channel"))
        {
            std::string name;
            Tools_DateTime::CDateTimeSpan channelOffset(0);
            if (!F_getAttribute(channel, "name", name) || !F_readOffset(channel, channelOffset))
                return false;
            // An explicit offset is stored even when it is zero. A channel without the attribute
            // is left alone instead of being given the local's initial zero.
            if (F_hasAttribute(channel, "timeOffset"))
                dataFile->P_setChannelTimeOffset(channelOffset, name);
        }
    }
    return true;
}

bool F_saveDataFiles(const Business_Project::CProject& project, const std::string& projectFolder,
                     const Platform::CXmlElement& root, CDataFileTable& identifiers)
{
    int counter = 1;
    for (const auto& dataFile : project.F_getDataFiles())
    {
        const Platform::CXmlElement element = F_appendChildElement(root, "dataFile");
        const std::string* known = identifiers.F_find(dataFile.get());
        std::string identifier;
        if (known != nullptr)
            identifier = *known;
        else
        {
            char text[32];
            // The counter advances only for files that have no identifier yet: a known file
            // followed by an unknown one gives the latter "file01". Two digits are a minimum
            // width, so 100 gives "file100".
            std::snprintf(text, sizeof text, "file%02d", counter++);
            identifier = text;
            identifiers.P_setIdentifier(dataFile.get(), identifier);
        }
        F_setAttribute(element, "path", F_makeRelativePath(projectFolder, dataFile->F_getPath()));
        F_setAttribute(element, "id", identifier);
        const std::string label = project.F_getDataFileLabel(dataFile.get());
        if (!label.empty())
            F_setAttribute(element, "label", label);
        // Written even when zero, for the file as for each of its channels below, so the offsets
        // are explicit in the saved project.
        F_setAttribute(element, "timeOffset", F_formatSpanSeconds(dataFile->F_getTimeOffset()));
        if (dataFile->F_isUtcOriginGiven() && dataFile->F_getUtcOrigin().F_isValid())
            F_setAttribute(element, "utcOrigin", F_formatIsoDateTime(dataFile->F_getUtcOrigin(), 6));
        std::vector<std::string> channels;
        dataFile->P_getChannelNames(channels);
        for (const std::string& name : channels)
        {
            const Platform::CXmlElement channel = F_appendChildElement(element, "channel");
            F_setAttribute(channel, "name", name);
            F_setAttribute(channel, "timeOffset",
                           F_formatSpanSeconds(dataFile->F_getChannelTimeOffset(name)));
        }
    }
    return true;
}

} // namespace Storage_Xml
