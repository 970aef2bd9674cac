/*
 * Runs a tool program as a child process behind a dialog with a Start/Stop button, a progress bar
 * and a log callback. P_start takes the arguments and output files from F_prepareRun, puts the
 * earlier outputs on hold, starts the runner and then a timer that watches for the end.
 * P_onProcessEnd closes a run, on the timer or on a late Stop, and either releases the earlier
 * outputs or restores them. m_running is cleared there and not when the child exits, so for a
 * short time it can be true while the runner is no longer active. The functions at the top find
 * the program and read typed time bounds.
 */
#include "gui/dialogs/child_dlg.h"

#include "gui/framework/tool_programs.h"

#include "business/data_model/adaptor_library.h"
#include "gui/dialogs/export_command.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/dialogs/wheel_focus_guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Application_Base_Export
{
namespace
{
constexpr int c_pollPeriodMs = 500;

// The tool programs' names as a new settings file has them.
const Application_Base_Configuration::CBaseCnfProcess& F_defaultProcess()
{
    // The process section is built on the file, so the file must be declared first: members are
    // constructed in declaration order.
    struct S_defaults
    {
        Application::CXmlConfigFile file;
        Application_Base_Configuration::CBaseCnfProcess process{file};
    };
    // Static, because the caller gets a reference into it.
    static const S_defaults defaults;
    return defaults.process;
}
} // namespace

// The key is a pointer to a member of the section, so one function serves all the tool programs.
// Without a section the default names are used.
std::string F_toolProgram(const Application_Base_Configuration::CBaseCnfProcess* process, T_programKey key,
                          const std::string& guiFolder)
{
    const Application_Base_Configuration::CBaseCnfProcess& section =
        process != nullptr ? *process : F_defaultProcess();
    return F_programPath(guiFolder, (section.*key)->F_getString());
}

// Empty text is a success without a bound, so the caller must look at both the result and the
// bound.
bool F_parseTimeBound(const QString& typed, std::optional<double>& bound)
{
    const std::string text = typed.trimmed().toStdString();
    bound.reset();
    if (text.empty())
        return true;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12.5" is read, while "12.5s" stops before the "s" and is
    // refused. The decimal mark is a point whatever the locale, as from_chars ignores it.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    bound = value;
    return true;
}

// With a library, its adaptor decides which notations are read; without one, the text is a plain
// number of elapsed seconds. As above, empty text succeeds with no bound, and a failure leaves the
// bound empty too.
bool F_parseProcessingTime(const Business_Project::CAdaptorLibrary* library, const QString& typed,
                           std::optional<Business_Processing::CProcessingTime>& bound)
{
    const std::string text = typed.trimmed().toStdString();
    bound.reset();
    if (text.empty())
        return true;
    if (library != nullptr)
    {
        Business_Processing::CProcessingTime time;
        if (!library->F_getProcessingTimeAdaptor().F_parse(text, time) || !time.F_isUsable())
            return false;
        bound = time;
        return true;
    }
    std::optional<double> seconds;
    if (!F_parseTimeBound(typed, seconds) || !seconds)
        return false;
    Tools_DateTime::CDateTimeSpan span;
    span.P_setSeconds(*seconds);
    if (!span.F_isValid())
        return false;
    bound = Business_Processing::CProcessingTime(span);
    return true;
}

QString F_showProcessingTime(const Business_Project::CAdaptorLibrary* library,
                             const std::optional<Business_Processing::CProcessingTime>& bound)
{
    if (!bound)
        return {};
    // Elapsed seconds, the same unit F_parseProcessingTime reads when it has no library.
    if (library == nullptr)
        return QString::fromStdString(F_fixed(bound->F_getElapsedTime().F_getSeconds(), 3));
    std::string text;
    library->F_getProcessingTimeAdaptor().P_format(*bound, text);
    return QString::fromStdString(text);
}

CChildDlg::CChildDlg(QWidget* parent) : QDialog(parent)
{
    Tools_Controls::P_installWheelFocusGuard();
    setSizeGripEnabled(true);
    resize(602, 458);

    auto* layout = new QVBoxLayout(this);
    auto* area = m_area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("propertyArea"));
    area->setWidgetResizable(true);
    auto* groups = new QWidget(area);
    m_groups = new QVBoxLayout(groups);
    area->setWidget(groups);
    layout->addWidget(area, 1);

    auto* run = m_runRow = new QHBoxLayout;
    m_start = new QPushButton("Start", this);
    // Enter neither starts the child nor ends the dialog.
    m_start->setAutoDefault(false);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    run->addWidget(m_start);
    run->addWidget(m_progress, 1);
    layout->addLayout(run);
    m_options = new QVBoxLayout;
    m_closeAtEnd = new QCheckBox("Close window at the end of process", this);
    m_closeAtEnd->setChecked(true);
    m_options->addWidget(m_closeAtEnd);
    layout->addLayout(m_options);

    m_timer = new QTimer(this);
    // The end of the child is noticed by polling, so up to half a second late.
    m_timer->setInterval(c_pollPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CChildDlg::P_onTimer);
    connect(m_start, &QPushButton::clicked, this, &CChildDlg::P_onStartStop);
    // Receiver threads only wake the GUI thread; all work on the queue happens here.
    m_runner.P_setWake([this]
                       { QMetaObject::invokeMethod(this, &CChildDlg::P_onPosted, Qt::QueuedConnection); });
}

