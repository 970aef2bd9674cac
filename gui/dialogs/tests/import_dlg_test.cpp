#include "gui/dialogs/import_dialogs.h"
#include "gui/dialogs/tests/dialog_test_support.h"

#include "business/data_model/data_layer.h"
#include "business/data_model/data_model.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_user_actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using namespace Application_Base_Import;
using Application_Base_Configuration::CBaseConfigFile;
using Dialogs_Test::CScratchFolder;
namespace fs = std::filesystem;

namespace
{

// A dialog kind whose answers are recorded instead of asked.
template <class T_dialog> class CRecorded : public T_dialog
{
  public:
    using T_dialog::T_dialog;
    // Takes the texts of both P_warn and P_inform, in order. Tests compare the whole vector, so an
    // extra message fails them as much as a missing one.
    std::vector<std::string> warnings;
    // Overwrites are agreed to unless a test sets this to false before the start.
    bool confirmAnswer = true;
    // Counts the questions, so a test can tell a start that asked and was refused from one that
    // never got that far.
    int confirmations = 0;
    // Each entry is the level, a space and the text: level 0 with "IMU data frequency is 100 Hz."
    // is kept as "0 IMU data frequency is 100 Hz.".
    std::vector<std::string> output;
    // Put before the converter's arguments: a program that runs it (with its files limited).
    std::vector<std::string> runner;

    // Must come before the items are read or the start button is clicked. The sink is set ahead of
    // P_open, so that a line written during opening would be recorded as well.
    void P_prepare(const std::string& guiFolder)
    {
        this->P_setGuiFolder(guiFolder);
        this->P_setOutputSink([this](int level, const std::string& text)
                              { output.push_back(std::to_string(level) + " " + text); });
        this->P_open();
    }
    // Validates first, because validation is the step that reads the items and saves them to the
    // settings. A refused item gives an empty optional, with its reason in warnings.
    std::optional<std::vector<std::string>> F_arguments()
    {
        return this->F_validate() ? this->F_getArguments() : std::nullopt;
    }
    // Runs the validation alone, so a test can look at the options and saved settings without
    // building a command or starting anything.
    bool F_check() { return this->F_validate(); }
    // Handles events while it waits, since the dialog learns of its child's output and end through
    // the event loop; a plain sleep would never see them. Returns false on a timeout.
    bool F_waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked once more after the loop, so that a condition met during the last pass counts even
        // when the time is up.
        return done();
    }
    // Gives up after F_waitFor's default of 60 seconds, so a hung converter fails the test instead
    // of blocking it.
    bool F_waitForEnd()
    {
        return F_waitFor([this] { return !this->F_isRunning(); });
    }
    // Starts, waits for the end, and answers the dialog's result.
    int F_run()
    {
        // A start that leaves nothing running is reported as -1, which is neither
        // QDialog::Rejected (0) nor QDialog::Accepted (1), so a refused start cannot pass for a
        // finished run.
        this->F_startButton()->click();
        if (!this->F_isRunning())
            return -1;
        EXPECT_TRUE(F_waitForEnd());
        return this->result();
    }
    // Shows the dialog for the time of the picture only and hides it again. Events are handled
    // between show and grab so that the layout has settled.
    void P_screenshot(const char* name)
    {
        this->show();
        QApplication::processEvents();
        QDir().mkpath(SCREENSHOT_DIR);
        // The run on a virtual X server keeps its own copies.
        const char* suffix = std::getenv("SCREENSHOT_SUFFIX");
        // The suffix goes before the extension: "import-pd6" with the suffix "-x" is saved as
        // import-pd6-x.png. Without the environment variable nothing is added.
        EXPECT_TRUE(this->grab().toImage().save(QString(SCREENSHOT_DIR "/") + name + (suffix ? suffix : "") +
                                                ".png"));
        this->hide();
    }

  protected:
    // Puts the runner in front of the dialog's own command, so the runner becomes the program
    // started and the converter its argument: {"limit", "512"} before {"conv", "in"} gives limit
    // 512 conv in. With an empty runner the command is unchanged, and a missing command stays
    // missing.
    std::optional<std::vector<std::string>> F_getArguments() override
    {
        std::optional<std::vector<std::string>> arguments = T_dialog::F_getArguments();
        if (arguments)
            arguments->insert(arguments->begin(), runner.begin(), runner.end());
        return arguments;
    }
    void P_warn(const QString& text) override { warnings.push_back(text.toStdString()); }
    // Ignores the question's text and its flag: only the number of questions is kept, and the
    // answer is the one the test chose.
    bool F_confirm(const QString&, bool) override
    {
        ++confirmations;
        return confirmAnswer;
    }
    // Shares the vector with P_warn, so a test sees the text but not which of the two calls
    // brought it.
    void P_inform(const QString& text) override { warnings.push_back(text.toStdString()); }
};

// The document the creators add an accepted import's target to.
class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    // The project stays owned by the document; the pointer is valid only as long as the document
    // lives.
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { messages.push_back(text); }
    // Adds the file through the user action CAddDataFile instead of touching the project directly,
    // and hands back that action's success.
    bool F_attach(const std::string& path)
    {
        return F_doUserAction(new Application_Base_UserActions::CAddDataFile(this, path, ""));
    }
    // The index follows the order in which files were attached. Layers are matched to the file by
    // pointer, not by name, and an index past the end throws from at().
    std::vector<std::string> F_channels(std::size_t file) const
    {
        // The data model's layers of the file: one per channel it read.
        std::vector<std::string> names;
        const Business_Processing::CQdfDataFile* dataFile = m_project->F_getDataFiles().at(file).get();
        for (const auto& layer : m_project->F_getDataModel().F_getLayers())
            if (layer->F_getDataFile() == dataFile)
                names.push_back(layer->F_getName());
        return names;
    }

    // Each document starts with a project of its own, so the first attached file has index 0 and
    // the second index 1, which the tests rely on.
    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    std::vector<std::string> messages;
};

// The build passes programs as full paths, while the dialogs want the folder and the name apart:
// "/b/bin/Sentrel" gives "/b/bin" here, for P_prepare, and "Sentrel" from F_nameOf, for the
// settings.
std::string F_folderOf(const std::string& program)
{
    return fs::path(program).parent_path().string();
}
std::string F_nameOf(const std::string& program)
{
    return fs::path(program).filename().string();
}

