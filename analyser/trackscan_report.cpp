/*
 * Writes the report by copying a template and putting a script object with the data in place of
 * its marker line. F_buildReport drives the steps in order: open the files, turn the settings into
 * charts and criteria, scan the records, print the data, then close and commit the temporary file.
 * In the scan each bound field has a key number, and its evaluated value goes to the charts and
 * criteria of that key. Two states travel along: one for the whole run, and one made anew for each
 * record, through which a field affects those after it.
 */
#include "analyser/list_values.h"
#include "analyser/report_chart.h"
#include "analyser/report_criteria.h"
#include "analyser/trackscan_worker_thread.h"
#include "analyser/trackscan_worker_thread_internal.h"
#include "platform/file_stream.h"
#include "platform/output_paths.h"
#include "platform/temporary_file.h"
#include "platform/text_output_file.h"
#include "qdf/qdf_checked_channel_reader.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace Application_Trackscan
{

using namespace Business_DataIO;

namespace
{

// The first template line containing this text is replaced by the data and is not itself written.
constexpr const char* c_marker = "//%BuildReportData%";
constexpr auto c_progressPeriod = std::chrono::milliseconds(500);

// Names, labels and fields are parallel tables: the same position in each is one key, counted from
// 1 because the leading bar leaves entry 0 empty. The code below tests keys by number (1 and 2 for
// the position, 10 and 11 for the northing and easting deviations, 41 for the pairing), so an
// entry put in the middle would shift these, and a new one belongs in all three tables.
constexpr const char* c_keyNames =
    "|Latitude|Longitude|Diving|ImuError|UtcSynchro|Gps1PairingMode|Gps2PairingMode|Gps1Latency|Gps2Latency|"
    "NorthingSd|EastingSd|AltitudeSd|SpeedNorthingSd|SpeedEastingSd|SpeedAltitudeSd|HeadingSd|RollSd|PitchSd|"
    "Gps1Status|Gps2Status|DmiStatus|DvlWt1Status|DvlWt1OperatingMode|DvlWt1Latency|DvlBt1Status|"
    "DvlBt1OperatingMode|DvlBt1Latency|DvlBt1ExternalSoundVelocity|DepthStatus|DepthOperatingMode|"
    "DepthLatency|"
    "Usbl1Status|Usbl1OperatingMode|Usbl1Latency|Usbl2Status|Usbl2OperatingMode|Usbl2Latency|LblStatus|"
    "LblOperatingMode|LblLatency|IpSwitching|RoughAlignment|ZuptModeValid";
constexpr const char* c_keyLabels =
    "|Latitude|Longitude|Diving profile|IMU Error|UTC Synchronization|GPS<sub>1</sub> Pairing mode|"
    "GPS<sub>2</sub> Pairing mode|GPS<sub>1</sub> Latency|GPS<sub>2</sub> Latency|Northing Standard "
    "deviation|"
    "Easting Standard deviation|Altitude Standard deviation|Speed Northing Standard deviation|"
    "Speed Easting Standard deviation|Speed Altitude Standard deviation|Heading Standard deviation|"
    "Roll Standard deviation|Pitch Standard deviation|GPS<sub>1</sub> Status|GPS<sub>2</sub> Status|DMI "
    "Status|"
    "DVL-WT Status|DVL-WT Operating mode|DVL-WT Latency|DVL-BT Status|DVL-BT Operating mode|DVL-BT Latency|"
    "DVL-BT External Sound Velocity|DEPTH Status|DEPTH Operating mode|DEPTH Latency|USBL<sub>1</sub> Status|"
    "USBL<sub>1</sub> Operating mode|USBL<sub>1</sub> Latency|USBL<sub>2</sub> Status|"
    "USBL<sub>2</sub> Operating mode|USBL<sub>2</sub> Latency|LBL Status|LBL Operating mode|LBL Latency|"
    "INS Pairing mode|Rough alignment|ZUPT mode valid";
// Fields sharing a key are parted by commas: "NAV.altitude" and "NAV.orthometricHeight" both lead
// to key 3.
constexpr const char* c_keyFields =
    "|NAV.latitude|NAV.longitude|NAV.altitude,NAV.orthometricHeight|IMU.sensorStatus|UTC.date|GPS_1.gpsMode|"
    "GPS_2.gpsMode|GPS_1.latency|GPS_2.latency|NAV_SD.northingSd|NAV_SD.eastingSd|"
    "NAV_SD.altitudeSd,NAV_SD.heightSd|NAV_SD.speedNorthSd|NAV_SD.speedEastSd|NAV_SD.speedVerticalSd|"
    "NAV_SD.headingSd|NAV_SD.rollSd|NAV_SD.pitchSd|"
    "GPS_1_STAT.algoStatus1,GPS_1_STAT.horizontalStatus,GPS_1_STAT.verticalStatus|"
    "GPS_2_STAT.algoStatus1,GPS_2_STAT.horizontalStatus,GPS_2_STAT.verticalStatus|"
    "DMI_STAT.algoStatus1,DMI_STAT.status|"
    "DVL_WT_1_STAT.algoStatus2,DVL_WT_1_STAT.xs1Status,DVL_WT_1_STAT.xs2Status,DVL_WT_1_STAT.xs3Status|"
    "DVL_WT_1.rejection|DVL_WT_1.latency|"
    "DVL_BT_1_STAT.algoStatus1,DVL_BT_1_STAT.xs1Status,DVL_BT_1_STAT.xs2Status,DVL_BT_1_STAT.xs3Status|"
    "DVL_BT_1.rejection|DVL_BT_1.latency|DVL_BT_1.externalSoundVelocity|DEPTH_STAT.algoStatus1,DEPTH_STAT."
    "status|"
    "DEPTH.rejection|DEPTH.latency|"
    "USBL_1_STAT.algoStatus1,USBL_1_STAT.horizontalStatus,USBL_1_STAT.verticalStatus|USBL_1.rejection|"
    "USBL_1.latency|USBL_2_STAT.algoStatus3,USBL_2_STAT.horizontalStatus,USBL_2_STAT.verticalStatus|"
    "USBL_2.rejection|USBL_2.latency|LBL_STAT.algoStatus1,LBL_STAT.status|LBL.rejection|LBL.latency|"
    "IP_SWITCH.date|STATIC.algoStatus1|STATIC.algoStatus2";

std::vector<std::string> F_split(const char* text)
{
    std::vector<std::string> list;
    P_splitList(text, list);
    return list;
}

// Compares whole names, with case: "HeadingSd" gives 16. The search starts at 1, so the empty
// entry cannot match, and 0 is free to mean unknown.
int F_keyIndexOfName(const std::string& name)
{
    const std::vector<std::string>& names = CTrackscanWorkerThread::F_getKeyNames();
    for (std::size_t n = 1; n < names.size(); ++n)
    {
        if (names[n] == name)
            return static_cast<int>(n);
    }
    return 0;
}

// The key whose fields column holds "<data source>.<field>"; 0 for none.
int F_keyIndexOfField(const std::string& dataSourceField)
{
    const std::vector<std::string>& fields = CTrackscanWorkerThread::F_getKeyFields();
    for (std::size_t n = 1; n < fields.size(); ++n)
    {
        // A match inside the entry is enough, which is how one of several comma-parted fields is
        // found; the first key wins. "NAV_SD.northingSd" gives 10.
        if (fields[n].find(dataSourceField) != std::string::npos)
            return static_cast<int>(n);
    }
    return 0;
}

const char* F_bool(bool value)
{
    return value ? "true" : "false";
}

// A chart of the settings, its bins made from the item's keys and labels.
std::unique_ptr<CReportChart> F_makeChart(const Application_Trackscan_Configuration::CTrackscanCnfChart& item,
                                          int key, int creationIndex)
{
    const std::string type = item.m_type.F_getText();
    // The key indexes the labels without a check, so it must be a position of the tables;
    // P_readReportSettings has dropped key 0 before.
    auto chart = std::make_unique<CReportChart>(
        item.m_id.F_getText(), type, CTrackscanWorkerThread::F_getKeyLabels()[static_cast<std::size_t>(key)],
        creationIndex);
    chart->P_setAfterAlign(item.m_afterAlign.F_getBool());
    chart->P_setDecim(item.m_decim.F_getDouble());
    chart->P_setLink(item.m_link.F_getText());
    chart->P_setTitle(item.m_title.F_getText());
    chart->P_setUnit(item.m_unit.F_getText());
    chart->P_setProjected(item.m_projected.F_getBool());
    // A scatter chart takes points and gets no bins; the other types need their bins before the
    // first value is counted.
    if (type == "scatter")
        chart->P_setScatter();
    else
    {
        std::vector<std::string> keys;
        P_splitList(item.m_keys.F_getText(), keys);
        std::size_t index = 0;
        // The interval bins hand their last bound and label on to the overflow bin through lower
        // and label, so the order of the two calls matters.
        if (item.m_intervale.F_getBool())
        {
            float lower = CReportChart::c_firstLowerBound;
            std::string label;
            chart->P_addIntervalBins(item.m_labels.F_getText(), keys, index, lower, label);
            chart->P_addOverflowBin(lower, label);
        }
        else
            chart->P_addValueBins(item.m_labels.F_getText(), keys, index);
    }
    return chart;
}

// One evaluated value into the charts of its key and the acceptance criteria; the record notes the
// charts that later values of the record colour.
void P_chartValue(int key, float number, float seconds, TReportCharts& charts, CReportCriteria& criteria,
                  _S_runState& run, _S_recordState& record)
{
    // A key without a chart ends here: the criteria are fed from inside this loop too.
    const auto range = charts.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
    {
        CReportChart* chart = it->second.get();
        // Noted before the test for inactive charts, so an inactive chart is noted as well. All
        // charts of the latitude are kept, but only the first one of key 10 and of key 41.
        if (key == 1)
            record.m_latitudeCharts.push_back(chart);
        if (key == 10 && record.m_northingChart == nullptr)
            record.m_northingChart = chart;
        if (key == 41 && record.m_pairingChart == nullptr)
            record.m_pairingChart = chart;
        // Latitude and longitude make one point together, which P_colourLinkedCharts adds, so
        // neither is counted alone.
        if (chart->F_isInactive() || key == 1 || key == 2)
            continue;
        if (chart->F_isScatter())
            chart->P_addPoint(seconds, number);
        else if (!chart->F_isAfterAlign() || run.m_headingPerformance)
        {
            chart->P_countValue(number);
            chart->P_noteCounted();
        }
        // The criteria judge only values met while the heading performance holds.
        // P_colourLinkedCharts runs after this function, so the m_sensorFlag it sets is seen here
        // by a later field of the same record.
        if (run.m_headingPerformance)
            criteria.P_addValue(key, number);
        else if (record.m_sensorFlag && number != 2.0F)
            run.m_noIp = false;
    }
}

// The position's scatter charts take the point, and colour it by the chart they link to (the
// horizontal deviation or the pairing mode).
void P_colourLinkedCharts(int key, _S_runState& run, _S_recordState& record)
{
    // The list is empty until the latitude of this record has been charted, so fields bound before
    // it colour nothing.
    for (CReportChart* chart : record.m_latitudeCharts)
    {
        // Both coordinates must be non-zero, so the point waits until the second one is there. The
        // longitude is the x value and the latitude the y value.
        if ((key == 1 || key == 2) && record.m_latitude != 0.0F && record.m_longitude != 0.0F &&
            chart->F_isScatter())
            chart->P_addPoint(record.m_longitude, record.m_latitude);
        const std::string& link = chart->F_getLink();
        if (link.empty())
            continue;
        bool matched = false;
        CReportChart* linked = nullptr;
        int colour = 0;
        int* lastColour = nullptr;
        // The match is noted even while one deviation is still zero; only the colour needs both.
        if ((key == 10 || key == 11) && record.m_northingChart != nullptr &&
            record.m_northingChart->F_getId() == link)
        {
            matched = true;
            if (record.m_northingSd != 0.0F && record.m_eastingSd != 0.0F)
            {
                // The root mean square of the two deviations: 1 and 7 give the root of 50 * 0.5,
                // which is 5. The bin that takes this value is the colour.
                const float error = std::sqrt(
                    (record.m_northingSd * record.m_northingSd + record.m_eastingSd * record.m_eastingSd) *
                    0.5F);
                linked = record.m_northingChart;
                colour = linked->F_getBinIndex(error);
                lastColour = &run.m_northingColour;
            }
        }
        else if (key == 41 && record.m_pairingChart != nullptr && record.m_pairingChart->F_getId() == link)
        {
            matched = true;
            linked = record.m_pairingChart;
            colour = linked->F_getBinIndex(static_cast<float>(record.m_pairingCode));
            lastColour = &run.m_pairingColour;
        }
        if (linked != nullptr)
        {
            // One less than the bins for an interval chart, whose last bin is for the overflow: 5
            // bins give 4 colours there, but 5 in a chart of value bins.
            const int colourCount =
                static_cast<int>(linked->F_getBinCount()) - (linked->F_isIntervale() ? 1 : 0);
            // lastColour points into run, so the colour of one record is still known at the next.
            // It is replaced only after the chart has been given the earlier one.
            chart->P_noteColour(colour, colourCount, *lastColour);
            *lastColour = colour;
        }
        // Charts without a link do not get here; among several linked ones the last decides.
        record.m_sensorFlag = matched;
    }
}

} // namespace

// Split on the first call and kept until the program ends, so the reference stays valid. The
// language makes the initialisation of a local static happen once, even with several threads.
const std::vector<std::string>& CTrackscanWorkerThread::F_getKeyNames()

{
    static const std::vector<std::string> names = F_split(c_keyNames);
    return names;
}

const std::vector<std::string>& CTrackscanWorkerThread::F_getKeyLabels()
{
    static const std::vector<std::string> labels = F_split(c_keyLabels);
    return labels;
}

const std::vector<std::string>& CTrackscanWorkerThread::F_getKeyFields()
{
    static const std::vector<std::string> fields = F_split(c_keyFields);
    return fields;
}

// Answers true only when the engine started and the report was committed under its final name.
// When the engine does not start, a report without record values is still written, but the answer
// is false. The other failures, a stop and an empty window all return before a successful commit.
bool CTrackscanWorkerThread::F_buildReport(_S_analysis& analysis)
{
    // Written under a temporary name: a kill halfway leaves the earlier report whole.
    Platform::CTemporaryFile temporary;
    std::string reason;
    // Declared after temporary and so destroyed before it: the output object is gone before the
    // temporary file object is.
    Platform::CTextOutputFile output;
    // Cleared so that an older error cannot be taken for that of the template.
    errno = 0;
    Platform::CInputFileStream templateFile(m_templatePath, std::ios::binary);
    // Saved at once, since the calls that follow may change errno.
    const int templateError = templateFile.is_open() ? 0 : errno;
    bool created = temporary.F_createFor(m_run.m_outputPath, reason);
    if (created && !output.F_open(temporary.F_getPath()))
    {
        created = false;
        reason = output.F_getErrorText();
    }
    if (!created || !templateFile.is_open())
    {
        // The message of its own, then why: the system's reason, or the template that was not read.
        P_fail(MessageId::outputNotCreated, {m_run.m_outputPath});
        // When both files failed, only the reason for the output is told.
        if (!created)
            P_fail(MessageId::outputWriteFailed, {m_run.m_outputPath, reason});
        else
            P_fail(MessageId::templateNotFound, {m_templatePath, Platform::F_systemErrorText(templateError)});
        return false;
    }
    std::string line;
    // getline removes the line feed, so it is added again. A template without the marker is copied
    // whole, and the data then follow its last line.
    while (std::getline(templateFile, line) && line.find(c_marker) == std::string::npos)
        output.F_write(line + "\n");

    CUdtDataEngine& engine = analysis.m_engine;
    bool runFlag = engine.F_start();
    // The main data file must already be among the inputs at this point.
    const std::string inputPath =
        analysis.m_inputs.F_findDataFile(Business_DataIO::CUdtInputFiles::c_mainIdentifier)->F_getPath();
    if (!runFlag)
        P_fail(MessageId::reportIncomplete, {inputPath});

    CReportCriteria criteria;
    TReportCharts charts;
    _S_runState run;
    // Comes before the scan, which fills these charts and criteria, and needs m_insInformation
    // read already, because the gyro picks the limit.
    P_readReportSettings(criteria, charts, run);
    if (runFlag && !F_scanRecords(analysis, charts, criteria, run))
    {
        // A report of the records read so far would look whole: the earlier one stays.
        m_stopped = true;
        return false;
    }
    // One warning for the whole scan, with the count, the total and the time of the first case,
    // instead of one per record.
    if (run.m_unmeasurableImuRecords != 0)
        P_send(E_warning, MessageId::imuUnmeasurable,
               {inputPath, static_cast<unsigned long long>(run.m_unmeasurableImuRecords),
                static_cast<unsigned long long>(run.m_imuRecords),
                Storage_Qdf::F_fileSecondsText(run.m_firstUnmeasurableImuTicks)});
    // A report of no record would replace the earlier one with nothing to show.
    if (runFlag && (m_run.m_from.F_isValid() || m_run.m_to.F_isValid()) && run.m_recordsInWindow == 0)
    {
        P_send(E_warning, MessageId::windowEmpty, {m_run.m_outputPath});
        m_incomplete = true;
        return false;
    }

    output.F_write(F_reportDataText(run, charts, criteria.F_toScript()));
    // The page's own script follows the data: the rest of the template is always written.
    while (std::getline(templateFile, line))
        output.F_write(line + "\n");
    // Closed and checked before the commit, because a write error may show only when the last data
    // leave the buffer.
    if (!output.F_close())
    {
        P_fail(MessageId::outputWriteFailed, {m_run.m_outputPath, output.F_getErrorText()});
        return false;
    }
    if (!temporary.F_commit(reason))
    {
        P_fail(MessageId::outputWriteFailed, {m_run.m_outputPath, reason});
        return false;
    }
    return runFlag;
}

// Without settings the charts and criteria stay empty and the report shows empty lists. A
// criterion with an unknown id is kept under key 0, while a chart with one is dropped.
void CTrackscanWorkerThread::P_readReportSettings(CReportCriteria& criteria, TReportCharts& charts,
                                                  _S_runState& run)
{
    if (!m_settings)
        return;
    const auto& general = m_settings->m_general;
    for (const auto& item : general.m_acceptanceCriteria.m_criteria.F_getItems())
    {
        const std::string id = item->m_id.F_getText();
        if (id.empty())
            continue;
        criteria.F_add(std::make_unique<CReportCriterion>(id, static_cast<float>(item->m_limit.F_getDouble()),
                                                          item->m_unit.F_getText(),
                                                          static_cast<float>(item->m_ratio.F_getDouble())),
                       F_keyIndexOfName(id));
    }
    int creationIndex = 0;
    for (const auto& item : general.m_statistics.m_charts.F_getItems())
    {
        const std::string id = item->m_id.F_getText();
        const int key = F_keyIndexOfName(id);
        if (id.empty() || key == 0)
            continue;
        // Only charts that are kept take an index, and F_reportDataText restores the order of the
        // settings from it.
        charts.emplace(key, F_makeChart(*item, key, creationIndex++));
    }
    for (const auto& fog : general.m_alignmentStatus.m_fogs.F_getItems())
    {
        // The first entry for the gyro wins; without one m_fogLimit keeps its initial value.
        if (fog->m_id.F_getText() == m_insInformation.m_gyro)
        {
            run.m_fogLimit = fog->m_limit.F_getFloat();
            break;
        }
    }
}

// Feeds the records of the time window to P_addRecordValues. False means a stop request; the end
// of the data and a time past m_to both answer true.
bool CTrackscanWorkerThread::F_scanRecords(_S_analysis& analysis, TReportCharts& charts,
                                           CReportCriteria& criteria, _S_runState& run)
{
    CUdtDataEngine& engine = analysis.m_engine;
    // Holds one key per bound field at the same index, worked out once instead of for each record.
    std::vector<int> fieldKeys;
    for (const CUdtFieldDataSource* field : analysis.m_boundFields)
        fieldKeys.push_back(
            F_keyIndexOfField(field->F_getDataSource().F_getId() + "." + field->F_getFieldName()));

    // A steady clock, so a change of the system time does not disturb the pace of the progress
    // messages.
    auto lastReport = std::chrono::steady_clock::now();
    while (!engine.F_isAtEnd())
    {
        const Tools_DateTime::CDateTimeSpan time = engine.F_getPrimaryTime();
        if (F_isStopRequested())
            return false;
        bool skip = false;
        // Both limits belong to the window: with 100 s to 200 s, a record at 99 s is passed over
        // and those at 100 s and 200 s are taken. A record without a valid time is taken as well.
        if (m_run.m_from.F_isValid() && time.F_isValid() && time.F_getTicks() < m_run.m_from.F_getTicks())
            skip = true;
        // The first time past the limit ends the scan, which relies on the records coming in order
        // of time.
        if (m_run.m_to.F_isValid() && time.F_isValid() && time.F_getTicks() > m_run.m_to.F_getTicks())
            break;
        if (!skip)
        {
            ++run.m_recordsInWindow;
            P_addRecordValues(analysis, fieldKeys, time.F_getTicks(), charts, criteria, run);
        }
        // Done for skipped records too, or the loop would stay on them.
        engine.F_advance();
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > c_progressPeriod)
        {
            // The scan is the second half of the progress: 40 from the engine is sent as 70.
            m_notifier.P_onProgress(50.0F + 0.5F * engine.F_getProgress());
            lastReport = now;
        }
    }
    return true;
}

