#include "gui/framework/base_project_main_frame.h"

#include "gui/framework/base_config_file.h"
#include "gui/framework/panel_output.h"

namespace Application_Base
{
namespace
{
// A light tint of the window background per style; the ribbon and panes follow the palette.
constexpr QRgb c_appearanceTints[] = {0xF0F0F0, 0xDCE6F4, 0x4A4A4A, 0xE6E8EC, 0xE4F1F6};
} // namespace

CBaseProjectMainFrame::CBaseProjectMainFrame(Application_Base_Configuration::CBaseConfigFile* settings,
                                             QWidget* parent)
    : CPanelMainFrameWnd(parent), m_settings(settings), m_output(new CPanelOutput(this))
{
    addDockWidget(Qt::BottomDockWidgetArea, m_output);
    const unsigned appearance =
        m_settings != nullptr ? static_cast<unsigned>(m_settings->general->appearance->F_getValue()) : 4u;
    P_setAppearance(appearance);
}

void CBaseProjectMainFrame::P_appendOutputText(const std::string& text)
{
    m_output->P_appendText(text);
}

void CBaseProjectMainFrame::P_setAppearance(unsigned appearance)
{
    if (appearance > 4)
        appearance = 0;
    m_appearance = appearance;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(c_appearanceTints[appearance]));
    if (appearance == 2)
        palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    if (m_settings != nullptr)
        m_settings->general->appearance->F_setValue(static_cast<int>(appearance));
}
} // namespace Application_Base
