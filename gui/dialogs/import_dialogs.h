#pragma once

#include "business/data_files/raw_log_protection.h"
#include "business/project/pelkor_decode_log.h"
#include "foundation/date_time.h"
#include "foundation/date_time_adaptor.h"
#include "gui/dialogs/import_command.h"
#include "gui/dialogs/import_dlg.h"

#include <memory>

class QCheckBox;
class QComboBox;

namespace Application_Base_Import
{

// Runs the raw-log decoder PelkorDecode on the chosen raw logs with the QDF output format, then
// reads the decoder's report so that the creator can offer the decoded data files.
class CImportRizeVarcessingDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportRizeVarcessingDlg(std::vector<std::string> rawLogs,
                             Application_Base_Configuration::CBaseConfigFile& settings,
                             QWidget* parent = nullptr);
    ~CImportRizeVarcessingDlg() override;

    // The format the survey date is typed in (the application's); ISO with milliseconds until set.
    void P_setDateAdaptor(const Business_UserInterface_Text::CDateTimeAdaptor& adaptor)
    {
        m_dateAdaptor = adaptor;
    }

    // The report of the last clean run; none otherwise. Owned by the dialog.
    const Business_Processing::CPelkorDecodeLog* F_getDecodeLog() const { return m_log.get(); }
    const S_decodeOptions& F_options() const { return m_options; }

    QComboBox* F_sortItem() const { return m_sort; }
    QLineEdit* F_skipItem() const { return m_skip; }
    QLineEdit* F_stopAtItem() const { return m_stopAt; }
    QLineEdit* F_surveyDateItem() const { return m_surveyDate; }
    QLineEdit* F_maximumMissedItem() const { return m_maximumMissed; }
    QComboBox* F_clockDriftItem() const { return m_clockDrift; }
    QCheckBox* F_syntheticClockItem() const { return m_syntheticClock; }
    QCheckBox* F_cipheredItem() const { return m_ciphered; }
    QCheckBox* F_imu5msOffsetItem() const { return m_imu5msOffset; }
    // What the raw logs told of their protection when the dialog opened.
    Storage::E_rawLogProtection F_detectedProtection() const { return m_protection; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    bool F_beforeStart() override;
    void P_afterEnd(const S_childEnd& end) override;
    bool F_targetExists(const std::string& target) override;
    std::vector<std::string> F_outputFiles() override;
    bool F_resultExists() override { return m_log != nullptr; }
    // The decoder passes over damaged bytes and decodes the rest of the raw log.
    bool F_keepsIncompleteOutput() const override { return true; }
    // The decoder replaces its set of files only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    QComboBox* m_sort = nullptr;
    QLineEdit* m_surveyDate = nullptr;
    QLineEdit* m_maximumMissed = nullptr;
    QComboBox* m_clockDrift = nullptr;
    QCheckBox* m_syntheticClock = nullptr;
    QCheckBox* m_ciphered = nullptr;
    QCheckBox* m_imu5msOffset = nullptr;
    QLineEdit* m_skip = nullptr;
    QLineEdit* m_stopAt = nullptr;
    std::unique_ptr<Business_Processing::CPelkorDecodeLog> m_log;
    S_decodeOptions m_options;
    Tools_DateTime::CDateTime m_surveyDateValue;
    Business_UserInterface_Text::CDateTimeAdaptor m_dateAdaptor;
    Storage::E_rawLogProtection m_protection = Storage::E_rawLogProtection::unknown;
};

// Runs the NMEA importer Sentrel on a GNSS receiver's sentences.
class CImportGpsNmeaDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportGpsNmeaDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                      QWidget* parent = nullptr);
    QCheckBox* F_verifyChecksumItem() const { return m_verify; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    // Sentrel replaces its output only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    QCheckBox* m_verify = nullptr;
    bool m_verifyChecksum = true;
};

// Runs Sentrel on the $PTSAG sentences of a USBL system, keeping the chosen beacons; the beacons of
// the file's first sentences are offered when it opens.
class CImportUsblPtsagDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportUsblPtsagDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                        QWidget* parent = nullptr);
    QLineEdit* F_beaconsItem() const { return m_beaconsItem; }
    const std::vector<uint16_t>& F_beacons() const { return m_beacons; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    // Sentrel replaces its output only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    QLineEdit* m_beaconsItem = nullptr;
    std::vector<uint16_t> m_beacons;
};

// Runs the generic-text importer Tabulon with one of the known definitions or a file of the user's.
class CImportGenericTextDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportGenericTextDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                          QWidget* parent = nullptr);
    // The definition that recognised the file, set by the creator before the dialog opens.
    void P_setDefinitionPath(const std::string& path) { m_definitionPath = path; }
    const std::string& F_definitionPath() const { return m_definitionPath; }
    QComboBox* F_definitionItem() const { return m_definition; }
    QLineEdit* F_pathItem() const { return m_path; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_fillProperties() override;
    bool F_validate() override;
    // Tabulon replaces its output only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }

  private:
    void P_onDefinitionChanged(int index);

    QComboBox* m_definition = nullptr;
    QLineEdit* m_path = nullptr;
    // Parallel to the options: entry 0 is the user's own path.
    std::vector<std::string> m_definitionPaths;
    int m_selection = 0;
    std::string m_definitionPath;
};

// Runs the PD6 importer Dopplin on a Doppler velocity log's PD6 text.
class CImportPd6RdiDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportPd6RdiDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                     QWidget* parent = nullptr);

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_fillProperties() override;
    // Dopplin replaces its output only at its successful end.
    bool F_programKeepsEarlierOutputs() const override { return true; }
};

// Runs the outside converter of GrafNav trajectories named by the settings.
class CImportGrafnavDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportGrafnavDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                      QWidget* parent = nullptr);
    QComboBox* F_qualityItem() const { return m_qualityItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;

  private:
    QComboBox* m_qualityItem = nullptr;
    int m_quality = 0; // 0 GrafNav, 1 NMEA
};

// Runs the outside converter of decoded INS text into a raw INS log, named by the settings.
class CImportInsDecodedDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportInsDecodedDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                         QWidget* parent = nullptr);
    QComboBox* F_frequencyItem() const { return m_frequencyItem; }
    QComboBox* F_equipmentItem() const { return m_equipmentItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    std::string F_getDefaultTarget(const std::string& sourcePath) override;

  private:
    QComboBox* m_frequencyItem = nullptr;
    QComboBox* m_equipmentItem = nullptr;
    uint32_t m_imuFrequency = 100;
    int32_t m_equipment = 9;
};

} // namespace Application_Base_Import