CChildDlg::~CChildDlg()
{
    m_timer->stop();
    // The runner stops the child (ending it when it does not stop) and joins its receivers; the
    // earlier outputs of the unfinished run are put back.
    if (m_running && m_runner.F_isActive())
    {
        m_runner.P_stop();
        // Twenty waits of 50 ms give the child about a second to stop by itself before it is
        // terminated.
        for (int i = 0; i < 20 && m_runner.F_isActive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_runner.P_terminate();
        m_runner.F_finish();
        // P_onProcessEnd is not used here, as it would show messages, call P_onRunEnd and accept a
        // dialog that is being destroyed. A failed restore still calls m_output, so whatever that
        // callback refers to must outlive the dialog.
        P_restoreEarlierOutputs();
    }
}

// The group box is created without a parent; adding it to the layout gives it one. The caller
// fills the returned form.
QFormLayout* CChildDlg::F_addGroup(const QString& title, const QString& description)
{
    auto* group = new QGroupBox(title);
    group->setToolTip(description);
    auto* form = new QFormLayout(group);
    m_groups->addWidget(group);
    return form;
}

// To be called after the last F_addGroup: the stretch takes the spare height, and a group added
// later would end up below it.
void CChildDlg::P_endGroups()
{
    m_groups->addStretch(1);
}

// Creates the button on the first call and returns the same one afterwards. P_start and
// P_onProcessEnd switch it off and on with the run, and the initial state covers a call made
// during one.
QPushButton* CChildDlg::F_addCancelButton()
{
    if (m_cancel == nullptr)
    {
        m_cancel = new QPushButton("Cancel", this);
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        m_cancel->setAutoDefault(false);
        m_cancel->setEnabled(!m_running);
        m_runRow->addWidget(m_cancel);
        connect(m_cancel, &QPushButton::clicked, this, &CChildDlg::reject);
    }
    return m_cancel;
}

void CChildDlg::P_fitToContent()
{
    QWidget* groups = m_area->widget();
    if (groups == nullptr)
        return;
    const QSize content = groups->sizeHint() + QSize(2 * m_area->frameWidth(), 2 * m_area->frameWidth());
    const QRect screen =
        this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 600);
    // The window manager's frame: as it is once shown, a title bar's worth before.
    const int frame = isVisible() ? frameGeometry().height() - height()
                                  : style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The area takes what the screen leaves beside the frame and the Start and option rows.
    m_area->setMinimumSize(0, 0);
    // The minimum is cleared just before, so that an earlier one does not distort this measure of
    // the rows outside the area.
    const int others = sizeHint().height() - m_area->sizeHint().height();
    // The minimum is set only to steer the size hint below. On a screen 1000 high, with a frame of
    // 40 and other rows of 100, the area asks for at most 860.
    m_area->setMinimumSize(std::min(content.width() + scrollBar, screen.width() * 9 / 10),
                           std::min(content.height(), screen.height() - frame - others));
    // The dialog only grows to its content, never shrinks to it, unless the screen is smaller.
    const QSize wanted =
        sizeHint().expandedTo(size()).boundedTo(QSize(screen.width(), screen.height() - frame));
    if (wanted != size())
        resize(wanted);
    // The user may make the dialog smaller again: the area scrolls then.
    m_area->setMinimumSize(0, 0);
}