// Replaces what the file held. The stream is a temporary that closes at the end of its statement,
// so the bytes are on file before the path is returned; binary mode keeps "\r\n" as written on
// every platform.
std::string F_write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Frames a body as an NMEA sentence with its checksum, the exclusive or of the characters between
// "$" and "*". For the body "AB" that is 0x41 ^ 0x42 = 0x03, so the result is "$AB*03" and a line
// end.
std::string F_sentence(const std::string& body)
{
    unsigned sum = 0;
    // The cast to unsigned char keeps the sum within 0 to 255 where char is signed, so it fits the
    // two hexadecimal digits printed below.
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "*%02X", sum);
    return "$" + body + suffix + "\r\n";
}

// Only the time and the beacon vary; date, position and depth are the same in each sentence.
// F_ptsag(12, "000007.000") starts with "$PTSAG,#00042,000007.000,08,03,2021,12,".
std::string F_ptsag(unsigned beacon, const std::string& time)
{
    return F_sentence("PTSAG,#00042," + time + ",08,03,2021," + std::to_string(beacon) +
                      ",4807.03800,N,01131.00000,E,F,120.500,A,119.250");
}

// A raw log with a configuration cycle and 300 IMU frames at 100 Hz (or the count given), dated
// (made by the decoder's fixture program).
std::string F_writeRawLog(const std::string& path, int frames = 300)
{
    // A separate program writes the log. At 100 Hz the default 300 frames cover 3 seconds of data.
    Communication_Process::CProcess writer;
    EXPECT_TRUE(writer.F_start({PELKOR_FIXTURE_LOG_PROGRAM, path, std::to_string(frames)}, false));
    // Waits for the program's end, since a caller that read the log earlier could find it half
    // written.
    while (writer.F_isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(writer.F_getExitCode(), 0);
    return path;
}

// One whole ensemble of text lines, with the stamp placed in its :TS line. The stamp is fourteen
// digits ending in hundredths: "21011509301550" is 2021-01-15 09:30:15.50.
std::string F_pd6Ensemble(const std::string& stamp)
{
    return ":SA,+02.50,-01.25,123.45\r\n:TS," + stamp +
           ",35.0,+12.5,   5.0,1500.0,   0\r\n:WI,-123,456,-7,32768,A\r\n:WS,1,2,3,A\r\n:WE,1,2,3,A\r\n"
           ":WD,1,2,3,4,5\r\n:BI,100,200,-30,5,A\r\n:BS,1,2,3,A\r\n:BE,1,2,3,A\r\n:BD,10.5,-3.2,0.1,12.34,0."
           "5\r\n";
}

// Its single channel is labelled LOG, and the Tabulon test expects exactly that name in the
// project after the import.
const char* const c_logDefinition = R"(<genericTextDefinition>
  <channel label="LOG" description="EM log" type="EMLog" version="1"/>
  <record channel="LOG">
    <column name="speed" type="float" multiplier="0.514444"/>
    <field name="date" value="$timeStamp"/>
    <field name="latency" value="0"/>
    <field name="rejection" value="0"/>
    <field name="speed" value="$speed"/>
    <field name="speedSd" value="0.1"/>
  </record>
</genericTextDefinition>)";

} // namespace

// GoogleTest makes a new fixture for each test, so settings saved by one test do not reach
// another. The settings are constructed before the application and destroyed after it.
class ImportDlgTest : public ::testing::Test
{
  protected:
    // Each test has its own application, gone before the process ends, so that nothing of Qt's
    // outlives the leak check.
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    // The dialogs are local to the test bodies, so they are already destroyed here; Qt needs its
    // widgets gone before the application object.
    void TearDown() override { m_application.reset(); }

    CBaseConfigFile m_settings;

