#pragma once

#include "platform/format_message.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The lookup of the console programs' message catalogues: each program keeps its texts in a table of
// id and text pairs and answers them through these functions.
namespace Application
{

// One text of a catalogue.
struct _S_messageText
{
    std::uint32_t m_id;
    const char* m_text;
};

// True when no id stands twice in the table. Programs check their tables with it at compile time:
// the lookup takes the first entry of an id, so a repeated one would never be shown.
constexpr bool F_hasDistinctIds(std::span<const _S_messageText> texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].m_id == texts[j].m_id)
                return false;
    return true;
}

// The stored text of the id without its inserts filled, in a table of any order; null when the
// table holds none.
const char* F_findMessageText(std::span<const _S_messageText> texts, std::uint32_t id);

// "Error message not defined (message id=<id>)", the id written unsigned.
std::string F_formatUndefinedMessage(std::uint32_t id);

// The text of the id with its inserts filled; an id the table does not hold gives
// F_formatUndefinedMessage(id).
std::string F_formatMessage(std::span<const _S_messageText> texts, std::uint32_t id,
                            const std::vector<Platform::CMessageArg>& inserts = {});

} // namespace Application
