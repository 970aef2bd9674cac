#include "gui/dialogs/tool_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace Application_Base_Tool
{
using Application_Base_Export::F_fixed;
using Application_Base_Export::F_parseTimeBound;

CToolDlg::CToolDlg(QWidget* parent) : CChildDlg(parent)
{
    setWindowTitle("Tool");
}

CToolDlg::~CToolDlg()
{
    if (m_settings != nullptr)
    {
        m_settings->closeAtEnd->F_setBool(F_closeAtEndItem()->isChecked());
        m_settings->width->F_setInt(width());
        m_settings->height->F_setInt(height());
    }
}

void CToolDlg::P_open()
{
    P_initialize();
    P_fillProperties();
    P_endGroups();
}

void CToolDlg::P_initialize()
{
    if (m_settings == nullptr)
        return;
    resize(m_settings->width->F_getInt(), m_settings->height->F_getInt());
    F_closeAtEndItem()->setChecked(m_settings->closeAtEnd->F_getBool());
    // A bound that no longer parses opens as empty.
    if (!F_parseTimeBound(QString::fromStdString(m_settings->from->F_getText()), m_period.from))
        m_period.from.reset();
    if (!F_parseTimeBound(QString::fromStdString(m_settings->to->F_getText()), m_period.to))
        m_period.to.reset();
}

void CToolDlg::P_fillProperties()
{
    m_general = F_addGroup("General", "");
    QFormLayout* period = F_addGroup("Period", "Restrict the process to a defined period.");
    m_from = new QLineEdit(m_period.from ? QString::fromStdString(F_fixed(*m_period.from, 3)) : QString());
    m_from->setToolTip(
        "Beginning of the period to be processed. Leave blank to export from the begining of the file.");
    m_to = new QLineEdit(m_period.to ? QString::fromStdString(F_fixed(*m_period.to, 3)) : QString());
    m_to->setToolTip("End of the period to be processed. Leave blank to export to the end of the file.");
    period->addRow("From", m_from);
    period->addRow("To", m_to);
}

bool CToolDlg::F_validate()
{
    if (!F_parseTimeBound(m_from->text(), m_period.from))
        return F_refuse(m_from, "Invalid processing time.");
    if (!F_parseTimeBound(m_to->text(), m_period.to))
        return F_refuse(m_to, "Invalid processing time.");
    if (m_settings != nullptr)
    {
        m_settings->from->F_setText(m_period.from ? m_from->text().trimmed().toStdString() : "");
        m_settings->to->F_setText(m_period.to ? m_to->text().trimmed().toStdString() : "");
    }
    return true;
}

std::string CToolDlg::F_program(const std::string& fileName) const
{
    return Application_Base_Export::F_programPath(m_guiFolder, fileName);
}

std::optional<std::vector<std::string>> CToolDlg::F_prepareRun(std::vector<std::string>& files)
{
    if (!F_validate())
        return std::nullopt;
    std::optional<std::vector<std::string>> arguments = F_getArguments();
    if (arguments)
        files = F_outputFiles();
    return arguments;
}

} // namespace Application_Base_Tool
