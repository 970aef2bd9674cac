#include "business/rules/label_rule.h"

#include <regex>

namespace Business
{

bool F_isValidLabel(const std::string& label, std::size_t maxLength)
{
    static const std::regex pattern("([A-Za-z0-9]|-|_)+");
    // Labels are UTF-8 here; any byte outside the pattern fails, so counting bytes is exact.
    if (label.empty() || label.size() > maxLength)
        return false;
    return std::regex_match(label, pattern);
}

} // namespace Business
