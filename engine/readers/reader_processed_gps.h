#pragma once

#include "business/gnss_engine/gnss_engine.h"
#include "engine/readers/reader_gps.h"

namespace Application_Readers_Ins
{

// The positions computed by the GNSS engine, one per read. The reader is bound to the GPS
// version 3 channel "gnssEngine" of the engine's pseudo file, which stands for the GNSS engine.
//
// Each read waits for the GNSS engine's next epoch and takes the position it computed; without PVT
// computation enabled a read answers false at once. A read leaves PVT computation off: the SIGIL
// window of the epoch turns it on again once complete (an epoch that cannot be dated, which has no
// window, turns it on at once).
class CReaderProcessedGps : public CReaderGps
{
  public:
    CReaderProcessedGps();

    bool F_isSupported(const Storage_Qdf::CQdfChannel& channel) const override;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
    F_createPacket(const Storage_Qdf::CQdfChannel& channel) const override;
    // Copies the computed position (radians turned to degrees; modes 0).
    bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) override;
    bool F_readNext(Business_Processing::CProcessingTime& time) override;
    bool F_readPrevious(Business_Processing::CProcessingTime& time) override;
    bool F_goToFirst() override { return true; }
    bool F_goToLast() override { return true; }
    bool F_resetState() override { return true; }
    bool F_isReadable() override { return true; }

    // A computed position: latitude and longitude in radians, the rest as the GPS record holds it.
    struct _S_computedPosition
    {
        double latitude = 0.0;
        double longitude = 0.0;
        double altitude = 0.0;
        double latitudeSd = 0.0;
        double longitudeSd = 0.0;
        double altitudeSd = 0.0;
        double northEastCovariance = 0.0;
        float geoidalSeparation = 0.0F;
        std::uint8_t gnssMode = 0;
    };
    void P_setComputedPosition(const _S_computedPosition& position) { m_computed = position; }

    const _S_gpsData& F_getData() const override { return m_engineData; }
    bool F_isPvtAvailable() const { return m_pvtAvailable; }
    bool F_isValid() const { return m_valid; }

  protected:
    // The position the engine computed last (the GNSS worker's record; tests put their own).
    virtual Business_Processing_Gnss::_S_pvtData F_lastPvt() const;

  private:
    void P_copyComputed();

    _S_computedPosition m_computed;
    _S_gpsData m_engineData;
    bool m_pvtAvailable = false;
    bool m_valid = false;
};

} // namespace Application_Readers_Ins
