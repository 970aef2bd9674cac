#pragma once

#include "gui/framework/base_project_main_frame.h"

namespace Application_CormalIns
{
// The main window of CormalIns, with the output pane; the documents, further panes and the ribbon
// join it later.
class CMainFrame : public Application_Base::CBaseProjectMainFrame
{
    Q_OBJECT

  public:
    explicit CMainFrame(QWidget* parent = nullptr);
};
} // namespace Application_CormalIns
