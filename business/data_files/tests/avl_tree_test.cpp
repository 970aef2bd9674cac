/*
 * Checks the AVL tree against a simple model and in a few hand-computed cases. The model pairs an
 * ordered map with a list in order of use; random insertions, removals and searches go to both,
 * and the two are compared step by step. Further tests cover balance under sorted input, the
 * bracket results with invalid keys, and which entries a bounded tree drops. Every operation on
 * the tree that changes content or use order must be mirrored in the model, or the comparisons
 * fail.
 */
#include "business/data_files/avl_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <random>

namespace
{

using Tools_DateTime::CDateTimeSpan;
using T_tree = Tools_DateTime::CAVLTree<>;

CDateTimeSpan F_key(int64_t ticks)
{
    return CDateTimeSpan(ticks);
}

// The tree's expected content: an ordered map and the use order (front most recent).
struct COracle
{
    std::map<int64_t, uint32_t> m_entries;
    std::list<int64_t> m_use;
    // These defaults equal the tree's own, which the bound test below checks.
    bool m_bounded = false;
    uint32_t m_maximum = 100;
    uint32_t m_drop = 10;

    void P_touch(int64_t key)
    {
        // Removing before pushing keeps each key in the list exactly once.
        m_use.remove(key);
        m_use.push_front(key);
    }
    void P_insert(int64_t key, uint32_t value)
    {
        // This has to be asked before the assignment, which creates the entry. Overwriting a value
        // leaves the order of use alone.
        const bool isNew = m_entries.count(key) == 0;
        m_entries[key] = value;
        if (!isNew)
            return;
        m_use.push_front(key);
        // The bound acts after the insertion and on reaching the maximum: with 300 and 25, the
        // 300th entry brings the count down to 275.
        if (m_bounded && m_entries.size() >= m_maximum)
            for (uint32_t i = 0; i < m_drop && !m_use.empty(); ++i)
            {
                m_entries.erase(m_use.back());
                m_use.pop_back();
            }
    }
    bool F_remove(int64_t key)
    {
        if (m_entries.erase(key) == 0)
            return false;
        m_use.remove(key);
        return true;
    }
};

// Walks the tree's chain of use beside the model's list, so order, keys and values are all
// compared. The helper returns void because the ASSERT macros need that.
void P_expectSame(const T_tree& tree, const COracle& oracle)
{
    ASSERT_TRUE(tree.F_isConsistent());
    ASSERT_EQ(tree.F_getCount(), oracle.m_entries.size());
    auto expected = oracle.m_use.begin();
    for (const auto* node = tree.F_getMostRecent(); node != nullptr;
         node = node->F_getLessRecent(), ++expected)
    {
        ASSERT_NE(expected, oracle.m_use.end());
        ASSERT_EQ(node->F_getKey().F_getTicks(), *expected);
        ASSERT_EQ(node->F_getValue(), oracle.m_entries.at(*expected));
    }
}

void P_checkBracket(T_tree& tree, COracle& oracle, int64_t key)
{
    CDateTimeSpan lowerKey(-1, CDateTimeSpan::E_invalid), upperKey(-1, CDateTimeSpan::E_invalid);
    uint32_t lowerValue = 0, upperValue = 0;
    const T_tree::E_bracket code = tree.F_findBracket(F_key(key), lowerKey, lowerValue, upperKey, upperValue);
    const auto exact = oracle.m_entries.find(key);
    if (exact != oracle.m_entries.end())
    {
        ASSERT_EQ(code, T_tree::E_exact);
        ASSERT_EQ(lowerValue, exact->second);
        // An exact hit counts as a use in the tree, so the model must follow. A search that misses
        // leaves the order unchanged.
        oracle.P_touch(key);
        return;
    }
    // The key is known to be absent here, so upper_bound gives the next larger entry and the one
    // before it is the next smaller. With 10, 20 and 30 stored, 25 yields 30 and 20.
    const auto above = oracle.m_entries.upper_bound(key);
    const bool hasUpper = above != oracle.m_entries.end();
    const bool hasLower = above != oracle.m_entries.begin();
    // The empty case must be tested first; with neither neighbour present the chain would
    // otherwise end in E_upperOnly.
    const T_tree::E_bracket expected = oracle.m_entries.empty() ? T_tree::E_nothingKnown
                                       : hasLower && hasUpper   ? T_tree::E_lowerAndUpper
                                       : hasLower               ? T_tree::E_lowerOnly
                                                                : T_tree::E_upperOnly;
    ASSERT_EQ(code, expected) << key;
    if (hasUpper)
    {
        ASSERT_EQ(upperKey.F_getTicks(), above->first);
        ASSERT_EQ(upperValue, above->second);
    }
    if (hasLower)
    {
        const auto below = std::prev(above);
        ASSERT_EQ(lowerKey.F_getTicks(), below->first);
        ASSERT_EQ(lowerValue, below->second);
    }
}

TEST(AvlTree, MatchesAnOrderedMapUnderRandomOperations)
{
    for (const bool bounded : {false, true})
    {
        // Fixed seeds make a failing run repeatable.
        std::mt19937 random(bounded ? 7u : 3u);
        T_tree tree;
        COracle oracle;
        tree.P_setBounded(bounded);
        oracle.m_bounded = bounded;
        tree.P_setMaximumCount(300);
        tree.P_setDropCount(25);
        oracle.m_maximum = 300;
        oracle.m_drop = 25;
        // The 2001 possible keys exceed the maximum of 300, so the bounded run can reach its
        // limit, yet they are few enough for repeated keys to overwrite, hit and remove entries.
        std::uniform_int_distribution<int64_t> keys(-500, 1500);
        for (int step = 0; step < 20000; ++step)
        {
            const int64_t key = keys(random);
            switch (random() % 4)
            {
            case 0:
            case 1:
                tree.P_insert(F_key(key), static_cast<uint32_t>(step));
                oracle.P_insert(key, static_cast<uint32_t>(step));
                break;
            case 2:
                // The results are compared too, so removing an absent key must report false in
                // both.
                ASSERT_EQ(tree.F_remove(F_key(key)), oracle.F_remove(key));
                break;
            default:
                P_checkBracket(tree, oracle, key);
                break;
            }
            // A full comparison visits every entry, so it runs at intervals, and once more after
            // the last step.
            if (step % 97 == 0)
                P_expectSame(tree, oracle);
        }
        P_expectSame(tree, oracle);
    }
}

TEST(AvlTree, SortedInsertionsStayBalanced)
{
    T_tree tree;
    // Ascending keys are the worst case for a search tree without balancing, which would
    // degenerate into a list.
    for (int64_t i = 0; i < 4095; ++i)
        tree.P_insert(F_key(i), static_cast<uint32_t>(i));
    ASSERT_TRUE(tree.F_isConsistent());
    // Leaves have height 0, so the 12 levels of the perfect tree give 11.
    EXPECT_EQ(tree.F_getRoot()->F_getHeight(), 11); // a perfect tree of 2^12 - 1 nodes
    // Removes the 2048 even keys and leaves 2047. An AVL tree of 16 levels needs at least 2583
    // nodes, so 15 levels are the most possible here, which is the height of 14 allowed below.
    for (int64_t i = 0; i < 4095; i += 2)
        ASSERT_TRUE(tree.F_remove(F_key(i)));
    ASSERT_TRUE(tree.F_isConsistent());
    EXPECT_LE(tree.F_getRoot()->F_getHeight(), 14);
}

TEST(AvlTree, BracketsAndInvalidKeys)
{
    T_tree tree;
    CDateTimeSpan lowerKey, upperKey;
    uint32_t lowerValue = 0, upperValue = 0;
    EXPECT_EQ(tree.F_findBracket(F_key(5), lowerKey, lowerValue, upperKey, upperValue),
              T_tree::E_nothingKnown);
    tree.P_insert(F_key(10), 1);
    tree.P_insert(F_key(20), 2);
    tree.P_insert(F_key(30), 3);
    tree.P_insert(F_key(20), 22); // overwrites, keeps one entry
    EXPECT_EQ(tree.F_getCount(), 3u);
    // An invalid key is neither stored nor overwrites anything.
    tree.P_insert(CDateTimeSpan(20, CDateTimeSpan::E_invalid), 99);
    EXPECT_EQ(tree.F_getCount(), 3u);
    // The ticks equal those of a stored key, so this shows that validity decides before any
    // comparison.
    EXPECT_EQ(tree.F_findBracket(CDateTimeSpan(20, CDateTimeSpan::E_invalid), lowerKey, lowerValue, upperKey,
                                 upperValue),
              T_tree::E_nothingKnown);
    EXPECT_FALSE(tree.F_remove(CDateTimeSpan(20, CDateTimeSpan::E_invalid)));

    ASSERT_EQ(tree.F_findBracket(F_key(25), lowerKey, lowerValue, upperKey, upperValue),
              T_tree::E_lowerAndUpper);
    EXPECT_EQ(lowerKey.F_getTicks(), 20);
    // The value 22 instead of 2 proves that the second insertion of 20 replaced the first.
    EXPECT_EQ(lowerValue, 22u);
    EXPECT_EQ(upperValue, 3u);
    ASSERT_EQ(tree.F_findBracket(F_key(20), lowerKey, lowerValue, upperKey, upperValue), T_tree::E_exact);
    EXPECT_EQ(lowerValue, 22u);
    // 30 was the last new key, so 20 is in front only because the exact search moved it there.
    EXPECT_EQ(tree.F_getMostRecent()->F_getKey().F_getTicks(), 20);
    // Beyond either end of the stored keys just one neighbour exists, and only that side's output
    // is checked.
    ASSERT_EQ(tree.F_findBracket(F_key(5), lowerKey, lowerValue, upperKey, upperValue), T_tree::E_upperOnly);
    EXPECT_EQ(upperValue, 1u);
    ASSERT_EQ(tree.F_findBracket(F_key(35), lowerKey, lowerValue, upperKey, upperValue), T_tree::E_lowerOnly);
    EXPECT_EQ(lowerValue, 3u);
}

TEST(AvlTree, BoundDropsTheLeastRecentlyUsed)
{
    T_tree tree;
    EXPECT_FALSE(tree.F_isBounded());
    EXPECT_EQ(tree.F_getMaximumCount(), 100u);
    EXPECT_EQ(tree.F_getDropCount(), 10u);
    for (int64_t i = 0; i < 2500; ++i)
        tree.P_insert(F_key(i), 0);
    EXPECT_EQ(tree.F_getCount(), 2500u); // no bound until switched on

    T_tree bounded;
    bounded.P_setBounded(true);
    bounded.P_setMaximumCount(2000);
    bounded.P_setDropCount(100);
    // One entry short of the maximum, so nothing has been dropped yet.
    for (int64_t i = 0; i < 1999; ++i)
        bounded.P_insert(F_key(i), static_cast<uint32_t>(i));
    EXPECT_EQ(bounded.F_getCount(), 1999u);
    // Using the oldest entry saves it from the drop.
    CDateTimeSpan lowerKey, upperKey;
    uint32_t lowerValue = 0, upperValue = 0;
    ASSERT_EQ(bounded.F_findBracket(F_key(0), lowerKey, lowerValue, upperKey, upperValue), T_tree::E_exact);
    // This is the 2000th entry and sets off the drop: 2000 less 100 leaves 1900. Key 0 was just
    // used, so the least recent are 1 to 100.
    bounded.P_insert(F_key(5000), 5000);
    EXPECT_EQ(bounded.F_getCount(), 1900u);
    ASSERT_TRUE(bounded.F_isConsistent());
    EXPECT_EQ(bounded.F_findBracket(F_key(0), lowerKey, lowerValue, upperKey, upperValue), T_tree::E_exact);
    // 100 was the last key dropped, so its neighbours are now the rescued 0 and the first
    // survivor, 101.
    EXPECT_EQ(bounded.F_findBracket(F_key(100), lowerKey, lowerValue, upperKey, upperValue),
              T_tree::E_lowerAndUpper);
    EXPECT_EQ(lowerKey.F_getTicks(), 0); // 1 to 100 were dropped
    EXPECT_EQ(upperKey.F_getTicks(), 101);
    EXPECT_EQ(bounded.F_findBracket(F_key(5000), lowerKey, lowerValue, upperKey, upperValue),
              T_tree::E_exact);
}

} // namespace
