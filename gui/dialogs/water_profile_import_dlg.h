#pragma once

#include "foundation/date_time.h"
#include "foundation/date_time_adaptor.h"
#include "gui/dialogs/import_dlg.h"

class QComboBox;

namespace Application_Base_Import
{

// Converts a text file of water-column measurements into a water-profile database with the outside
// converter named by the settings, using a water-profile definition that the user picks among the
// registered ones, browses for, or writes in the definition editor; the label, validity date and
// position go with the profile.
class CImportWaterProfileDlg : public CImportDlg
{
    Q_OBJECT

  public:
    CImportWaterProfileDlg(std::string input, Application_Base_Configuration::CBaseConfigFile& settings,
                           QWidget* parent = nullptr);

    // The format the validity date is typed in (the application's); ISO with milliseconds until set.
    void P_setDateAdaptor(const Business_UserInterface_Text::CDateTimeAdaptor& adaptor)
    {
        m_dateAdaptor = adaptor;
    }
    void P_setDefinitionPath(const std::string& path) { m_definitionPath = path; }
    const std::string& F_definitionPath() const { return m_definitionPath; }

    // The settings position of the registered definition of that file (compared made absolute and
    // canonical, without regard to case), or -1.
    int F_findRegisteredDefinition(const std::string& path) const;
    // Asks for a label and a path and registers the definition; false when the user gave up.
    bool F_registerDefinition(const std::string& path);

    QComboBox* F_definitionItem() const { return m_definition; }
    QLineEdit* F_pathItem() const { return m_path; }
    QLineEdit* F_labelItem() const { return m_label; }
    QLineEdit* F_dateItem() const { return m_date; }
    QLineEdit* F_latitudeItem() const { return m_latitude; }
    QLineEdit* F_longitudeItem() const { return m_longitude; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_fillProperties() override;
    bool F_validate() override;
    std::string F_getDefaultTarget(const std::string& sourcePath) override;
    bool F_beforeStart() override;

    // The definition editor on the source and a definition; answers the editor's document path
    // (empty when none was opened or saved). The tests replace it.
    virtual std::string F_runEditor(const std::string& previewPath, const std::string& definitionPath);
    // Yes (0), No (1) or Cancel (2).
    virtual int F_askYesNoCancel(const QString& text);
    // The label and path of a definition to register; false on Cancel.
    virtual bool F_askLabelAndPath(std::string& label, std::string& path);

  private:
    void P_onDefinitionChanged(int index);
    bool F_addOption(const std::string& label, const std::string& path);

    QComboBox* m_definition = nullptr;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLineEdit* m_longitude = nullptr;
    // One per option: 0 the editor's (empty), 1 the user's own path, then the registered ones.
    std::vector<std::string> m_optionPaths;
    int m_selected = -1;
    std::string m_definitionPath;
    std::string m_labelText;
    Tools_DateTime::CDateTime m_validity;
    double m_latitudeValue = 0.0;
    double m_longitudeValue = 0.0;
    Business_UserInterface_Text::CDateTimeAdaptor m_dateAdaptor;
};

} // namespace Application_Base_Import
