/*
 * Hands out palette colours in rotation and converts pen styles to and from text, with solid as
 * the fallback both ways.
 */
#include "business/views/graphic_styles.h"

namespace Business_Graphics
{

namespace
{

// Indexed by the E_penStyle code, so the order must match the enum.
const char* const s_penStyleTexts[] = {"none", "solid", "dash", "dot", "dashDot", "dashDotDot"};

// Folds ASCII letters only. Lengths must agree too: "dashDot" does not equal "dash", because text
// is left over at the end.
bool F_equalsNoCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(word[i]))
            return false;
    }
    return i == text.size();
}

} // namespace

uint32_t F_takePaletteColour(uint16_t& index)
{
    // The modulo accepts an index of any value: with six colours, 7 gives entry 1 and leaves the
    // index at 2, while 5 wraps to 0.
    const uint32_t colour = s_palette[index % s_palette.size()];
    index = static_cast<uint16_t>((index + 1) % s_palette.size());
    return colour;
}

std::string F_penStyleToText(int32_t style)
{
    // Keeps the array access below within its six entries.
    if (style < E_penNone || style > E_penDashDotDot)
        return "solid";
    return s_penStyleTexts[style];
}

E_penStyle F_textToPenStyle(const std::string& text)
{
    for (int32_t style = E_penNone; style <= E_penDashDotDot; ++style)
    {
        if (F_equalsNoCase(text, s_penStyleTexts[style]))
            return static_cast<E_penStyle>(style);
    }
    return E_penSolid;
}

} // namespace Business_Graphics
