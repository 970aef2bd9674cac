#pragma once

#include "engine/readers/reader.h"

#include <cstdint>

namespace Application_Readers
{

// Reader of the channels that synchronised outputs follow: any channel whose packets begin with
// a date; from synchronisation packets (definition 9 layouts) it also takes their counter.
class CReaderForSynchro : public CReader
{
  public:
    CReaderForSynchro() = default;

    bool F_isSupported(const Storage_Qdf::CQdfChannel& channel) const override;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
    F_createPacket(const Storage_Qdf::CQdfChannel& channel) const override;
    // The counter of a synchronisation packet; 0 for packets of other kinds.
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;

    std::uint32_t F_getCounter() const { return m_counter; }

  private:
    std::uint32_t m_counter = 0;
};

} // namespace Application_Readers
