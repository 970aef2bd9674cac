#include "gui/framework/panel_frames.h"

#include "gui/framework/document_ex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tools_Application
{
CPanelToolBar::CPanelToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
}

CPanelWithView::CPanelWithView(const QString& title, TViewFactory factory, QWidget* parent)
    : QDockWidget(title, parent), m_factory(std::move(factory)), m_toolBar(new CPanelToolBar),
      m_content(new QWidget)
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    m_toolBar->hide();
    layout->addStretch(1);
    // Without a view the pane shows the button face.
    m_content->setAutoFillBackground(true);
    m_content->setBackgroundRole(QPalette::Button);
    setWidget(m_content);
}

void CPanelWithView::P_attach(CDocumentEx& document)
{
    if (m_view != nullptr || !m_factory)
        return;
    QWidget* view = m_factory(document);
    if (view == nullptr)
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    // The stretch that held the place of the view gives way to it.
    delete layout->takeAt(layout->count() - 1);
    layout->addWidget(view, 1);
    m_view = view;
    m_document = &document;
    setFocusProxy(view);
}

void CPanelWithView::P_detach(const CDocumentEx& document)
{
    if (m_view == nullptr || m_document != &document)
        return;
    setFocusProxy(nullptr);
    delete m_view;
    m_view = nullptr;
    m_document = nullptr;
    static_cast<QVBoxLayout*>(m_content->layout())->addStretch(1);
    update();
}

CPanelMainFrameWnd::CPanelMainFrameWnd(QWidget* parent) : QMainWindow(parent)
{
    setDockNestingEnabled(true);
}

void CPanelMainFrameWnd::P_addPanel(CPanelWithView* pane, Qt::DockWidgetArea area)
{
    addDockWidget(area, pane);
    m_panels.push_back(pane);
}

bool CPanelMainFrameWnd::F_attachPanels(CDocumentEx& document)
{
    for (CPanelWithView* pane : m_panels)
        pane->P_attach(document);
    return true;
}

bool CPanelMainFrameWnd::F_detachPanels(const CDocumentEx& document)
{
    for (CPanelWithView* pane : m_panels)
        pane->P_detach(document);
    return true;
}

bool CPanelMainFrameWnd::F_isHostedByPanel(const QWidget* view) const
{
    for (const CPanelWithView* pane : m_panels)
    {
        if (view != nullptr && pane->isAncestorOf(view))
            return true;
    }
    return false;
}

bool CPanelMainFrameWnd::F_routeCommand(int command)
{
    if (F_onFrameCommand(command))
        return true;
    for (CPanelWithView* pane : m_panels)
    {
        if (!pane->F_isRoutable())
            continue;
        if (auto* target = dynamic_cast<ICommandTarget*>(pane->F_getCurrentView());
            target && target->F_onCommand(command))
            return true;
    }
    return false;
}

bool CPanelMainFrameWnd::F_getCommandState(int command, bool& enabled, bool& checked) const
{
    if (F_getFrameCommandState(command, enabled, checked))
        return true;
    for (const CPanelWithView* pane : m_panels)
    {
        if (!pane->F_isRoutable())
            continue;
        if (const auto* target = dynamic_cast<const ICommandTarget*>(pane->F_getCurrentView());
            target && target->F_getCommandState(command, enabled, checked))
            return true;
    }
    return false;
}

CPanelChildFrameWnd::CPanelChildFrameWnd(CDocumentEx* document, QWidget* view, QWidget* parent)
    : QMdiSubWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (view != nullptr)
        setWidget(view);
    if (m_document != nullptr)
        connect(m_document, &CDocumentEx::documentClosed, this,
                [this]
                {
                    // The document closed under every frame of it: nothing is asked again.
                    if (m_closingDocument)
                        return;
                    m_closingDocument = true;
                    close();
                });
}

std::vector<CPanelChildFrameWnd*> CPanelChildFrameWnd::F_getSiblingFrames() const
{
    std::vector<CPanelChildFrameWnd*> frames;
    QMdiArea* area = mdiArea();
    if (area == nullptr || m_document == nullptr)
        return frames;
    for (QMdiSubWindow* window : area->subWindowList())
    {
        auto* frame = qobject_cast<CPanelChildFrameWnd*>(window);
        if (frame != nullptr && frame != this && frame->m_document == m_document && !frame->m_closingDocument)
            frames.push_back(frame);
    }
    return frames;
}

