// The catalogue's classes of the Haldor and USBL families.

#include "qdf/tests/packet_catalogue.h"

#include "qdf/qdf_haldor_packets.h"
#include "qdf/qdf_usbl_packets.h"

namespace QdfCatalogueTest
{

namespace
{

using namespace Storage_Qdf_Haldor;
using namespace Storage_Qdf_Usbl;

using TEntries =
    std::tuple<_S_entry<CQdfHaldorStartOfRecurrencePacketV1, 12>,
               _S_entry<CQdfHaldorSlamHaldorPositionPacketV1, 45>,
               _S_entry<CQdfHaldorSlamBeaconPositionPacketV1, 47>, _S_entry<CQdfHaldorTravelTimePacketV1, 25>,
               _S_entry<CQdfHaldorRangePacketV1, 45>, _S_entry<CQdfHaldorExternalPositionPacketV1, 38>,
               _S_entry<CQdfHaldorExternalDepthPacketV1, 18>, _S_entry<CQdfHaldorExternalSpeedPacketV1, 34>,
               _S_entry<CQdfHaldorDistancePacketV1, 27>, _S_entry<CQdfUsblNavigationPacketV1, 84>,
               _S_entry<CQdfUsblDetectionPacketV1, 77>, _S_entry<CQdfUsblBeaconPositionPacketV1, 54>>;

} // namespace

// A class's place in the tuple decides its place in the catalogue, from which the test derives its
// channel and seeds. These twelve take positions 26 to 37, so an entry added here moves the
// families that follow.
std::vector<_S_class> F_haldorAndUsblClasses()
{
    // P_declare compares the number beside a class with two sizes, so a changed layout needs its
    // number changed too.
    return F_classesOf<TEntries>();
}

} // namespace QdfCatalogueTest
