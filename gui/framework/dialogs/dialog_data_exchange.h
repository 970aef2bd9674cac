#pragma once

#include <functional>
#include <string>

class QLineEdit;
class QWidget;

namespace Business_Processing
{
class CProcessingTime;
}
namespace Business_Project
{
class CProcessingTimeAdaptor;
}
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}

namespace Tools_UserInterface
{

// One exchange between a dialog's controls and its members: loading writes the controls, saving
// reads them back and may fail. The first failure puts the focus on its control; a dialog stops
// its save there and stays open.
class CDataExchange
{
  public:
    using T_messageSink = std::function<void(const std::string& text)>;

    // The sink shows a warning; empty for the standard warning box on the dialog.
    CDataExchange(QWidget* dialog, bool saveAndValidate, T_messageSink sink = {});

    bool F_isSaving() const { return m_saveAndValidate; }
    bool F_hasFailed() const { return m_failed; }
    // Shows the warning and fails the exchange at the control (which takes the focus).
    void P_fail(QWidget* control, const std::string& message);
    void P_warn(const std::string& message) const;

  private:
    QWidget* m_dialog;
    bool m_saveAndValidate;
    T_messageSink m_sink;
    bool m_failed = false;
};

// Texts of the two prompts for an entry that does not read.
inline constexpr const char* c_notANumberPrompt = "Please enter a number.";
inline constexpr const char* c_notATimePrompt = "Please enter a valid time.";

// Saving only: an empty text (not a blank one) fails with "Please enter a value.".
bool DDV_TextNotEmpty(const std::string& text, CDataExchange& exchange, QWidget* control = nullptr);

// A number through its adaptor: saving parses the control's text (a text that does not parse
// fails, the value keeping what the adaptor left in it); loading writes the value with the
// adaptor's own decimals.
bool DDX_TextThroughAdaptor(QLineEdit& control, CDataExchange& exchange,
                            const Business_UserInterface_Text::CNumericValueAdaptor& adaptor, double& value);

// A processing time. Saving: with allowEmpty an empty text makes the time undefined; any other
// text is parsed by the adaptor (failing when it does not read). Loading: an undefined time with
// allowEmpty writes an empty text; with showAbsolute, a UTC origin and a usable time, the absolute
// date; else the adaptor's own form for its mode.
bool DDX_ProcessingTime(const Business_Project::CProcessingTimeAdaptor& adaptor,
                        Business_Processing::CProcessingTime& time, CDataExchange& exchange,
                        QLineEdit& control, bool showAbsolute, bool allowEmpty);

} // namespace Tools_UserInterface
