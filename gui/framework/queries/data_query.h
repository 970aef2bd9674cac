#pragma once

#include "business/data_files/qdf_file_cache.h"
#include "gui/framework/queries/async_query.h"
#include "qdf/qdf_channel.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base
{

// A query on one channel of one data file. The document's QDF file cache (which outlives the
// queries) remembers where the channel's first and last packets lie, so that only the first query
// of a channel searches the file.
//
// Cancelling and withdrawing only raise flags that the derived load polls (F_isBreakRequested):
// the load's file is opened, read and closed by the loader thread alone.
class CDataQuery : public Application::CAsyncQuery
{
  public:
    CDataQuery(Application::CQdfFileCache& cache, const Business_Processing::CQdfDataFile& dataFile,
               std::string channelName);
    ~CDataQuery() override;

    void P_requestCancel() override { m_cancelRequested = true; }
    void P_abort() override { m_abortRequested = true; }

    std::string F_getClassName() const override { return "CDataQuery"; }
    void P_describe(Application::S_asyncQueryRow& row) const override;

    const Business_Processing::CQdfDataFile& F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannelName() const { return m_channelName; }
    const std::string& F_getPath() const;

    // On the loader thread, for an open channel of the query's file.
    bool F_readFirstPacket(Storage_Qdf::CQdfChannel& channel);
    bool F_readLastPacket(Storage_Qdf::CQdfChannel& channel);

    bool F_isCancelRequested() const { return m_cancelRequested; }
    bool F_isAbortRequested() const { return m_abortRequested; }
    // What a load polls between reads.
    bool F_isBreakRequested() const { return m_cancelRequested || m_abortRequested; }

    // A count of 100-nanosecond ticks as seconds with six decimals ("%f"), in any locale.
    static std::string F_formatTicksAsSeconds(std::int64_t ticks);

  protected:
    Application::CQdfFileCache& m_cache;

  private:
    const Business_Processing::CQdfDataFile& m_dataFile;
    std::string m_channelName;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_abortRequested{false};
};

} // namespace Application_Base
