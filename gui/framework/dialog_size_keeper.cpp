/*
 * Converts between the outer size kept in the settings and the inner size that QWidget::resize
 * takes, and calls these conversions from an event filter as the dialog is shown and hidden.
 */
#include "gui/framework/dialog_size_keeper.h"

#include <QEvent>
#include <QWidget>

namespace Application_Base_Configuration
{
void P_restoreDialogSize(QWidget& dialog, const Application::CXmlConfigValue& width,
                         const Application::CXmlConfigValue& height)
{
    const QSize stored(width.F_getInt(), height.F_getInt());
    const QSize outer = dialog.frameGeometry().size();
    if (outer == stored)
        return;
    // The settings hold the outer size; the widget is resized by its inner one.
    const QSize frame = outer - dialog.geometry().size();
    // With 500x400 stored, an outer size of 420x330 and an inner one of 400x300, the frame is
    // 20x30 and the dialog is resized to 480x370.
    dialog.resize(stored - frame);
}

void P_storeDialogSize(const QWidget& dialog, Application::CXmlConfigValue& width,
                       Application::CXmlConfigValue& height)
{
    const QSize outer = dialog.frameGeometry().size();
    width.F_setInt(outer.width());
    height.F_setInt(outer.height());
}

// The dialog is the parent and deletes the keeper, so create it with new.
CDialogSizeKeeper::CDialogSizeKeeper(QWidget& dialog, Application::CXmlConfigValue& width,
                                     Application::CXmlConfigValue& height)
    : QObject(&dialog), m_dialog(dialog), m_width(width), m_height(height)
{
    dialog.installEventFilter(this);
}

bool CDialogSizeKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_dialog)
    {
        // Later shows keep the size the dialog already has.
        if (event->type() == QEvent::Show && !m_restored)
        {
            m_restored = true;
            P_restoreDialogSize(m_dialog, m_width, m_height);
        }
        else if (event->type() == QEvent::Hide)
        {
            P_storeDialogSize(m_dialog, m_width, m_height);
        }
    }
    // The event is only observed, so the dialog still handles it.
    return QObject::eventFilter(watched, event);
}
} // namespace Application_Base_Configuration