  private:
    // QApplication keeps a reference to this count and uses the argument array throughout its
    // life, so both are members and not locals of SetUp.
    int m_argc = 1;
    // The name has 17 characters and needs the eighteenth for its terminator. It is a writable
    // array because argv takes char*, not const char*.
    char m_name[18] = "gui_dialogs_tests";
    // The null entry after the name closes the list, as argv[argc] does in main.
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// The cases run in order on one settings object and a changed setting stays changed, so each case
// on defaults must stand before the case that alters the same dialog's settings.
TEST_F(ImportDlgTest, EachDialogsCommandFollowsItsSettings)
{
    CScratchFolder folder("import_commands");
    // Stand-ins for the converters: the commands are only built here.
    for (const char* name : {"PelkorDecode", "Sentrel", "Tabulon", "Dopplin", "trailfeed", "decapor"})
    {
        F_write(folder.F_path(name), "#!/bin/sh\n");
        fs::permissions(folder.F_path(name), fs::perms::owner_all);
    }
    // Used as a plain prefix, as in bin + "Sentrel", so it has to end with the separator.
    const std::string bin = folder.F_path("");
    // The spaces in this name and in the definition's show that each path travels as one argument,
    // without quotes or splitting.
    const std::string input = F_write(folder.F_path("in put.txt"), "x\n");
    // The target a dialog proposes by itself: the first input with its extension replaced, here
    // "in put.txt" to "in put.qdf".
    const std::string qdf = folder.F_path("in put.qdf");
    const std::string definition = F_write(folder.F_path("my def.gtd"), "<genericTextDefinition/>");
    auto& import = *m_settings.importDialog;

    // A case first changes the settings, then builds a command from a dialog made after the
    // change. The name is printed when the comparison fails.
    struct S_case
    {
        const char* name;
        std::function<void()> settings;
        std::function<std::optional<std::vector<std::string>>()> build;
        std::vector<std::string> expected;
    };
    // Serves both decoder cases. Two inputs are given, and the expected target takes its name from
    // the first. The second, b.log, is only named and never written by this test.
    auto decode = [&]
    {
        CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{input, folder.F_path("b.log")},
                                                   m_settings);
        dialog.P_prepare(bin);
        return dialog.F_arguments();
    };
    // The command's words differ from the stored ones: "NONE" is passed as "none", "enabled" as
    // "yes", and GrafNav's "NMEA" as "Nmea". Limits such as /skip and /stop are left out at their
    // defaults, yet a stored /maxMissed of 0 is passed on. The skip of 5000000000 is above
    // 4294967295, so it would not survive a 32-bit variable.
    const std::vector<S_case> cases = {
        {"decoder defaults",
         [] {},
         decode,
         {bin + "PelkorDecode", "/remote", "/f", "qdf", "/sort", "smart", "/cud", "automatic", "/usc", "no",
          "/o", qdf, input, folder.F_path("b.log")}},
        {"decoder settings",
         [&]
         {
             import.rizeVarcessing->sortMethod->F_setText("NONE");
             import.rizeVarcessing->clockDriftCompensation->F_setText("enabled");
             import.rizeVarcessing->skip->F_setText("5000000000");
             import.rizeVarcessing->stopAt->F_setText("12");
             import.rizeVarcessing->maximumMissed->F_setText("0");
             import.rizeVarcessing->useSyntheticClock->F_setBool(true);
             import.rizeVarcessing->cipheredImuData->F_setBool(false);
             import.rizeVarcessing->imu5msOffset->F_setBool(false);
         },
         decode,
         {bin + "PelkorDecode",
          "/remote",
          "/f",
          "qdf",
          "/sort",
          "none",
          "/maxMissed",
          "0",
          "/cud",
          "yes",
          "/usc",
          "yes",
          "/decipher",
          "no",
          "/imu5msOffset",
          "no",
          "/skip",
          "5000000000",
          "/stop",
          "12",
          "/o",
          qdf,
          input,
          folder.F_path("b.log")}},
        {"gps nmea",
         [&] { import.sentrel->verifyChecksum->F_setBool(false); },
         [&]
         {
             CRecorded<CImportGpsNmeaDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "Sentrel", "/remote", "/verifyChecksum", "no", input, qdf}},
        {"usbl without beacons",
         [] {},
         [&]
         {
             CRecorded<CImportUsblPtsagDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "Sentrel", "/remote", input, qdf}},
        {"generic text",
         [] {},
         [&]
         {
             CRecorded<CImportGenericTextDlg> dialog(input, m_settings);
             // Set before P_prepare, because opening the dialog is when the definition to show is
             // chosen.
             dialog.P_setDefinitionPath(definition);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "Tabulon", "/remote", "/def", definition, input, qdf}},
        {"pd6",
         [] {},
         [&]
         {
             CRecorded<CImportPd6RdiDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "Dopplin", "/remote", input, qdf}},
        {"grafnav",
         [&] { import.grafnav->qualityFactor->F_setText("NMEA"); },
         [&]
         {
             CRecorded<CImportGrafnavDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "trailfeed", "/remote", "/quality", "Nmea", input, qdf}},
        {"decoded ins defaults",
         [] {},
         [&]
         {
             CRecorded<CImportInsDecodedDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             return dialog.F_arguments();
         },
         {bin + "decapor", "/remote", "/f", "100", "/e", "9", input, folder.F_path("in put.raw")}},
        {"decoded ins stored",
         [&] { import.insDecoded->imuFrequency->F_setText("400"); },
         [&]
         {
             CRecorded<CImportInsDecodedDlg> dialog(input, m_settings);
             dialog.P_prepare(bin);
             // The list counts from 0 and the converter's equipment number from 1: index 30
             // becomes "/e 31", and the default of 9 stands for index 8.
             dialog.F_equipmentItem()->setCurrentIndex(30);
             return dialog.F_arguments();
         },
         {bin + "decapor", "/remote", "/f", "400", "/e", "31", input, folder.F_path("in put.raw")}},
    };
    for (const S_case& c : cases)
    {
        // The settings must change before build constructs the dialog, which takes its items from
        // them.
        c.settings();
        // Compared as an optional, so that a refused validation shows up as a mismatch under the
        // case's name instead of a read from an empty optional.
        EXPECT_EQ(c.build(), std::optional(c.expected)) << c.name;
    }
    // What the dialogs checked was saved for the next one.
    EXPECT_EQ(import.rizeVarcessing->skip->F_getUInt64(), 5000000000ULL);
    EXPECT_EQ(import.insDecoded->equipment->F_getInt(), 31);
    // One setting, three spellings: stored by the test as "NMEA", passed to the converter as
    // "Nmea", and saved again as "nmea".
    EXPECT_EQ(import.grafnav->qualityFactor->F_getText(), "nmea");
}

// Gives each bad value a dialog of its own, and expects exactly one message. Two messages would
// mean that the checks went on after the first refusal.
TEST_F(ImportDlgTest, DecoderChecksStopAtTheFirstBadItemAfterSavingThoseBefore)
{
    CScratchFolder folder("decoder_checks");
    const std::string log = F_write(folder.F_path("a.log"), "x");
    struct S_case
    {
        std::function<void(CImportRizeVarcessingDlg&)> type;
        const char* message;
    };
    // The limit for missed telegrams is tested from both sides: 65535 is refused here and 65534 is
    // accepted further down. "2019-13-04" has the shape of a date but a thirteenth month, and
    // "bare.qdf" names no folder.
    const S_case cases[] = {
        {[](CImportRizeVarcessingDlg& d) { d.F_skipItem()->setText("-1"); },
         "Please enter an integer positive value"},
        {[](CImportRizeVarcessingDlg& d) { d.F_stopAtItem()->setText("12a"); },
         "Please enter an integer positive value"},
        // A count that would turn into "the decoder's default" or that the decoder refuses.
        {[](CImportRizeVarcessingDlg& d) { d.F_maximumMissedItem()->setText("4294967295"); },
         "Please enter an integer positive value"},
        {[](CImportRizeVarcessingDlg& d) { d.F_maximumMissedItem()->setText("65535"); },
         "Please enter an integer positive value"},
        {[](CImportRizeVarcessingDlg& d) { d.F_surveyDateItem()->setText("2019-13-04"); },
         "Please enter a valid date"},
        {[](CImportRizeVarcessingDlg& d) { d.F_sortItem()->setCurrentIndex(-1); },
         "The sorting method is mandatory"},
        {[](CImportRizeVarcessingDlg& d) { d.F_clockDriftItem()->setCurrentIndex(-1); },
         "You must select a value for the INS clock drift compensation"},
        {[](CImportRizeVarcessingDlg& d) { d.F_targetItem()->setText("bare.qdf"); },
         "Target folder must exist."},
        {[&](CImportRizeVarcessingDlg& d) { d.F_targetItem()->setText(QString::fromStdString(log)); },
         "The target file must not be a source file."},
    };
    for (const S_case& c : cases)
    {
        CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
        dialog.P_prepare(folder.F_path(""));
        // A valid sort method is chosen before the case's own edit, so the case that clears it has
        // the last word.
        dialog.F_sortItem()->setCurrentIndex(1);
        c.type(dialog);
        EXPECT_FALSE(dialog.F_check()) << c.message;
        EXPECT_EQ(dialog.warnings, std::vector<std::string>{c.message});
    }
    // The sort method passed before the skip failed, and stays saved.
    EXPECT_EQ(m_settings.importDialog->rizeVarcessing->sortMethod->F_getValue(), 1);

    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    // The folder holds no decoder, yet the check below passes: validation looks at the items, and
    // the program is only needed for a start.
    dialog.P_prepare(folder.F_path(""));
    // A time after the date is accepted and dropped; the option keeps year, month and day only.
    dialog.F_surveyDateItem()->setText("2019-07-04T00:00:00.000");
    dialog.F_maximumMissedItem()->setText("65534");
    dialog.F_skipItem()->setText("5000000000");
    ASSERT_TRUE(dialog.F_check()) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
    EXPECT_EQ(dialog.F_options().surveyDate, (std::array<int, 3>{2019, 7, 4}));
    EXPECT_EQ(dialog.F_options().maximumMissed, 65534);
    EXPECT_EQ(dialog.F_options().skip, 5000000000ULL);
    // The next dialog finds the whole 64-bit skip again.
    CRecorded<CImportRizeVarcessingDlg> next(std::vector<std::string>{log}, m_settings);
    next.P_prepare(folder.F_path(""));
    EXPECT_EQ(next.F_skipItem()->text(), "5000000000");
    EXPECT_EQ(next.F_maximumMissedItem()->text(), "65534");
}

