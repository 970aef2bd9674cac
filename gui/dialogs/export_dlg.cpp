#include "gui/dialogs/export_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <charconv>
#include <filesystem>
#include <thread>

namespace Application_Base_Export
{
namespace
{
constexpr int c_pollPeriodMs = 500;

// A bound as typed, in seconds; empty text leaves it unset. False when the text does not parse.
bool F_parseBound(const QString& typed, std::optional<double>& bound)
{
    const std::string text = typed.trimmed().toStdString();
    bound.reset();
    if (text.empty())
        return true;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    bound = value;
    return true;
}

bool F_fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

std::vector<std::size_t> F_positionCandidates(const std::vector<S_exportField>& fields)
{
    using E = S_exportField::E_nature;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i + 2 < fields.size(); ++i)
        if (fields[i].nature == E::latitude && fields[i + 1].nature == E::longitude &&
            (fields[i + 2].nature == E::altitude || fields[i + 2].nature == E::immersion))
            candidates.push_back(i);
    return candidates;
}

std::string F_positionLabel(const std::vector<S_exportField>& fields, std::size_t latitude)
{
    std::string label = "\t";
    for (const std::string& group : fields[latitude].groups)
        label += group + " / ";
    return label + fields[latitude].label + ", " + fields[latitude + 1].label + ", " +
           fields[latitude + 2].label;
}

CExportDlg::CExportDlg(std::vector<S_exportDataFile> dataFiles, std::size_t dataFile,
                       std::string defaultExtension, QWidget* parent)
    : QDialog(parent), m_dataFiles(std::move(dataFiles)), m_dataFile(dataFile),
      m_defaultExtension(std::move(defaultExtension))
{
    setWindowTitle("Export data");
    setSizeGripEnabled(true);
    resize(602, 458);

    auto* layout = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* groups = new QWidget(area);
    m_groups = new QVBoxLayout(groups);
    area->setWidget(groups);
    layout->addWidget(area, 1);

    auto* run = new QHBoxLayout;
    m_start = new QPushButton("Start", this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    run->addWidget(m_start);
    run->addWidget(m_progress, 1);
    layout->addLayout(run);
    m_openAtEnd = new QCheckBox("Open the target file at the end of process", this);
    m_closeAtEnd = new QCheckBox("Close window at the end of process", this);
    m_openAtEnd->setChecked(true);
    m_closeAtEnd->setChecked(true);
    layout->addWidget(m_openAtEnd);
    layout->addWidget(m_closeAtEnd);

    m_timer = new QTimer(this);
    m_timer->setInterval(c_pollPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CExportDlg::P_onTimer);
    connect(m_start, &QPushButton::clicked, this, &CExportDlg::P_onStartStop);
    // Receiver threads only wake the GUI thread; all work on the queue happens here.
    m_runner.P_setWake([this]
                       { QMetaObject::invokeMethod(this, &CExportDlg::P_onPosted, Qt::QueuedConnection); });
}

CExportDlg::~CExportDlg()
{
    m_timer->stop();
    if (m_settings != nullptr)
    {
        m_settings->openAtEnd->F_setBool(m_openAtEnd->isChecked());
        m_settings->closeAtEnd->F_setBool(m_closeAtEnd->isChecked());
        m_settings->width->F_setInt(width());
        m_settings->height->F_setInt(height());
    }
    // The runner stops the child (ending it when it does not stop) and joins its receivers; the
    // files of an unfinished run go with it.
    if (m_running && m_runner.F_isActive())
    {
        m_runner.P_stop();
        for (int i = 0; i < 20 && m_runner.F_isActive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_runner.P_terminate();
        m_runner.F_finish();
        F_deleteFiles(m_runFiles);
    }
}

void CExportDlg::P_open()
{
    P_initialize();
    P_fillProperties();
    m_groups->addStretch(1);
}

void CExportDlg::P_initialize()
{
    if (m_settings != nullptr)
    {
        resize(m_settings->width->F_getInt(), m_settings->height->F_getInt());
        m_openAtEnd->setChecked(m_settings->openAtEnd->F_getBool());
        m_closeAtEnd->setChecked(m_settings->closeAtEnd->F_getBool());
        m_targetFolder = m_settings->targetFolder->F_getText();
        // A bound that no longer parses opens as empty.
        if (!F_parseBound(QString::fromStdString(m_settings->from->F_getText()), m_period.from))
            m_period.from.reset();
        if (!F_parseBound(QString::fromStdString(m_settings->to->F_getText()), m_period.to))
            m_period.to.reset();
    }
    if (const S_exportDataFile* file = F_dataFile())
        m_targetPath = F_getDefaultTarget(file->path);
}

std::string CExportDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    return F_defaultTarget(sourcePath, m_targetFolder, m_defaultExtension);
}

QFormLayout* CExportDlg::F_addGroup(const QString& title, const QString& description)
{
    auto* group = new QGroupBox(title);
    group->setToolTip(description);
    auto* form = new QFormLayout(group);
    m_groups->addWidget(group);
    return form;
}

void CExportDlg::P_fillProperties()
{
    QFormLayout* general = F_addGroup("General", "");
    m_source = new QComboBox;
    m_source->setEditable(false);
    m_source->setToolTip("File containing the data to be exported.");
    for (const S_exportDataFile& file : m_dataFiles)
        m_source->addItem(QString::fromStdString(file.path));
    m_source->setCurrentIndex(m_dataFile < m_dataFiles.size() ? static_cast<int>(m_dataFile) : -1);
    general->addRow("Source", m_source);
    m_target = new QLineEdit(QString::fromStdString(m_targetPath));
    m_target->setToolTip("Destination file.");
    general->addRow("Target", m_target);
    connect(m_source, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                m_dataFile = index < 0 ? m_dataFiles.size() : static_cast<std::size_t>(index);
                if (const S_exportDataFile* file = F_dataFile())
                    m_target->setText(QString::fromStdString(F_getDefaultTarget(file->path)));
                P_onSourceChanged();
            });

    QFormLayout* period = F_addGroup("Period", "Restrict export to a defined period.");
    m_from = new QLineEdit(m_period.from ? QString::fromStdString(F_fixed(*m_period.from, 3)) : QString());
    m_to = new QLineEdit(m_period.to ? QString::fromStdString(F_fixed(*m_period.to, 3)) : QString());
    period->addRow("From", m_from);
    period->addRow("To", m_to);
}

const S_exportDataFile* CExportDlg::F_dataFile() const
{
    return m_dataFile < m_dataFiles.size() ? &m_dataFiles[m_dataFile] : nullptr;
}

std::string CExportDlg::F_program(const std::string& fileName) const
{
    return F_programPath(m_guiFolder, fileName);
}

bool CExportDlg::F_refuse(QWidget* item, const QString& text)
{
    P_warn(text);
    if (item != nullptr)
        item->setFocus();
    return false;
}

bool CExportDlg::F_validate()
{
    if (F_dataFile() == nullptr)
        return F_refuse(m_source, "Source file must be specified.");
    const std::string target = m_target->text().trimmed().toStdString();
    if (target.empty())
        return F_refuse(m_target, "Target file must be specified.");
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty())
        folder = ".";
    if (!std::filesystem::is_directory(folder, error))
        return F_refuse(m_target, "Target folder must exist.");
    m_targetPath = target;
    // The target is never one of the inputs: the run deletes it first.
    for (const S_exportDataFile& file : m_dataFiles)
        if (std::filesystem::equivalent(file.path, target, error))
            return F_refuse(m_target, "The target file must not be a source file.");
    if (!F_parseBound(m_from->text(), m_period.from))
        return F_refuse(m_from, "Invalid processing time.");
    if (!F_parseBound(m_to->text(), m_period.to))
        return F_refuse(m_to, "Invalid processing time.");
    if (m_settings != nullptr)
    {
        m_settings->from->F_setText(m_period.from ? m_from->text().trimmed().toStdString() : "");
        m_settings->to->F_setText(m_period.to ? m_to->text().trimmed().toStdString() : "");
    }
    return true;
}

