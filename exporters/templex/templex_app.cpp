/*
 * Turns the command line of the template exporter into one set of run parameters, runs the export
 * through a manager and a command loop, and answers with an exit code. F_run parses first, and on
 * a refusal it prints the usage and returns before a manager exists. F_parseCommandLine works on a
 * copy of the arguments; each step erases what it has read, so only the input and the output may
 * be left at the end. The error helpers answer false, so a step can report and leave in one
 * statement. Results collect in m_run, which the manager receives before the loop starts.
 */
#include "exporters/templex/templex_app.h"

#include "business/templates/udt_user_defined_template.h"
#include "exporters/templex/templex_manager.h"
#include "exporters/templex/templex_messages.h"
#include "foundation/date_time_adaptor.h"
#include "foundation/text_conversion.h"

#include <algorithm>
#include <cmath>
#include <csignal>

namespace Application_Templex
{

namespace
{

// One entry per printed line, without its line break, which P_printUsage adds. An option added to
// F_parseCommandLine needs its lines here too, as this text is what a refused command line shows.
constexpr const char* s_usage[] = {
    "Usage : Templex [/version] [/remote] [/autostart {on|off}]",
    "        /t template [/from time] [/to time] [/p param value [/p param value]]",
    "        input output [/if <fid> <path>] [/ds <dsid> <fid>[.<label>]]",
    "        [/toffset <fid>[.<label>] offset] [/utcOrigin <fid> yyyy-mm-ddThh:mm:ss]",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  template : template file name.",
    "  /from : time of the first frame to be exported (s).",
    "  /to : time of the last frame to be exported (s).",
    "  /p : set a value for a user defined parameter.",
    "  input    : input file name (QDF file).",
    "  output   : output file name (text file).",
    "  /if: additional input file where <fid> is the unique identifier for this file",
    "       (in the form ([a-zA-Z0-9]|-|_)+) and <path> is the path to this file.",
    "  /ds: set the data source identified in the template file with <dsid> to the",
    "       channel label <label> of the input file identified by <fid>.",
    "  /toffset: set a time offset in seconds for a whole file or a channel of a",
    "            file.",
    "  /utcOrigin: set the UTC origin for a file.",
};

using TArguments = std::vector<std::string>;

// Matches a whole argument, with case: "/p" finds neither "/P" nor "/path". Answers end() when
// there is none; an erase makes the iterator invalid.
TArguments::iterator F_find(TArguments& arguments, const char* option)
{
    return std::find(arguments.begin(), arguments.end(), option);
}

// Files, data sources and channel labels named on the command line follow the name rule of the
// templates, so one rule serves both sides.
bool F_isIdentifier(const std::string& text)
{
    return Business_DataIO::CUdtUserDefinedTemplate::F_isValidName(text);
}

} // namespace

CTemplexApp::CTemplexApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CTemplexApp::CTemplexApp(int argumentCount, const char* const* arguments, int inputFd,
                         Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

bool CTemplexApp::F_refuse(uint32_t messageId, const std::vector<std::string>& inserts)
{
    TMessageInserts arguments(inserts.begin(), inserts.end());
    P_printError(F_formatMessage(messageId, arguments));
    return false;
}

bool CTemplexApp::F_syntaxError(const std::string& reason)
{
    P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
    return false;
}

// Reads one optional time and removes it together with its option. An absent option is no error:
// the answer is true and time stays as it was. Only the first occurrence is taken; a second one
// stays in the list for the steps that follow.
bool CTemplexApp::F_takeTime(TArguments& arguments, const char* option, Tools_DateTime::CDateTimeSpan& time)
{
    const auto found = F_find(arguments, option);
    if (found == arguments.end())
        return true;
    // The distance counts the option itself: a "/from" at the very end gives 1, and found[1] would
    // then lie past the end.
    if (arguments.end() - found < 2)
        return F_syntaxError(F_optionValueError(option, "a time in seconds", nullptr));
    // Copied before the erase, which moves the later arguments down; the error message below still
    // quotes it.
    const std::string value = found[1];
    arguments.erase(found, found + 2);
    double seconds = 0.0;
    // A second is 1e7 ticks, so "1.25" becomes 12500000 and "0.00000019" becomes 1. The bound is
    // tested first because casting a double beyond the range of int64_t, about 9.22e18, is
    // undefined. NaN needs the test for finite, since it would slip through the comparison.
    if (!Tools::F_textToDouble(value, seconds) || !std::isfinite(seconds) ||
        std::fabs(seconds * 1e7) >= 9.2e18)
        return F_syntaxError(F_optionValueError(option, "a time in seconds", &value));
    // Truncated toward zero to whole ticks.
    time = Tools_DateTime::CDateTimeSpan(static_cast<int64_t>(std::trunc(seconds * 1e7)));
    return true;
}

bool CTemplexApp::F_parseCommandLine()
{
    const TArguments& all = F_getArguments();
    // The copy leaves out the program path and can be cut up freely. An empty list is handled
    // apart, since begin() + 1 would then point past its end.
    TArguments arguments(all.empty() ? all.end() : all.begin() + 1, all.end());

    // "/remote", "/autostart" and "/version", in this order.
    if (!F_readStandardOptions(arguments))
        return F_syntaxError(F_getStandardOptionError());
    // Both times go straight into m_run. One that is not given stays as it was made, so their
    // order is checked only when both are valid. Equal times pass: "/from 5 /to 5" is accepted.
    if (!F_takeTime(arguments, "/from", m_run.m_from) || !F_takeTime(arguments, "/to", m_run.m_to))
        return false;
    // A window that ends before it begins holds nothing to export.
    if (m_run.m_from.F_isValid() && m_run.m_to.F_isValid() &&
        m_run.m_from.F_getTicks() > m_run.m_to.F_getTicks())
        return F_syntaxError("/from is after /to: the window holds no time");

    // Each pass removes three arguments, so the loop ends, and the search begins again because the
    // erase made the old iterator invalid: "/p a 1 /p b 2 in out" shrinks to "in out" in two
    // passes. Reading /p before /t also lets a parameter value be spelled "/t".
    for (auto found = F_find(arguments, "/p"); found != arguments.end(); found = F_find(arguments, "/p"))
    {
        if (arguments.end() - found < 3)
            return F_syntaxError("/p: a parameter name and its value expected");
        // emplace keeps the value already there and reports false, so a repeated name is refused
        // and not silently replaced.
        if (!m_run.m_parameterValues.emplace(found[1], found[2]).second)
            return F_syntaxError("/p: the parameter " + found[1] + " is given twice");
        arguments.erase(found, found + 3);
    }

    const auto templateOption = F_find(arguments, "/t");
    if (templateOption == arguments.end())
        return F_syntaxError("/t: the template is missing");
    if (arguments.end() - templateOption < 2)
        return F_syntaxError(F_optionValueError("/t", "a template file", nullptr));
    m_run.m_templatePath = templateOption[1];
    arguments.erase(templateOption, templateOption + 2);

    for (auto found = F_find(arguments, "/if"); found != arguments.end(); found = F_find(arguments, "/if"))
    {
        if (arguments.end() - found < 3)
            return F_syntaxError("/if: a file identifier and its path expected");
        const std::string identifier = found[1];
        const std::string path = found[2];
        arguments.erase(found, found + 3);
        if (identifier == "main")
            return F_refuse(MessageId::mainReserved);
        if (!F_isIdentifier(identifier))
            return F_refuse(MessageId::invalidFileIdentifier, {identifier});
        if (!m_run.m_inputFiles.emplace(identifier, path).second)
            return F_refuse(MessageId::duplicatedFileIdentifier, {identifier});
    }

    for (auto found = F_find(arguments, "/ds"); found != arguments.end(); found = F_find(arguments, "/ds"))
    {
        if (arguments.end() - found < 3)
            return F_syntaxError("/ds: a data source identifier and its file (with its channel) expected");
        const std::string dataSource = found[1];
        const std::string target = found[2];
        arguments.erase(found, found + 3);
        if (!F_isIdentifier(dataSource))
            return F_refuse(MessageId::invalidDataSourceIdentifier, {dataSource});
        if (m_run.m_dataSources.count(dataSource) != 0)
            return F_refuse(MessageId::duplicatedDataSource, {dataSource});
        // Only the first dot splits: "gps.speed" gives the file "gps" and the label "speed".
        // Without a dot the whole target is the file and the label stays empty.
        const std::size_t dot = target.find('.');
        std::string file = target;
        std::string label;
        if (dot != std::string::npos)
        {
            file = target.substr(0, dot);
            label = target.substr(dot + 1);
            if (!F_isIdentifier(file))
                return F_refuse(MessageId::invalidFileIdentifier, {file});
            if (!F_isIdentifier(label))
                return F_refuse(MessageId::invalidChannelLabel, {label});
        }
        m_run.m_dataSources[dataSource] = {file, label};
    }

    for (auto found = F_find(arguments, "/toffset"); found != arguments.end();
         found = F_find(arguments, "/toffset"))
    {
        if (arguments.end() - found < 3)
            return F_syntaxError(
                "/toffset: a file identifier (with its channel) and an offset in seconds expected");
        const std::string key = found[1];
        const std::string text = found[2];
        arguments.erase(found, found + 3);
        double seconds = 0.0;
        Tools_DateTime::CDateTimeSpan offset;
        if (Tools::F_textToDouble(text, seconds))
            offset.P_setSeconds(seconds);
        // Refuses a text that is not a number as well as a number that gives no valid span; offset
        // is set only from a text that could be read.
        if (!Tools::F_textToDouble(text, seconds) || !offset.F_isValid())
            return F_refuse(MessageId::invalidTimeOffset, {key});
        const std::size_t dot = key.find('.');
        // With no dot, npos makes substr take the whole key.
        const std::string file = key.substr(0, dot);
        const std::string label = dot == std::string::npos ? std::string() : key.substr(dot + 1);
        // Unlike the other options, errors are gathered here, so a key with a wrong file and a
        // wrong label gets both messages before it is refused.
        bool valid = true;
        if (!F_isIdentifier(file))
            valid = F_refuse(MessageId::invalidFileIdentifier, {file});
        if (!label.empty() && !F_isIdentifier(label))
            valid = F_refuse(MessageId::invalidChannelLabel, {label});
        // A "." with nothing after it names no channel.
        if (dot != std::string::npos && label.empty())
            valid = F_refuse(MessageId::invalidChannelLabel, {label});
        if (!valid)
            return false;
        // The offset of a whole file is kept under "gps", that of a channel under "gps.speed". A
        // repeated key replaces the earlier offset, where /p, /if and /ds refuse a repeat.
        m_run.m_timeOffsets[label.empty() ? file : key] = offset;
    }

    for (auto found = F_find(arguments, "/utcOrigin"); found != arguments.end();
         found = F_find(arguments, "/utcOrigin"))
    {
        if (arguments.end() - found < 3)
            return F_syntaxError("/utcOrigin: a file identifier and a UTC date and time expected");
        const std::string identifier = found[1];
        const std::string text = found[2];
        arguments.erase(found, found + 3);
        if (!F_isIdentifier(identifier))
            return F_refuse(MessageId::invalidFileIdentifier, {identifier});
        Business_UserInterface_Text::CDateTimeAdaptor adaptor;
        adaptor.P_initIso(3);
        Tools_DateTime::CDateTime origin;
        if (!adaptor.F_parse(text, origin))
            return F_refuse(MessageId::invalidUtcOrigin, {text});
        // The last origin given for a file counts.
        m_run.m_utcOrigins[identifier] = origin;
    }

    // An unknown option is caught here too, since no step took it out: "/x in out" leaves three
    // arguments.
    if (arguments.size() != 2)
        return F_syntaxError(F_fileArgumentsError(arguments, "an input and an output"));
    m_run.m_inputPath = arguments[0];
    m_run.m_outputPath = arguments[1];
    return true;
}

void CTemplexApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

int CTemplexApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    // Declared before the manager, which hands it to the worker by reference, so that it is
    // destroyed after both.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::exporter>();
    CTemplexManager manager(*notifier);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    // Must come before the loop: a start hands the manager's parameters to the worker, and an
    // export started earlier would run without them.
    manager.P_setRunParameters(m_run);
    F_runCommandLoop(manager);
    // "quit" or the end of the input during an export stops it; its result is known once it ended.
    manager.P_stopAndWait();
    // The first test that holds decides: an export that failed and was also stopped counts as
    // failed, and lost input data show only when neither happened.
    return manager.F_hasFailed()      ? Application::c_exitFailed
           : manager.F_wasStopped()   ? Application::c_exitStopped
           : manager.F_isIncomplete() ? Application::c_exitIncomplete
                                      : Application::c_exitSuccess;
}

} // namespace Application_Templex
