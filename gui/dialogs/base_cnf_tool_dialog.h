#pragma once

#include "gui/dialogs/base_cnf_export_dialog.h"

namespace Application_Base_Configuration
{

// The tool dialogs' element "toolDialog"; the tools' own subsections are added by their dialogs.
class CBaseCnfToolDialog : public CXmlConfigSection
{
  public:
    CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* closeAtEnd;
    CXmlConfigValue* from;
    CXmlConfigValue* to;
};

} // namespace Application_Base_Configuration
