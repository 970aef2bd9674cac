#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace Business
{

// An ordered list of parts that its owner deletes.
template <class T> using TOwnedList = std::vector<std::unique_ptr<T>>;

// Deletes the part found by identity and closes the gap; false when the list does not hold it.
template <class T> bool F_removeOwned(TOwnedList<T>& list, const T* part)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [part](const std::unique_ptr<T>& held) { return held.get() == part; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// A copy of every part, in order.
template <class T> TOwnedList<T> F_copyOwned(const TOwnedList<T>& list)
{
    TOwnedList<T> copy;
    copy.reserve(list.size());
    for (const std::unique_ptr<T>& part : list)
        copy.push_back(std::make_unique<T>(*part));
    return copy;
}

// Checks every part in order with the same options and list; the logical and of the results.
template <class T, class TOptions, class TViolations>
bool F_checkOwned(const TOwnedList<T>& list, const TOptions& options, TViolations& violations)
{
    bool ok = true;
    for (const std::unique_ptr<T>& part : list)
        ok = part->F_check(options, violations) && ok;
    return ok;
}

} // namespace Business
