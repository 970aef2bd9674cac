/*
 * Holds the process-wide choice of message catalogue, with the GUI's catalogue as the fallback.
 */
#include "business/rules/rule_message_catalogue.h"

#include "business/rules/gui_message_catalogue.h"

#include <atomic>

namespace Business
{
namespace
{

std::atomic<const IRuleMessageCatalogue*> g_catalogue{nullptr};

} // namespace

const IRuleMessageCatalogue& F_getRuleMessageCatalogue()
{
    // Loaded once, so the null test and the dereference use the same pointer even if another
    // thread installs a catalogue in between.
    const IRuleMessageCatalogue* catalogue = g_catalogue.load();
    if (catalogue != nullptr)
        return *catalogue;
    static const CGuiMessageCatalogue guiCatalogue;
    return guiCatalogue;
}

void P_setRuleMessageCatalogue(const IRuleMessageCatalogue* catalogue)
{
    g_catalogue.store(catalogue);
}

} // namespace Business
