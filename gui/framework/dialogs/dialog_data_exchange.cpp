/*
 * Moves values between line edits and the variables behind them, in the direction fixed when the
 * CDataExchange is built. On saving, the functions parse or check the text, and a bad entry goes
 * through P_fail, which warns, records the failure and focuses the control. Their false result
 * tells the caller to stop; on loading they return true.
 */
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include "business/time/processing_time.h"
#include "business/time/processing_time_adaptor.h"
#include "foundation/numeric_value_adaptor.h"
#include "gui/framework/dialogs/message_box_title.h"

#include <QLineEdit>
#include <QMessageBox>

namespace Tools_UserInterface
{

CDataExchange::CDataExchange(QWidget* dialog, bool saveAndValidate, T_messageSink sink)
    : m_dialog(dialog), m_saveAndValidate(saveAndValidate), m_sink(std::move(sink))
{
}

void CDataExchange::P_warn(const std::string& message) const
{
    if (m_sink)
        m_sink(message);
    else
        QMessageBox::warning(m_dialog, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                             QString::fromStdString(message), QMessageBox::Ok);
}

void CDataExchange::P_fail(QWidget* control, const std::string& message)
{
    // The warning comes first: the standard box is modal and returns once closed, so the focus set
    // afterwards lands on the control and is not taken by the box.
    P_warn(message);
    m_failed = true;
    if (control)
        control->setFocus();
}

bool DDV_TextNotEmpty(const std::string& text, CDataExchange& exchange, QWidget* control)
{
    if (!exchange.F_isSaving() || !text.empty())
        return true;
    exchange.P_fail(control, "Please enter a value.");
    return false;
}

bool DDX_TextThroughAdaptor(QLineEdit& control, CDataExchange& exchange,
                            const Business_UserInterface_Text::CNumericValueAdaptor& adaptor, double& value)
{
    if (exchange.F_isSaving())
    {
        // The whole text must be the number: "12abc" is refused, not read as 12.
        const std::string text = control.text().toStdString();
        // Parsed into a copy, so value changes only once the whole text is accepted.
        double parsed = value;
        std::size_t end = 0;
        // What follows end must be blank: "12 " gives 12, while "12abc" leaves "abc" and fails.
        if (adaptor.F_parse(text, parsed, &end) &&
            Business_UserInterface_Text::CNumericValueAdaptor::F_trimBlanks(text.substr(end)).empty())
        {
            value = parsed;
            return true;
        }
        exchange.P_fail(&control, c_notANumberPrompt);
        return false;
    }
    std::string text;
    adaptor.F_format(value, text);
    control.setText(QString::fromStdString(text));
    return true;
}

bool DDX_ProcessingTime(const Business_Project::CProcessingTimeAdaptor& adaptor,
                        Business_Processing::CProcessingTime& time, CDataExchange& exchange,
                        QLineEdit& control, bool showAbsolute, bool allowEmpty)
{
    if (exchange.F_isSaving())
    {
        const std::string text = control.text().toStdString();
        if (allowEmpty && text.empty())
        {
            time = Business_Processing::CProcessingTime(Business_Processing::CProcessingTime::E_undefined);
            return true;
        }
        if (adaptor.F_parse(text, time))
            return true;
        exchange.P_fail(&control, c_notATimePrompt);
        return false;
    }
    std::string text;
    // This case goes first: an undefined time has to become an empty text before the other forms
    // are tried, because saving with allowEmpty reads an empty text back as undefined.
    if (allowEmpty && time.F_isUndefined())
        text.clear();
    else if (showAbsolute && adaptor.F_hasUtcOrigin() && time.F_isUsable())
        adaptor.P_formatWithPrecision(adaptor.F_getDateAdaptor().F_getDecimals(), time, text);
    else
        adaptor.P_format(time, text);
    control.setText(QString::fromStdString(text));
    return true;
}

} // namespace Tools_UserInterface