// The result is false in every case, so a check can return this call directly. The focus is set
// after the message box has closed, or the box would take it.
bool CChildDlg::F_refuse(QWidget* item, const QString& text)
{
    P_warn(text);
    if (item != nullptr)
        item->setFocus();
    return false;
}

void CChildDlg::P_onStartStop()
{
    // Decided by m_running and not by the runner: a child that has just ended still leads to
    // P_stop, which handles that case.
    if (m_running)
        P_stop();
    else
        P_start();
}

void CChildDlg::P_start()
{
    std::vector<std::string> files;
    const std::optional<std::vector<std::string>> arguments = F_prepareRun(files);
    // No arguments means the run was refused during preparation; nothing has been changed yet.
    if (!arguments)
        return;
    m_keptEarlier.clear();
    // The hold must come before the start, as the child may write to these files at once.
    m_earlier.P_hold(files, F_programKeepsEarlierOutputs() ? CEarlierOutputs::E_mode::inPlace
                                                           : CEarlierOutputs::E_mode::setAside);
    m_stopCount = 0;
    if (!m_runner.F_start(*arguments))
    {
        // The outputs already on hold would otherwise stay set aside although nothing ran.
        P_restoreEarlierOutputs();
        // Which program, and why: the user can mend the setting or the installation.
        P_warn(
            QStringLiteral("Launching of the child process failed.\n\n%1")
                .arg(QString::fromStdString(Application_Base::F_describeStartFailure(
                    arguments->empty() ? std::string() : arguments->front(), m_runner.F_getStartError()))));
        return;
    }
    m_running = true;
    if (m_cancel != nullptr)
        m_cancel->setEnabled(false);
    m_start->setText("Stop");
    m_progress->setValue(0);
    m_timer->start();
}

