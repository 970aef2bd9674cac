/*
 * Expands the numbered inserts of a message text in one pass from left to right. F_formatMessage
 * copies plain text, resolves the % escapes and hands each insert with its argument to formatArg,
 * which returns a text as it is and sends an integer through formatInteger to snprintf. Inserted
 * text goes straight to the output and is not scanned again, so a % inside an argument stays
 * literal.
 */
#include "platform/format_message.h"

#include <cctype>
#include <cstdio>

namespace Platform
{
namespace
{

std::string formatInteger(const CMessageArg& arg, std::string conversion)
{
    // Windows "I64" size prefixes become "ll"; a bare conversion letter takes "ll" too so that
    // 64-bit values are never truncated.
    std::string spec;
    for (size_t i = 0; i < conversion.size();)
    {
        if (conversion.compare(i, 3, "I64") == 0)
        {
            i += 3;
            continue;
        }
        // The size letters go because "ll" is put back before the type: "08lx" is reduced to "08x"
        // and printed with "%08llx".
        if (conversion[i] == 'l' || conversion[i] == 'h')
        {
            ++i;
            continue;
        }
        spec += conversion[i++];
    }
    if (spec.empty())
        spec = arg.F_isSigned() ? "d" : "u";
    char type = spec.back();
    std::string flags = spec.substr(0, spec.size() - 1);
    char buffer[64];
    switch (type)
    {
    case 'd':
    case 'i':
        std::snprintf(buffer, sizeof buffer, ("%" + flags + "lld").c_str(), arg.F_int());
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        std::snprintf(buffer, sizeof buffer, ("%" + flags + "ll" + type).c_str(),
                      static_cast<unsigned long long>(arg.F_int()));
        break;
    // A type that is no integer conversion, such as the s of "%1!s!", prints the number as plain
    // signed decimal and drops the flags.
    default:
        std::snprintf(buffer, sizeof buffer, "%lld", arg.F_int());
        break;
    }
    return buffer;
}

std::string formatArg(const CMessageArg& arg, const std::string& conversion)
{
    // A text ignores its conversion, so width or precision has no effect on it.
    if (arg.F_isText())
        return arg.F_text();
    return formatInteger(arg, conversion);
}

} // namespace

std::string F_formatMessage(const std::string& pattern, const std::vector<CMessageArg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size())
        {
            out += c;
            continue;
        }
        char next = pattern[i + 1];
        if (next == '%')
        {
            out += '%';
            ++i;
            continue;
        }
        if (next == 'n')
        {
            out += '\n';
            ++i;
            continue;
        }
        // No insert starts with 0 or a non-digit: the % is kept and the next character is handled
        // in its own turn.
        if (!std::isdigit(static_cast<unsigned char>(next)) || next == '0')
        {
            out += c;
            continue;
        }
        size_t j = i + 1;
        int index = 0;
        // Stops after two digits, so "%123" reads index 12 and leaves the 3 as text.
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) && index < 10)
            index = index * 10 + (pattern[j++] - '0');
        std::string conversion;
        size_t end = j;
        if (j < pattern.size() && pattern[j] == '!')
        {
            size_t close = pattern.find('!', j + 1);
            // Without a closing mark the "!" is not part of the insert and stays in the output as
            // text.
            if (close != std::string::npos)
            {
                conversion = pattern.substr(j + 1, close - j - 1);
                end = close + 1;
            }
        }
        if (index >= 1 && static_cast<size_t>(index) <= args.size())
        {
            out += formatArg(args[static_cast<size_t>(index) - 1], conversion);
        }
        else
        {
            out.append(pattern, i, end - i);
        }
        // The loop's own increment then lands on end, the first character after the insert.
        i = end - 1;
    }
    return out;
}

} // namespace Platform