// Takes the fields in the order they were bound. That order matters, because record carries what
// earlier fields left to the later ones, and it starts fresh on each call.
void CTrackscanWorkerThread::P_addRecordValues(_S_analysis& analysis, const std::vector<int>& fieldKeys,
                                               int64_t ticks, TReportCharts& charts,
                                               CReportCriteria& criteria, _S_runState& run)
{
    _S_recordState record;
    // There are 10000000 ticks in a second. Whole seconds and the rest are converted apart and
    // joined as double before the step down to float: 36005000000 ticks give 3600 + 0.5 = 3600.5.
    const float seconds = static_cast<float>(static_cast<double>(ticks / 10000000) +
                                             static_cast<double>(ticks % 10000000) / 1e7);
    bool imuValues = false;
    bool measurable = true;
    for (std::size_t n = 0; n < analysis.m_boundFields.size(); ++n)
    {
        CValue value;
        if (!analysis.m_engine.F_getDataSourceFieldValue(analysis.m_boundFields[n], value))
            continue;
        // These fields are only tested, not charted; a single bad value marks the whole record.
        if (analysis.m_imuMeasurements[n])
        {
            imuValues = true;
            measurable = measurable && F_isMeasurableImuValue(value);
            continue;
        }
        const int key = fieldKeys[n];
        float number = 0.0F;
        if (!F_evaluateValue(key, value, number, run, record))
            continue;
        P_chartValue(key, number, seconds, charts, criteria, run, record);
        // Must follow P_chartValue, which has just collected the latitude charts used here.
        P_colourLinkedCharts(key, run, record);
    }
    // A record without IMU values is left out of the total given in the warning.
    if (!imuValues)
        return;
    ++run.m_imuRecords;
    if (measurable)
        return;
    // The test sees the count before it is raised, so only the first such record leaves its time.
    if (run.m_unmeasurableImuRecords++ == 0)
        run.m_firstUnmeasurableImuTicks = ticks;
    run.m_imuState = 1;
}
// Prints the object that the page's script reads; entries end with commas, which script literals
// allow. It changes the charts on the way and empties their table, so it serves for one call per
// scan.
std::string CTrackscanWorkerThread::F_reportDataText(const _S_runState& run, TReportCharts& charts,
                                                     const std::string& criteriaText)
{
    TSensorTable& sensors = m_insInformation.m_sensors;
    std::string text;
    // Writes text at a depth of tabs. Without the line feed the next text joins the same line, as
    // the lever arm flags do.
    const auto add = [&text](int tabs, const std::string& line, bool lineFeed = true)
    {
        text.append(static_cast<std::size_t>(tabs), '\t');
        text += line;
        if (lineFeed)
            text += '\n';
    };
    add(1, "var reportData = {");
    add(2, "GeneralNavigationInfos: [");
    add(3, m_informationText);
    add(3, "{id:'FIL',value:'" + F_scriptString(std::filesystem::path(m_run.m_inputPath).stem().string()) +
               "'},");
    add(3, "{id:'PRD',value:'" + F_scriptString(m_insInformation.m_equipment) + "'},");
    add(3, std::string("{id:'PPF',value:'") + (m_processedFile ? "yes" : "no") + "'},");
    // Only the processing project tells the algorithm; a result without one does not claim either.
    add(3, std::string("{id:'PPALGO',value:'") +
               (!m_processedFile       ? "None"
                : !m_projectRead       ? "Unknown"
                : m_optimizedAlgorithm ? "Optimized"
                                       : "Basic") +
               "'},");
    add(2, "],");
    add(2, "AcceptanceCriteria: [");
    add(3, criteriaText);
    add(2, "],");
    add(2, "Charts: [");
    std::vector<CReportChart*> ordered;
    std::set<std::string> ids;
    for (auto& [key, chart] : charts)
    {
        // A repeated id gets dashes until it is free: a second "HeadingSd" becomes "HeadingSd-", a
        // third "HeadingSd--". This must wait until the scan is over, because P_colourLinkedCharts
        // compares links with the ids of the settings.
        std::string id = chart->F_getId();
        while (ids.count(id) != 0)
            id += "-";
        chart->P_setId(id);
        ids.insert(id);
        ordered.push_back(chart.get());
    }
    // The table runs by key; the creation index brings back the order of the settings.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CReportChart* a, const CReportChart* b)
                     { return a->F_getCreationIndex() < b->F_getCreationIndex(); });
    for (CReportChart* chart : ordered)
    {
        chart->P_normalizeCounts();
        add(3, chart->F_toScript());
    }
    // The pointers in ordered dangle from here on and must not be used again.
    charts.clear();
    add(2, "],");
    add(2, "AidingSensors: [");
    for (const auto& [id, entry] : sensors)
        add(3, "{id:'" + F_scriptString(id) + "',active:" + F_bool(entry.m_present) + "},");
    add(2, "],");
    add(2, "AlignmentStatus: [");
    // A processed file gets neither this entry nor StaticRoughAlignment.
    if (!m_processedFile)
        add(3, std::string("{id:'InitialAlignment', success:") + F_bool(run.m_initialAlignment) + "},");
    add(3, std::string("{id:'HeadingPerformance', success:") + F_bool(run.m_headingPerformance) + "},");
    if (!m_processedFile)
        add(3,
            std::string("{id:'StaticRoughAlignment', success:") + F_bool(run.m_staticRoughAlignment) + "},");
    add(3, std::string("{id:'NoIP', success:") + F_bool(run.m_noIp) + "},");
    add(2, "],");
    add(2, "Flags: [");
    // An unknown synchronisation gives no PPS flag instead of a false one.
    if (!m_insInformation.m_timeSynchro.empty())
        add(3, std::string("{id:'PPS', success:") + F_bool(m_insInformation.m_timeSynchro == "pps") + "},");
    add(3, std::string("{id:'UTC', success:") + F_bool(run.m_utc) + "},");
    // Sensors whose missing lever arm does not count against the common flag: GPS_1 without one
    // makes LvArms false, DEPTH without one only its own flag.
    static const std::set<std::string> c_leverArmExempt = {
        "GNSS_PVT", "ZUPT", "DVL_1", "DVL_WT_1", "DVL_BT_1", "DEPTH", "USBL_1", "USBL_2", "LBL"};
    bool leverArms = true;
    bool anyLeverArm = false;
    for (const auto& [id, entry] : sensors)
    {
        if (!entry.m_present)
            continue;
        add(3, "{id:'LvArm." + F_scriptString(id) + "',success:" + F_bool(entry.m_leverArm) + "},", false);
        anyLeverArm = true;
        if (!entry.m_leverArm && c_leverArmExempt.count(id) == 0)
            leverArms = false;
    }
    // With no sensor present there is no common flag, which would otherwise be true with nothing
    // behind it.
    if (anyLeverArm)
        add(3, std::string("{id:'LvArms',success:") + F_bool(leverArms) + "},", false);
    if (anyLeverArm)
        text += '\n';
    // operator[] creates the entry when there is none. Coming after the loops over the sensors, it
    // cannot add a DMI to the lists printed above.
    if (sensors["DMI"].m_present)
    {
        const _S_sensorEntry& dmi = sensors["DMI"];
        add(3, std::string("{id:'DMI', success:") +
                   F_bool(dmi.m_leverArm && dmi.m_misalignment && dmi.m_scaleFactor != 0.0F) + "},");
    }
    // A negative state gives no flag at all; 0 is success, and the 1 set by P_addRecordValues is a
    // failure.
    if (run.m_imuState >= 0)
        add(3, std::string("{id:'IMU', success:") + F_bool(run.m_imuState == 0) + "},");
    add(2, "],");
    add(1, "};");
    return text;
}

} // namespace Application_Trackscan
