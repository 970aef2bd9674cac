#pragma once

#include "business/time/processing_time.h"
#include "gui/framework/base_user_actions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Storage_Qdf
{
class CQdfChannel;
class CQdfFile;
class CQdfFixedSizePacket;
struct _S_qdfPacketHead;
} // namespace Storage_Qdf

namespace Application_Base
{
// The QDF file of a project data file, open for reading with its header read; none when it cannot
// be opened.
std::unique_ptr<Storage_Qdf::CQdfFile> F_openQdfFile(const Business_Processing::CQdfDataFile& dataFile);
} // namespace Application_Base

namespace Application_Base_UserActions
{

// Reads one field of one channel of a QDF file over a period into a statistics item: count,
// minimum, maximum, mean and standard deviation accumulated in one pass over every value of the
// period, and the median over all of them. The item keeps at most its capacity of values for its
// histogram; a period that holds more is said so, never cut silently. The start is found by
// bisection over packet indexes, bounded and helped by the document's cache of packet times.
class CStatisticsCollector : public CBaseUserAction
{
  public:
    using CBaseUserAction::CBaseUserAction;

    // The text shown when the item could keep only part of the period's values.
    static std::string F_keptValuesText(uint32_t count, uint32_t kept);

  protected:
    bool F_readFirstPacket(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                           Storage_Qdf::CQdfChannel& channel, Storage_Qdf::_S_qdfPacketHead& head);
    bool F_readLastPacket(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                          Storage_Qdf::CQdfChannel& channel, Storage_Qdf::_S_qdfPacketHead& head);
    // The field as a real number by its type code (a date in seconds).
    static bool F_getFieldValue(const Storage_Qdf::CQdfFixedSizePacket& packet, uint16_t fieldIndex,
                                double& value, uint8_t typeCode);
    // Fills the item's figures; false on a read failure or a period outside the channel.
    bool F_collect(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                   uint16_t fieldIndex, uint8_t typeCode, const std::string& groupingFieldName,
                   int32_t groupingValue, const Business_Processing::CProcessingTime& start,
                   const Business_Processing::CProcessingTime& end, Storage_Qdf::CQdfChannel& channel,
                   Business_Project::CStatistics& statistics);
    // Opens the item's file and finds its channel and field: nature into the item, type out.
    bool F_findField(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                     const std::string& fieldName, Business_Project::CStatistics& statistics,
                     std::unique_ptr<Storage_Qdf::CQdfFile>& file, Storage_Qdf::CQdfChannel*& channel,
                     uint16_t& fieldIndex, uint8_t& typeCode);

    // The median over every value of the last collection (the item may keep fewer).
    double m_median = 0.0;

  private:
    struct _S_channelSpan;
    struct _S_figures;

    // The dates and indexes of the channel's first and last packets; false when one does not read.
    bool F_readChannelSpan(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                           Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& packet,
                           Storage_Qdf::_S_qdfPacketHead& head, _S_channelSpan& span);
    // Moves the channel's cursor to where the period's reading begins.
    bool F_seekPeriodStart(const Business_Processing::CQdfDataFile& dataFile, const std::string& channelName,
                           Storage_Qdf::CQdfChannel& channel, Storage_Qdf::CQdfFixedSizePacket& packet,
                           Storage_Qdf::_S_qdfPacketHead& head, std::optional<int64_t> from,
                           const _S_channelSpan& span);
    // The field's values of the period (of the group, with a grouping field) into the figures.
    static bool F_readPeriodValues(Storage_Qdf::CQdfChannel& channel,
                                   Storage_Qdf::CQdfFixedSizePacket& packet,
                                   Storage_Qdf::_S_qdfPacketHead& head, uint16_t fieldIndex, uint8_t typeCode,
                                   std::optional<uint16_t> grouping, int32_t groupingValue,
                                   std::optional<int64_t> from, std::optional<int64_t> to,
                                   _S_figures& figures);
    // The figures and the median into the item; the selection of the median reorders the values.
    void P_storeFigures(_S_figures& figures, Business_Project::CStatistics& statistics);
};

// Creates a statistics item in the project and computes it; a failed or empty one is removed again.
class CAddStatistics : public CStatisticsCollector
{
  public:
    CAddStatistics(std::string label, const Business_Processing::CProcessingTime& start,
                   const Business_Processing::CProcessingTime& end, Application_Base::CBaseDocument* document,
                   Business_Processing::CQdfDataFile* dataFile, std::string channelName,
                   std::string fieldName, std::string groupingFieldName, int32_t groupingValue);
    bool F_do() override;

  private:
    std::string m_label;
    Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channelName;
    std::string m_fieldName;
    uint16_t m_fieldIndex = 0xFFFF;
    uint8_t m_typeCode = 7;
    std::string m_groupingFieldName;
    int32_t m_groupingValue;
    Business_Processing::CProcessingTime m_start;
    Business_Processing::CProcessingTime m_end;
};

// Recomputes an item of the project over its own period; the item stays, with zero figures when
// nothing could be read.
class CUpdateStatistics : public CStatisticsCollector
{
  public:
    CUpdateStatistics(Application_Base::CBaseDocument* document, Business_Project::CStatistics* statistics);
    bool F_do() override;

  private:
    Business_Project::CStatistics* m_statistics;
};

} // namespace Application_Base_UserActions
