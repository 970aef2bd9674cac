// The channel statistics of the time views: one field over a period of a QDF channel larger than
// the statistics item's capacity, read in one pass, and a short period at the channel's end found by
// bisection.
#include "gui/dialogs/statistics_collector.h"

#include "business/project/cormal_ins_project.h"
#include "business/views/statistics.h"
#include "gui/framework/base_document.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
// At 10 ms a packet the channel spans 20,000 s, a little over five and a half hours.
constexpr std::size_t c_count = 2000000;
constexpr int64_t c_tick = 100000; // 10 ms

// Owns the project for one call of P_collect; F_getProject lends a raw pointer that dies with the
// document. Messages are dropped, so whatever an action reports through P_showMessage leaves no
// trace in the output.
class CDocument : public Application_Base::CBaseDocument
{
  public:
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string&) override {}
    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
};

// The channel's file, written once and removed at the end of the run.
struct S_channelFile
{
    std::string path;
    ~S_channelFile() { std::filesystem::remove(path); }
};

const std::string& F_channelFile()
{
    // The static is built on the first call, outside the timed loop, and later calls reuse the
    // file. The lambda returns just the path, and the braces build the one S_channelFile in place:
    // a temporary one would delete the file in its destructor.
    static const S_channelFile file{
        []
        {
            // The process number keeps the files of simultaneous runs apart.
            const std::string file = (std::filesystem::temp_directory_path() /
                                      ("statistics_bench_" + std::to_string(::getpid()) + ".qdf"))
                                         .string();
            Storage_Qdf::CQdfFile qdf;
            qdf.F_open(file, 1);
            Storage_Qdf::CQdfPacketDef* def = qdf.F_addPacketDef(7, 1);
            // The order of these two calls gives the field indexes used below: 0 for the date, 1
            // for the value.
            def->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0);
            def->F_addField("value", "Value", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 0);
            Storage_Qdf::CQdfChannel* channel = qdf.F_addChannel(1, "NAV", "navigation", 7);
            Storage_Qdf::_S_qdfHeader header;
            header.P_setCreator("statistics bench", "1", "nav.qdf");
            qdf.F_writeHeader(header);
            Storage_Qdf::CQdfFixedSizePacket packet(*def);
            for (std::size_t i = 0; i < c_count; ++i)
            {
                // Dates rise strictly with i, as a bisection by time needs: packet 150 is dated
                // 15,000,000 ticks, or 1.5 s. The sine repeats about every 6,283 packets.
                packet.F_setFieldDate(0, Tools_DateTime::CDateTime(static_cast<uint64_t>(i) * c_tick));
                packet.F_setFieldDouble(1, std::sin(static_cast<double>(i) * 0.001));
                channel->F_writePacket(packet);
            }
            qdf.F_close();
            return file;
        }()};
    return file.path;
}

Business_Processing::CProcessingTime F_at(int64_t ticks)
{
    return Business_Processing::CProcessingTime(Tools_DateTime::CDateTimeSpan(ticks));
}

// The document, data file and statistics item are set up before the loop, so the time covers the
// update action alone. The item stays owned by the project, hence the document must outlive the
// loop.
void P_collect(benchmark::State& state, int64_t from, int64_t to)
{
    CDocument document;
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(F_channelFile());
    document.F_doUserAction(new Application_Base_UserActions::CAddStatistics(
        "s", F_at(from), F_at(to), &document, file, "NAV", "value", "", 0));
    Business_Project::CStatistics* item = document.m_project->F_getStatistics().back().get();
    for (auto _ : state)
    {
        document.F_doUserAction(new Application_Base_UserActions::CUpdateStatistics(&document, item));
        benchmark::DoNotOptimize(item->F_getSd());
    }
    state.counters["values"] = item->F_getCount();
}

void BM_WholeChannel(benchmark::State& state)
{
    // The end lies one tick step past the last packet, which is dated (c_count - 1) * c_tick.
    P_collect(state, 0, static_cast<int64_t>(c_count) * c_tick);
}
BENCHMARK(BM_WholeChannel)->Unit(benchmark::kMillisecond);

void BM_LastSecond(benchmark::State& state)
{
    // The end is the last packet's own date; 100 steps back is packet 1,999,899, one second
    // earlier.
    const int64_t end = static_cast<int64_t>(c_count - 1) * c_tick;
    P_collect(state, end - 100 * c_tick, end);
}
BENCHMARK(BM_LastSecond)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
