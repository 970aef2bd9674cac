#pragma once

#include <string>

namespace Communication_Interface
{

// The four kinds of console program that speak the line protocol. Each kind has its own job and
// notification interface types, so one object can serve several kinds without ambiguity; the code
// behind them is the same.
enum class E_jobKind
{
    rizevarcessor,
    importer,
    exporter,
    tool
};

// A job that can be started and stopped; the results are informative only.
template <E_jobKind T_kind> class IJob
{
  public:
    virtual ~IJob() = default;
    virtual int F_start() = 0;
    virtual int F_stop() = 0;
};

// The two notifications of a running job.
template <E_jobKind T_kind> class IJobNotification
{
  public:
    virtual ~IJobNotification() = default;
    // percent: 0 to 100.
    virtual void P_onProgress(float percent) = 0;
    // level: 0 info, 1 warning, 2 error.
    virtual void P_onMessage(int level, const std::string& text) = 0;
};

using IRizevarcessor = IJob<E_jobKind::rizevarcessor>;
using IImporter = IJob<E_jobKind::importer>;
using IExporter = IJob<E_jobKind::exporter>;
using ITool = IJob<E_jobKind::tool>;

using IRizevarcessorNotification = IJobNotification<E_jobKind::rizevarcessor>;
using IImporterNotification = IJobNotification<E_jobKind::importer>;
using IExporterNotification = IJobNotification<E_jobKind::exporter>;
using IToolNotification = IJobNotification<E_jobKind::tool>;

} // namespace Communication_Interface
