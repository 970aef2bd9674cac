#pragma once

#include "business/time/processing_time.h"
#include "gui/dialogs/child_runner.h"
#include "gui/dialogs/earlier_outputs.h"

#include <QDialog>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace Application
{
class CXmlConfigValue;
}
namespace Application_Base_Configuration
{
class CBaseCnfProcess;
}
namespace Business_Project
{
class CAdaptorLibrary;
}

namespace Application_Base_Export
{

// A key of the tool programs' settings section ("process").
using T_programKey = Application::CXmlConfigValue* Application_Base_Configuration::CBaseCnfProcess::*;
// The program a dialog starts: the GUI's folder joined with the file name the key holds (the key's
// default without settings); an absolute name stands as it is.
std::string F_toolProgram(const Application_Base_Configuration::CBaseCnfProcess* process, T_programKey key,
                          const std::string& guiFolder);

// Receives the child's messages (the output pane): level 0 info, 1 warning, 2 error.
using T_outputSink = std::function<void(int level, const std::string& text)>;
// Receives the outcome of a run for the main window's status bar.
using T_statusSink = std::function<void(const std::string& text)>;

// A bound as typed, in seconds; empty text leaves it unset. False when the text does not parse.
bool F_parseTimeBound(const QString& typed, std::optional<double>& bound);

// A period bound as typed: a processing time read by the library's processing-time adaptor (a span,
// seconds, or a date in the project's UTC scale), or plain seconds without a library. Empty text
// leaves it unset; false when the text does not parse.
bool F_parseProcessingTime(const Business_Project::CAdaptorLibrary* library, const QString& typed,
                           std::optional<Business_Processing::CProcessingTime>& bound);
// A bound as the library's processing-time adaptor writes it (seconds with three decimals without a
// library); empty when unset.
QString F_showProcessingTime(const Business_Project::CAdaptorLibrary* library,
                             const std::optional<Business_Processing::CProcessingTime>& bound);

// What the dialogs that run a console program as a child have in common: the property groups,
// Start/Stop, progress, "Close window at the end of process", the polling of the child, the stop and
// terminate logic, and the refusal to close while it runs.
class CChildDlg : public QDialog
{
    Q_OBJECT

  public:
    // Said when a run that the user asked to stop went to its end all the same.
    static constexpr const char* c_endedBeforeStop =
        "The run had ended before the stop reached it: it went to its end and its output is written.";

    explicit CChildDlg(QWidget* parent = nullptr);
    // A child still running is stopped (ended when it does not stop) and its receivers joined; the
    // earlier outputs are put back as after any run that did not end with its outputs.
    ~CChildDlg() override;

    void P_setOutputSink(T_outputSink sink) { m_output = std::move(sink); }
    void P_setStatusSink(T_statusSink sink) { m_status = std::move(sink); }
    // The Start/Stop button.
    void P_onStartStop();
    bool F_isRunning() const { return m_running; }
    // Escape is refused as the close box is while the child runs.
    void reject() override;

    QCheckBox* F_closeAtEndItem() const { return m_closeAtEnd; }
    QPushButton* F_startButton() const { return m_start; }
    QProgressBar* F_progressBar() const { return m_progress; }
    // How the last run ended (nothing before the first end).
    const std::optional<S_childEnd>& F_lastEnd() const { return m_lastEnd; }
    // The outputs of the last run that are their earlier files again, after a run that did not end
    // with its outputs (none after one that did).
    const std::vector<std::string>& F_keptEarlierOutputs() const { return m_keptEarlier; }

  protected:
    // Checks the items and builds the whole argument vector of a run, with the files it is going to
    // write (their earlier files are kept through the run); nothing ends the click (any refusal has
    // been shown).
    virtual std::optional<std::vector<std::string>> F_prepareRun(std::vector<std::string>& files) = 0;
    // After a run ended and the dialog is idle again, before the dialog closes itself.
    virtual void P_onRunEnd(const S_childEnd& end) { (void)end; }
    // Whether the program's incomplete end leaves what remains of its input in its outputs (they are
    // kept then); otherwise that end leaves nothing worth taking and the outputs go as a failure's.
    virtual bool F_keepsIncompleteOutput() const { return false; }
    // Whether the program writes its outputs beside the earlier ones and replaces them only at its
    // successful end, as the suite's own programs do: the earlier files then stay in place during
    // the run. Those of another program are moved aside for the run. Either way a run that does not
    // end with its outputs leaves the earlier files as they were.
    virtual bool F_programKeepsEarlierOutputs() const { return false; }

    // The outcome of a run, said in the output pane (at its level) and in the status bar.
    void P_announce(int level, const std::string& text);
    // After a run that did not end with its outputs: which earlier files are kept, in the output
    // pane (nothing when there were none).
    void P_announceKeptEarlier();

    // The user's answers; the tests replace them.
    virtual void P_warn(const QString& text);
    virtual bool F_confirm(const QString& text, bool warning);
    virtual void P_inform(const QString& text);

    // A group of the property area, after those added before.
    QFormLayout* F_addGroup(const QString& title, const QString& description);
    // Ends the property area; called once after the groups are built.
    void P_endGroups();
    // The Stop clicks of the current (or last) run.
    unsigned F_stopCount() const { return m_stopCount; }
    // A failed check of an item: the message, then the item takes the focus.
    bool F_refuse(QWidget* item, const QString& text);
    // The options row under the progress bar, for the frames' own check boxes.
    QVBoxLayout* F_optionsLayout() const { return m_options; }
    // A Cancel button at the end of the Start row: it closes the dialog while no child runs (it is
    // disabled while one does).
    QPushButton* F_addCancelButton();
    // The dialog grows to show its groups whole, without a scroll bar, as far as the screen allows.
    void P_fitToContent();

    void closeEvent(QCloseEvent* event) override;

  private:
    void P_start();
    void P_stop();
    void P_onTimer();
    void P_onPosted();
    void P_onProcessEnd();
    // After a run that did not end with its outputs: the earlier files back in place, and said when
    // one cannot be.
    void P_restoreEarlierOutputs();

    T_outputSink m_output;
    T_statusSink m_status;
    QVBoxLayout* m_groups = nullptr;
    QVBoxLayout* m_options = nullptr;
    QScrollArea* m_area = nullptr;
    QHBoxLayout* m_runRow = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_closeAtEnd = nullptr;
    QTimer* m_timer = nullptr;

    bool m_running = false;
    unsigned m_stopCount = 0;
    std::chrono::steady_clock::time_point m_firstStop;
    CEarlierOutputs m_earlier;
    std::vector<std::string> m_keptEarlier;
    std::optional<S_childEnd> m_lastEnd;

    // Last member: destroyed first, so its receiver threads are joined while the dialog is whole.
    CChildRunner m_runner;
};

} // namespace Application_Base_Export
