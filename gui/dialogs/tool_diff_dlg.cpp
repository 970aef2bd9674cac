#include "gui/dialogs/tool_diff_dlg.h"

#include "gui/framework/base_cnf_general.h"
#include "gui/framework/grid/hg_field_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include <cstdio>
#include <filesystem>

namespace Application_Base_Tool
{
using Application_Base_Configuration::CBaseCnfProcess;

namespace
{

// The data file of a side saved in the settings, when it is still offered and still has that channel.
// Linux paths differ by case, so the saved path must match exactly.
std::optional<std::size_t> F_findSavedChannel(const std::vector<S_exportDataFile>& dataFiles,
                                              const std::string& path, const std::string& channelName)
{
    for (std::size_t i = 0; i < dataFiles.size(); ++i)
        if (dataFiles[i].path == path)
            for (const auto& channel : dataFiles[i].channels)
                if (channel.name == channelName)
                    return i;
    return std::nullopt;
}

} // namespace

CToolTwoSidesDlg::CToolTwoSidesDlg(std::vector<S_exportDataFile> dataFiles, const char* title,
                                   std::optional<std::size_t> leftFile, std::string leftChannel,
                                   std::optional<std::size_t> rightFile, std::string rightChannel,
                                   QWidget* parent)
    : CToolDlg(parent), m_dataFiles(std::move(dataFiles))
{
    setWindowTitle(title);
    if (leftFile && *leftFile < m_dataFiles.size())
        m_sides[0].file = leftFile;
    m_sides[0].channel = std::move(leftChannel);
    if (rightFile && *rightFile < m_dataFiles.size())
        m_sides[1].file = rightFile;
    m_sides[1].channel = std::move(rightChannel);
}

void CToolTwoSidesDlg::P_restore(S_side& side,
                                 const Application_Base_Configuration::CXmlConfigValue& fileName,
                                 const Application_Base_Configuration::CXmlConfigValue& channelName)
{
    if (const auto file = F_findSavedChannel(m_dataFiles, fileName.F_getText(), channelName.F_getText()))
    {
        side.file = file;
        side.channel = channelName.F_getText();
    }
}

void CToolTwoSidesDlg::P_fillChannels(S_side& side, const std::string& select)
{
    const QSignalBlocker blocker(side.channelItem);
    side.channelItem->clear();
    const std::optional<std::size_t> file =
        Application_Base_Export::F_chosenDataFile(side.fileItem, m_dataFiles);
    if (!file)
        return;
    int selected = -1;
    for (const auto& channel : m_dataFiles[*file].channels)
    {
        if (channel.name == select && selected < 0)
            selected = side.channelItem->count();
        side.channelItem->addItem(QString::fromStdString(channel.displayName));
    }
    side.channelItem->setCurrentIndex(selected);
}

void CToolTwoSidesDlg::P_addTargetAndJoin(QFormLayout* general)
{
    m_targetItem = new QLineEdit(QString::fromStdString(m_targetPath));
    m_targetItem->setToolTip("Destination file");
    general->addRow("Target", m_targetItem);
    m_joinItem = new QComboBox;
    m_joinItem->setToolTip("Jointure of the left and right part for time synchronization");
    m_joinItem->addItems({"Any", "Left", "Right", "Both"});
    m_joinItem->setCurrentIndex(m_join);
    general->addRow("Join", m_joinItem);
}

QFormLayout* CToolTwoSidesDlg::F_addSideGroup(S_side& side, const char* title)
{
    QFormLayout* form = F_addGroup(
        title, QString("Information about the %1 part of the comparison").arg(QString(title).toLower()));
    side.fileItem =
        Application_Base_Export::F_addDataFileRow(form, "File name", "File to collect data from", m_dataFiles,
                                                  side.file, [this, &side] { P_onFileChosen(side); });
    side.channelItem = new QComboBox;
    side.channelItem->setToolTip("Channel to collect data from");
    form->addRow("Channel", side.channelItem);
    return form;
}

void CToolTwoSidesDlg::P_onFileChosen(S_side& side)
{
    P_fillChannels(side, "");
    if (side.channelItem->count() > 0)
        side.channelItem->setCurrentIndex(0);
}

bool CToolTwoSidesDlg::F_validateSide(S_side& side)
{
    const std::optional<std::size_t> file =
        Application_Base_Export::F_chosenDataFile(side.fileItem, m_dataFiles);
    if (!file)
        return F_refuse(side.fileItem, "Please select a data file.");
    side.file = file;
    const int channel = side.channelItem->currentIndex();
    if (channel < 0)
        return F_refuse(side.channelItem, "Please select a channel.");
    const auto& channels = m_dataFiles[*side.file].channels;
    if (static_cast<std::size_t>(channel) >= channels.size())
        return false;
    side.channel = channels[static_cast<std::size_t>(channel)].name;
    return true;
}

bool CToolTwoSidesDlg::F_validateTargetAndSides()
{
    const std::string target = m_targetItem->text().trimmed().toStdString();
    if (target.empty())
        return F_refuse(m_targetItem, "Target file must be specified.");
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return F_refuse(m_targetItem, "Target folder must exist.");
    const int join = m_joinItem->currentIndex();
    if (!F_validateSide(m_sides[0]) || !F_validateSide(m_sides[1]))
        return false;
    // The target is never one of the inputs: the run deletes it first.
    for (const S_side& side : m_sides)
        if (std::filesystem::equivalent(target, m_dataFiles[*side.file].path, error))
            return F_refuse(m_targetItem, "The target file must not be a source file.");
    if (std::filesystem::exists(target, error) &&
        !F_confirm("The target file already exists, this file will be overwritten.", false))
        return false;
    m_targetPath = target;
    if (join >= 0 && join <= 3)
        m_join = join;
    return true;
}

void CToolTwoSidesDlg::P_appendJoin(std::vector<std::string>& arguments) const
{
    if (m_join >= 1 && m_join <= 3)
        arguments.insert(arguments.end(), {"/join", Application_Base_Configuration::F_joinKeyword(m_join)});
}

void CToolTwoSidesDlg::P_appendFilesAndTarget(std::vector<std::string>& arguments) const
{
    for (const S_side& side : m_sides)
        if (side.file)
            arguments.push_back(m_dataFiles[*side.file].path);
    arguments.push_back(m_targetPath);
}

// ---- QDF differences

CToolDiffDlg::CToolDiffDlg(std::vector<S_exportDataFile> dataFiles, std::optional<std::size_t> leftFile,
                           std::string leftChannel, QWidget* parent)
    : CToolTwoSidesDlg(std::move(dataFiles), "Compute Qdf file differences", leftFile, std::move(leftChannel),
                       std::nullopt, std::string(), parent)
{
}

void CToolDiffDlg::P_initialize()
{
    CToolDlg::P_initialize();
    auto* settings = F_settingsSection();
    if (settings == nullptr)
        return;
    m_targetPath = settings->diff->targetFileName->F_getText();
    m_join = Application_Base_Configuration::F_readJoin(*settings->diff->join);
    m_projectPositions = settings->diff->projectPos->F_getBool();
    if (!m_sides[0].file)
        P_restore(m_sides[0], *settings->diff->leftDiff->fileName, *settings->diff->leftDiff->channel);
    P_restore(m_sides[1], *settings->diff->rightDiff->fileName, *settings->diff->rightDiff->channel);
}

void CToolDiffDlg::P_fillProperties()
{
    CToolDlg::P_fillProperties();
    QFormLayout* general = F_generalGroup();
    P_addTargetAndJoin(general);
    m_projectPosItem = new QCheckBox("Yes");
    m_projectPosItem->setToolTip(
        "Indicates if differences on geographic position should be computed in meters");
    m_projectPosItem->setChecked(m_projectPositions);
    general->addRow("Project pos", m_projectPosItem);
    const char* titles[] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i)
    {
        F_addSideGroup(m_sides[i], titles[i]);
        P_fillChannels(m_sides[i], m_sides[i].channel);
    }
}

