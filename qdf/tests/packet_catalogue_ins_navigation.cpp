// The catalogue's classes of the INS's navigation, state and other records (definitions 10 and up).

#include "qdf/tests/packet_catalogue.h"

#include "qdf/qdf_ins_packets.h"

namespace QdfCatalogueTest
{

namespace
{

using namespace Storage_Qdf_Ins;

using TEntries =
    std::tuple<_S_entry<CQdfInsNavPacketV4, 88>, _S_entry<CQdfTemperaturePacketV1, 40>,
               _S_entry<CQdfPlatformOrientationPacketV1, 20>, _S_entry<CQdfSystemTimePacketV1, 33>,
               _S_entry<CQdfKalmanStatePacketV1, 80>, _S_entry<CQdfEarthGravitationalModelPacketV1, 36>,
               _S_entry<CQdfHexapodPacketV1, 40>, _S_entry<CQdfManualSpeedPacketV1, 16>,
               _S_entry<CQdfVtgPacketV1, 27>, _S_entry<CQdfOrvikVehiclePacketV1, 40>,
               _S_entry<CQdfMagnetometerPacketV1, 30>, _S_entry<CQdfGenericAttitudePacketV1, 38>,
               _S_entry<CQdfLogBookPacketV1, 44>, _S_entry<CQdfStatusPacketV1, 13>>;

} // namespace

// These fourteen classes follow the twelve of the shared and sensor family, so they take positions
// 12 to 25 and channels 13 to 26.
std::vector<_S_class> F_insNavigationClasses()
{
    // F_classOf takes ids, versions and fields from the classes themselves; only the expected
    // sizes are written by hand, which makes them an independent check.
    return F_classesOf<TEntries>();
}

} // namespace QdfCatalogueTest
