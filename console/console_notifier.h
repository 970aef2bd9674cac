/*
 * Turns a job's progress and messages into text and hands each one to a console output in a single
 * call. The remote flag is a template parameter, so a notifier's format is fixed at compile time,
 * and CConsoleApp::F_createNotifier chooses between the two forms at run time. CNotifierLines
 * builds the text; the class adds no state of its own beyond the output reference.
 */
#pragma once

#include "console/console_output.h"
#include "console/notifier_lines.h"
#include "foundation/process_interfaces.h"
#include "foundation/remote_process_notifier.h"

namespace Application
{

// Reports a job on the standard output: as readable console text (interactive) or as lines of the
// line protocol for the GUI (remote). Safe from several threads: each text is written whole.
template <Communication_Interface::E_jobKind T_kind, bool T_remote>
class CConsoleNotifier : public Communication_Process::CRemoteProcessNotifier,
                         public Communication_Interface::IJobNotification<T_kind>
{
  public:
    explicit CConsoleNotifier(CConsoleOutput& output = CConsoleOutput::F_standard()) : m_output(output) {}

    void P_onProgress(float percent) override
    {
        m_output.P_writeOutput(T_remote ? CNotifierLines::F_remoteProgress(percent)
                                        : CNotifierLines::F_interactiveProgress(percent));
    }

    void P_onMessage(int level, const std::string& text) override
    {
        // Level 1 gives "message warning ..." remotely and "warning : ..." interactively; a level
        // outside 0 to 2 is still written, under a word for unknown levels.
        m_output.P_writeOutput(T_remote ? CNotifierLines::F_remoteMessage(level, text)
                                        : CNotifierLines::F_interactiveMessage(level, text));
    }

  private:
    // Not owned: the output must outlive the notifier.
    CConsoleOutput& m_output;
};

template <Communication_Interface::E_jobKind T_kind>
using CInteractiveNotifier = CConsoleNotifier<T_kind, false>;
template <Communication_Interface::E_jobKind T_kind> using CRemoteNotifier = CConsoleNotifier<T_kind, true>;

using CRizevarcessorInteractiveNotifier =
    CInteractiveNotifier<Communication_Interface::E_jobKind::rizevarcessor>;
using CImporterInteractiveNotifier = CInteractiveNotifier<Communication_Interface::E_jobKind::importer>;
using CExporterInteractiveNotifier = CInteractiveNotifier<Communication_Interface::E_jobKind::exporter>;

using CRizevarcessorRemoteNotifier = CRemoteNotifier<Communication_Interface::E_jobKind::rizevarcessor>;
using CImporterRemoteNotifier = CRemoteNotifier<Communication_Interface::E_jobKind::importer>;
using CExporterRemoteNotifier = CRemoteNotifier<Communication_Interface::E_jobKind::exporter>;

} // namespace Application