void CPanelChildFrameWnd::closeEvent(QCloseEvent* event)
{
    if (m_closingDocument || m_document == nullptr)
    {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!m_document->CanCloseFrame())
    {
        event->ignore();
        return;
    }
    const bool last = F_getSiblingFrames().empty();
    P_onClosing(last);
    if (last)
    {
        // Closing the document closes this frame too (through documentClosed).
        m_closingDocument = true;
        m_document->OnCloseDocument();
    }
    QMdiSubWindow::closeEvent(event);
}

namespace
{
std::unique_ptr<CRibbonVisualManager>& F_defaultManager()
{
    static std::unique_ptr<CRibbonVisualManager> manager;
    return manager;
}

// A category page of a ribbon, drawn by the program's visual manager.
class CRibbonCategory : public QWidget
{
  protected:
    void paintEvent(QPaintEvent* event) override
    {
        const CRibbonVisualManager* manager = CRibbonVisualManager::F_getDefault();
        if (manager == nullptr)
        {
            QWidget::paintEvent(event);
            return;
        }
        QPainter painter(this);
        manager->P_drawCategory(painter, rect(), palette());
    }
};

// The top and bottom colours of the gradient of each Office 2007 style.
constexpr QRgb c_office2007Gradients[4][2] = {
    {0xE3EFFF, 0xC7DCF7}, // blue
    {0x5E5E5E, 0x3C3C3C}, // black: dark, under the white texts of its palette
    {0xF3F5F8, 0xD7DBE2}, // silver
    {0xEEF6F7, 0xC6E1E5}, // aqua
};
} // namespace

void CRibbonVisualManager::P_drawCategory(QPainter& painter, const QRect& rect, const QPalette& palette) const
{
    painter.fillRect(rect, palette.window());
}

const CRibbonVisualManager* CRibbonVisualManager::F_getDefault()
{
    return F_defaultManager().get();
}

void CRibbonVisualManager::P_setDefault(std::unique_ptr<CRibbonVisualManager> manager)
{
    F_defaultManager() = std::move(manager);
    for (QWidget* widget : QApplication::allWidgets())
    {
        if (qobject_cast<CRibbonBar*>(widget) != nullptr || dynamic_cast<CRibbonCategory*>(widget) != nullptr)
            widget->update();
    }
}

void CRibbonVisualManagerOffice2007::P_drawCategory(QPainter& painter, const QRect& rect,
                                                    const QPalette&) const
{
    const QRgb* colours = c_office2007Gradients[static_cast<int>(m_style)];
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor::fromRgb(colours[0]));
    gradient.setColorAt(1.0, QColor::fromRgb(colours[1]));
    painter.fillRect(rect, gradient);
    painter.setPen(QColor::fromRgb(colours[1]).darker(125));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void CRibbonVisualManagerVS2008::P_drawCategory(QPainter& painter, const QRect& rect,
                                                const QPalette& palette) const
{
    painter.fillRect(rect, palette.window());
    painter.setPen(palette.light().color());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(palette.mid().color());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

CRibbonBar::CRibbonBar(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("ribbonBar"));
    setDocumentMode(true);
}

QWidget* CRibbonBar::F_addCategory(const QString& name)
{
    auto* page = new CRibbonCategory;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->addStretch(1);
    addTab(page, name);
    return page;
}

QGroupBox* CRibbonBar::F_addGroup(QWidget* category, const QString& name)
{
    auto* group = new QGroupBox(name);
    group->setAlignment(Qt::AlignHCenter);
    new QHBoxLayout(group);
    auto* row = static_cast<QHBoxLayout*>(category->layout());
    // Groups go before the closing stretch, in the order they are added.
    row->insertWidget(row->count() - 1, group);
    return group;
}

void CRibbonBar::P_addButton(QGroupBox* group, QAction* action)
{
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    group->layout()->addWidget(button);
}
} // namespace Tools_Application
