// The catalogue's classes of the shared data kinds and of the INS's sensors (definitions 0 to 9).

#include "qdf/tests/packet_catalogue.h"

#include "qdf/qdf_common_packets.h"
#include "qdf/qdf_ins_packets.h"

namespace QdfCatalogueTest
{

namespace
{

using namespace Storage_Qdf_Common;
using namespace Storage_Qdf_Ins;

using TEntries =
    std::tuple<_S_entry<CQdfUtcPacketV3, 22>, _S_entry<CQdfTidePacketV1, 12>,
               _S_entry<CQdfSoundVelocityPacketV1, 20>, _S_entry<CQdfImuPacketV3, 40>,
               _S_entry<CQdfDvlPacketV2, 49>, _S_entry<CQdfEMLogPacketV2, 21>, _S_entry<CQdfGpsPacketV3, 54>,
               _S_entry<CQdfDepthPacketV3, 26>, _S_entry<CQdfUsblPacketV2, 51>, _S_entry<CQdfLblPacketV2, 47>,
               _S_entry<CQdfDmiPacketV4, 25>, _S_entry<CQdfSynchroPacketV3, 16>>;

} // namespace

std::vector<_S_class> F_commonAndInsSensorClasses()
{
    return F_classesOf<TEntries>();
}

} // namespace QdfCatalogueTest