void CChildDlg::P_stop()
{
    if (!m_runner.F_isActive())
    {
        // The child ended before the timer saw it: the end is handled now, and says that the run
        // had ended before the stop.
        ++m_stopCount;
        P_onProcessEnd();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The five seconds below count from the first Stop, not from the latest.
    if (m_stopCount == 0)
        m_firstStop = now;
    m_runner.P_stop();
    ++m_stopCount;
    // The first click only asks the child to stop. With clicks at 0, 3 and 6 s, the first two send
    // the request and the third also offers to terminate.
    if (m_stopCount > 1 && now - m_firstStop > std::chrono::seconds(5) &&
        F_confirm("The process seems to be freezed, do you want to terminate the process ?\n\n"
                  "If you terminate the process the output data may be corrupted.",
                  true))
        m_runner.P_terminate();
}

void CChildDlg::P_onTimer()
{
    if (!m_running)
    {
        m_timer->stop();
        return;
    }
    if (!m_runner.F_isActive())
        P_onProcessEnd();
}

void CChildDlg::P_onPosted()
{
    const float progress = m_runner.F_takeProgress();
    // A wake queued during the run can arrive after its end; the progress is then ignored, which
    // keeps the final 100 or 0 on the bar. Messages are still passed on.
    if (m_running)
        m_progress->setValue(static_cast<int>(progress));
    for (const S_childMessage& message : m_runner.F_takeMessages())
        if (m_output)
            m_output(message.level, message.text);
}

// The order matters: the runner is finished first so that its last messages can be drained, and
// the outputs are settled before P_onRunEnd, which may then rely on the list of kept files.
void CChildDlg::P_onProcessEnd()
{
    m_timer->stop();
    m_lastEnd = m_runner.F_finish();
    // The last lines of the child are in the queue now.
    P_onPosted();
    m_start->setText("Start");
    // A run that went to its end reads 100 %; one that did not, nothing.
    m_progress->setValue(m_lastEnd->F_succeeded() || m_lastEnd->F_incomplete() ? 100 : 0);
    // Cleared before any message box below, since those run an event loop in which the dialog must
    // already count as idle.
    m_running = false;
    if (m_cancel != nullptr)
        m_cancel->setEnabled(true);
    // A stopped, killed or failed run leaves the earlier outputs as they were and no partial one; a
    // run that went to its end with losses keeps what it wrote of the rest when its program writes
    // that.
    if (m_lastEnd->F_succeeded() || (m_lastEnd->F_incomplete() && F_keepsIncompleteOutput()))
        m_earlier.P_release();
    else
        P_restoreEarlierOutputs();
    // A Stop given while the dialog showed the run going, that the run did not meet before its end.
    if (m_stopCount > 0 && (m_lastEnd->F_succeeded() || m_lastEnd->F_incomplete()))
        P_inform(c_endedBeforeStop);
    P_onRunEnd(*m_lastEnd);
    // The box is read only now, so the user can change it while the child runs.
    if (m_closeAtEnd->isChecked())
        accept();
}

void CChildDlg::P_restoreEarlierOutputs()
{
    std::vector<std::string> failures;
    // The list returned here is what P_announceKeptEarlier names later; P_start empties it, so a
    // successful run has none.
    m_keptEarlier = m_earlier.F_restore(failures);
    for (const std::string& failure : failures)
        if (m_output)
            m_output(2, "An earlier output could not be put back: " + failure + ".");
}

// Both callbacks are optional, and the status gets the text without its level.
void CChildDlg::P_announce(int level, const std::string& text)
{
    if (m_output)
        m_output(level, text);
    if (m_status)
        m_status(text);
}

void CChildDlg::P_announceKeptEarlier()
{
    std::string files;
    // Two files are joined as "a, b".
    for (const std::string& file : m_keptEarlier)
        files += (files.empty() ? "" : ", ") + file;
    if (!files.empty() && m_output)
        m_output(1, "The earlier output is kept: " + files + ".");
}

void CChildDlg::closeEvent(QCloseEvent* event)
{
    // Both conditions are needed: a child that has ended before the timer saw it does not hold the
    // window open.
    if (m_running && m_runner.F_isActive())
    {
        P_inform("The process must be stopped before closing this window.");
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and the Cancel button arrive here without a close event, so the check is repeated.
void CChildDlg::reject()
{
    if (m_running && m_runner.F_isActive())
    {
        P_inform("The process must be stopped before closing this window.");
        return;
    }
    QDialog::reject();
}

void CChildDlg::P_warn(const QString& text)
{
    QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle), text);
}

// The flag selects only the kind of box. Dismissing it without a choice counts as Cancel.
bool CChildDlg::F_confirm(const QString& text, bool warning)
{
    const auto answer =
        warning ? QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle), text,
                                       QMessageBox::Ok | QMessageBox::Cancel)
                : QMessageBox::question(this, QString::fromLatin1(Application_Base::c_messageBoxTitle), text,
                                        QMessageBox::Ok | QMessageBox::Cancel);
    return answer == QMessageBox::Ok;
}

void CChildDlg::P_inform(const QString& text)
{
    QMessageBox::information(this, QString::fromLatin1(Application_Base::c_messageBoxTitle), text);
}

} // namespace Application_Base_Export
