/*
 * Lets the user pick a mounting orientation from two radio groups and draws the result as a
 * picture over a background. P_configure must run before the dialog is shown: it chooses table,
 * pictures and side names for the model and checks the first pair of sides, which the constructor
 * leaves unchecked. A click on a logo side then passes through P_onLogoChanged, which keeps the
 * connector off the logo's axis, and on to P_updatePicture. The arithmetic on sides rests on the
 * order of E_side, where side / 2 gives the axis.
 */
#include "gui/app/view_processing/qor_rough_misalignment_chooser.h"

#include "gui/framework/png_resource.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

// At file scope: the resource's initialiser is declared where it is used.
static void P_registerChooserPictures()
{
    Q_INIT_RESOURCE(rough_misalignment);
}

namespace Application_CormalIns
{
namespace
{
using S = CRoughMisalignmentChooser;

const auto& c_marineTexts = Rough_Misalignment::c_marineNames;
const auto& c_plainTexts = Rough_Misalignment::c_plainNames;

bool F_isOneOf(int32_t code, std::initializer_list<int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
} // namespace

const CRoughMisalignmentChooser::TTable& CRoughMisalignmentChooser::F_getTable(bool tableA)
{
    return tableA ? Rough_Misalignment::c_tableA : Rough_Misalignment::c_tableB;
}

int CRoughMisalignmentChooser::F_findIndex(bool tableA, int logoSide, int connectorSide)
{
    // Both tables hold every pair of sides on different axes exactly once, so -1 comes back only
    // for two sides of one axis or for an unchecked group. In table A, logo left (3) with
    // connector downward (1) gives 9.
    const TTable& table = F_getTable(tableA);
    const auto found = std::find(table.begin(), table.end(), std::make_pair(logoSide, connectorSide));
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

int CRoughMisalignmentChooser::F_fitConnector(int logoSide, int connectorSide)
{
    // Opposite sides share an axis number: 0 for upward and downward, 1 for right and left, 2 for
    // front and back. A connector on another axis is kept as it is.
    if (connectorSide / 2 != logoSide / 2)
        return connectorSide;
    // The modulo wraps from the last axis to the first: logo downward (1) gives (0 + 1) % 3 * 2 =
    // 2, right, and logo front (4) gives (2 + 1) % 3 * 2 = 0, upward.
    return ((logoSide / 2 + 1) % 3) * 2;
}

CRoughMisalignmentChooser::SConfiguration CRoughMisalignmentChooser::F_getConfiguration(int32_t model,
                                                                                        int32_t surveyMode)
{
    // The values are background, first picture, table A or B, and marine or plain names. The first
    // pictures lie at least 24 apart, so adding an index of 0 to 23 never runs into the next
    // block: 2072 + 23 = 2095, just before 2096.
    if (F_isOneOf(model, {1, 2}))
        return {661, 2024, true, true};
    if (F_isOneOf(model, {6, 20, 24, 27}))
        return {661, 2072, true, true};
    if (F_isOneOf(model, {10, 23, 28, 29, 31}))
        return {669, 2096, true, true};
    if (model == 11)
        return {664, 2120, false, true};
    if (F_isOneOf(model, {12, 16, 25, 26}))
        return {664, 2144, false, true};
    if (model == 14)
        return {663, 2000, true, false};
    if (F_isOneOf(model, {13, 15, 21, 22, 30}))
        return {662, 2048, true, false};
    if (model == 18)
    {
        if (surveyMode == 1 || surveyMode == 2)
            return {661, 2096, true, true};
        if (surveyMode == 4)
            return {663, 2000, true, false};
        return {662, 2048, true, false};
    }
    // Model codes not listed above, among them 8 and 9, end here with the same values as the
    // defaults of SConfiguration.
    return {661, 2096, true, true};
}

// The initialisers follow the order in which the members are declared. The vehicle group has to be
// declared before the two radios, which take it as their parent.
CRoughMisalignmentChooser::CRoughMisalignmentChooser(QWidget* parent)
    : QDialog(parent), m_logoGroup(new QButtonGroup(this)), m_connectorGroup(new QButtonGroup(this)),
      m_vehicleGroup(new QGroupBox(QStringLiteral("Vehicle"), this)),
      m_vessel(new QRadioButton(QStringLiteral("Vessel"), m_vehicleGroup)),
      m_auv(new QRadioButton(QStringLiteral("AUV"), m_vehicleGroup)), m_picture(new QLabel(this))
{
    // The pictures are compiled into this library, which may be linked statically.
    static const bool registered = (P_registerChooserPictures(), true);
    (void)registered;
    setWindowTitle(QStringLiteral("Define rough misalignment"));
    auto* sides = new QGridLayout;
    auto* logoBox = new QGroupBox(QStringLiteral("Logo side"), this);
    auto* connectorBox = new QGroupBox(QStringLiteral("Connector side"), this);
    auto* logoLayout = new QVBoxLayout(logoBox);
    auto* connectorLayout = new QVBoxLayout(connectorBox);
    for (int side = 0; side < E_sideCount; ++side)
    {
        m_logo[static_cast<std::size_t>(side)] =
            new QRadioButton(QString::fromLatin1(c_marineTexts[side]), logoBox);
        m_connector[static_cast<std::size_t>(side)] =
            new QRadioButton(QString::fromLatin1(c_marineTexts[side]), connectorBox);
        // The button's id is its side, so the group's checkedId can be used directly as an E_side
        // value.
        m_logoGroup->addButton(m_logo[static_cast<std::size_t>(side)], side);
        m_connectorGroup->addButton(m_connector[static_cast<std::size_t>(side)], side);
        logoLayout->addWidget(m_logo[static_cast<std::size_t>(side)]);
        connectorLayout->addWidget(m_connector[static_cast<std::size_t>(side)]);
    }
    sides->addWidget(logoBox, 0, 0);
    sides->addWidget(connectorBox, 1, 0);
    auto* vehicleLayout = new QVBoxLayout(m_vehicleGroup);
    vehicleLayout->addWidget(m_vessel);
    vehicleLayout->addWidget(m_auv);
    m_vessel->setChecked(true);
    sides->addWidget(m_vehicleGroup, 2, 0);
    m_picture->setMinimumSize(240, 240);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sides->addWidget(m_picture, 0, 1, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRoughMisalignmentChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRoughMisalignmentChooser::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(buttons);

    // idClicked and clicked report the user's clicks, not setChecked. Code that checks a radio
    // itself must therefore call the follow-up method, as P_configure does at its end.
    connect(m_logoGroup, &QButtonGroup::idClicked, this, [this](int) { P_onLogoChanged(); });
    connect(m_connectorGroup, &QButtonGroup::idClicked, this, [this](int) { P_updatePicture(); });
    connect(m_vessel, &QRadioButton::clicked, this, [this] { P_updatePicture(); });
    connect(m_auv, &QRadioButton::clicked, this, [this] { P_updatePicture(); });
}

void CRoughMisalignmentChooser::P_configure(int32_t model, int32_t surveyMode, int32_t index)
{
    m_model = model;
    m_configuration = F_getConfiguration(model, surveyMode);
    m_index = index >= 0 && index < c_orientationCount ? index : 0;
    const auto& [logo, connector] = F_getTable(m_configuration.tableA)[static_cast<std::size_t>(m_index)];
    // Each button group is exclusive, so checking one side also unchecks the side left from an
    // earlier call.
    m_logo[static_cast<std::size_t>(logo)]->setChecked(true);
    m_connector[static_cast<std::size_t>(connector)]->setChecked(true);
    m_vehicleGroup->setVisible(model == 8 || model == 9);
    const auto& texts = m_configuration.marineNames ? c_marineTexts : c_plainTexts;
    for (int side = 0; side < E_sideCount; ++side)
    {
        m_logo[static_cast<std::size_t>(side)]->setText(QString::fromLatin1(texts[side]));
        m_connector[static_cast<std::size_t>(side)]->setText(QString::fromLatin1(texts[side]));
    }
    P_onLogoChanged();
}

int CRoughMisalignmentChooser::F_checkedSide(const QButtonGroup* group) const
{
    // Qt returns -1 while no button of the group is checked; the callers rely on that.
    return group->checkedId();
}

void CRoughMisalignmentChooser::P_onLogoChanged()
{
    const int logo = F_checkedSide(m_logoGroup);
    if (logo >= 0)
    {
        // The connector can only face a side on another axis than the logo.
        for (int side = 0; side < E_sideCount; ++side)
            m_connector[static_cast<std::size_t>(side)]->setEnabled(side / 2 != logo / 2);
        // Disabling a radio does not uncheck it, so the side chosen before is still returned here
        // even if it now lies on the logo's axis.
        const int connector = F_checkedSide(m_connectorGroup);
        // With no connector checked, the logo's own side is passed in, which counts as the same
        // axis and so yields the default: for logo back (5) the connector becomes upward (0).
        const int fitted = F_fitConnector(logo, connector < 0 ? logo : connector);
        m_connector[static_cast<std::size_t>(fitted)]->setChecked(true);
    }
    P_updatePicture();
}

void CRoughMisalignmentChooser::P_updatePicture()
{
    if (m_configuration.background == c_backgroundVessel || m_configuration.background == c_backgroundAuv)
        m_configuration.background = m_auv->isChecked() ? c_backgroundAuv : c_backgroundVessel;
    const int index =
        F_findIndex(m_configuration.tableA, F_checkedSide(m_logoGroup), F_checkedSide(m_connectorGroup));
    if (index < 0)
    {
        m_pictureId = -1;
        m_picture->clear();
        return;
    }
    m_pictureId = m_configuration.firstPicture + index;
    // The orientation's picture over the model's background, both from the top-left corner.
    const QPixmap background = Tools::F_loadPngResource(m_configuration.background);
    const QPixmap orientation = Tools::F_loadPngResource(m_pictureId);
    // One picture alone is still drawn. With neither, the index is shown as text, while
    // m_pictureId keeps the number that was asked for.
    if (background.isNull() && orientation.isNull())
    {
        m_picture->setText(QStringLiteral("Orientation %1").arg(index));
        return;
    }
    // The background sets the size of the canvas, so an orientation picture larger than it is cut
    // off at the right and bottom.
    QPixmap image(background.isNull() ? orientation.size() : background.size());
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background);
    if (!orientation.isNull())
        painter.drawPixmap(0, 0, orientation);
    // Painting ends before the pixmap is handed to the label, which would otherwise copy it with a
    // painter still active on it.
    painter.end();
    m_picture->setMinimumSize(image.size());
    m_picture->setPixmap(image);
}

void CRoughMisalignmentChooser::accept()
{
    const int index =
        F_findIndex(m_configuration.tableA, F_checkedSide(m_logoGroup), F_checkedSide(m_connectorGroup));
    // Returning without calling the base class keeps the dialog open. After P_configure m_index
    // changes only below, so Cancel leaves the index the dialog opened with.
    if (index < 0)
        return;
    m_index = index;
    QDialog::accept();
}
} // namespace Application_CormalIns
