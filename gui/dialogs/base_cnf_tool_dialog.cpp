#include "gui/dialogs/base_cnf_tool_dialog.h"

#include <QString>

namespace Application_Base_Configuration
{
namespace
{
const char* const g_joins[] = {"any", "left", "right", "both"};

int F_joinIndex(const std::string& text)
{
    for (int i = 0; i < 4; ++i)
        if (QString::fromStdString(text).compare(g_joins[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

int F_readJoin(const CXmlConfigValue& value)
{
    int join = F_joinIndex(value.F_getText());
    if (join < 0)
        join = F_joinIndex(value.F_getDefaultText());
    return join < 0 ? 0 : join;
}

const char* F_joinKeyword(int join)
{
    return join >= 0 && join < 4 ? g_joins[join] : g_joins[0];
}

CBaseCnfDiffSide::CBaseCnfDiffSide(CXmlConfigFile& file, CXmlConfigItem* parent, const char* element)
    : CXmlConfigSection(file, parent, element), fileName(&P_addItem<CXmlConfigValue>(*this, "fileName", "")),
      channel(&P_addItem<CXmlConfigValue>(*this, "channel", ""))
{
}

CBaseCnfNavDiffSide::CBaseCnfNavDiffSide(CXmlConfigFile& file, CXmlConfigItem* parent, const char* element)
    : CBaseCnfDiffSide(file, parent, element), field(&P_addItem<CXmlConfigValue>(*this, "field", ""))
{
}

CBaseCnfNavDiff::CBaseCnfNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "navDiff"), join(&P_addItem<CXmlConfigValue>(*this, "join", "left")),
      leftNavDiff(&P_addItem<CBaseCnfNavDiffSide>(file, this, "leftNavDiff")),
      rightNavDiff(&P_addItem<CBaseCnfNavDiffSide>(file, this, "rightNavDiff"))
{
}

CBaseCnfDiff::CBaseCnfDiff(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "diff"),
      targetFileName(&P_addItem<CXmlConfigValue>(*this, "targetFileName", "")),
      join(&P_addItem<CXmlConfigValue>(*this, "join", "left")),
      projectPos(&P_addItem<CXmlConfigValue>(*this, "projectPos", "true")),
      leftDiff(&P_addItem<CBaseCnfDiffSide>(file, this, "leftDiff")),
      rightDiff(&P_addItem<CBaseCnfDiffSide>(file, this, "rightDiff"))
{
}

CBaseCnfToolDialog::CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "toolDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "602")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "458")),
      firstColumnWidth(&P_addItem<CXmlConfigValue>(*this, "firstColumnWidth", "190")),
      closeAtEnd(&P_addItem<CXmlConfigValue>(*this, "closeAtEnd", "true")),
      from(&P_addItem<CXmlConfigValue>(*this, "from", "")), to(&P_addItem<CXmlConfigValue>(*this, "to", "")),
      navDiff(&P_addItem<CBaseCnfNavDiff>(file, this)), diff(&P_addItem<CBaseCnfDiff>(file, this))
{
}
} // namespace Application_Base_Configuration
