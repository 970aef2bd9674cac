/*
 * Converts the header, channel, definition and field records to and from packed little-endian
 * bytes, and strings to and from fixed-width text fields. Each P_encode and P_decode pair spells
 * out the same literal offsets, so a change to one must be made in the other and in kSize.
 * Encoding copies text fields whole, padding included, so they are filled through P_setTextField
 * and read back through F_getTextField.
 */
#include "qdf/qdf_records.h"

#include <algorithm>
#include <cstring>

namespace Storage_Qdf
{

void P_setTextField(char* field, std::size_t width, const std::string& text, bool keepNul)
{
    // A width of 10 with keepNul leaves 9 characters. The test for width 0 keeps the unsigned
    // subtraction from wrapping to a huge limit.
    const std::size_t limit = keepNul && width > 0 ? width - 1 : width;
    const std::size_t length = std::min(text.size(), limit);
    // Clearing the whole field first removes the tail of a longer earlier text, which P_encode
    // would otherwise write to disk.
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), length);
}

std::string F_getTextField(const char* field, std::size_t width)
{
    // The search is bounded by width because a full field has no NUL; the result is then null and
    // all width bytes are taken.
    const auto* end = static_cast<const char*>(std::memchr(field, '\0', width));
    return std::string(field, end ? static_cast<std::size_t>(end - field) : width);
}

void _S_qdfHeader::P_setCreator(const std::string& programDescription, const std::string& programVersion,
                                const std::string& createdFileName)
{
    P_setTextField(description, sizeof description, programDescription, true);
    P_setTextField(version, sizeof version, programVersion, true);
    P_setTextField(fileName, sizeof fileName, createdFileName, true);
}

void _S_qdfHeader::P_setCreationDate(int createdYear, int createdMonth, int createdDay, int createdHour,
                                     int createdMinute, int createdSecond)
{
    // The casts keep only the low bits, so values must already be in range; a year of 65535 would
    // read back as unknown.
    year = static_cast<std::uint16_t>(createdYear);
    month = static_cast<std::uint8_t>(createdMonth);
    day = static_cast<std::uint8_t>(createdDay);
    hour = static_cast<std::uint8_t>(createdHour);
    minute = static_cast<std::uint8_t>(createdMinute);
    second = static_cast<float>(createdSecond);
}

void _S_qdfHeader::P_setInvalidCreationDate()
{
    year = 0xFFFF;
    month = day = hour = minute = 0xFF;
    second = -1.0f;
}

bool _S_qdfHeader::F_isCreationDateValid() const
{
    // The year alone decides; the other date fields are not consulted.
    return year != 0xFFFF;
}

bool _S_qdfHeader::F_isAcceptable() const
{
    // A newly constructed header fails here until both counts are set.
    return magic[0] == 'Q' && magic[1] == 'D' && magic[2] == 'F' && channelCount != 0 && packetDefCount != 0;
}

void _S_qdfHeader::P_encode(std::uint8_t* bytes) const
{
    std::memcpy(bytes + 0, magic, 3);
    std::memcpy(bytes + 3, description, 32);
    std::memcpy(bytes + 35, version, 10);
    std::memcpy(bytes + 45, fileName, 64);
    // The texts end at 3 + 32 + 10 + 64 = 109, an odd offset, so numbers go through the byte
    // helpers.
    P_putLe16(bytes + 109, year);
    P_putLe8(bytes + 111, month);
    P_putLe8(bytes + 112, day);
    P_putLe8(bytes + 113, hour);
    P_putLe8(bytes + 114, minute);
    P_putLeFloat(bytes + 115, second);
    P_putLe16(bytes + 119, channelCount);
    P_putLe16(bytes + 121, packetDefCount);
}

void _S_qdfHeader::P_decode(const std::uint8_t* bytes)
{
    std::memcpy(magic, bytes + 0, 3);
    std::memcpy(description, bytes + 3, 32);
    std::memcpy(version, bytes + 35, 10);
    std::memcpy(fileName, bytes + 45, 64);
    year = F_getLe16(bytes + 109);
    month = F_getLe8(bytes + 111);
    day = F_getLe8(bytes + 112);
    hour = F_getLe8(bytes + 113);
    minute = F_getLe8(bytes + 114);
    second = F_getLeFloat(bytes + 115);
    channelCount = F_getLe16(bytes + 119);
    packetDefCount = F_getLe16(bytes + 121);
}

void _S_qdfChannelRecord::P_encode(std::uint8_t* bytes) const
{
    P_putLe16(bytes + 0, channelId);
    std::memcpy(bytes + 2, name, 16);
    std::memcpy(bytes + 18, description, 64);
    P_putLe16(bytes + 82, packetDefId);
}

void _S_qdfChannelRecord::P_decode(const std::uint8_t* bytes)
{
    channelId = F_getLe16(bytes + 0);
    std::memcpy(name, bytes + 2, 16);
    std::memcpy(description, bytes + 18, 64);
    packetDefId = F_getLe16(bytes + 82);
}

void _S_qdfPacketDefRecord::P_encode(std::uint8_t* bytes) const
{
    P_putLe16(bytes + 0, packetDefId);
    P_putLe32(bytes + 2, version);
    P_putLe16(bytes + 6, fieldCount);
}

void _S_qdfPacketDefRecord::P_decode(const std::uint8_t* bytes)
{
    packetDefId = F_getLe16(bytes + 0);
    version = F_getLe32(bytes + 2);
    fieldCount = F_getLe16(bytes + 6);
}

void _S_qdfFieldDefRecord::P_encode(std::uint8_t* bytes) const
{
    std::memcpy(bytes + 0, name, 30);
    P_putLe8(bytes + 30, type);
    // A count of -1 is stored as 0xFFFFFFFF, and P_decode casts it back to -1.
    P_putLe32(bytes + 31, static_cast<std::uint32_t>(count));
    std::memcpy(bytes + 35, description, 64);
    P_putLe8(bytes + 99, nature);
}

void _S_qdfFieldDefRecord::P_decode(const std::uint8_t* bytes)
{
    std::memcpy(name, bytes + 0, 30);
    type = F_getLe8(bytes + 30);
    count = static_cast<std::int32_t>(F_getLe32(bytes + 31));
    std::memcpy(description, bytes + 35, 64);
    nature = F_getLe8(bytes + 99);
}

} // namespace Storage_Qdf