// Follows a raw log through the real decoder into a project: the option taken from the log, the
// overwrite question, the report, the removal of a stale file and the attached result.
TEST_F(ImportDlgTest, DecodingRunsPelkorDecodeAndTheDecodedFileJoinsTheProject)
{
    CScratchFolder folder("decoding");
    const std::string log = F_writeRawLog(folder.F_path("mission.log"));
    const std::string target = folder.F_path("day 1.qdf");
    // An older report must never be taken for this run's.
    F_write(folder.F_path("day 1.log.xml"), "<pelkorDecodeLog><ins data=\"old.qdf\"/></pelkorDecodeLog>");
    // Left as if by an earlier run with USBL data. The new run yields none, so the file has to be
    // gone afterwards; otherwise it could be taken for part of the new result.
    F_write(folder.F_path("day 1-usbl.qdf"), "old");
    // The settings hold only the program's name; the folder comes from P_prepare, and the two
    // together give the path to run.
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_PROGRAM));
    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    dialog.P_prepare(F_folderOf(PELKOR_DECODE_PROGRAM));
    // The decoder uses the target as a stem: "day 1.qdf" leads to "day 1-ins.qdf" for the data and
    // "day 1.log.xml" for the report.
    dialog.F_targetItem()->setText(QString::fromStdString(target));
    // The log's IMU telegrams are not enciphered: the option follows the file, not its default.
    EXPECT_EQ(dialog.F_detectedProtection(), Storage::E_rawLogProtection::unprotected);
    EXPECT_FALSE(dialog.F_cipheredItem()->isChecked());
    dialog.P_screenshot("import-raw-log");

    EXPECT_EQ(dialog.F_run(), QDialog::Accepted) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
    // Two old files are in the way, the report and the USBL file, but the user is asked once for
    // the run and not once per file.
    EXPECT_EQ(dialog.confirmations, 1) << "an existing output asks before it is overwritten";
    EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::succeeded);
    EXPECT_TRUE(dialog.warnings.empty());
    EXPECT_NE(std::find(dialog.output.begin(), dialog.output.end(), "0 IMU data frequency is 100 Hz."),
              dialog.output.end());
    const Business_Processing::CPelkorDecodeLog* report = dialog.F_getDecodeLog();
    // A fatal check, because the lines after it dereference the report; the count below guards the
    // first entry in the same way.
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->F_getInsEntryCount(), 1u);
    EXPECT_EQ(report->F_getInsEntries()[0].m_dataFile, folder.F_path("day 1-ins.qdf"));
    EXPECT_FALSE(fs::exists(folder.F_path("day 1-usbl.qdf"))) << "the run had no USBL data";

    CTestDocument document;
    // Attaches the file named by the report, not the typed target, since the data went to the name
    // with the -ins ending.
    ASSERT_TRUE(document.F_attach(report->F_getInsEntries()[0].m_dataFile));
    EXPECT_FALSE(document.F_channels(0).empty());
}

// An incomplete run counts as a success with a warning, unlike a stopped or failed one: the dialog
// is accepted and the report is available.
TEST_F(ImportDlgTest, ARawLogWithDamagedBytesIsDecodedAndTakenWithAWarning)
{
    CScratchFolder folder("decoding_damaged");
    const std::string log = F_writeRawLog(folder.F_path("mission.log"));
    {
        // 200 bytes of garbage in the middle of the log: the decoder passes over them, decodes the
        // rest and ends incomplete.
        std::ifstream in(log, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string garbage;
        // Gives the byte values 7 to 206 in rising order, so the damage is the same on each run.
        for (int i = 0; i < 200; ++i)
            garbage.push_back(static_cast<char>(7 + i));
        // Inserted, not written over, so no original byte is lost and there are intact frames on
        // both sides of the gap.
        bytes.insert(bytes.size() / 2, garbage);
        F_write(log, bytes);
    }
    const std::string target = folder.F_path("damaged.qdf");
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_PROGRAM));
    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    dialog.P_prepare(F_folderOf(PELKOR_DECODE_PROGRAM));
    dialog.F_targetItem()->setText(QString::fromStdString(target));

    EXPECT_EQ(dialog.F_run(), QDialog::Accepted);
    // Incomplete describes how the converter ended, the outcome below what the dialog made of it;
    // the two are checked apart because they differ here.
    EXPECT_TRUE(dialog.F_lastEnd()->F_incomplete()) << dialog.F_lastEnd()->exitCode;
    EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::succeeded);
    EXPECT_EQ(dialog.warnings,
              std::vector<std::string>{"The import went to its end, but part of its input could "
                                       "not be read: the output holds the rest. Please check "
                                       "the output panel for the data lost."});
    EXPECT_NE(std::find_if(dialog.output.begin(), dialog.output.end(),
                           [](const std::string& line)
                           { return line.find("passed over without being decoded") != std::string::npos; }),
              dialog.output.end());
    const Business_Processing::CPelkorDecodeLog* report = dialog.F_getDecodeLog();
    ASSERT_NE(report, nullptr);
    // At least one entry, not exactly one: the test does not depend on how the decoder divides the
    // data around the gap.
    ASSERT_GE(report->F_getInsEntryCount(), 1u);
    EXPECT_TRUE(fs::exists(report->F_getInsEntries()[0].m_dataFile));
}

