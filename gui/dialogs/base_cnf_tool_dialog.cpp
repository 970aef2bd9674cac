/*
 * Turns a join setting's text into an index of g_joins and back, ignoring case when reading.
 */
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
    // Gives 0, "any", when even the default text is no join word.
    return join < 0 ? 0 : join;
}

// An index such as -1 or 4 gives "any".
const char* F_joinKeyword(int join)
{
    return join >= 0 && join < 4 ? g_joins[join] : g_joins[0];
}

} // namespace Application_Base_Configuration
