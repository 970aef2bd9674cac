#pragma once

#include "business/data_model/data_layer.h"
#include "business/project/qdf_data_file.h"
#include "foundation/process.h"
#include "gui/dialogs/export_dlg.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hg_field_control.h"
#include "platform/tests/support/temporary_folder.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace Dialogs_Test
{

// A fresh folder of a unique name under the temporary folder, removed with the object (tests run in
// parallel processes).
class CScratchFolder : public Test_Support::CTemporaryFolder
{
  public:
    explicit CScratchFolder(const std::string& name) : CTemporaryFolder("gui_dialogs_" + name) {}
};

inline std::string F_readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every entry of a folder (the hidden ones included) with the bytes of a file, "(folder)" for a
// folder.
inline std::map<std::string, std::string> F_contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? F_readFile(entry.path().string()) : "(folder)";
    return contents;
}

// Writes the demo mission's result file (channel "demo-nav") of count points.
inline bool F_writeDemoResult(const std::string& path, int count)
{
    Communication_Process::CProcess writer;
    if (!writer.F_start({DEMO_RESULT_PROGRAM, path, std::to_string(count)}, false))
        return false;
    while (writer.F_isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return writer.F_getExitCode() == 0;
}

// The records as the program makes them from a project: each file with its project data file and
// each channel with its data-model layer, made here (living to the end of the tests) for those the
// test did not give.
inline std::vector<Application_Base_Export::S_exportDataFile>
F_withSources(std::vector<Application_Base_Export::S_exportDataFile> files)
{
    static const Business_Processing::CProcessingTimeReference reference;
    static std::deque<Business_Processing::CQdfDataFile> sources;
    static std::deque<std::unique_ptr<Business_DataModel::CDataLayer>> layers;
    for (Application_Base_Export::S_exportDataFile& file : files)
    {
        if (file.source == nullptr)
            file.source = &sources.emplace_back(file.path, Tools_DateTime::CDateTimeSpan(), reference);
        for (Application_Base_Export::S_exportChannel& channel : file.channels)
            if (channel.layer == nullptr)
            {
                layers.push_back(
                    std::make_unique<Business_DataModel::CDataLayer>(file.source, 0, channel.name, "", 0, 0));
                layers.back()->P_setDisplayName(channel.displayName);
                channel.layer = layers.back().get();
            }
    }
    return files;
}

// A data-file row's choice as its browse button makes it: the offered file at that index.
inline void P_chooseDataFile(Tools_Controls_HierarchicalGrid::CHGFieldControl* row, std::size_t index)
{
    Application_Base_Export::F_dataFileItem(row)->F_onClickButton(
        [index](const std::vector<const Business_Processing::CQdfDataFile*>& offered)
        { return index < offered.size() ? offered[index] : nullptr; });
}

// What a row shows.
inline std::string F_shown(const Tools_Controls_HierarchicalGrid::CHGFieldControl* row)
{
    return row->F_getFieldItem()->F_getValueText();
}

} // namespace Dialogs_Test