void CExportDlg::P_onStartStop()
{
    if (m_running)
        P_stop();
    else
        P_start();
}

void CExportDlg::P_start()
{
    if (!F_validate())
        return;
    if (F_fileExists(m_targetPath) &&
        !F_confirm("The target file already exists, this file will be overwritten.", false))
        return;
    const std::optional<std::vector<std::string>> arguments = F_getArguments();
    if (!arguments)
        return;
    m_runFiles = F_outputFiles(m_targetPath);
    F_deleteFiles(m_runFiles);
    m_stopCount = 0;
    if (!m_runner.F_start(*arguments))
    {
        P_warn("Launching of the child process failed.");
        return;
    }
    m_running = true;
    m_start->setText("Stop");
    m_progress->setValue(0);
    m_timer->start();
}

void CExportDlg::P_stop()
{
    if (!m_runner.F_isActive())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_stopCount == 0)
        m_firstStop = now;
    m_runner.P_stop();
    ++m_stopCount;
    if (m_stopCount > 1 && now - m_firstStop > std::chrono::seconds(5) &&
        F_confirm("The process seems to be freezed, do you want to terminate the process ?\n\n"
                  "If you terminate the process the output data may be corrupted.",
                  true))
        m_runner.P_terminate();
}

void CExportDlg::P_onTimer()
{
    if (!m_running)
    {
        m_timer->stop();
        return;
    }
    if (!m_runner.F_isActive())
        P_onProcessEnd();
}

void CExportDlg::P_onPosted()
{
    const float progress = m_runner.F_takeProgress();
    if (m_running)
        m_progress->setValue(static_cast<int>(progress));
    for (const S_childMessage& message : m_runner.F_takeMessages())
        if (m_output)
            m_output(message.level, message.text);
}

void CExportDlg::P_onProcessEnd()
{
    m_timer->stop();
    m_lastEnd = m_runner.F_finish();
    // The last lines of the child are in the queue now.
    P_onPosted();
    m_start->setText("Start");
    m_progress->setValue(0);
    m_running = false;
    if (!m_lastEnd->F_succeeded())
    {
        // A stopped, killed or failed run leaves no partial output behind.
        F_deleteFiles(m_runFiles);
        P_warn("The export did not complete. Please check the output panel for more details.");
    }
    else if (!F_fileExists(m_targetPath))
        P_warn("The target file does not exist. Please check the output panel for more details.");
    else if (m_openAtEnd->isChecked() &&
             !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(m_targetPath))))
        P_warn("There is no application associated with this type of extension.");
    if (m_closeAtEnd->isChecked())
        accept();
}

void CExportDlg::closeEvent(QCloseEvent* event)
{
    if (m_running && m_runner.F_isActive())
    {
        P_inform("The process must be stopped before closing this window.");
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CExportDlg::reject()
{
    if (m_running && m_runner.F_isActive())
    {
        P_inform("The process must be stopped before closing this window.");
        return;
    }
    QDialog::reject();
}

void CExportDlg::P_warn(const QString& text)
{
    QMessageBox::warning(this, windowTitle(), text);
}

bool CExportDlg::F_confirm(const QString& text, bool warning)
{
    const auto answer =
        warning ? QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel)
                : QMessageBox::question(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel);
    return answer == QMessageBox::Ok;
}

void CExportDlg::P_inform(const QString& text)
{
    QMessageBox::information(this, windowTitle(), text);
}

} // namespace Application_Base_Export
