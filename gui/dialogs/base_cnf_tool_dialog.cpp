#include "gui/dialogs/base_cnf_tool_dialog.h"

namespace Application_Base_Configuration
{
CBaseCnfToolDialog::CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "toolDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "190")),
      closeAtEnd(&P_addItem<CXmlConfigValue>(*this, "closeAtEnd", "true")),
      from(&P_addItem<CXmlConfigValue>(*this, "from", "")), to(&P_addItem<CXmlConfigValue>(*this, "to", ""))
{
}
} // namespace Application_Base_Configuration
