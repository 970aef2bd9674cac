/*
 * Fills an interpreter's table with lambdas that carry typed commands to the job. Start and stop
 * insist on standing alone, then call the virtual hooks through which a derived handler reaches
 * its job; quit and exit only set the interpreter's quit flag. The lambdas hold this, so no
 * command may run once the handler is gone.
 */
#include "console/command_handler.h"

#include "platform/temporary_file.h"

namespace Application
{

void CCommandHandlerBase::P_registerCommands()
{
    m_interpreter.P_addCommand("start", "Start the process",
                               [this](const std::vector<std::string>& words)
                               {
                                   // The first word is the command itself, so a size of 1 means no
                                   // arguments.
                                   if (words.size() != 1)
                                   {
                                       m_interpreter.F_getOutput().P_writeError(
                                           "syntax error\nusage : start\n");
                                       return -1;
                                   }
                                   // Undoes an earlier stop before the job begins; otherwise the
                                   // flag would still be set when the new job starts.
                                   Platform::P_setPipeCopiesStopped(false);
                                   return F_startJob();
                               });
    m_interpreter.P_addCommand("stop", "Stop the process",
                               [this](const std::vector<std::string>& words)
                               {
                                   if (words.size() != 1)
                                   {
                                       m_interpreter.F_getOutput().P_writeError(
                                           "syntax error\nusage : stop\n");
                                       return -1;
                                   }
                                   // An output waiting for a pipe's reader stops waiting too.
                                   Platform::P_setPipeCopiesStopped(true);
                                   return F_stopJob();
                               });
    const auto quit = [this](const std::vector<std::string>&)
    {
        m_interpreter.P_setQuit(true);
        return 0;
    };
    m_interpreter.P_addCommand("quit", "Quit this application", quit);
    m_interpreter.P_addCommand("exit", "Quit this application", quit);
}

} // namespace Application
