#include "decoder/pelkor_records.h"

namespace Communication_Protocol_Pelkor
{

#define PELKOR_DECODE_FIELD(offset, type, name) record.name = F_readBigEndian<type>(frame + (offset));
#define PELKOR_DECODE_ARRAY(offset, type, name, count)                                          \
    for (std::size_t i = 0; i < (count); ++i)                                                   \
        record.name[i] = F_readBigEndian<type>(frame + (offset) + i * sizeof(type));

#define PELKOR_DEFINE_DECODER(layout, recordName, byte3)                                            \
    void P_decode##layout(const std::uint8_t* frame, _S_##recordName& record)                       \
    {                                                                                           \
        record.sync = frame[0];                                                                 \
        record.length = frame[1];                                                               \
        record.telegramId = frame[2];                                                           \
        record.byte3 = frame[3];                                                                \
        PELKOR_LAYOUT_##layout(PELKOR_DECODE_FIELD, PELKOR_DECODE_ARRAY)                        \
        record.checksum = F_readBigEndian<std::uint16_t>(frame + _S_##recordName::c_size - 2);      \
    }

PELKOR_LAYOUTS(PELKOR_DEFINE_DECODER)

} // namespace Communication_Protocol_Pelkor