TEST_F(ImportDlgTest, AStoppedDecodingIsShownAsStoppedAndNothingIsTaken)
{
    CScratchFolder folder("decoding_stopped");
    const std::string log = F_write(folder.F_path("wait.log"), "wait");
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_STUB_PROGRAM));
    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    dialog.P_prepare(F_folderOf(PELKOR_DECODE_STUB_PROGRAM));
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_isRunning());
    // The first output line shows that the child is up, so the stop below meets a running process
    // and not one still being started.
    ASSERT_TRUE(dialog.F_waitFor([&] { return !dialog.output.empty(); }));
    QPushButton* cancel = dialog.findChild<QPushButton*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    // The close box and Escape are refused while the decoder runs.
    dialog.reject();
    EXPECT_EQ(dialog.warnings,
              std::vector<std::string>{"The process must be stopped before closing this window."});
    EXPECT_TRUE(dialog.F_isRunning());
    // Cleared so that the comparison after the stop sees only the message caused by the stop.
    dialog.warnings.clear();

    // The start button is also the Stop button: while a run is going, a click asks the converter
    // to end.
    dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::stopped);
    // The converters' exit codes tell the ends apart: 3 for stopped, 2 for failed and, in the
    // later tests, 4 for an input of which nothing was accepted.
    EXPECT_EQ(dialog.F_lastEnd()->exitCode, 3);
    EXPECT_EQ(dialog.warnings,
              std::vector<std::string>{"The import was stopped before its end: its output was discarded."});
    EXPECT_EQ(dialog.F_getDecodeLog(), nullptr);
}

// No target is typed, so the report's place follows from the log: fail.log leads to fail.log.xml,
// which is written beforehand to stand for an earlier run's.
TEST_F(ImportDlgTest, AFailedDecodingKeepsTheEarlierReportAndTakesNone)
{
    CScratchFolder folder("decoding_failed");
    const std::string log = F_write(folder.F_path("fail.log"), "fail");
    const std::string report = F_write(folder.F_path("fail.log.xml"), "<pelkorDecodeLog/>");
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_STUB_PROGRAM));
    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    dialog.P_prepare(F_folderOf(PELKOR_DECODE_STUB_PROGRAM));
    // Shown on purpose, because the test later asks whether the dialog is still visible after the
    // failure.
    dialog.show();
    // These two choices differ from the defaults, so finding them after the run proves that the
    // items were kept and not filled in again.
    dialog.F_stopAtItem()->setText("4096");
    dialog.F_syntheticClockItem()->setChecked(true);
    QPushButton* cancel = dialog.findChild<QPushButton*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(dialog.F_run(), QDialog::Rejected);
    EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::failed);
    EXPECT_EQ(dialog.F_lastEnd()->exitCode, 2);
    EXPECT_EQ(dialog.F_getDecodeLog(), nullptr);
    // The earlier report survives on disk but is not offered as this run's result, hence the null
    // pointer just above.
    EXPECT_EQ(Dialogs_Test::F_readFile(report), "<pelkorDecodeLog/>");
    EXPECT_NE(std::find(dialog.output.begin(), dialog.output.end(), "2 stand-in decoding failed"),
              dialog.output.end());
    EXPECT_EQ(dialog.output.back(), "1 The earlier output is kept: " + report + ".");
    EXPECT_EQ(dialog.warnings, std::vector<std::string>{"The import failed: the earlier file is kept. Please "
                                                        "check the output panel for more details."});
    // The dialog stays open with the user's choices, for another try; Cancel closes it.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.F_stopAtItem()->text(), "4096");
    EXPECT_TRUE(dialog.F_syntheticClockItem()->isChecked());
    EXPECT_TRUE(cancel->isEnabled());
    cancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A good exit code is not enough for the decoder: its report names the files to take, so a missing
// report turns the run into a failure.
TEST_F(ImportDlgTest, ACleanDecodingWithoutItsReportIsNotTaken)
{
    CScratchFolder folder("decoding_no_report");
    const std::string log = F_write(folder.F_path("succeed.log"), "succeed");
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_STUB_PROGRAM));
    CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
    dialog.P_prepare(F_folderOf(PELKOR_DECODE_STUB_PROGRAM));
    EXPECT_EQ(dialog.F_run(), QDialog::Rejected);
    EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded());
    EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::failed);
    EXPECT_EQ(dialog.F_getDecodeLog(), nullptr);
    ASSERT_EQ(dialog.warnings.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests the beginning of the
    // message and leaves the reason in brackets open.
    EXPECT_EQ(dialog.warnings[0].rfind("Failed to read the result log file (", 0), 0u) << dialog.warnings[0];
    EXPECT_NE(dialog.warnings[0], "Failed to read the result log file (Unknown error)")
        << "the reader's reason";
}

namespace
{
// Chooses how P_checkEarlierKept spoils the run. The runner, the expected exit code and the
// expected message all depend on it.
enum class E_end
{
    stopped,      // the Stop button, at once
    failedWrite,  // the converter's files limited to 512 bytes
    noneAccepted, // an input of which nothing is accepted
};

// One run of a real converter over earlier outputs that ends without its own: the dialog says so and
// stays open, and the folder holds what it held before, byte for byte, and nothing else.
template <class T_dialog>
void P_checkEarlierKept(CRecorded<T_dialog>& dialog, const std::string& target, E_end end)
{
    dialog.F_targetItem()->setText(QString::fromStdString(target));
    const fs::path folder = fs::path(target).parent_path();
    // Taken before the run as a map from file to content. The target's folder should hold outputs
    // only, so that the comparison speaks of nothing else.
    const std::map<std::string, std::string> before = Dialogs_Test::F_contents(folder);
    if (end == E_end::failedWrite)
        dialog.runner = {FILE_SIZE_LIMITED_PROGRAM, "512"};
    // The stop line waits in the pipe until the converter starts, so that the converter meets it at its
    // first look however fast it would have finished.
    if (end == E_end::stopped)
        dialog.runner = {START_ON_INPUT_PROGRAM};
    dialog.F_startButton()->click();
    // A fatal check leaves only this helper, not the test that called it, so the remaining
    // converters are still tried.
    ASSERT_TRUE(dialog.F_isRunning());
    // Clicked with no event handled since the start, so the dialog cannot have noticed an end in
    // between and takes the click as a stop.
    if (end == E_end::stopped)
        dialog.F_startButton()->click();
    ASSERT_TRUE(dialog.F_waitForEnd());
    // A converter whose whole run is shorter than the time its main thread takes to read the line
    // (on a loaded machine) ends before it meets the stop: the dialog says so and takes the output.
    if (end == E_end::stopped && dialog.F_lastEnd()->F_succeeded())
    {
        EXPECT_EQ(dialog.warnings, std::vector<std::string>{T_dialog::c_endedBeforeStop});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The output was taken in this case, so the folder must have changed; an equal folder
        // would mean that the dialog claimed a result it did not store.
        EXPECT_NE(Dialogs_Test::F_contents(folder), before);
        return;
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.F_lastEnd()->exitCode, end == E_end::stopped       ? 3
                                            : end == E_end::failedWrite ? 2
                                                                        : 4)
        << ::testing::PrintToString(dialog.output);
    // With earlier files present, the stop message ends with "the earlier file is kept"; a stop
    // with nothing to keep says only that the output was discarded.
    EXPECT_EQ(
        dialog.warnings,
        std::vector<std::string>{
            end == E_end::stopped
                ? "The import was stopped before its end: its output was discarded, the earlier file is "
                  "kept."
            : end == E_end::failedWrite
                ? "The import failed: the earlier file is kept. Please check the output panel for more "
                  "details."
                : "The converter read its whole input and accepted none of it: the earlier file is kept. "
                  "Please check the output panel for the reasons."});
    // Comparing whole maps catches a changed file, a missing one and also a leftover temporary
    // file.
    EXPECT_EQ(Dialogs_Test::F_contents(folder), before);
    ASSERT_FALSE(dialog.output.empty());
    // Only the beginning is compared, since the paths of the kept files follow. The check above
    // makes sure that there is a last line.
    EXPECT_EQ(dialog.output.back().rfind("1 The earlier output is kept: ", 0), 0u) << dialog.output.back();
}
} // namespace

