// The catalogue's classes of the NMEA importer's outputs.

#include "qdf/tests/packet_catalogue.h"

#include "qdf/qdf_nmea_packets.h"

namespace QdfCatalogueTest
{

namespace
{

using namespace Storage_Qdf_Nmea;

using TEntries =
    std::tuple<_S_entry<CQdfNmeaPKSELPacketV1, 54>, _S_entry<CQdfNmeaGPRMCPacketV1, 38>,
               _S_entry<CQdfNmeaPKEON_ECHO_ATTPacketV1, 36>, _S_entry<CQdfNmeaPKEON_ECHO_POSPacketV1, 40>,
               _S_entry<CQdfNmeaPKEON_ECHO_SPDPacketV1, 20>, _S_entry<CQdfNmeaPTSAGPacketV1, 40>,
               _S_entry<CQdfNmeaPKEON_PPC_DETECPacketV1, 118>, _S_entry<CQdfNmeaPKEON_DBG_PTLBLPacketV1, 40>>;

} // namespace

// Last family in the catalogue: its eight classes take positions 59 to 66, so entries appended at
// the end of this tuple leave the channel and seeds of every other class as they were.
std::vector<_S_class> F_nmeaClasses()
{
    return F_classesOf<TEntries>();
}

} // namespace QdfCatalogueTest
