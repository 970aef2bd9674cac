#pragma once

#include "engine/readers/reader_for_synchro.h"
#include "engine/sensors/jyn_external_data_feeder.h"

namespace Application_PelkorIns
{

// The records of a source that drives synchronised outputs: nothing reaches the filter, each record
// becomes an event of the filter cycle carrying its user datum.
class CJynExternalSynchro : public CJynExternalDataFeeder
{
  public:
    explicit CJynExternalSynchro(Application_Readers::CReaderForSynchro& reader) : m_reader(reader) {}

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    bool F_configure(bool) override { return true; }
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime&,
                       std::int32_t& userDatum) override
    {
        userDatum = static_cast<std::int32_t>(m_reader.F_getCounter());
        return F_advance(direction);
    }

  private:
    Application_Readers::CReaderForSynchro& m_reader;
};

} // namespace Application_PelkorIns