// Sentrel, Tabulon, Dopplin and the decoder stopped with the Stop button, and failing to write, over
// earlier outputs; and Sentrel accepting nothing, which it ends by writing an empty file.
TEST_F(ImportDlgTest, AStoppedOrFailedImportLeavesTheEarlierOutputsByteForByte)
{
    CScratchFolder folder("earlier_kept");
    m_settings.process->sentrel->F_setText(F_nameOf(SENTREL_PROGRAM));
    m_settings.process->tabulon->F_setText(F_nameOf(TABULON_PROGRAM));
    m_settings.process->dopplin->F_setText(F_nameOf(DOPPLIN_PROGRAM));
    m_settings.process->pelkorDecode->F_setText(F_nameOf(PELKOR_DECODE_PROGRAM));
    // Inputs that take each converter some tenths of a second, so that the stop finds it running.
    std::string sentences;
    std::string lines;
    std::string ensembles;
    // Builds the three text inputs in one pass: 20000 sentences, 20000 table lines and 10000
    // ensembles.
    for (int i = 0; i < 20000; ++i)
    {
        // Room for two digits and the terminator, which is enough as i % 60 stays below 60. The
        // times repeat every 60 entries: i = 61 gives "01" again.
        char second[3];
        std::snprintf(second, sizeof second, "%02d", i % 60);
        sentences += F_sentence(std::string("GPRMC,0000") + second +
                                ".5,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D");
        lines += std::string("21/09/22\t23:59:") + second + "\t10\r\n";
        if (i < 10000)
            ensembles += F_pd6Ensemble("210115093015" + std::string(second));
    }
    const std::string gps = F_write(folder.F_path("gps.nmea"), sentences);
    const std::string definition = F_write(folder.F_path("log.gtd"), c_logDefinition);
    const std::string text = F_write(folder.F_path("log.txt"), lines);
    const std::string pd6 = F_write(folder.F_path("dvl.pd6"), ensembles);
    // The decoder's run is the shortest: a larger log (13 MB), so that it runs long enough.
    const std::string log = F_writeRawLog(folder.F_path("day.log"), 300000);
    // The status V marks the fix as void. The checksum is still right, so the sentence is turned
    // down for its status and not as damaged.
    const std::string voidFixes =
        F_write(folder.F_path("void.nmea"),
                F_sentence("GPRMC,235959.5,V,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D"));
    // The outputs in a folder of their own.
    const auto output = [&folder](const char* name) { return folder.F_path(std::string("out/") + name); };
    // Written again before each run, so that each run finds them whatever the one before left.
    const auto writeEarlier = [&folder]
    {
        // The day files are what the decoder makes of the target day.qdf: it adds its own endings
        // to the stem, so several files have to survive and not just one.
        for (const char* name : {"gps.qdf", "log.qdf", "dvl.qdf", "void.qdf", "day-ins.qdf",
                                 "day-ins.conf.xml", "day-usbl-1.qdf", "day.log.xml"})
            folder.F_write(std::string("out/") + name, std::string("earlier ") + name);
    };
    // Each converter has a block of its own, so its dialog is destroyed and its trace line dropped
    // before the next one begins.
    for (const E_end end : {E_end::stopped, E_end::failedWrite})
    {
        SCOPED_TRACE(end == E_end::stopped ? "stopped" : "failed write");
        {
            SCOPED_TRACE("Sentrel");
            writeEarlier();
            CRecorded<CImportGpsNmeaDlg> dialog(gps, m_settings);
            dialog.P_prepare(F_folderOf(SENTREL_PROGRAM));
            P_checkEarlierKept(dialog, output("gps.qdf"), end);
        }
        {
            SCOPED_TRACE("Tabulon");
            writeEarlier();
            CRecorded<CImportGenericTextDlg> dialog(text, m_settings);
            dialog.P_setDefinitionPath(definition);
            dialog.P_prepare(F_folderOf(TABULON_PROGRAM));
            P_checkEarlierKept(dialog, output("log.qdf"), end);
        }
        {
            SCOPED_TRACE("Dopplin");
            writeEarlier();
            CRecorded<CImportPd6RdiDlg> dialog(pd6, m_settings);
            dialog.P_prepare(F_folderOf(DOPPLIN_PROGRAM));
            P_checkEarlierKept(dialog, output("dvl.qdf"), end);
        }
        {
            SCOPED_TRACE("PelkorDecode");
            writeEarlier();
            CRecorded<CImportRizeVarcessingDlg> dialog(std::vector<std::string>{log}, m_settings);
            dialog.P_prepare(F_folderOf(PELKOR_DECODE_PROGRAM));
            P_checkEarlierKept(dialog, output("day.qdf"), end);
            EXPECT_EQ(dialog.F_getDecodeLog(), nullptr);
        }
    }
    writeEarlier();
    CRecorded<CImportGpsNmeaDlg> dialog(voidFixes, m_settings);
    dialog.P_prepare(F_folderOf(SENTREL_PROGRAM));
    // Run once, outside the loop, as an input with nothing accepted needs neither a stop nor a
    // size limit to end without a result.
    P_checkEarlierKept(dialog, output("void.qdf"), E_end::noneAccepted);
}

