#pragma once

#include "gui/framework/dialogs/base_settings_dlg.h"
#include "gui/framework/dialogs/base_spatial_reference_dlg.h"
#include "gui/framework/dialogs/message_box_dialog.h"

#include <cstdint>
#include <string>

class QWidget;

namespace Application_Base_Configuration
{
class CBaseCnfHiddenMessages;
class CBaseCnfSpatialReferenceDialog;
class CBaseConfigFile;
} // namespace Application_Base_Configuration

// The dialogs' lists and values read and written straight in the GUI settings file, so that what
// the user changes there is what the file saves.
namespace Application_Base
{
// "hiddenMessages/message": the text and the answer given in its place.
class CSettingsHiddenMessageList : public IHiddenMessageList
{
  public:
    explicit CSettingsHiddenMessageList(Application_Base_Configuration::CBaseCnfHiddenMessages& messages)
        : m_messages(messages)
    {
    }
    bool F_find(const std::string& text, int& result) const override;
    void P_remember(const std::string& text, int result) override;
    std::size_t F_getCount() const override;
    void P_removeFirst() override;

  private:
    Application_Base_Configuration::CBaseCnfHiddenMessages& m_messages;
};

// "spatialReferenceDialog/recent".
class CSettingsRecentSpatialReferenceList : public IRecentSpatialReferenceList
{
  public:
    explicit CSettingsRecentSpatialReferenceList(
        Application_Base_Configuration::CBaseCnfSpatialReferenceDialog& dialog)
        : m_dialog(dialog)
    {
    }
    std::size_t F_getCount() const override;
    S_item F_getItem(std::size_t index) const override;
    void P_setItem(std::size_t index, const S_item& item) override;
    void P_add() override;
    void P_removeLast() override;

  private:
    Application_Base_Configuration::CBaseCnfSpatialReferenceDialog& m_dialog;
};

// The framework's message box with the application's hidden messages (none without settings): a
// message hidden for good answers at once with its stored button.
int F_messageBox(QWidget* parent, const std::string& text, std::uint32_t flags);

// The preferences dialog on the application's settings, adaptor library and hidden messages; OK
// writes the values back into the settings and the time plots redraw with them. Answers the dialog's result
// (QDialog::Accepted for OK); Rejected without an application with settings.
int F_runSettingsDialog(QWidget* parent);

// The preferences dialog's values from and to their settings.
Application_Base_Settings::S_preferences
F_readPreferences(const Application_Base_Configuration::CBaseConfigFile& settings);
void P_writePreferences(const Application_Base_Settings::S_preferences& preferences,
                        Application_Base_Configuration::CBaseConfigFile& settings);
} // namespace Application_Base
