/*
 * Shows the label, place, size, dates, UTC origin and time span of one QDF data file. F_read
 * gathers these into an S_contents without touching a widget, and P_fill puts them into the
 * fields. The constructor, Refresh, Locate and P_onAnalysed all go through P_fill, so the disk is
 * looked at again each time. Only the label can be edited, and it leaves the page through OnApply
 * alone.
 */
#include "gui/framework/dialogs/base_qdf_data_file_pp_general.h"

#include "business/project/qdf_data_file.h"
#include "business/time/processing_period.h"
#include "business/time/processing_time_adaptor.h"
#include "foundation/date_time_span_adaptor.h"
#include "gui/framework/dialogs/base_qdf_data_file_pp_contents.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include <cmath>
#include <ctime>
#include <filesystem>

namespace Application_Base
{
namespace
{
// A file time in local time in the locale's full form; empty when it cannot be converted.
std::string F_localTimeText(std::time_t seconds)
{
    // localtime_r fills the caller's own buffer, so no static result is shared with other threads.
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    char text[129];
    // strftime returns 0 when the text does not fit, which gives an empty string here.
    const std::size_t length = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, length);
}
} // namespace

// Works for a missing file too: the label, name, folder, UTC origin and source come from the
// arguments, while size, dates and duration stay empty.
CBaseQdfDataFilePPGeneral::S_contents
CBaseQdfDataFilePPGeneral::F_read(const Business_Processing::CQdfDataFile& dataFile, const std::string& label,
                                  const Business_Project::CProcessingTimeAdaptor& adaptor)
{
    S_contents contents;
    const std::filesystem::path path(dataFile.F_getPath());
    contents.label = label;
    contents.file = path.filename().string();
    contents.location = path.parent_path().string();
    struct statx status
    {
    };
    // statx is used because plain stat gives no creation time. When the call fails, && stops
    // before the mode is looked at.
    const bool exists = ::statx(AT_FDCWD, dataFile.F_getPath().c_str(), 0,
                                STATX_SIZE | STATX_MTIME | STATX_BTIME, &status) == 0 &&
                        !S_ISDIR(status.stx_mode);
    if (exists)
    {
        contents.size = F_qdfDataFileSizeText(status.stx_size);
        // Not every file system records a creation time.
        if ((status.stx_mask & STATX_BTIME) != 0)
            contents.created = F_localTimeText(static_cast<std::time_t>(status.stx_btime.tv_sec));
        contents.modified = F_localTimeText(static_cast<std::time_t>(status.stx_mtime.tv_sec));
    }
    if (dataFile.F_getUtcOrigin().F_isValid())
    {
        const auto& dateAdaptor = adaptor.F_getDateAdaptor();
        dateAdaptor.F_format(dataFile.F_getUtcOrigin(), contents.utcOrigin, dateAdaptor.F_getDecimals());
    }
    // The number is the row in the Source box: 0 for "Automatic", 1 for "User defined".
    contents.source = dataFile.F_isUtcOriginGiven() ? 1 : 0;
    contents.missing = !exists;
    // The period is asked for only when the file is there, so a missing file shows no times even
    // if the data file object still holds some.
    if (exists)
    {
        const Business_Processing::CProcessingPeriod period = dataFile.F_getProcessingPeriod();
        contents.begin = period.F_getStart();
        contents.end = period.F_getEnd();
        // A duration needs both ends; with one unusable its text stays empty. A begin at tick 1000
        // and an end at tick 4500 give a span of 3500 ticks.
        if (contents.begin.F_isUsable() && contents.end.F_isUsable())
        {
            Tools_DateTime::CDateTimeSpan duration;
            duration.P_setTicks(contents.end.F_getElapsedTime().F_getTicks() -
                                contents.begin.F_getElapsedTime().F_getTicks());
            Business_UserInterface_Text::CDateTimeSpanAdaptor spanAdaptor;
            spanAdaptor.F_format(duration, contents.duration, 3);
        }
    }
    else
    {
        contents.begin =
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
        contents.end =
            Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
    }
    return contents;
}