// A Stop given while the dialog shows the run going, after the converter has written its output and
// ended: the dialog says that the run had ended before the stop, and the output is taken.
TEST_F(ImportDlgTest, AStopAfterTheConverterEndedSaysTheRunHadEnded)
{
    CScratchFolder folder("stop_after_end");
    m_settings.process->sentrel->F_setText(F_nameOf(SENTREL_PROGRAM));
    const std::string gps =
        F_write(folder.F_path("gps.nmea"),
                F_sentence("GPRMC,235959.5,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D"));
    const std::string target = folder.F_path("gps.qdf");
    F_write(target, "earlier");
    // The shell script creates this file once the converter is done; it is how the test learns of
    // the end without asking the dialog.
    const std::string ended = folder.F_path("ended");
    CRecorded<CImportGpsNmeaDlg> dialog(gps, m_settings);
    dialog.P_prepare(F_folderOf(SENTREL_PROGRAM));
    dialog.F_targetItem()->setText(QString::fromStdString(target));
    // The converter, then a mark that it has ended, then (in the first case) a wait for the stop line
    // before the child ends with the converter's status; in the second the child ends at once.
    for (const bool waitsForTheStop : {true, false})
    {
        SCOPED_TRACE(waitsForTheStop ? "the child ends on the stop" : "the child has ended");
        // The mark of the first pass would otherwise end the second pass's wait at once, before
        // its converter had finished.
        std::filesystem::remove(ended);
        dialog.warnings.clear();
        // The shell gets the converter's command after these words: the last "sh" becomes $0, and
        // "$@" expands to the converter with its arguments. Its status is saved before the mark is
        // made and returned at the end, so the dialog sees the converter's own exit code.
        dialog.runner = {"/bin/sh", "-c",
                         std::string("\"$@\"; code=$?; : > '") + ended + "'; " +
                             (waitsForTheStop ? "read line; " : "") + "exit $code",
                         "sh"};
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_isRunning());
        // No event is handled meanwhile, so that the dialog's timer does not see the end first.
        for (int i = 0; i < 6000 && !std::filesystem::exists(ended); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(ended));
        // Still running as far as the dialog knows, even in the second pass where the child may be
        // gone, because no event has told it otherwise.
        ASSERT_TRUE(dialog.F_isRunning());
        dialog.F_startButton()->click();
        ASSERT_TRUE(dialog.F_waitForEnd());
        EXPECT_TRUE(dialog.F_lastEnd()->F_succeeded()) << dialog.F_lastEnd()->exitCode;
        EXPECT_EQ(dialog.warnings, std::vector<std::string>{CImportGpsNmeaDlg::c_endedBeforeStop});
        EXPECT_EQ(dialog.F_outcome(), CImportDlg::E_outcome::succeeded);
        EXPECT_NE(Dialogs_Test::F_readFile(target), "earlier");
        // Puts the earlier content back, so that the next pass can again tell a taken output from
        // an untouched one.
        F_write(target, "earlier");
        // Acceptance hides a dialog. The same one is used for the second pass, so it is shown
        // again.
        dialog.show();
    }
}

// Imports two kinds of sentences through the same converter into one project, where the files must
// end up side by side, each with channels.
TEST_F(ImportDlgTest, SentrelImportsGpsAndUsblSentencesIntoTheProject)
{
    CScratchFolder folder("sentrel");
    m_settings.process->sentrel->F_setText(F_nameOf(SENTREL_PROGRAM));
    // The two fixes are one second apart on either side of midnight, from 23:59:59.5 to
    // 00:00:00.5, with the date moving from 070321 to 080321.
    const std::string gps =
        F_write(folder.F_path("gps 1.nmea"),
                F_sentence("GPRMC,235959.5,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D") +
                    F_sentence("GPRMC,000000.5,A,4807.040,N,01131.002,E,010.0,084.4,080321,003.1,W,D"));
    CTestDocument document;
    {
        CRecorded<CImportGpsNmeaDlg> dialog(gps, m_settings);
        dialog.P_prepare(F_folderOf(SENTREL_PROGRAM));
        dialog.P_screenshot("import-gps-nmea");
        EXPECT_EQ(dialog.F_run(), QDialog::Accepted) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
        EXPECT_EQ(dialog.F_targetPath(), folder.F_path("gps 1.qdf"));
        ASSERT_TRUE(document.F_attach(dialog.F_targetPath()));
    }
    const std::string usbl =
        F_write(folder.F_path("usbl.nmea"),
                F_ptsag(12, "000007.000") + F_ptsag(3, "000008.000") + F_ptsag(7, "000009.000"));
    {
        CRecorded<CImportUsblPtsagDlg> dialog(usbl, m_settings);
        dialog.P_prepare(F_folderOf(SENTREL_PROGRAM));
        // The beacons as the file first names them.
        EXPECT_EQ(dialog.F_beaconsItem()->text(), "12;3;7");
        dialog.P_screenshot("import-usbl-ptsag");
        // A typed 0 is refused, once per 0, and the start with it.
        dialog.F_beaconsItem()->setText("0,3;0");
        dialog.F_startButton()->click();
        EXPECT_FALSE(dialog.F_isRunning());
        EXPECT_EQ(dialog.warnings.size(), 2u);
        dialog.warnings.clear();
        // A space separates as well, and the typed order is kept: the list becomes 3, 12 although
        // the file names 12 first.
        dialog.F_beaconsItem()->setText("3 12");
        EXPECT_EQ(dialog.F_run(), QDialog::Accepted) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
        EXPECT_EQ(dialog.F_beacons(), (std::vector<uint16_t>{3, 12}));
        ASSERT_TRUE(document.F_attach(dialog.F_targetPath()));
    }
    EXPECT_EQ(document.m_project->F_getDataFiles().size(), 2u);
    // Index 0 is the GPS file and index 1 the USBL file, in the order they were attached.
    EXPECT_FALSE(document.F_channels(0).empty());
    EXPECT_FALSE(document.F_channels(1).empty());
}

