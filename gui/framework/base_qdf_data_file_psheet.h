#pragma once

#include <QDialog>

class QTabWidget;

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Application_Base
{
class CBaseDocument;
class CBaseQdfDataFilePPGeneral;
class CBaseQdfDataFilePPContents;

// "Qdf data file": the general page, and in expert mode the contents page. OK gives the typed label
// to the document as a label change.
class CBaseQdfDataFilePSheet : public QDialog
{
  public:
    // expertMode none: the setting general/expertMode (false without settings).
    CBaseQdfDataFilePSheet(CBaseDocument& document, Business_Processing::CQdfDataFile& dataFile,
                           QWidget* parent = nullptr, const bool* expertMode = nullptr);
    ~CBaseQdfDataFilePSheet() override;

    CBaseQdfDataFilePPGeneral& F_getGeneralPage() const { return *m_general; }
    // None unless the sheet was built in expert mode.
    CBaseQdfDataFilePPContents* F_getContentsPage() const { return m_contents; }
    QTabWidget* F_getPages() const { return m_pages; }
    void OnOK();

  protected:
    // The file dialog of "Locate..."; the chosen path, empty on Cancel.
    virtual QString F_askNewPlace(const QString& title, const QString& folder, const QString& filter);

  private:
    QTabWidget* m_pages;
    CBaseQdfDataFilePPGeneral* m_general;
    CBaseQdfDataFilePPContents* m_contents = nullptr;
};
} // namespace Application_Base
