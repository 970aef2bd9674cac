/*
 * Runs the importer as a console program: the command line gives two paths, a manager with its
 * worker converts one into the other, and the outcome becomes the process exit code. F_run ties
 * the steps together and stays in the command loop until the conversion or the user ends it. A
 * refused command line ends the program before a notifier or manager exists.
 */
#include "importers/dopplin/dopplin_app.h"

#include "importers/dopplin/dopplin_manager.h"
#include "importers/dopplin/dopplin_messages.h"

namespace Application_Dopplin
{

namespace
{

constexpr const char* s_usage[] = {
    "Usage : Dopplin [/version] [/remote] [/autostart {on|off}]",
    "        input output",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  input    : input file name (text file).",
    "  output   : output file name (qdf file).",
};

} // namespace

bool CDopplinApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // The program path is skipped; an empty list is tested first, since stepping past its
    // beginning would be undefined.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    if (!F_readStandardOptions(arguments) || arguments.size() != 2)
    {
        // An error in a standard option is told first; otherwise the message is about the file
        // arguments.
        P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax),
                                !F_getStandardOptionError().empty()
                                    ? F_getStandardOptionError()
                                    : F_fileArgumentsError(arguments, "an input and an output"));
        return false;
    }
    m_inputPath = arguments[0];
    m_outputPath = arguments[1];
    return true;
}

void CDopplinApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

// An input cut short shares its code with an empty run, although its output file was put in place.
int CDopplinApp::F_exitCodeOf(E_runResult result)
{
    switch (result)
    {
    case E_runResult::failed:
        return Application::c_exitFailed;
    case E_runResult::stopped:
        return Application::c_exitStopped;
    case E_runResult::empty:
    case E_runResult::incomplete:
        return Application::c_exitIncomplete;
    case E_runResult::none:
    case E_runResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

int CDopplinApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::importer>();
    // The manager keeps a reference to the notifier, which is declared first so that it is
    // destroyed last.
    CDopplinManager manager(*notifier);
    manager.P_setPaths(m_inputPath, m_outputPath);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    F_runCommandLoop(manager);
    // "quit" or the end of the input during a conversion stops it; its result is known once it ended.
    return F_exitCodeOf(manager.F_finish());
}

} // namespace Application_Dopplin
