#pragma once

#include "gui/app/view_processing/qor_rough_misalignment_tables.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <utility>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace Application_CormalIns
{
// The rough misalignment of an INS: one of 24 mounting orientations of its housing, chosen by the
// sides its logo and its connector face. A picture shows the INS model in the chosen orientation.
class CRoughMisalignmentChooser : public QDialog
{
    Q_OBJECT

  public:
    using enum Rough_Misalignment::E_side;
    // The vehicle choice (shown for the models that fit both).
    enum E_vehicle
    {
        E_vessel,
        E_auv
    };
    static constexpr int c_orientationCount = Rough_Misalignment::c_orientationCount;
    static constexpr int c_backgroundVessel = 661;
    static constexpr int c_backgroundAuv = 669;

    // (logo side, connector side) of each orientation index.
    using TTable = Rough_Misalignment::TTable;
    static const TTable& F_getTable(bool tableA);
    // The first orientation of the table with that pair; -1 for none.
    static int F_findIndex(bool tableA, int logoSide, int connectorSide);
    // A connector on the logo's axis moves to the first side of the next axis.
    static int F_fitConnector(int logoSide, int connectorSide);

    struct SConfiguration
    {
        int background = c_backgroundVessel;
        int firstPicture = 2096;
        bool tableA = true;
        bool marineNames = true;
    };
    // By the INS model code and, for model 18, the survey mode.
    static SConfiguration F_getConfiguration(int32_t model, int32_t surveyMode);

    explicit CRoughMisalignmentChooser(QWidget* parent = nullptr);

    // Before the dialog runs: an index outside 0..23 opens as 0.
    void P_configure(int32_t model, int32_t surveyMode, int32_t index);
    // The chosen orientation (after OK).
    int F_getIndex() const { return m_index; }
    // Reads the radios; closes with OK when the pair is an orientation of the table.
    void accept() override;

    QRadioButton* F_getLogoButton(int side) const { return m_logo[static_cast<std::size_t>(side)]; }
    QRadioButton* F_getConnectorButton(int side) const { return m_connector[static_cast<std::size_t>(side)]; }
    QRadioButton* F_getVehicleButton(int vehicle) const { return vehicle == E_auv ? m_auv : m_vessel; }
    QGroupBox* F_getVehicleGroup() const { return m_vehicleGroup; }
    int F_getBackground() const { return m_configuration.background; }
    // The picture shown: first picture + orientation, or -1 when none matches.
    int F_getPictureId() const { return m_pictureId; }
    // The control that shows the picture.
    QLabel* F_getPicture() const { return m_picture; }

  private:
    int F_checkedSide(const QButtonGroup* group) const;
    void P_onLogoChanged();
    void P_updatePicture();

    SConfiguration m_configuration;
    int32_t m_model = 0;
    int m_index = 0;
    int m_pictureId = -1;
    std::array<QRadioButton*, E_sideCount> m_logo{};
    std::array<QRadioButton*, E_sideCount> m_connector{};
    QButtonGroup* m_logoGroup;
    QButtonGroup* m_connectorGroup;
    QGroupBox* m_vehicleGroup;
    QRadioButton* m_vessel;
    QRadioButton* m_auv;
    QLabel* m_picture;
};
} // namespace Application_CormalIns
