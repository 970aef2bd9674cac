// User-period managers: merging later periods over earlier ones and the lookup with its cache.
#include "business/time/user_processing_period.h"
#include "engine/shell/user_period_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Business_Processing::CProcessingTime;
using Business_Processing::CUserProcessingPeriod;
using Tools_DateTime::CDateTimeSpan;

namespace
{

// A user period with a name, so that lookups tell which one is in force.
class CNamedPeriod : public CUserProcessingPeriod
{
  public:
    // The base is built before m_name, so the bounds are converted by a static function that
    // touches no member.
    CNamedPeriod(std::string name, std::optional<int> from, std::optional<int> to)
        : CUserProcessingPeriod(F_input(from), F_input(to)), m_name(std::move(name))
    {
    }
    std::string m_name;

  private:
    // Times count in ticks of 100 ns, so 5 s becomes 50000000. The LL suffix makes the product
    // 64-bit; in 32 bits it would overflow from 215 s on. A missing value becomes an undefined
    // time, which stands for an open bound.
    static TTimeInput F_input(std::optional<int> seconds)
    {
        return seconds ? TTimeInput(CProcessingTime(CDateTimeSpan(*seconds * 10000000LL)))
                       : TTimeInput(CProcessingTime(CProcessingTime::E_undefined));
    }
};

using TManager = Business_Processing::CUserPeriodManager<CNamedPeriod>;

CProcessingTime F_at(int seconds)
{
    return CProcessingTime(CDateTimeSpan(seconds * 10000000LL));
}

// The merged list as "name[from,to)" with "-" for an open bound.
std::string F_layout(const TManager& manager)
{
    std::string text;
    // The undefined test comes first, so an open bound is never converted to seconds.
    auto bound = [](const CProcessingTime& time)
    {
        return time.F_isUndefined() ? std::string("-")
                                    : std::to_string(time.F_getElapsedTime().F_getTicks() / 10000000LL);
    };
    // Periods are written in the manager's own order, so the expected texts check the sorting as
    // well as the bounds.
    for (const auto& period : manager.F_getPeriodManager().F_getPeriods())
        text += period->F_getUserPeriod()->m_name + "[" + bound(period->F_getStart()) + "," +
                bound(period->F_getEnd()) + ")";
    return text;
}

// The order of the added periods is part of the case, since a later one overrides those before it.
struct _S_mergeCase
{
    const char* title;
    std::vector<CNamedPeriod> added;
    const char* layout;
};

TEST(PeriodManager, LaterPeriodsTakePrecedence)
{
    // In "inside", b cuts a in two, and both remains, [0,20) and [30,100), still lead to the user
    // period a. In "covering", nothing of a is left, so it vanishes. In "adjacent", the end of a
    // equals the start of b, and neither is shortened.
    const std::vector<_S_mergeCase> cases = {
        {"overlap at the end", {{"a", 0, 100}, {"b", 50, 150}}, "a[0,50)b[50,150)"},
        {"inside", {{"a", 0, 100}, {"b", 20, 30}}, "a[0,20)b[20,30)a[30,100)"},
        {"covering", {{"a", 20, 30}, {"b", 0, 100}}, "b[0,100)"},
        {"open on both sides", {{"a", 0, 10}, {"b", 20, 30}, {"c", std::nullopt, std::nullopt}}, "c[-,-)"},
        {"open end", {{"a", 0, 100}, {"b", 50, std::nullopt}}, "a[0,50)b[50,-)"},
        {"open start over the start", {{"a", 0, 100}, {"b", std::nullopt, 50}}, "b[-,50)a[50,100)"},
        {"before and after", {{"b", 50, 60}, {"a", 0, 10}, {"c", 70, 80}}, "a[0,10)b[50,60)c[70,80)"},
        {"adjacent", {{"a", 0, 50}, {"b", 50, 100}}, "a[0,50)b[50,100)"},
    };
    for (const _S_mergeCase& merge : cases)
    {
        // A fresh manager for each case keeps periods of one case from cutting those of the next.
        TManager manager;
        for (const CNamedPeriod& period : merge.added)
            manager.F_addUserPeriod(period);
        EXPECT_EQ(F_layout(manager), merge.layout) << merge.title;
    }
}

// Bounds are half-open: 50 s belongs to b, not a, and 100 s to neither. The order of the calls
// matters, as each lookup starts from whatever the one before left in the cache.
TEST(PeriodManager, LookupFindsThePeriodInForceInAnyOrder)
{
    TManager manager;
    manager.F_addUserPeriod({"a", 0, 50});
    manager.F_addUserPeriod({"b", 50, 100});
    // A time outside the periods gives a null pointer, turned into "none" here so that hits and
    // misses compare alike.
    auto name = [&](const CProcessingTime& time)
    {
        const CNamedPeriod* found = manager.F_findUserPeriod(time);
        return found ? found->m_name : std::string("none");
    };
    EXPECT_EQ(name(F_at(10)), "a");
    EXPECT_EQ(name(F_at(60)), "b");
    // Backwards after the cache moved on.
    EXPECT_EQ(name(F_at(20)), "a");
    EXPECT_EQ(name(F_at(50)), "b");
    EXPECT_EQ(name(F_at(-1)), "none");
    EXPECT_EQ(name(F_at(100)), "none");
    EXPECT_EQ(name(CProcessingTime::F_invalid()), "none");
    // A hit straight after three misses shows that a failed lookup does not spoil the next one.
    EXPECT_EQ(name(F_at(99)), "b");
}

TEST(PeriodManager, CopiesOfThePeriodsAreKept)
{
    TManager manager;
    {
        // The source is renamed and then destroyed at the end of this block, so a manager that
        // kept its address would not find "a" below.
        CNamedPeriod period("a", 0, 10);
        manager.F_addUserPeriod(period);
        period.m_name = "changed";
    }
    // Stops the test on a null result, which the next line would dereference.
    ASSERT_NE(manager.F_findUserPeriod(F_at(5)), nullptr);
    EXPECT_EQ(manager.F_findUserPeriod(F_at(5))->m_name, "a");
}

} // namespace