CBaseQdfDataFilePPGeneral::CBaseQdfDataFilePPGeneral(const Business_Processing::CQdfDataFile& dataFile,
                                                     std::function<std::string()> label,
                                                     const Business_Project::CProcessingTimeAdaptor& adaptor,
                                                     QWidget* parent)
    : QWidget(parent), m_dataFile(dataFile), m_label(std::move(label)), m_adaptor(adaptor),
      m_labelEdit(new QLineEdit(this)), m_source(new QComboBox(this)), m_begin(new QLineEdit(this)),
      m_end(new QLineEdit(this)), m_missingNote(new QLabel(this)),
      m_locateButton(new QPushButton("Locate...", this))
{
    setWindowTitle("General");
    auto* layout = new QVBoxLayout(this);
    m_missingNote->setText("The file is missing from this place: put it back, or give its new place with "
                           "Locate...");
    m_missingNote->setWordWrap(true);
    m_missingNote->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    layout->addWidget(m_missingNote);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_labelEdit->setPlaceholderText("Leave empty to display the file name");
    form->addRow("Label:", m_labelEdit);
    // Indexed by the field enumeration, as are m_fields and the texts in P_fill. A new field needs
    // its entry at the same position in all of them.
    const char* captions[E_fieldCount] = {
        "File:", "Location:", "Size:", "Created:", "Modified:", "UTC origin:", "Duration:"};
    for (int i = 0; i < E_fieldCount; ++i)
    {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        m_fields[i]->setFrame(false);
    }
    // Stops before the duration, whose row is added by hand after the begin and end times.
    for (int i = E_file; i <= E_utcOrigin; ++i)
        form->addRow(captions[i], m_fields[i]);
    m_source->addItems({"Automatic", "User defined"});
    // The box only displays the source; P_fill sets its row from the contents.
    m_source->setEnabled(false);
    form->addRow("Source:", m_source);
    m_begin->setReadOnly(true);
    m_end->setReadOnly(true);
    form->addRow("Begin time:", m_begin);
    form->addRow("End time:", m_end);
    form->addRow(captions[E_duration], m_fields[E_duration]);
    auto* refresh = new QPushButton("Refresh", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_locateButton);
    buttons->addWidget(refresh);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(refresh, &QPushButton::clicked, this, [this] { P_fill(); });
    // The page is refilled whatever the callback did, so a new place shows at once and the note
    // and button disappear if the file is found there.
    connect(m_locateButton, &QPushButton::clicked, this,
            [this]
            {
                if (m_locate)
                    m_locate();
                P_fill();
            });
    P_fill();
}

// Overwrites the label edit with the stored label, so Refresh drops text that was typed but not
// applied. Without a label callback the edit is emptied and its placeholder shows.
void CBaseQdfDataFilePPGeneral::P_fill()
{
    m_contents = F_read(m_dataFile, m_label ? m_label() : std::string(), m_adaptor);
    m_labelEdit->setText(QString::fromStdString(m_contents.label));
    const std::string* texts[E_fieldCount] = {
        &m_contents.file,     &m_contents.location,  &m_contents.size,    &m_contents.created,
        &m_contents.modified, &m_contents.utcOrigin, &m_contents.duration};
    for (int i = 0; i < E_fieldCount; ++i)
        m_fields[i]->setText(QString::fromStdString(*texts[i]));
    m_source->setCurrentIndex(m_contents.source);
    m_missingNote->setVisible(m_contents.missing);
    m_locateButton->setVisible(m_contents.missing);
    // Both times, or neither.
    if (!m_contents.begin.F_isUsable() || !m_contents.end.F_isUsable())
    {
        m_begin->clear();
        m_end->clear();
    }
    else
    {
        // The false makes the exchange write from the contents to the edits, as in a dialog's
        // UpdateData(false).
        Tools_UserInterface::CDataExchange exchange(this, false);
        Tools_UserInterface::DDX_ProcessingTime(m_adaptor, m_contents.begin, exchange, *m_begin, true, false);
        Tools_UserInterface::DDX_ProcessingTime(m_adaptor, m_contents.end, exchange, *m_end, true, false);
    }
    // Comes last because the widths are measured from the texts just set.
    P_fitValues();
}

// Refills the page without losing the label being typed, which P_fill would replace. The widths
// are still fitted to the stored label, since the typed text is put back afterwards.
void CBaseQdfDataFilePPGeneral::P_onAnalysed()
{
    const QString typed = m_labelEdit->text();
    P_fill();
    m_labelEdit->setText(typed);
}

void CBaseQdfDataFilePPGeneral::P_fitValues()
{
    // Every value shows whole: the page, and the sheet with it, grows to the longest one, up to most
    // of the screen (a longer path still scrolls in its field).
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // A screen 1920 pixels wide allows 1280 for a value; 800 serves when no screen is known.
    const int cap = screen != nullptr ? screen->availableGeometry().width() * 2 / 3 : 800;
    std::vector<QLineEdit*> values(m_fields, m_fields + E_fieldCount);
    values.push_back(m_begin);
    values.push_back(m_end);
    values.push_back(m_labelEdit);
    for (QLineEdit* value : values)
    {
        // An empty field is measured by its placeholder, so the hint in the label edit is not cut
        // off.
        const QString& text = value->text().isEmpty() ? value->placeholderText() : value->text();
        const int needed = value->fontMetrics().horizontalAdvance(text) + 16;
        // The 16 pixels leave room around the text. The minimum is set anew on each fill, so it
        // also drops when a value gets shorter.
        value->setMinimumWidth(std::min(needed, cap));
    }
}

// The page stores nothing itself: the label goes to the callback as typed, even when empty, and
// without a callback nothing happens. The result is true in either case.
bool CBaseQdfDataFilePPGeneral::OnApply()
{
    if (m_apply)
        m_apply(m_labelEdit->text().toStdString());
    return true;
}
} // namespace Application_Base