bool CToolDiffDlg::F_validate()
{
    if (!CToolDlg::F_validate())
        return false;
    const bool projectPositions = m_projectPosItem->isChecked();
    if (!F_validateTargetAndSides())
        return false;
    m_projectPositions = projectPositions;
    if (auto* settings = F_settingsSection())
    {
        auto& diff = *settings->diff;
        diff.targetFileName->F_setText(m_targetPath);
        diff.join->F_setText(Application_Base_Configuration::F_joinKeyword(m_join));
        diff.projectPos->F_setBool(m_projectPositions);
        for (int i = 0; i < 2; ++i)
        {
            auto* fileName = i == 0 ? diff.leftDiff->fileName : diff.rightDiff->fileName;
            auto* channel = i == 0 ? diff.leftDiff->channel : diff.rightDiff->channel;
            fileName->F_setText(m_dataFiles[*m_sides[i].file].path);
            channel->F_setText(m_sides[i].channel);
        }
    }
    return true;
}

std::optional<std::vector<std::string>> CToolDiffDlg::F_getArguments()
{
    std::vector<std::string> arguments{F_program(&CBaseCnfProcess::twinmark), "/remote"};
    Application_Base_Export::P_appendPeriod(arguments, F_period());
    if (!m_sides[0].channel.empty() && !m_sides[1].channel.empty())
        arguments.insert(arguments.end(), {"/c", m_sides[0].channel, m_sides[1].channel});
    P_appendJoin(arguments);
    arguments.insert(arguments.end(), {"/projectPos", m_projectPositions ? "yes" : "no"});
    P_appendFilesAndTarget(arguments);
    return arguments;
}

