/*
 * Turns the command line into export parameters, runs the export under a console command loop and
 * returns its exit code. F_run parses first and, if that fails, prints the usage and ends before a
 * manager exists. Parsing works by removal: each recognised option is taken out of a copy of the
 * arguments, and what remains must be the input and output paths. The results gather in
 * m_parameters, which F_run hands to the manager before the loop starts.
 */
#include "exporters/trajex/trajex_app.h"

#include "exporters/common/exporter_options.h"
#include "exporters/trajex/trajex_manager.h"
#include "exporters/trajex/trajex_messages.h"
#include "foundation/text_conversion.h"

namespace Application_Trajex
{

using Application_Exporters::E_optionResult;
using Application_Exporters::F_equalsNoCase;
using Application_Exporters::F_takeValue;

namespace
{

// P_printUsage ends each entry with a line feed. The process test compares the first entry word
// for word, so a change there must be made in both places.
constexpr const char* s_usage[] = {
    "Usage : Trajex [/version] [/remote] [/autostart {on|off}]",
    "        [/a] /c channel [/tr {week|day}] [/from time] [/to time] [/dec 100]",
    "        [/an {smrmsg|accuracy}] [/toffset time]",
    "        [/utcOrigin yyyy-mm-ddThh:mm:ss.sss] input output",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  /a : output the solution accuracy file.",
    "  /an : naming convention for the accuracy file: smrmsg_ (default) or -accuracy",
    "  /c channel : indicates channel to extract the data from.",
    "  /tr : timestamping reference (week seconds or day seconds).",
    "  /from : time of the first frame to be exported (s).",
    "  /to : time of the last frame to be exported (s).",
    "  /dec value : decimate output points.",
    "  /toffset : offset to apply on the file time (seconds).",
    "  /utcOrigin : UTC date/time corresponding to the origin of the file time.",
    "  input    : input file name (QDF file).",
    "  output   : output file name (SBET file).",
};

} // namespace

CTrajexApp::CTrajexApp(int argumentCount, const char* const* arguments)
    : CConsoleApp(argumentCount, arguments)
{
}

CTrajexApp::CTrajexApp(int argumentCount, const char* const* arguments, int inputFd,
                       Application::CConsoleOutput& output)
    : CConsoleApp(argumentCount, arguments, inputFd, output)
{
}

// Always returns false, so a parsing step can report and fail in one return statement. The
// selection options get it as a callback for the same reason.
bool CTrajexApp::F_syntaxError(const std::string& reason)
{
    P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
    return false;
}

bool CTrajexApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // The first argument is the program path and is skipped. The check for an empty list matters
    // because begin() + 1 would be invalid there.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    if (!F_readStandardOptions(arguments))
        return F_syntaxError(F_getStandardOptionError());

    std::string value;
    // /c is the one option that must be given. A missing option and an option without its value
    // both end the parsing, but with different texts.
    if (const E_optionResult channel = F_takeValue(arguments, "/c", value); channel != E_optionResult::taken)
        return F_syntaxError(channel == E_optionResult::absent
                                 ? std::string("/c: the channel to export is missing")
                                 : F_optionValueError("/c", "a channel label", nullptr));
    m_parameters.channel = value;

    // Without /tr the reference already in m_parameters stays. In the error texts a null pointer
    // yields "none given", while a pointer to the value quotes it, as in "not 'month'".
    switch (F_takeValue(arguments, "/tr", value))
    {
    case E_optionResult::absent:
        break;
    case E_optionResult::missingValue:
        return F_syntaxError(F_optionValueError("/tr", "week or day", nullptr));
    case E_optionResult::taken:
        if (F_equalsNoCase(value, "week"))
            m_parameters.timeReference = Storage_Sbet::E_timeReference::weekSeconds;
        else if (F_equalsNoCase(value, "day"))
            m_parameters.timeReference = Storage_Sbet::E_timeReference::daySeconds;
        else
            return F_syntaxError(F_optionValueError("/tr", "week or day", &value));
        break;
    }

    // Only /a requests the accuracy file. /an merely chooses its name, so /an without /a is
    // accepted and produces no such file.
    m_parameters.accuracyFile = Application_Exporters::F_takeFlag(arguments, "/a");

    switch (F_takeValue(arguments, "/an", value))
    {
    case E_optionResult::absent:
        break;
    case E_optionResult::missingValue:
        return F_syntaxError(F_optionValueError("/an", "smrmsg or accuracy", nullptr));
    case E_optionResult::taken:
        if (F_equalsNoCase(value, "smrmsg"))
            m_parameters.accuracyNaming = Storage_Sbet::E_accuracyNaming::smrmsgPrefix;
        else if (F_equalsNoCase(value, "accuracy"))
            m_parameters.accuracyNaming = Storage_Sbet::E_accuracyNaming::accuracySuffix;
        else
            return F_syntaxError(F_optionValueError("/an", "smrmsg or accuracy", &value));
        break;
    }

    // There are two ways to fail here: a false return ends the parsing at once, while the flag
    // lets it go on and fail at the end. With "/dec 0" the bad value is reported, both words stay
    // in the list, and the path check then reports four arguments instead of two.
    bool failed = false;
    if (!Application_Exporters::F_takeSelectionOptions(
            arguments, m_parameters.selection, m_parameters.utcOrigin, failed,
            [this](const std::string& reason) { return F_syntaxError(reason); }))
        return false;

    // Whatever no step has taken counts as a path, so a misspelled option shows up here. This
    // check must therefore come after all the options.
    if (arguments.size() != 2)
        return F_syntaxError(F_fileArgumentsError(arguments, "an input and an output"));
    m_parameters.inputPath = arguments[0];
    m_parameters.outputPath = arguments[1];
    return !failed;
}

void CTrajexApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

int CTrajexApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    // Declared before the manager, which uses it, so that it is destroyed after the manager's
    // destructor has waited for the worker.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::exporter>();
    CTrajexManager manager(*notifier);
    manager.P_setParameters(m_parameters);
    // An interrupt only asks the export to stop; the wait for its end is left to F_finish below.
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    F_runCommandLoop(manager);
    // "quit" or the end of the input during an export stops it; its result is known once it ended.
    return manager.F_finish();
}

} // namespace Application_Trajex
