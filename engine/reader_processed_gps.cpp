/*
 * Recognises and creates packets of one GPS definition and fills the engine data from the computed
 * solution, turning its angles from radians into degrees. Reading takes nothing from a channel:
 * both directions give an invalid time and false, and mark the position as unavailable and not
 * valid.
 */
#include "engine/reader_processed_gps.h"

#include "engine/reader_decoding.h"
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
    // A null answer makes CReader::F_open fail before it replaces the packet it holds.
    if (!F_isSupported(channel))
        return nullptr;
    return Application_Readers::F_makePacket<CQdfGpsPacketV3>(channel.F_getPacketDef());
}

bool CReaderProcessedGps::F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet)
{
    // The packet serves as a type check only; the values below come from the computed solution.
    if (!dynamic_cast<const CQdfGpsPacketV3*>(&packet))
        return false;
    // Dividing by the radians in one degree gives degrees: 0.5 rad becomes about 28.65.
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
    return true;
}

bool CReaderProcessedGps::F_readNext(Business_Processing::CProcessingTime& time)
{
    // No GNSS engine feeds the reader in this build: computation is never enabled.
    m_pvtAvailable = false;
    m_valid = false;
    // The caller's time is overwritten too, so an earlier value cannot pass for a new one.
    time = Business_Processing::CProcessingTime::F_invalid();
    return false;
}

bool CReaderProcessedGps::F_readPrevious(Business_Processing::CProcessingTime& time)
{
    return F_readNext(time);
}

} // namespace Application_Readers_Ins
