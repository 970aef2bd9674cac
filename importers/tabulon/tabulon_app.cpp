/*
 * Turns a command line into one import and the outcome of the import into an exit code. F_run
 * parses the arguments first, since the manager needs the three paths before the command loop can
 * start the worker. The loop then takes commands until it ends, and F_finish stops a worker that
 * is still running, waits for it and gives the result from which the exit code is chosen.
 */
#include "importers/tabulon/tabulon_app.h"

#include "importers/tabulon/tabulon_manager.h"
#include "importers/tabulon/tabulon_messages.h"

#include <algorithm>

namespace Application_Tabulon
{

namespace
{

constexpr const char* s_usage[] = {
    "Usage : Tabulon [/version] [/remote] [/autostart {on|off}]",
    "        /def definition input output",
    "",
    "  /version : display version informations about this application.",
    "  /remote : remote mode must be used when this application is embeded into an",
    "            external application. Default is interactive mode.",
    "  /autostart : if autostart is on (default) the process start immediately, if",
    "               off, user must type the start command to start the process.",
    "  definition : definition file name (xml file).",
    "  input    : input file name (text file).",
    "  output   : output file name (qdf file).",
};

} // namespace

bool CTabulonApp::F_parseCommandLine()
{
    const std::vector<std::string>& all = F_getArguments();
    // An empty argument list stays empty; begin() + 1 would then lie past the end.
    std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    std::string reason;
    if (!F_readStandardOptions(arguments))
        reason = F_getStandardOptionError();
    else if (const auto definition = std::find(arguments.begin(), arguments.end(), "/def");
             definition == arguments.end() || definition + 1 == arguments.end())
        reason = definition == arguments.end() ? "/def: the definition file is missing"
                                               : F_optionValueError("/def", "a definition file", nullptr);
    else
    {
        // The path is copied before the erase, which invalidates the iterator. From "/def d.xml
        // in.txt out.qdf" the erase leaves "in.txt" and "out.qdf", the two names required below.
        m_definitionPath = definition[1];
        arguments.erase(definition, definition + 2);
        if (arguments.size() != 2)
            reason = F_fileArgumentsError(arguments, "an input and an output");
    }
    if (!reason.empty())
    {
        P_printCommandLineError(F_formatMessage(MessageId::commandLineSyntax), reason);
        return false;
    }
    m_inputPath = arguments[0];
    m_outputPath = arguments[1];
    return true;
}

void CTabulonApp::P_printUsage()
{
    std::string text;
    for (const char* line : s_usage)
        text.append(line).append("\n");
    F_getOutput().P_writeOutput(text);
}

int CTabulonApp::F_run()
{
    if (!F_parseCommandLine())
    {
        P_printUsage();
        return Application::c_exitCommandLine;
    }
    // Declared before the manager, whose worker keeps using it, so that it is destroyed after
    // them.
    auto notifier = F_createNotifier<Communication_Interface::E_jobKind::importer>();
    CTabulonManager manager(*notifier);
    manager.P_setPaths(m_definitionPath, m_inputPath, m_outputPath);
    P_installInterruptHandler([&manager] { manager.F_stop(); });
    F_runCommandLoop(manager);
    // "quit" or the end of the input during an import stops it; its result is known once it ended.
    switch (manager.F_finish())
    {
    case E_runResult::failed:
        return Application::c_exitFailed;
    case E_runResult::stopped:
        return Application::c_exitStopped;
    case E_runResult::empty:
    case E_runResult::incomplete:
        return Application::c_exitIncomplete;
    // No import started, as when "quit" is typed first with autostart off, counts as success.
    case E_runResult::none:
    case E_runResult::succeeded:
        break;
    }
    return Application::c_exitSuccess;
}

} // namespace Application_Tabulon
