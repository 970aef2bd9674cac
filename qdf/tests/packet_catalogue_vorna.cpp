// The catalogue's classes of the navigation filter's outputs.

#include "qdf/tests/packet_catalogue.h"

#include "qdf/qdf_vorna_packets.h"

namespace QdfCatalogueTest
{

namespace
{

using namespace Storage_Qdf_Vorna;

using TEntries = std::tuple<
    _S_entry<CQdfVornaNavigationPacketV2, 112>, _S_entry<CQdfVornaSpeedPacketV1, 56>,
    _S_entry<CQdfVornaHeavePacketV1, 48>, _S_entry<CQdfVornaRDAlgoStatusPacketV1, 16>,
    _S_entry<CQdfVornaUserAlgoStatusPacketV1, 12>, _S_entry<CQdfVornaRDSensorStatusPacketV1, 9>,
    _S_entry<CQdfVornaUserSensorStatusPacketV1, 9>, _S_entry<CQdfVornaUserSensorMergeStatusPacketV1, 9>,
    _S_entry<CQdfVornaRDSensor3dPosStatusPacketV1, 10>, _S_entry<CQdfVornaUserSensor3dPosStatusPacketV1, 10>,
    _S_entry<CQdfVornaUserSensor3dPosMergeStatusPacketV1, 10>,
    _S_entry<CQdfVornaRDSensor3dSpdStatusPacketV1, 11>, _S_entry<CQdfVornaUserSensor3dSpdStatusPacketV1, 11>,
    _S_entry<CQdfVornaUserSensor3dSpdMergeStatusPacketV1, 11>, _S_entry<CQdfVornaRDZuptStatusPacketV1, 14>,
    _S_entry<CQdfVornaUserZuptStatusPacketV1, 10>, _S_entry<CQdfVornaUserZuptMergeStatusPacketV1, 11>,
    _S_entry<CQdfVornaSigilOutputPacketV1, 82>, _S_entry<CQdfVornaSigilCovOutputPacketV1, 154>,
    _S_entry<CQdfVornaSpeedSensorCalibrationPacketV1, 33>,
    _S_entry<CQdfVornaFogAccErrorEstimatesPacketV1, 104>>;

} // namespace

// With 21 classes at positions 38 to 58, this family moves only the NMEA classes when it grows.
// Several status classes have equal sizes, three of them 9 bytes, so a size alone cannot tell
// which one was declared; P_expectDefinition compares the fields one by one.
std::vector<_S_class> F_vornaClasses()
{
    // One writer and one reader are instantiated for each field of these classes, so the cost of
    // building this file follows the number of fields, not just that of classes.
    return F_classesOf<TEntries>();
}

} // namespace QdfCatalogueTest
