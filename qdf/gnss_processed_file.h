#pragma once

#include "qdf/qdf_file.h"

namespace Storage_Qdf_Gnss
{

// A QDF file object without a disk file: it holds packet definitions and channels like any file
// object, so that channel readers can be bound to GNSS results kept in memory, and its file
// operations succeed and do nothing (positions are 0). F_isOpen and F_write keep the base
// behaviour (not open; writing fails). Channel reads on it find no packet.
class CGnssProcessedFile : public Storage_Qdf::CQdfFile
{
  public:
    CGnssProcessedFile() = default;

    bool F_open(const std::string& path, int mode) override;
    bool F_openForUpdate(const std::string& path) override;
    bool F_close() override;
    void P_flush() override;
    bool F_readHeader(Storage_Qdf::_S_qdfHeader* header = nullptr) override;
    std::uint64_t F_getPosition() const override;
    bool F_setPosition(std::uint64_t position) override;
    std::uint64_t F_getDataStartPosition() override;
    std::uint64_t F_getEndPosition() override;
    bool F_read(void* buffer, std::uint64_t count) override;
    bool F_readPacketTrail(Storage_Qdf::_S_qdfPacketTrail& trail) override;
    bool F_readPacketHead(Storage_Qdf::_S_qdfPacketHead& head) override;
    bool F_readFieldDefRecord(Storage_Qdf::_S_qdfFieldDefRecord& record) override;
    bool F_readPacketDefRecord(Storage_Qdf::_S_qdfPacketDefRecord& record) override;
    bool F_readChannelRecord(Storage_Qdf::_S_qdfChannelRecord& record) override;
    bool F_readHeaderRecord(Storage_Qdf::_S_qdfHeader& header) override;
    bool F_writePacket(std::uint16_t channelId, const void* payload, std::uint32_t size) override;
    bool F_rewritePacketPayload(const void* payload, std::uint32_t size) override;
    bool F_readNextPacket(Storage_Qdf::_S_qdfPacketHead& head) override;
    bool F_readPreviousPacket(Storage_Qdf::_S_qdfPacketHead& head) override;
    bool F_writeHeader(const Storage_Qdf::_S_qdfHeader& header) override;
    bool
    F_findFirstPacketOfChannels(const std::vector<Storage_Qdf::CQdfChannel*>* channels = nullptr) override;
};

} // namespace Storage_Qdf_Gnss
