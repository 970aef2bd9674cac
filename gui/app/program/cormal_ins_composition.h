#pragma once

#include "gui/app/qor_document.h"

#include <string>

namespace Application_CormalIns
{
class CQorProjectMainFrame;
}

namespace Application_CormalIns_Program
{
// The program's processing-project document: the application's, with what only the program can
// give it (the water-profile conversion of the import dialogs).
class CCormalInsDocument : public Application_CormalIns::CQorDocument
{
  protected:
    bool F_convertWaterProfile(std::string& path) override;
};

// Puts the views and the dialogs into the application: the time-plot view of the main window's
// sheet frames, the import dialogs of the new-project wizard's conversions. Call once, before the
// first project opens.
void P_installProgramHooks();
// The menu commands of the main window that open dialogs.
void P_addDialogCommands(Application_CormalIns::CQorProjectMainFrame& frame);
} // namespace Application_CormalIns_Program