// ---- trajectory separation

CToolNavDiffDlg::CToolNavDiffDlg(std::vector<S_exportDataFile> dataFiles, std::optional<std::size_t> leftFile,
                                 std::string leftChannel, std::optional<std::size_t> rightFile,
                                 std::string rightChannel, QWidget* parent)
    : CToolTwoSidesDlg(std::move(dataFiles), "Compute trajectory separation", leftFile,
                       std::move(leftChannel), rightFile, std::move(rightChannel), parent)
{
}

void CToolNavDiffDlg::P_initialize()
{
    CToolDlg::P_initialize();
    auto* settings = F_settingsSection();
    if (settings == nullptr)
        return;
    m_join = Application_Base_Configuration::F_readJoin(*settings->navDiff->join);
    if (!m_sides[0].file)
        P_restore(m_sides[0], *settings->navDiff->leftNavDiff->fileName,
                  *settings->navDiff->leftNavDiff->channel);
    if (!m_sides[1].file)
        P_restore(m_sides[1], *settings->navDiff->rightNavDiff->fileName,
                  *settings->navDiff->rightNavDiff->channel);
}

void CToolNavDiffDlg::P_fillFields(S_side& side)
{
    side.fieldItem->clear();
    side.fields.clear();
    side.fieldItem->addItem("Automatic");
    side.fieldItem->setCurrentIndex(0);
    const std::optional<std::size_t> file =
        Application_Base_Export::F_chosenDataFile(side.fileItem, m_dataFiles);
    const int channel = side.channelItem->currentIndex();
    if (!file || channel < 0)
        return;
    const auto& fields = m_dataFiles[*file].channels[static_cast<std::size_t>(channel)].fields;
    const std::vector<std::size_t> candidates = Application_Base_Export::F_positionCandidates(fields);
    // A single triple is what "Automatic" finds anyway.
    if (candidates.size() < 2)
        return;
    for (std::size_t candidate : candidates)
    {
        side.fields.push_back(fields[candidate].name);
        // The label without the leading tab of the export dialogs.
        side.fieldItem->addItem(
            QString::fromStdString(Application_Base_Export::F_positionLabel(fields, candidate).substr(1)));
    }
}

