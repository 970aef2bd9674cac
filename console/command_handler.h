#pragma once

#include "console/command_interpreter.h"
#include "foundation/process_interfaces.h"

namespace Application
{

// Binds the commands "start", "stop", "quit" and "exit" of an interpreter to a job.
class CCommandHandlerBase
{
  public:
    explicit CCommandHandlerBase(CCommandInterpreter& interpreter) : m_interpreter(interpreter) {}
    virtual ~CCommandHandlerBase() = default;
    CCommandHandlerBase(const CCommandHandlerBase&) = delete;
    CCommandHandlerBase& operator=(const CCommandHandlerBase&) = delete;

    // Adds the four commands to the interpreter ("quit" takes the place of the built-in one).
    void P_registerCommands();

  protected:
    virtual int F_startJob() = 0;
    virtual int F_stopJob() = 0;

  private:
    CCommandInterpreter& m_interpreter;
};

// The command handler of one kind of job; it registers its commands when it is built and must be
// destroyed before the interpreter.
template <Communication_Interface::E_jobKind T_kind> class CCommandHandler : public CCommandHandlerBase
{
  public:
    CCommandHandler(CCommandInterpreter& interpreter, Communication_Interface::IJob<T_kind>& job)
        : CCommandHandlerBase(interpreter), m_job(job)
    {
        P_registerCommands();
    }

  protected:
    int F_startJob() override { return m_job.F_start(); }
    int F_stopJob() override { return m_job.F_stop(); }

  private:
    Communication_Interface::IJob<T_kind>& m_job;
};

using CRizevarcessorCommandHandler = CCommandHandler<Communication_Interface::E_jobKind::rizevarcessor>;
using CImporterCommandHandler = CCommandHandler<Communication_Interface::E_jobKind::importer>;
using CExporterCommandHandler = CCommandHandler<Communication_Interface::E_jobKind::exporter>;

} // namespace Application
