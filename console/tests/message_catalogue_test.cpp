/*
 * Checks the lookup of message texts by id, the filling of their placeholders and the fallback
 * text for unknown ids, on a small unsorted table. Whether ids repeat is checked at compile time,
 * the rest at run time.
 */
#include "console/message_catalogue.h"

#include <gtest/gtest.h>

namespace
{

using Application::_S_messageText;

// Entries out of order, as a table reads after texts were appended in several changes.
constexpr _S_messageText s_unordered[] = {
    {40, "forty %1"},
    {3, "three"},
    {4000000000u, "large id"},
    {17, "seventeen %1!u!"},
};
// Evaluated by the compiler, so a repeated id in the table stops the build.
static_assert(Application::F_hasDistinctIds(s_unordered));

constexpr _S_messageText s_repeated[] = {{1, "one"}, {2, "two"}, {1, "again"}};
static_assert(!Application::F_hasDistinctIds(s_repeated));

TEST(MessageCatalogue, FindsEveryEntryWhateverTheOrder)
{
    for (const _S_messageText& entry : s_unordered)
        EXPECT_STREQ(Application::F_findMessageText(s_unordered, entry.m_id), entry.m_text) << entry.m_id;
    // 5 lies in the gap between ids 3 and 17; the answer must be null and not a neighbouring
    // entry.
    EXPECT_EQ(Application::F_findMessageText(s_unordered, 5), nullptr);
    EXPECT_EQ(Application::F_formatMessage(s_unordered, 40, {"x"}), "forty x");
    EXPECT_EQ(Application::F_formatMessage(s_unordered, 17, {7u}), "seventeen 7");
}

TEST(MessageCatalogue, UnknownIdsAreNamedUnsigned)
{
    struct _S_case
    {
        std::uint32_t m_id;
        const char* m_expected;
    };
    // The values sit on both sides of the signed 32-bit limit. Printed as signed, 2147483648 would
    // come out negative and 4294967295 as -1.
    const _S_case cases[] = {
        {5, "Error message not defined (message id=5)"},
        {2147483647u, "Error message not defined (message id=2147483647)"},
        {2147483648u, "Error message not defined (message id=2147483648)"},
        {4294967295u, "Error message not defined (message id=4294967295)"},
    };
    for (const _S_case& c : cases)
    {
        EXPECT_EQ(Application::F_formatMessage(s_unordered, c.m_id), c.m_expected);
        EXPECT_EQ(Application::F_formatUndefinedMessage(c.m_id), c.m_expected);
    }
}

} // namespace
