#include "engine/readers/reader_processed_gps.h"

#include "business/gnss_engine/gnss_engine.h"
#include "engine/gnss/gnss_engine_worker_thread.h"
#include "engine/readers/reader_decoding.h"
#include "qdf/qdf_ins_packets.h"

namespace Application_Readers_Ins
{

using Storage_Qdf_Ins::CQdfGpsPacketV3;

namespace
{

constexpr double c_radiansPerDegree = 0.0174532925199433;

} // namespace

CReaderProcessedGps::CReaderProcessedGps() : CReaderGps(false, true) {}

bool CReaderProcessedGps::F_isSupported(const Storage_Qdf::CQdfChannel& channel) const
{
    return CQdfGpsPacketV3::F_checkDefinition(&channel.F_getPacketDef());
}

std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
CReaderProcessedGps::F_createPacket(const Storage_Qdf::CQdfChannel& channel) const
{
    if (!F_isSupported(channel))
        return nullptr;
    return Application_Readers::F_makePacket<CQdfGpsPacketV3>(channel.F_getPacketDef());
}

bool CReaderProcessedGps::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // The packet's bytes are never read: the record is the engine's.
    if (!dynamic_cast<const CQdfGpsPacketV3*>(&packet))
        return false;
    P_copyComputed();
    return true;
}

void CReaderProcessedGps::P_copyComputed()
{
    m_engineData.latitude = m_computed.latitude / c_radiansPerDegree;
    m_engineData.longitude = m_computed.longitude / c_radiansPerDegree;
    m_engineData.altitude = static_cast<float>(m_computed.altitude);
    m_engineData.latitudeSd = static_cast<float>(m_computed.latitudeSd);
    m_engineData.longitudeSd = static_cast<float>(m_computed.longitudeSd);
    m_engineData.altitudeSd = static_cast<float>(m_computed.altitudeSd);
    m_engineData.northEastCovariance = static_cast<float>(m_computed.northEastCovariance);
    m_engineData.geoidalSeparation = m_computed.geoidalSeparation;
    m_engineData.gnssMode = m_computed.gnssMode;
    m_engineData.horizontalMode = 0;
    m_engineData.verticalMode = 0;
}

bool CReaderProcessedGps::F_readNext(Business_Processing::CProcessingTime& time)
{
    using Business_Processing_Gnss::IGnssEngine;
    m_pvtAvailable = false;
    m_valid = false;
    time = Business_Processing::CProcessingTime::F_invalid();
    if (!IGnssEngine::F_pvtComputationIsEnabled())
        return false;
    // The engine's thread writes the position before it signals, so it is read only after the wait.
    const int32_t waited = IGnssEngine::F_waitForAvailableComputedPvtData();
    IGnssEngine::P_enablePVTcomputation(false);
    if (waited != Business_Processing_Gnss::E_waitAwaitedEvent)
        return false;
    const Business_Processing_Gnss::_S_pvtData pvt = F_lastPvt();
    m_pvtAvailable = pvt.pvtAvailable != 0;
    // An epoch without a solution has no SIGIL window: when the GPS adapter lets the engine go on, the
    // engine gets no aiding records rather than the last window's.
    if (!m_pvtAvailable)
    {
        IGnssEngine::P_setSigilDataCount(0);
        return true;
    }
    const Tools_DateTime::CDateTimeSpan elapsed = pvt.date.F_difference(F_getUtcOrigin());
    if (!elapsed.F_isValid())
    {
        // Nor has an epoch that cannot be dated, and nothing else would let the engine go on: it goes on
        // at once, with no records.
        IGnssEngine::P_setSigilDataCount(0);
        IGnssEngine::P_enablePVTcomputation(true);
        IGnssEngine::P_signalComputedSigilDataAvailability(false);
        return true;
    }
    time = Business_Processing::CProcessingTime(elapsed);
    IGnssEngine::P_setSigilCalculationStartDate(time);
    m_valid = pvt.valid != 0;
    if (!m_valid)
        return true;
    m_computed.latitude = pvt.latitude;
    m_computed.longitude = pvt.longitude;
    m_computed.altitude = pvt.altitude;
    m_computed.latitudeSd = pvt.latitudeSd;
    m_computed.longitudeSd = pvt.longitudeSd;
    m_computed.altitudeSd = pvt.altitudeSd;
    m_computed.northEastCovariance = pvt.northEastCovariance;
    m_computed.geoidalSeparation = pvt.geoidalSeparation;
    m_computed.gnssMode = pvt.gnssMode;
    P_copyComputed();
    // A solution holding values that no fix has is not handed on.
    m_valid = F_isSoundFix(m_engineData);
    return true;
}

bool CReaderProcessedGps::F_readPrevious(Business_Processing::CProcessingTime& time)
{
    return F_readNext(time);
}

Business_Processing_Gnss::_S_pvtData CReaderProcessedGps::F_lastPvt() const
{
    return Application_PelkorIns_Gnss::CGNSSEngineWorkerThread::F_getLastComputedPvt();
}

} // namespace Application_Readers_Ins
