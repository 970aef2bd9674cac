// Reads arbitrary bytes as one of the analyser's XML inputs (built once for each,
// TRACKSCAN_FUZZ_INPUT): 0, its settings file "Trackscan.conf.xml" with every value read the ways
// the analyser reads it, through the settings reader that every program shares; 1, the decoder's
// configuration log, for the report's INS and sensor sections. Nothing may crash, leak, hang or
// take memory out of proportion with the file.

#include "analyser/configuration_log_file.h"
#include "analyser/trackscan_config_file.h"
#include "platform/fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>

#ifndef TRACKSCAN_FUZZ_INPUT
#error "TRACKSCAN_FUZZ_INPUT chooses the input"
#endif

namespace
{

using Application::CXmlConfigReadOnlyValue;

std::size_t F_read(const CXmlConfigReadOnlyValue& value)
{
    return value.F_getText().size() + static_cast<std::size_t>(value.F_getInt()) + value.F_getUInt() +
           static_cast<std::size_t>(value.F_getDouble() > 0.0) + static_cast<std::size_t>(value.F_getBool());
}

template <class... T> std::size_t F_readAll(const T&... values)
{
    return (F_read(values) + ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::F_memoryFile(0, data, size);
    if (path.empty())
        return 0;
#if TRACKSCAN_FUZZ_INPUT == 0
    Application_Trackscan_Configuration::CTrackscanConfigFile settings;
    if (!settings.F_load(path))
        return 0;
    const auto& general = settings.m_general;
    std::size_t sum = F_readAll(general.m_htmlLocation, general.m_utcSearch.m_maxPacketCount);
    for (const auto& criterion : general.m_acceptanceCriteria.m_criteria.F_getItems())
        sum += F_readAll(criterion->m_id, criterion->m_limit, criterion->m_unit, criterion->m_ratio);
    for (const auto& chart : general.m_statistics.m_charts.F_getItems())
        sum += F_readAll(chart->m_id, chart->m_type, chart->m_afterAlign, chart->m_intervale, chart->m_unit,
                         chart->m_keys, chart->m_labels, chart->m_decim, chart->m_link, chart->m_title,
                         chart->m_projected);
    for (const auto& fog : general.m_alignmentStatus.m_fogs.F_getItems())
        sum += F_readAll(fog->m_id, fog->m_limit, fog->m_unit, fog->m_filters);
    std::string saved;
    settings.F_getDocument()->F_saveText(saved);
    static volatile std::size_t sink;
    sink = sum + saved.size();
    return 0;
#else
    bool valid = false;
    Storage_Xml::F_testConfigurationLogFile(path, valid);
    Application_Trackscan::_S_insInformation information;
    Storage_Xml::F_loadConfigurationLog(path, information);
    return 0;
#endif
}
