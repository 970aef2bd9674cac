#pragma once

#include "gui/dialogs/column_definition_item.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <utility>

class QHBoxLayout;
class QToolButton;

namespace Application_Base_Configuration
{
class CBaseConfigFile;
}
namespace Business_DataIO
{
class CWpdDefinition;
}
namespace Business_Project
{
class CAdaptorLibrary;
}
namespace Tools_Controls_Scintilla
{
class CScintillaCtrl;
}

namespace Application_Base_Import
{

// Writes a water-profile definition (lines to skip, column separator, and each quantity's column
// and unit) beside a read-only preview of a text file whose skipped lines are marked; creates,
// opens and saves definition files. Unsaved edits are never dropped without a question.
class CWaterProfileDefinitionEditorDlg : public QDialog
{
    Q_OBJECT

  public:
    // library: the units offered (the application's); none uses the default units.
    CWaterProfileDefinitionEditorDlg(Application_Base_Configuration::CBaseConfigFile& settings,
                                     QWidget* parent = nullptr,
                                     const Business_Project::CAdaptorLibrary* library = nullptr);
    ~CWaterProfileDefinitionEditorDlg() override;

    void P_setDefinitionPath(const std::string& path) { m_definitionPath = path; }
    void P_setPreviewPath(const std::string& path) { m_previewPath = path; }
    const std::string& F_definitionPath() const { return m_definitionPath; }
    // Builds the rows and reads the definition and the preview; called once before the dialog shows.
    void P_open();

    bool F_isModified() const { return m_modified; }
    bool F_validate();
    // The buttons.
    void P_onNew();
    void P_onOpen();
    void P_onSave();
    void P_onSaveAs();
    void P_onPreview();
    void P_preview(const std::string& path);

    CHierarchicalGridControl* F_grid() const { return m_grid; }
    CHGItmEdit* F_linesToSkipItem() const { return m_linesToSkip; }
    CHGItmCombo* F_separatorItem() const { return m_separator; }
    CHGItmEdit* F_separatorValueItem() const { return m_separatorValue; }
    CImportItmColumnDefinition* F_columnItem(int quantity) const
    {
        return m_columns.at(static_cast<std::size_t>(quantity));
    }
    Tools_Controls_Scintilla::CScintillaCtrl* F_previewControl() const { return m_previewControl; }
    // The preview lines marked as skipped.
    std::vector<int> F_markedLines() const;

    // The separator choice of a stored separator: 6 ("User defined") for any other text.
    static int F_separatorChoice(const std::string& separator);
    static const char* F_separatorValue(int choice);

    // The grid's width beside the preview: its names and values whole, up to three fifths of the
    // dialog; a preview that would be narrower than c_minPreviewWidth is hidden and the grid takes
    // the whole width.
    int F_gridWidth() const;
    static constexpr int c_minPreviewWidth = 100;
    // The widths of the widest name and of the widest value of the grid.
    std::pair<int, int> F_contentWidths() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The user's answers and file choices; the tests replace them.
    virtual void P_warn(const QString& text);
    // Yes (0), No (1) or Cancel (2).
    virtual int F_askSave();
    // A file name from the system's Save or Open dialog; empty on Cancel.
    virtual std::string F_chooseFile(bool save, const std::string& initial, bool definition);

  public:
    void reject() override;

  private:
    static void P_onGridChanged(void* context, CHGItem* item);
    void F_onGridChanged(CHGItem* item);
    void P_fillFromDefinition(const Business_DataIO::CWpdDefinition& definition);
    bool F_writeDefinition();
    bool F_save();
    bool F_saveAs();
    // False when the user chose to keep the current edits.
    bool F_mayDiscard();
    void P_updateTitle();
    void P_markSkippedLines();
    void P_reset();
    void P_layoutBody();

    Application_Base_Configuration::CBaseConfigFile& m_settings;
    std::unique_ptr<Business_Project::CAdaptorLibrary> m_ownLibrary;
    const Business_Project::CAdaptorLibrary* m_library;
    CHierarchicalGridControl* m_grid = nullptr;
    CHGItmEdit* m_linesToSkip = nullptr;
    CHGItmCombo* m_separator = nullptr;
    CHGItmEdit* m_separatorValue = nullptr;
    std::array<CImportItmColumnDefinition*, 6> m_columns{};
    Tools_Controls_Scintilla::CScintillaCtrl* m_previewControl = nullptr;
    QHBoxLayout* m_body = nullptr;
    std::string m_definitionPath;
    std::string m_previewPath;
    bool m_modified = false;
    bool m_filling = false;
};

} // namespace Application_Base_Import
