#include "foundation/path_list.h"

#include <climits>
#include <cstring>

namespace Tools
{

namespace
{

bool F_isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool F_isForbidden(char c)
{
    return std::strchr("*<>?|", c) != nullptr && c != '\0';
}

bool F_isUsablePath(const std::string& path)
{
    return !path.empty() && path.find('\0') == std::string::npos && path.size() < PATH_MAX;
}

} // namespace

bool F_parsePathList(std::vector<std::string>& list, const std::string& text)
{
    enum class E_state
    {
        between,
        unquoted,
        quoted
    };
    list.clear();
    E_state state = E_state::between;
    std::string item;
    const auto endItem = [&]()
    {
        if (!F_isUsablePath(item))
        {
            return false;
        }
        list.push_back(item);
        item.clear();
        state = E_state::between;
        return true;
    };
    for (const char c : text)
    {
        switch (state)
        {
        case E_state::between:
            if (F_isBlank(c))
            {
                continue;
            }
            if (c == '"')
            {
                state = E_state::quoted;
                continue;
            }
            state = E_state::unquoted;
            break;
        case E_state::unquoted:
            if (F_isBlank(c))
            {
                if (!endItem())
                {
                    return false;
                }
                continue;
            }
            if (c == '"')
            {
                return false;
            }
            break;
        case E_state::quoted:
            if (c == '"')
            {
                if (!endItem())
                {
                    return false;
                }
                continue;
            }
            break;
        }
        if (F_isForbidden(c))
        {
            return false;
        }
        item += c;
    }
    if (state == E_state::quoted)
    {
        return false;
    }
    return state == E_state::between || endItem();
}

std::string F_joinPathList(const std::vector<std::string>& list)
{
    std::string text;
    for (const std::string& path : list)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        const bool quote = path.find_first_of(" \t") != std::string::npos;
        text += quote ? '"' + path + '"' : path;
    }
    return text;
}

} // namespace Tools
