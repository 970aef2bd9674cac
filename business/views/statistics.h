#pragma once

#include "business/time/processing_time.h"
#include "foundation/business_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_Project
{

// One statistic of the statistics pane: what is measured (a field of a channel of a data file over
// a period, optionally only where a grouping field holds a value), its simple results, and the
// sorted copy of the values behind the median, the histogram and the robust summary.
class CStatistics : public Business::CBusinessObject
{
  public:
    // The query stops reading at this many values.
    static constexpr uint32_t s_bufferCapacity = 1048576;

    struct _S_histogramBin
    {
        double m_start = 0.0;
        double m_end = 0.0;
        int32_t m_count = 0;
    };
    using THistogram = std::vector<_S_histogramBin>;

    CStatistics(const Business_Processing::CProcessingTime& from,
                const Business_Processing::CProcessingTime& to, const std::string& label,
                const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                const std::string& field, const std::string& groupingField, int32_t groupingValue);
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;
    ~CStatistics() override = default;

    const std::string& F_getLabel() const { return m_label; }
    void P_setLabel(const std::string& label) { m_label = label; }
    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getField() const { return m_field; }
    const std::string& F_getGroupingField() const { return m_groupingField; }
    int32_t F_getGroupingValue() const { return m_groupingValue; }
    const Business_Processing::CProcessingTime& F_getFrom() const { return m_from; }
    const Business_Processing::CProcessingTime& F_getTo() const { return m_to; }
    void P_setFrom(const Business_Processing::CProcessingTime& from) { m_from = from; }
    void P_setTo(const Business_Processing::CProcessingTime& to) { m_to = to; }

    // Results written by the query while it reads.
    uint32_t F_getCount() const { return m_count; }
    void P_setCount(uint32_t count) { m_count = count; }
    double F_getMin() const { return m_min; }
    void P_setMin(double value) { m_min = value; }
    double F_getMax() const { return m_max; }
    void P_setMax(double value) { m_max = value; }
    double F_getMean() const { return m_mean; }
    void P_setMean(double value) { m_mean = value; }
    double F_getSd() const { return m_sd; }
    void P_setSd(double value) { m_sd = value; }
    // How many values of the period were not given (not finite numbers) and so left out of every
    // figure; known only after a collection (not kept in the project file).
    uint32_t F_getNotGivenCount() const { return m_notGiven; }
    void P_setNotGivenCount(uint32_t count) { m_notGiven = count; }
    double F_getMedian() const { return m_median; }
    // A median read back from a file, until the values are queried again.
    void P_setMedian(double value) { m_median = value; }
    // The nature code of the field (the data file's field natures); 0 when unknown. Not a result:
    // new values leave it.
    uint8_t F_getNature() const { return m_nature; }
    void P_setNature(uint8_t nature) { m_nature = nature; }

    uint32_t F_getBufferCapacity() const { return m_bufferCapacity; }
    uint32_t F_getStoredValueCount() const { return m_storedValues; }
    const double* F_getValues() const { return m_values.get(); }
    bool F_isSorted() const { return m_sorted; }

    // Frees the former values and resets every result, then takes the array (count values).
    void P_setValues(std::unique_ptr<double[]> values, uint32_t count);
    // Frees the values and sets every result, the counts and the sorted flag back to zero.
    void P_clearValues();
    // Sorts the values once (ascending) and sets the median; 0 without values.
    void P_computeMedian();
    // Bins of the given width centred on its multiples, ascending, empty bins left out. False when
    // the values are not sorted, there are none, or the width is not a positive finite number.
    bool F_computeHistogram(double binWidth, THistogram& bins) const;
    // The summary of the values that lie within 1.5 times the spread of the central fraction
    // around the median (a value on a fence included, every value beyond left out). False when the values are
    // not sorted or there are none; also false when the window holds a single value (mean and sd are then
    // left untouched).
    bool F_computeRobustStatistics(double fraction, double& lowerValue, double& upperValue, double& mean,
                                   double& sd, double& median, uint32_t& count) const;

  private:
    void P_resetResults();

    std::string m_label;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_field;
    std::string m_groupingField;
    int32_t m_groupingValue;
    uint8_t m_nature = 0;
    Business_Processing::CProcessingTime m_from;
    Business_Processing::CProcessingTime m_to;
    uint32_t m_count = 0;
    uint32_t m_notGiven = 0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_mean = 0.0;
    double m_median = 0.0;
    double m_sd = 0.0;
    uint32_t m_bufferCapacity = 0;
    uint32_t m_storedValues = 0;
    std::unique_ptr<double[]> m_values;
    bool m_sorted = false;
};

} // namespace Business_Project
