#include "decoder/pelkor_records.h"

namespace Communication_Protocol_Pelkor
{

#define PELKOR_DECODE_FIELD(offset, type, name) record.name = F_readBigEndian<type>(frame + (offset));
#define PELKOR_DECODE_ARRAY(offset, type, name, count)                                                       \
    for (std::size_t i = 0; i < (count); ++i)                                                                \
        record.name[i] = F_readBigEndian<type>(frame + (offset) + i * sizeof(type));

#define PELKOR_DEFINE_DECODER(layout, recordName, byte3)                                                     \
    void P_decode##layout(const std::uint8_t* frame, _S_##recordName& record)                                \
    {                                                                                                        \
        record.sync = frame[0];                                                                              \
        record.length = frame[1];                                                                            \
        record.telegramId = frame[2];                                                                        \
        record.byte3 = frame[3];                                                                             \
        PELKOR_LAYOUT_##layout(PELKOR_DECODE_FIELD, PELKOR_DECODE_ARRAY) record.checksum =                   \
            F_readBigEndian<std::uint16_t>(frame + _S_##recordName::c_size - 2);                             \
    }

PELKOR_LAYOUTS(PELKOR_DEFINE_DECODER)

std::size_t F_getConfigurationValueSize(std::uint8_t fieldNumber)
{
    switch (fieldNumber)
    {
    case 0:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 39:
    case 40:
    case 42:
        return 1;
    case 32:
    case 33:
    case 34:
        return 2;
    case 16:
    case 38:
        return 4;
    case 30:
        return 5;
    case 20:
    case 21:
    case 22:
        return 7;
    case 23:
        return 8;
    case 31:
        return 16;
    case 35:
        return 26;
    default:
        return fieldNumber <= c_maxConfigurationField ? 12 : 0;
    }
}

bool F_decodeConfigurationField(const std::uint8_t* frame, std::size_t length,
                                _S_insConfigurationField& field)
{
    if (frame == nullptr || length < 7)
        return false;
    const std::size_t valueSize = F_getConfigurationValueSize(frame[4]);
    if (valueSize == 0 || length != valueSize + 7)
        return false;
    field.fieldNumber = frame[4];
    field.value = frame + 5;
    field.valueSize = valueSize;
    return true;
}

} // namespace Communication_Protocol_Pelkor
