/*
 * Overrides the file operations of CQdfFile with stubs that ignore their arguments and answer with
 * a constant: true for an operation, 0 for a position. A result of true therefore says nothing
 * about output arguments, which keep what the caller put in them. The data start of 0 matters to
 * CQdfChannel, which takes it to mean that there is no packet data to search.
 */
#include "qdf/gnss_processed_file.h"

namespace Storage_Qdf_Gnss
{

using namespace Storage_Qdf;

bool CGnssProcessedFile::F_open(const std::string&, int)
{
    return true;
}
bool CGnssProcessedFile::F_openForUpdate(const std::string&)
{
    return true;
}
bool CGnssProcessedFile::F_close()
{
    return true;
}
void CGnssProcessedFile::P_flush() {}
bool CGnssProcessedFile::F_readHeader(_S_qdfHeader*)
{
    return true;
}
std::uint64_t CGnssProcessedFile::F_getPosition() const
{
    return 0;
}
bool CGnssProcessedFile::F_setPosition(std::uint64_t)
{
    return true;
}
std::uint64_t CGnssProcessedFile::F_getDataStartPosition()
{
    return 0;
}
std::uint64_t CGnssProcessedFile::F_getEndPosition()
{
    return 0;
}
bool CGnssProcessedFile::F_read(void*, std::uint64_t)
{
    return true;
}
bool CGnssProcessedFile::F_readPacketTrail(_S_qdfPacketTrail&)
{
    return true;
}
bool CGnssProcessedFile::F_readPacketHead(_S_qdfPacketHead&)
{
    return true;
}
bool CGnssProcessedFile::F_readFieldDefRecord(_S_qdfFieldDefRecord&)
{
    return true;
}
bool CGnssProcessedFile::F_readPacketDefRecord(_S_qdfPacketDefRecord&)
{
    return true;
}
bool CGnssProcessedFile::F_readChannelRecord(_S_qdfChannelRecord&)
{
    return true;
}
bool CGnssProcessedFile::F_readHeaderRecord(_S_qdfHeader&)
{
    return true;
}
bool CGnssProcessedFile::F_writePacket(std::uint16_t, const void*, std::uint32_t)
{
    return true;
}
bool CGnssProcessedFile::F_rewritePacketPayload(const void*, std::uint32_t)
{
    return true;
}
// True on each call with the head untouched, so a loop over packets cannot use this result as its
// end condition.
bool CGnssProcessedFile::F_readNextPacket(_S_qdfPacketHead&)
{
    return true;
}
bool CGnssProcessedFile::F_readPreviousPacket(_S_qdfPacketHead&)
{
    return true;
}
bool CGnssProcessedFile::F_writeHeader(const _S_qdfHeader&)
{
    return true;
}
bool CGnssProcessedFile::F_findFirstPacketOfChannels(const std::vector<CQdfChannel*>*)
{
    return true;
}

} // namespace Storage_Qdf_Gnss
