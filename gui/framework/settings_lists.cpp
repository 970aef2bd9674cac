/*
 * Connects the dialogs to the settings tree. The two list classes are thin adapters that hold a
 * reference into the tree and change it at once, while the preferences travel as a set of values:
 * read from the tree, edited by the dialog and written back only on OK. The two functions that
 * open dialogs get the settings from the application instance and cope with its absence. The
 * settings must outlive the adapters.
 */
#include "gui/framework/settings_lists.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_cnf_lists.h"
#include "gui/framework/base_config_file.h"

#include <QDialog>
#include <memory>

namespace Application_Base
{
// Leaves the result untouched when the text is not stored. The lookup fills a 32-bit integer,
// which is then handed over as an int.
bool CSettingsHiddenMessageList::F_find(const std::string& text, int& result) const
{
    int32_t stored = 0;
    if (!Application_Base_Configuration::F_findHiddenMessage(m_messages, text, stored))
        return false;
    result = stored;
    return true;
}

void CSettingsHiddenMessageList::P_remember(const std::string& text, int result)
{
    Application_Base_Configuration::P_hideMessage(m_messages, text, result);
}

std::size_t CSettingsHiddenMessageList::F_getCount() const
{
    return m_messages.message->F_getCount();
}

// Expects at least one entry: index 0 is passed on without a look at the count.
void CSettingsHiddenMessageList::P_removeFirst()
{
    m_messages.message->P_removeItem(0);
}

std::size_t CSettingsRecentSpatialReferenceList::F_getCount() const
{
    return m_dialog.recent->F_getCount();
}

IRecentSpatialReferenceList::S_item CSettingsRecentSpatialReferenceList::F_getItem(std::size_t index) const
{
    const Application_Base_Configuration::CBaseCnfRecent& entry = m_dialog.recent->F_getItem(index);
    // The three texts are placed by position, so their order here must match the fields of S_item.
    return {entry.name->F_getText(), entry.syntax->F_getText(), entry.definition->F_getText()};
}

// Overwrites an entry that exists already; the list grows through P_add only.
void CSettingsRecentSpatialReferenceList::P_setItem(std::size_t index, const S_item& item)
{
    Application_Base_Configuration::CBaseCnfRecent& entry = m_dialog.recent->F_getItem(index);
    entry.name->F_setText(item.name);
    entry.syntax->F_setText(item.syntax);
    entry.definition->F_setText(item.definition);
}

// Adds the entry without giving it texts; P_setItem fills them in.
void CSettingsRecentSpatialReferenceList::P_add()
{
    m_dialog.recent->F_addItem();
}

void CSettingsRecentSpatialReferenceList::P_removeLast()
{
    // The count is unsigned, so on an empty list the subtraction would wrap round to a huge index.
    // With three entries index 2 is removed.
    if (m_dialog.recent->F_getCount() != 0)
        m_dialog.recent->P_removeItem(m_dialog.recent->F_getCount() - 1);
}

// Without an application or without settings the box gets a null list and the message is simply
// shown.
int F_messageBox(QWidget* parent, const std::string& text, std::uint32_t flags)
{
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    Application_Base_Configuration::CBaseConfigFile* settings =
        application != nullptr ? application->F_getSettings() : nullptr;
    // Stays empty when there are no settings. It must live until DoModal returns, because the box
    // receives only the bare pointer.
    std::unique_ptr<CSettingsHiddenMessageList> hidden;
    if (settings != nullptr)
        hidden = std::make_unique<CSettingsHiddenMessageList>(*settings->hiddenMessages);
    CMessageBoxDialog box(parent, text, flags, hidden.get());
    return box.DoModal();
}

int F_runSettingsDialog(QWidget* parent)
{
    CBaseApplication* application = CBaseApplication::F_getInstance();
    Application_Base_Configuration::CBaseConfigFile* settings =
        application != nullptr ? application->F_getSettings() : nullptr;
    // A null application also gives null settings, so the second operand is reached only with a
    // valid application.
    if (settings == nullptr || application->F_getAdaptorLibrary() == nullptr)
        return QDialog::Rejected;
    // The dialog edits this local set, so cancelling leaves the stored preferences alone. The
    // hidden messages differ: a removal through the list below changes the settings at once,
    // whatever the dialog answers.
    Application_Base_Settings::S_preferences preferences = F_readPreferences(*settings);
    CSettingsHiddenMessageList hidden(*settings->hiddenMessages);
    Application_Base_Settings::CBaseSettingsDlg dialog(preferences, *application->F_getAdaptorLibrary(),
                                                       hidden, parent);
    const int result = dialog.DoModal();
    if (result == QDialog::Accepted)
    {
        // Must come before the redraw, which is meant to use the new values.
        P_writePreferences(preferences, *settings);
        // The time plots redraw with the new chronogram values.
        application->P_applyDrawingSettings();
    }
    return result;
}

// Mirror image of P_writePreferences: a preference needs a line in both. With the line here
// missing, OK would write the default of S_preferences over the stored value; with the line there
// missing, the user's change would be lost.
Application_Base_Settings::S_preferences
F_readPreferences(const Application_Base_Configuration::CBaseConfigFile& settings)
{
    Application_Base_Settings::S_preferences values;
    values.expertMode = settings.general->expertMode->F_getBool();
    values.outOfStraightness = settings.general->outOfStraightness->F_getBool();
    values.newVersionCheck = settings.general->newVersionChecking->check->F_getBool();
    values.newVersionFrequency = settings.general->newVersionChecking->frequency->F_getInt();
    values.newVersionAddress = settings.general->newVersionChecking->address->F_getString();
    values.autoRefresh = settings.view1D->autoRefresh->F_getBool();
    values.chronogramColor = settings.view1D->chronogram->color->F_getColor();
    values.chronogramWidth = settings.view1D->chronogram->width->F_getDouble();
    values.chronogramUndefinedDataColor = settings.view1D->chronogram->undefinedDataColor->F_getColor();
    values.planBackgroundColor = settings.viewPlan->backgroundColor->F_getColor();
    values.planTimeCursorColor = settings.viewPlan->timeCursor->color->F_getColor();
    const auto& adaptors = *settings.adaptors;
    // Separator, mode and notations travel as plain text, and no value is checked on the way.
    values.decimalSeparator = adaptors.decimalSeparator->F_getText();
    values.processingTimeMode = adaptors.processingTime->mode->F_getText();
    values.absoluteNotation = adaptors.processingTime->absolute->notation->F_getText();
    values.absolutePrecision = adaptors.processingTime->absolute->precision->F_getInt();
    values.elapsedNotation = adaptors.processingTime->elapsedTime->notation->F_getText();
    values.elapsedPrecision = adaptors.processingTime->elapsedTime->precision->F_getInt();
    values.elapsedActive = adaptors.processingTime->elapsedTime->active->F_getText();
    values.geographicNotation = adaptors.geographicPosition->notation->F_getText();
    values.useMathematicalSign = adaptors.geographicPosition->useMathematicalSign->F_getBool();
    values.geographicPrecision = adaptors.geographicPosition->precision->F_getInt();
    return values;
}

// Sets each element whether or not its value changed. Only the settings in memory are touched; no
// save is started here.
void P_writePreferences(const Application_Base_Settings::S_preferences& values,
                        Application_Base_Configuration::CBaseConfigFile& settings)
{
    settings.general->expertMode->F_setBool(values.expertMode);
    settings.general->outOfStraightness->F_setBool(values.outOfStraightness);
    settings.general->newVersionChecking->check->F_setBool(values.newVersionCheck);
    settings.general->newVersionChecking->frequency->F_setInt(values.newVersionFrequency);
    settings.general->newVersionChecking->address->F_setText(values.newVersionAddress);
    settings.view1D->autoRefresh->F_setBool(values.autoRefresh);
    settings.view1D->chronogram->color->F_setColor(values.chronogramColor);
    settings.view1D->chronogram->width->F_setDouble(values.chronogramWidth);
    settings.view1D->chronogram->undefinedDataColor->F_setColor(values.chronogramUndefinedDataColor);
    settings.viewPlan->backgroundColor->F_setColor(values.planBackgroundColor);
    settings.viewPlan->timeCursor->color->F_setColor(values.planTimeCursorColor);
    auto& adaptors = *settings.adaptors;
    adaptors.decimalSeparator->F_setText(values.decimalSeparator);
    adaptors.processingTime->mode->F_setText(values.processingTimeMode);
    adaptors.processingTime->absolute->notation->F_setText(values.absoluteNotation);
    adaptors.processingTime->absolute->precision->F_setInt(values.absolutePrecision);
    adaptors.processingTime->elapsedTime->notation->F_setText(values.elapsedNotation);
    adaptors.processingTime->elapsedTime->precision->F_setInt(values.elapsedPrecision);
    adaptors.processingTime->elapsedTime->active->F_setText(values.elapsedActive);
    adaptors.geographicPosition->notation->F_setText(values.geographicNotation);
    adaptors.geographicPosition->useMathematicalSign->F_setBool(values.useMathematicalSign);
    adaptors.geographicPosition->precision->F_setInt(values.geographicPrecision);
}
} // namespace Application_Base
