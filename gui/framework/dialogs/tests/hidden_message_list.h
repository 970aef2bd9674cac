/*
 * Keeps message texts and their answers in a plain vector, so a test can hand it to a dialog and
 * look at what was written. Lookup and update both scan for an exact match, so each text is held
 * at most once, in the order first remembered.
 */
#pragma once

#include "gui/framework/dialogs/message_box_dialog.h"

#include <string>
#include <utility>
#include <vector>

namespace Application_Base
{

// The hidden messages in memory, in order, for the tests of what reads and writes them.
class CHiddenMessageList : public IHiddenMessageList
{
  public:
    // result is written only on a match; on a miss the caller's value stays as it was.
    bool F_find(const std::string& text, int& result) const override
    {
        for (const auto& [entryText, entryResult] : m_entries)
            if (entryText == text)
            {
                result = entryResult;
                return true;
            }
        return false;
    }
    void P_remember(const std::string& text, int result) override
    {
        // A known text gets the new answer but keeps its old place in the order.
        for (auto& [entryText, entryResult] : m_entries)
            if (entryText == text)
            {
                entryResult = result;
                return;
            }
        m_entries.emplace_back(text, result);
    }
    std::size_t F_getCount() const override { return m_entries.size(); }
    void P_removeFirst() override
    {
        if (!m_entries.empty())
            m_entries.erase(m_entries.begin());
    }
    const std::vector<std::pair<std::string, int>>& F_getEntries() const { return m_entries; }

  private:
    std::vector<std::pair<std::string, int>> m_entries;
};

} // namespace Application_Base
