#include "gui/dialogs/tool_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace Application_Base_Tool
{
using Application_Base_Export::F_parseProcessingTime;
using Application_Base_Export::F_showProcessingTime;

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
    if (!F_parseProcessingTime(m_adaptors, QString::fromStdString(m_settings->from->F_getText()), m_fromTime))
        m_fromTime.reset();
    if (!F_parseProcessingTime(m_adaptors, QString::fromStdString(m_settings->to->F_getText()), m_toTime))
        m_toTime.reset();
}

void CToolDlg::P_fillProperties()
{
    m_general = F_addGroup("General", "");
    QFormLayout* period = F_addGroup("Period", "Restrict the process to a defined period.");
    m_from = new QLineEdit(F_showProcessingTime(m_adaptors, m_fromTime));
    m_from->setToolTip(
        "Beginning of the period to be processed. Leave blank to export from the begining of the file.");
    m_to = new QLineEdit(F_showProcessingTime(m_adaptors, m_toTime));
    m_to->setToolTip("End of the period to be processed. Leave blank to export to the end of the file.");
    period->addRow("From", m_from);
    period->addRow("To", m_to);
}

bool CToolDlg::F_validate()
{
    if (!F_parseProcessingTime(m_adaptors, m_from->text(), m_fromTime))
        return F_refuse(m_from, "Invalid processing time.");
    if (!F_parseProcessingTime(m_adaptors, m_to->text(), m_toTime))
        return F_refuse(m_to, "Invalid processing time.");
    // The tools take processing times as they are, in seconds.
    m_period = {};
    if (m_fromTime)
        m_period.from = m_fromTime->F_getElapsedTime().F_getSeconds();
    if (m_toTime)
        m_period.to = m_toTime->F_getElapsedTime().F_getSeconds();
    if (m_settings != nullptr)
    {
        m_settings->from->F_setText(m_fromTime ? m_from->text().trimmed().toStdString() : "");
        m_settings->to->F_setText(m_toTime ? m_to->text().trimmed().toStdString() : "");
    }
    return true;
}

std::string CToolDlg::F_program(Application_Base_Export::T_programKey key) const
{
    return Application_Base_Export::F_toolProgram(m_process, key, m_guiFolder);
}

void CToolDlg::P_onRunEnd(const S_childEnd& end)
{
    (void)end;
    P_announceKeptEarlier();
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