void CToolNavDiffDlg::P_fillProperties()
{
    CToolDlg::P_fillProperties();
    QFormLayout* general = F_generalGroup();
    m_labelItem = new QLineEdit;
    m_labelItem->setToolTip("Description of the destination file");
    general->addRow("Label", m_labelItem);
    P_addTargetAndJoin(general);
    const char* titles[] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i)
    {
        S_side& side = m_sides[i];
        QFormLayout* form = F_addSideGroup(side, titles[i]);
        side.fieldItem = new QComboBox;
        side.fieldItem->setToolTip("Fields used to extract geographic informations");
        form->addRow("Geographic field", side.fieldItem);
        P_fillChannels(side, side.channel);
        P_fillFields(side);
        connect(side.channelItem, &QComboBox::currentIndexChanged, this,
                [this, &side] { P_fillFields(side); });
    }
}

void CToolNavDiffDlg::P_onFileChosen(S_side& side)
{
    CToolTwoSidesDlg::P_onFileChosen(side);
    P_fillFields(side);
}

bool CToolNavDiffDlg::F_validateSide(S_side& side)
{
    if (!CToolTwoSidesDlg::F_validateSide(side))
        return false;
    const int field = side.fieldItem->currentIndex();
    side.field.clear();
    if (field >= 1)
    {
        if (static_cast<std::size_t>(field) > side.fields.size())
            return false;
        side.field = side.fields[static_cast<std::size_t>(field) - 1];
    }
    return true;
}

bool CToolNavDiffDlg::F_validate()
{
    if (!CToolDlg::F_validate())
        return false;
    const std::string label = m_labelItem->text().toStdString();
    if (!F_validateTargetAndSides())
        return false;
    m_label = label;
    if (auto* settings = F_settingsSection())
    {
        auto& navDiff = *settings->navDiff;
        navDiff.join->F_setText(Application_Base_Configuration::F_joinKeyword(m_join));
        for (int i = 0; i < 2; ++i)
        {
            auto* fileName = i == 0 ? navDiff.leftNavDiff->fileName : navDiff.rightNavDiff->fileName;
            auto* channel = i == 0 ? navDiff.leftNavDiff->channel : navDiff.rightNavDiff->channel;
            auto* field = i == 0 ? navDiff.leftNavDiff->field : navDiff.rightNavDiff->field;
            fileName->F_setText(m_dataFiles[*m_sides[i].file].path);
            channel->F_setText(m_sides[i].channel);
            field->F_setText(m_sides[i].field);
        }
    }
    return true;
}

double CToolNavDiffDlg::F_timeOffset(const S_side& side) const
{
    if (!side.file)
        return 0.0;
    const S_exportDataFile& file = m_dataFiles[*side.file];
    double offset = file.timeOffset;
    for (const auto& channel : file.channels)
        if (channel.name == side.channel)
        {
            offset += channel.timeOffset;
            break;
        }
    return offset;
}

std::optional<std::vector<std::string>> CToolNavDiffDlg::F_getArguments()
{
    std::vector<std::string> arguments{F_program(&CBaseCnfProcess::twintrack), "/remote"};
    Application_Base_Export::P_appendPeriod(arguments, F_period());
    const auto named = [](const S_side& side)
    { return side.field.empty() ? side.channel : side.channel + "." + side.field; };
    if (!m_sides[0].channel.empty() && !m_sides[1].channel.empty())
        arguments.insert(arguments.end(), {"/c", named(m_sides[0]), named(m_sides[1])});
    P_appendJoin(arguments);
    const char* names[] = {"left", "right"};
    for (int i = 0; i < 2; ++i)
        if (const double offset = F_timeOffset(m_sides[i]); offset != 0.0)
            arguments.insert(arguments.end(),
                             {"/toffset", names[i], Application_Base_Export::F_fixed(offset, 4)});
    P_appendFilesAndTarget(arguments);
    return arguments;
}

void CToolNavDiffDlg::P_onRunEnd(const S_childEnd& end)
{
    CToolDlg::P_onRunEnd(end);
    std::error_code error;
    // After a failed run the target is its earlier file, if any: only a made result joins the
    // project.
    if (end.F_succeeded() && std::filesystem::is_regular_file(m_targetPath, error) && m_onResult)
        m_onResult(m_targetPath, m_label);
}

} // namespace Application_Base_Tool