TEST_F(ImportDlgTest, TabulonImportsWithAKnownOrAUserDefinition)
{
    CScratchFolder folder("tabulon");
    m_settings.process->tabulon->F_setText(F_nameOf(TABULON_PROGRAM));
    const std::string definition = F_write(folder.F_path("em log.gtd"), c_logDefinition);
    const std::string other = F_write(folder.F_path("other.gtd"), c_logDefinition);
    // The first without a label, then two under one label: only the first of those is offered.
    for (auto [label, path] : {std::pair{"", other}, std::pair{"Log", definition}, std::pair{"Log", other}})
    {
        // The order of adding matters: the entry without a label is shown by its position, which
        // makes it "Definition #0".
        auto* entry = m_settings.genericTextDefinitions->F_addItem();
        entry->label->F_setText(label);
        entry->path->F_setText(path);
    }
    const std::string text =
        F_write(folder.F_path("log.txt"), "21/09/22\t23:59:59\t10\r\n21/09/23\t00:00:01.5\t2\r\n");

    CRecorded<CImportGenericTextDlg> dialog(text, m_settings);
    // The path of the recognising definition, written in another case, selects it.
    std::string upper = definition;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    dialog.P_setDefinitionPath(upper);
    dialog.P_prepare(F_folderOf(TABULON_PROGRAM));
    QComboBox* choice = dialog.F_definitionItem();
    // "User defined", the unlabelled entry and one "Log" make three; the second "Log" is dropped
    // although its path is different.
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->itemText(0), "User defined");
    EXPECT_EQ(choice->itemText(1), "Definition #0");
    EXPECT_EQ(choice->itemText(2), "Log");
    EXPECT_EQ(choice->currentIndex(), 2);
    EXPECT_EQ(dialog.F_pathItem()->text().toStdString(), definition);
    // The path of a listed definition can be read but not edited, as it belongs to the settings.
    EXPECT_FALSE(dialog.F_pathItem()->isEnabled());
    // "User defined" shows the path given at creation and lets it be edited.
    choice->setCurrentIndex(0);
    EXPECT_EQ(dialog.F_pathItem()->text().toStdString(), upper);
    EXPECT_TRUE(dialog.F_pathItem()->isEnabled());
    // The upper-case path names no file, so the start is refused. This expects a file system that
    // tells upper from lower case.
    dialog.F_startButton()->click();
    EXPECT_EQ(dialog.warnings, std::vector<std::string>{"The file must exist"});
    dialog.warnings.clear();
    // Going back to the listed definition restores a path that exists, so the same dialog can now
    // run.
    choice->setCurrentIndex(2);
    dialog.P_screenshot("import-generic-text");

    EXPECT_EQ(dialog.F_run(), QDialog::Accepted) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
    EXPECT_EQ(dialog.F_definitionPath(), definition);
    CTestDocument document;
    ASSERT_TRUE(document.F_attach(dialog.F_targetPath()));
    EXPECT_EQ(document.F_channels(0), std::vector<std::string>{"LOG"});
}

TEST_F(ImportDlgTest, DopplinImportsPd6AndAnOverwriteCanBeRefused)
{
    CScratchFolder folder("dopplin");
    m_settings.process->dopplin->F_setText(F_nameOf(DOPPLIN_PROGRAM));
    const std::string input =
        F_write(folder.F_path("dvl.pd6"), F_pd6Ensemble("21011509301550") + F_pd6Ensemble("21011509301650") +
                                              F_pd6Ensemble("21011509301850"));
    // The target exists from the start, so a start that gets past the checks must ask before it
    // goes on.
    const std::string target = F_write(folder.F_path("dvl.qdf"), "mine");
    CRecorded<CImportPd6RdiDlg> dialog(input, m_settings);
    dialog.P_prepare(F_folderOf(DOPPLIN_PROGRAM));
    dialog.P_screenshot("import-pd6");
    auto* general = dialog.findChildren<QFormLayout*>().front();
    EXPECT_EQ(general->itemAt(0, QFormLayout::LabelRole)->widget()->minimumWidth(), 190)
        << "firstColumnWidth";
    // Enter does nothing.
    dialog.show();
    dialog.F_startButton()->setFocus();
    // QDialog normally answers Return by clicking its default button. The event goes straight to
    // the dialog, so the result does not depend on which window the desktop has activated.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    EXPECT_FALSE(dialog.F_isRunning());
    EXPECT_TRUE(dialog.isVisible());
    // No question was asked either. As the target exists, a start would have raised one, so Enter
    // did not even begin a start.
    EXPECT_EQ(dialog.confirmations, 0);
    dialog.hide();
    dialog.confirmAnswer = false;
    dialog.F_startButton()->click();
    EXPECT_FALSE(dialog.F_isRunning());
    EXPECT_EQ(dialog.confirmations, 1);
    EXPECT_EQ(Dialogs_Test::F_readFile(target), "mine");

    dialog.confirmAnswer = true;
    // A refused overwrite leaves the dialog usable: the same object runs once the answer is yes.
    EXPECT_EQ(dialog.F_run(), QDialog::Accepted) << (dialog.warnings.empty() ? "" : dialog.warnings[0]);
    CTestDocument document;
    ASSERT_TRUE(document.F_attach(dialog.F_targetPath()));
    const std::vector<std::string> channels = document.F_channels(0);
    // An ensemble can give several channels, so the test looks for this one among them and does
    // not fix the whole list.
    EXPECT_NE(std::find(channels.begin(), channels.end(), "DVL_BT"), channels.end());
}

TEST_F(ImportDlgTest, AnOutsideConverterThatIsNotInstalledIsNamed)
{
    CScratchFolder folder("outside");
    const std::string input = F_write(folder.F_path("nav.txt"), "x\n");
    CRecorded<CImportGrafnavDlg> grafnav(input, m_settings);
    grafnav.P_prepare(folder.F_path(""));
    grafnav.P_screenshot("import-grafnav");
    grafnav.F_startButton()->click();
    EXPECT_FALSE(grafnav.F_isRunning());
    ASSERT_EQ(grafnav.warnings.size(), 1u);
    // The message must hold both the program's name and the full path tried, which tells the user
    // where the converter was expected.
    EXPECT_NE(grafnav.warnings[0].find("\"trailfeed\" cannot be found (" + folder.F_path("trailfeed") + ")"),
              std::string::npos)
        << grafnav.warnings[0];

    // A stored equipment outside the table opens with none chosen, and the start is refused.
    m_settings.importDialog->insDecoded->equipment->F_setInt(40);
    CRecorded<CImportInsDecodedDlg> decoded(input, m_settings);
    decoded.P_prepare(folder.F_path(""));
    decoded.P_screenshot("import-ins-decoded");
    // This converter's output has the extension .raw, not .qdf, so nav.txt leads to nav.raw.
    EXPECT_EQ(decoded.F_targetItem()->text().toStdString(), folder.F_path("nav.raw"));
    EXPECT_EQ(decoded.F_equipmentItem()->currentIndex(), -1);
    // Frequency and equipment are both unusable now, yet only the frequency is reported: the
    // checks stop at the first bad item. The folder has no converter either, and that is not
    // mentioned before the items are right.
    decoded.F_frequencyItem()->setCurrentText("0");
    decoded.F_startButton()->click();
    EXPECT_EQ(decoded.warnings, std::vector<std::string>{"Please enter a valid IMU frequency in Hz"});
    decoded.F_frequencyItem()->setCurrentText("200");
    decoded.F_startButton()->click();
    // The frequency's warning is still in the vector, so only the last entry is compared.
    EXPECT_EQ(decoded.warnings.back(), "The equipment type is mandatory");
    // The frequency passed and was saved before the equipment was looked at.
    EXPECT_EQ(m_settings.importDialog->insDecoded->imuFrequency->F_getUInt(), 200u);
}
