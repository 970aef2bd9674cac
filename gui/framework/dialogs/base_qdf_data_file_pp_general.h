#pragma once

#include "business/time/processing_time.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Business_Processing
{
class CQdfDataFile;
}
namespace Business_Project
{
class CProcessingTimeAdaptor;
}

namespace Application_Base
{
// The general page of the QDF property sheet: what the project knows of the file. Only the label
// can be changed; the sheet's OK hands it to the caller's apply.
class CBaseQdfDataFilePPGeneral : public QWidget
{
  public:
    // What the page shows, read again by "Refresh".
    struct S_contents
    {
        std::string label;
        std::string file;
        std::string location;
        std::string size;
        std::string created;
        std::string modified;
        std::string utcOrigin;
        // 0 "Automatic", 1 "User defined".
        int source = 0;
        Business_Processing::CProcessingTime begin{Business_Processing::CProcessingTime::E_undefined};
        Business_Processing::CProcessingTime end{Business_Processing::CProcessingTime::E_undefined};
        std::string duration;
        // Not at its place: nothing of it can be read until it is back or given its new place.
        bool missing = false;
    };

    // label: the project's label of the file, read at each filling. The adaptor writes the times and
    // the UTC origin; both must outlive the page.
    CBaseQdfDataFilePPGeneral(const Business_Processing::CQdfDataFile& dataFile,
                              std::function<std::string()> label,
                              const Business_Project::CProcessingTimeAdaptor& adaptor,
                              QWidget* parent = nullptr);

    static S_contents F_read(const Business_Processing::CQdfDataFile& dataFile, const std::string& label,
                             const Business_Project::CProcessingTimeAdaptor& adaptor);

    // Reads everything again and loads the controls ("Refresh"; also at construction).
    void P_fill();
    // The file's analysis ended: everything is read again but the label being typed.
    void P_onAnalysed();
    // The sheet's OK: the label as typed goes to the apply handler; the page always accepts.
    bool OnApply();
    const S_contents& F_getContents() const { return m_contents; }

    std::function<void(const std::string& label)> m_apply;
    // "Locate...", offered while the file is missing: asks its new place and gives it to the project.
    std::function<void()> m_locate;

    QLineEdit* F_getLabelEdit() const { return m_labelEdit; }
    QLineEdit* F_getField(int index) const { return m_fields[index]; }
    QLineEdit* F_getBeginEdit() const { return m_begin; }
    QLineEdit* F_getEndEdit() const { return m_end; }
    QComboBox* F_getSourceList() const { return m_source; }
    QLabel* F_getMissingNote() const { return m_missingNote; }
    QPushButton* F_getLocateButton() const { return m_locateButton; }

    // The read-only fields, in page order.
    enum E_field
    {
        E_file,
        E_location,
        E_size,
        E_created,
        E_modified,
        E_utcOrigin,
        E_duration,
        E_fieldCount
    };

  private:
    void P_fitValues();
    const Business_Processing::CQdfDataFile& m_dataFile;
    std::function<std::string()> m_label;
    const Business_Project::CProcessingTimeAdaptor& m_adaptor;
    S_contents m_contents;
    QLineEdit* m_labelEdit;
    QLineEdit* m_fields[E_fieldCount];
    QComboBox* m_source;
    QLineEdit* m_begin;
    QLineEdit* m_end;
    QLabel* m_missingNote;
    QPushButton* m_locateButton;
};
} // namespace Application_Base
