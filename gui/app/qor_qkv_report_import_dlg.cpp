/*
 * Shows the base stations of a report beside those of the project and collects which report
 * stations the user wants to import. The constructor reads size and colours from the application's
 * settings, then fills both trees; a report station whose id the project already has gets its
 * differing rows coloured, and one with an unknown id gets a coloured title. Each report station
 * carries a drop-down, kept in a map by station pointer, and accepting the dialog turns those
 * choices into the list of accepted stations. The project itself is not changed here. The
 * destructor writes the window size back to the settings.
 */
#include "gui/app/qor_qkv_report_import_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "business/processing/dazov_processing_parameters.h"
#include "business/project/qkv_report.h"
#include "business/sensors/base_station.h"
#include "gui/app/cormal_ins_application.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QTreeWidget>

#include <charconv>

namespace Application_CormalIns
{
namespace
{
using TInput = Business_Gnss::CBaseStation::TInput;
// The download status that counts as success; any other value is shown as "Error" and preselects
// rejection.
constexpr int c_success = 1;

// Text, validity and value must all agree, so "1.5" and "1.50" differ although their values are
// equal.
bool F_differs(const TInput& left, const TInput& right)
{
    return left.F_getText() != right.F_getText() || left.F_isValid() != right.F_isValid() ||
           left.F_getValue() != right.F_getValue();
}

// The text as entered wins over a formatted value. An invalid input without text gives an empty
// string, because its value means nothing; a valid one without text goes through the adaptor, or
// through plain number conversion when there is no adaptor or it fails.
std::string F_text(const TInput& input, const Business_UserInterface_Text::CNumericValueAdaptor* adaptor)
{
    if (!input.F_getText().empty() || !input.F_isValid())
        return input.F_getText();
    std::string text;
    if (adaptor != nullptr && adaptor->F_format(input.F_getValue(), text))
        return text;
    char buffer[32];
    // to_chars writes no terminating zero, so the string's end is taken from the returned pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, input.F_getValue());
    return std::string(buffer, end.ptr);
}

// Takes red, green and blue from bits 16-23, 8-15 and 0-7 and drops the top byte, so the colour is
// opaque: 0x80FF4000 gives (255, 64, 0).
QColor F_colour(uint32_t argb)
{
    return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Appends a label and value row under the parent, which owns it, and colours both columns when the
// value differs. The row is returned so that further rows can be nested below it.
QTreeWidgetItem* F_child(QTreeWidgetItem* parent, const char* label, const std::string& value, bool differs,
                         const QColor& colour)
{
    auto* item = new QTreeWidgetItem(parent, {QString::fromLatin1(label), QString::fromStdString(value)});
    if (differs)
    {
        item->setForeground(0, colour);
        item->setForeground(1, colour);
    }
    return item;
}
} // namespace

CQorQkvReportImportDlg::CQorQkvReportImportDlg(
    const Business_Processing_Gnss::CQkvReport& report,
    const Business_Processing_Gnss::CDazovProcessingParameters& parameters, QWidget* parent)
    : QDialog(parent), m_reportData(report), m_parameters(parameters), m_report(new QTreeWidget(this)),
      m_project(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("qkvReportImport"));
    setWindowTitle(QStringLiteral("QKV report import"));
    // This size holds when there is no application of this type or it has no settings.
    int width = 700;
    int height = 450;
    if (const auto* application =
            dynamic_cast<const CCormalInsApplication*>(Application_Base::CBaseApplication::F_getInstance());
        application != nullptr && application->F_getCormalInsSettings() != nullptr)
    {
        const auto& settings = *application->F_getCormalInsSettings()->qkvReportImportDlg;
        width = settings.width->F_getInt();
        height = settings.height->F_getInt();
        m_addColor = settings.addColor->F_getColor();
        m_diffColor = settings.diffColor->F_getColor();
    }
    for (QTreeWidget* grid : {m_report, m_project})
    {
        grid->setColumnCount(2);
        grid->setHeaderHidden(true);
        grid->setColumnWidth(0, 150);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK runs this class's override, which gathers the choices before
    // closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Report content"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Project content"), this), 0, 1);
    layout->addWidget(m_report, 1, 0);
    layout->addWidget(m_project, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    resize(width, height);
    // Filled last, because the rows are painted with the colours read above.
    P_fill();
}

// The size is kept however the dialog was closed, Cancel included.
CQorQkvReportImportDlg::~CQorQkvReportImportDlg()
{
    if (auto* application =
            dynamic_cast<CCormalInsApplication*>(Application_Base::CBaseApplication::F_getInstance());
        application != nullptr && application->F_getCormalInsSettings() != nullptr)
    {
        auto& settings = *application->F_getCormalInsSettings()->qkvReportImportDlg;
        settings.width->F_setInt(this->width());
        settings.height->F_setInt(this->height());
    }
}

// Looks up by the station object, not by its id: a project station with the same id gives null.
QComboBox* CQorQkvReportImportDlg::F_getActionChoice(const Business_Gnss::CBaseStation* station) const
{
    const auto found = m_actions.find(station);
    return found == m_actions.end() ? nullptr : found->second;
}

// Builds one station's subtree. With a known counterpart each row is compared against it; with
// null nothing is coloured.
QTreeWidgetItem* CQorQkvReportImportDlg::F_addStation(QTreeWidget& grid,
                                                      const Business_Gnss::CBaseStation& station,
                                                      const std::string& dataFile,
                                                      const Business_Gnss::CBaseStation* known,
                                                      const std::string& knownDataFile)
{
    const QColor diff = F_colour(m_diffColor);
    const bool compare = known != nullptr;
    auto* top = new QTreeWidgetItem(
        &grid, {QStringLiteral("Base station"), QString::fromStdString(station.F_getId())});
    F_child(top, "Type",
            station.F_getKind() == Business_Gnss::CBaseStation::s_kindFromReport ? "Public" : "Custom",
            compare && known->F_getKind() != station.F_getKind(), diff);
    F_child(top, "Label", station.F_getLabel(), compare && known->F_getLabel() != station.F_getLabel(), diff);
    F_child(top, "Data file", dataFile, compare && knownDataFile != dataFile, diff);
    QTreeWidgetItem* position =
        F_child(top, "Position", station.F_isPositionGiven() ? "User defined" : "Automatic",
                compare && known->F_isPositionGiven() != station.F_isPositionGiven(), diff);
    // An automatic position gets no coordinate rows.
    if (station.F_isPositionGiven())
    {
        // The coordinates are compared only when both positions are given by the user.
        const bool both = compare && known->F_isPositionGiven();
        // Without an application or its library the adaptors stay null and F_text falls back to
        // plain numbers.
        const auto* library = Application_Base::CBaseApplication::F_getInstance() != nullptr
                                  ? Application_Base::CBaseApplication::F_getInstance()->F_getAdaptorLibrary()
                                  : nullptr;
        const Business_UserInterface_Text::CNumericValueAdaptor* latitude =
            library != nullptr ? &library->F_getGeographicPositionAdaptor().F_getLatitudeAdaptor() : nullptr;
        const Business_UserInterface_Text::CNumericValueAdaptor* longitude =
            library != nullptr ? &library->F_getGeographicPositionAdaptor().F_getLongitudeAdaptor() : nullptr;
        const Business_UserInterface_Text::CNumericValueAdaptor* altitude =
            library != nullptr ? library->F_getAdaptor(Business_Project::CAdaptorLibrary::E_altitude)
                               : nullptr;
        F_child(position, "Latitude", F_text(station.F_getLatitude(), latitude),
                both && F_differs(known->F_getLatitude(), station.F_getLatitude()), diff);
        F_child(position, "Longitude", F_text(station.F_getLongitude(), longitude),
                both && F_differs(known->F_getLongitude(), station.F_getLongitude()), diff);
        F_child(position, "Altitude", F_text(station.F_getAltitude(), altitude),
                both && F_differs(known->F_getAltitude(), station.F_getAltitude()), diff);
        F_child(position, "Coordinate reference frame", station.F_getReferenceFrame(),
                both && known->F_getReferenceFrame() != station.F_getReferenceFrame(), diff);
    }
    top->setExpanded(true);
    return top;
}

void CQorQkvReportImportDlg::P_fill()
{
    m_actions.clear();
    m_accepted.clear();
    for (const auto& station : m_reportData.F_getBaseStations())
    {
        // Stations are matched by id alone; a null result marks the station as new to the project.
        const Business_Gnss::CBaseStation* known = m_parameters.F_findBaseStation(station->F_getId());
        QTreeWidgetItem* top =
            F_addStation(*m_report, *station, m_reportData.F_getDataFile(station.get()), known,
                         known != nullptr ? m_parameters.F_getBaseStationDataFile(known) : std::string());
        // The id moves into the first column, since the drop-down takes the second column of this
        // row.
        top->setText(0, QStringLiteral("Base station '%1'").arg(QString::fromStdString(station->F_getId())));
        if (known == nullptr)
            top->setForeground(0, F_colour(m_addColor));
        const bool downloaded = m_reportData.F_getStatus(station.get()) == c_success;
        // Made without a parent so that it can be inserted above "Type"; a parent passed to the
        // constructor would append it at the end. insertChild hands it to the station's row.
        auto* status =
            new QTreeWidgetItem({QStringLiteral("Download status"),
                                 downloaded ? QStringLiteral("Success") : QStringLiteral("Error")});
        top->insertChild(0, status);
        auto* action = new QComboBox(m_report);
        action->addItems({QStringLiteral("Import into the project"), QStringLiteral("Reject")});
        // A failed download starts at "Reject", but the user can still choose to import it.
        action->setCurrentIndex(downloaded ? 0 : 1);
        // The item must already be in the tree here; the tree takes over the drop-down, and the
        // map only refers to it.
        m_report->setItemWidget(top, 1, action);
        m_actions[station.get()] = action;
    }
    // The project side is plain: no counterpart, so no colours, and no drop-down.
    for (const auto& station : m_parameters.F_getBaseStations())
        F_addStation(*m_project, *station, m_parameters.F_getBaseStationDataFile(station.get()), nullptr, {});
}

void CQorQkvReportImportDlg::accept()
{
    // Rebuilt from the current choices, in the report's order.
    m_accepted.clear();
    for (const auto& station : m_reportData.F_getBaseStations())
    {
        // Index 0 is the import entry, so this depends on the order of the items added in P_fill.
        // at() relies on P_fill having made an entry for each report station.
        if (m_actions.at(station.get())->currentIndex() == 0)
            m_accepted.push_back(station.get());
    }
    // Called last, so the list is complete when the dialog reports its acceptance.
    QDialog::accept();
}
} // namespace Application_CormalIns
