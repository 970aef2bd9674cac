#pragma once

#include "business/project/qdf_data_source.h"
#include "business/time/processing_time.h"
#include "foundation/date_time.h"
#include "foundation/date_time_span.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_fixed_size_packet.h"
#include "qdf/qdf_fixed_size_packet_channel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Application_Readers
{

// Reader of one channel of a QDF input file: moves through the channel's packets forwards or
// backwards, gives each packet's processing time (its date plus the time offset computed at
// binding) and decodes it into the record of the derived reader's data kind.
//
// Readers report nothing: every failure is a false answer that the owner words.
class CReader
{
  public:
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;
    virtual ~CReader();

    // True when the channel's packet definition can be read by this reader.
    virtual bool F_isSupported(const Storage_Qdf::CQdfChannel& channel) const = 0;
    // The next packet (forward pass) or the previous one (backward pass) and its processing time.
    virtual bool F_readNext(Business_Processing::CProcessingTime& time);
    virtual bool F_readPrevious(Business_Processing::CProcessingTime& time);
    // Before the first packet, or behind the last one; the end flag tells an empty channel.
    // Always true.
    virtual bool F_goToFirst();
    virtual bool F_goToLast();
    // Forgets reading state kept between reads, without moving.
    virtual bool F_resetState() { return true; }
    // Whether the reader can deliver data at all (checked before the passes).
    virtual bool F_isReadable() { return true; }
    // A packet object for the channel's definition; none when the definition is not supported.
    virtual std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
    F_createPacket(const Storage_Qdf::CQdfChannel& channel) const = 0;
    // Copies the fields of the packet just read into the reader's record.
    virtual bool F_decodePacket(const Storage_Qdf::CQdfFixedSizePacket& packet) = 0;
    // Whether the packet, sound as a packet, holds values its sensor can give: a damaged value (not
    // a number, beyond any such sensor's range) that no frame check can tell. The reading before the
    // passes leaves out a record that does not. May decode the packet into the reader's record.
    virtual bool F_holdsSoundValues(const Storage_Qdf::CQdfFixedSizePacket& /*packet*/) { return true; }
    // The values of the record that F_holdsSoundValues decoded by which the reading before the passes
    // judges a channel's first record against the records that follow (metres for positions, m/s for
    // speeds), each with the standard deviation its record gives; the key of the records they compare
    // with (a beacon's). Empty for a kind not judged so.
    struct _S_judgedValue
    {
        double value = 0.0;
        double sd = 0.0;
    };
    struct _S_judgedRecord
    {
        std::uint32_t key = 0;
        std::vector<_S_judgedValue> values;
        const char* unit = "m";
    };
    virtual _S_judgedRecord F_getJudgedRecord() const { return {}; }
    // The judged values of a position in degrees with its deviations in metres: north and east.
    static _S_judgedRecord F_judgedPosition(double latitude, double longitude, double latitudeSd,
                                            double longitudeSd);

    // Binds the reader to the channel of the source. An optional reader given no channel or no
    // source stays unbound and answers true; any other reader then fails. Fails, changing
    // nothing, when the channel's definition is not supported.
    bool F_open(Storage_Qdf::CQdfChannel* channel, const Business_Processing::CQdfDataSource* source);

    // The date that processing time 0 stands for.
    const Tools_DateTime::CDateTime& F_getUtcOrigin() const { return m_utcOrigin; }
    void P_setUtcOrigin(const Tools_DateTime::CDateTime& origin) { m_utcOrigin = origin; }
    // Recomputes the time offset from the source's data file and channel, as binding does (the
    // file's conversion follows the current time reference); nothing when unbound.
    void P_updateTimeOffset();
    const Tools_DateTime::CDateTimeSpan& F_getTimeOffset() const { return m_timeOffset; }

    // Leaves out the channel's packets at these file positions (sorted), whichever way the reads go:
    // the records that a checked reading of the channel found damaged.
    void P_setLeftOutPackets(std::vector<std::uint64_t> positions);
    std::size_t F_getLeftOutCount() const { return m_leftOut.size(); }
    const std::vector<std::uint64_t>& F_getLeftOutPackets() const { return m_leftOut; }
    // Whether the channel's packet at that file position is left out.
    bool F_isLeftOut(std::uint64_t position) const;

    bool F_isBound() const { return m_channelReader && m_packet; }
    // After a read that failed: the file and what the system tells of it ("/d/m.qdf: the file was
    // cut during the run: 100 bytes now, 900 when it was opened"), for the owner's message.
    std::string F_describeReadFailure() const;
    // Whether the bound channel's file is now shorter than when the reader was bound: a read that
    // ended there met the cut, not the end of the data.
    bool F_isFileCut() const;
    const Business_Processing::CQdfDataSource* F_getDataSource() const { return m_dataSource; }
    Storage_Qdf::CQdfChannel* F_getChannel() const
    {
        return m_channelReader ? &m_channelReader->F_getChannel() : nullptr;
    }
    bool F_isAtEnd() const { return m_end; }
    // Data come from the GNSS engine, one position per read, not from a file.
    bool F_isEngineFed() const { return m_engineFed; }
    bool F_isOptional() const { return m_optional; }

  protected:
    explicit CReader(bool optional = false, bool engineFed = false)
        : m_engineFed(engineFed), m_optional(optional)
    {
    }

    void P_setEnd(bool end) { m_end = end; }
    // Forward reads then take the channel's packets in batches of that many (0: one at a time) and
    // hand them out one by one; a backward read or a move first gives the channel back the packets
    // read ahead, so the reads answer what single reads would. For a reader whose channel nothing
    // else moves.
    void P_setReadAhead(std::uint32_t packets) { m_readAhead = packets; }
    // Reads the next or previous packet of the channel and its processing time, without decoding;
    // false when nothing of the packet's size was read or its date is missing (the time is then
    // the time offset alone).
    bool F_readPacket(bool forward, Business_Processing::CProcessingTime& time);
    const Storage_Qdf::CQdfFixedSizePacket* F_getPacket() const { return m_packet.get(); }

  private:
    bool F_read(bool forward, Business_Processing::CProcessingTime& time);
    // The next packet into m_packet: from the batch read ahead, refilled when used up; a single read
    // where no batch can be had.
    bool F_readNextPacket();
    // Steps the channel back over the packets read ahead and not handed out, and forgets them.
    void P_returnReadAhead();
    // The next or previous packet of the channel that is not left out, into m_packet: false at the
    // end of the channel or at a packet of another size.
    bool F_readKeptPacket(bool forward);

    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacketChannel> m_channelReader;
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket> m_packet;
    Tools_DateTime::CDateTimeSpan m_timeOffset;
    Tools_DateTime::CDateTime m_utcOrigin;
    const Business_Processing::CQdfDataSource* m_dataSource = nullptr;
    std::uint32_t m_readAhead = 0;
    std::vector<std::uint64_t> m_leftOut;
    // The file's size when the reader was bound, -1 when unknown.
    std::int64_t m_sizeAtOpen = -1;
    std::vector<std::uint8_t> m_batch;
    std::uint32_t m_batchCount = 0; // packets in m_batch
    std::uint32_t m_batchNext = 0;  // the next one to hand out
    bool m_end = false;
    bool m_engineFed;
    bool m_optional;
};

} // namespace Application_Readers

namespace Application_Readers
{

// Base of the readers that recognise a definition with one static TReader::F_create (a packet
// object for a supported definition, none otherwise).
template <class TReader> class CKindReader : public CReader
{
  public:
    bool F_isSupported(const Storage_Qdf::CQdfChannel& channel) const override
    {
        return TReader::F_create(channel.F_getPacketDef()) != nullptr;
    }
    std::unique_ptr<Storage_Qdf::CQdfFixedSizePacket>
    F_createPacket(const Storage_Qdf::CQdfChannel& channel) const override
    {
        return TReader::F_create(channel.F_getPacketDef());
    }

  protected:
    using CReader::CReader;
};

} // namespace Application_Readers
