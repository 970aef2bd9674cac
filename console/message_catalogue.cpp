#include "console/message_catalogue.h"

namespace Application
{

const char* F_findMessageText(std::span<const _S_messageText> texts, std::uint32_t id)
{
    // A linear search: the tables are short, and it answers whatever order entries were added in.
    for (const _S_messageText& text : texts)
        if (text.m_id == id)
            return text.m_text;
    return nullptr;
}

std::string F_formatUndefinedMessage(std::uint32_t id)
{
    return Platform::F_formatMessage("Error message not defined (message id=%1!u!)", {id});
}

std::string F_formatMessage(std::span<const _S_messageText> texts, std::uint32_t id,
                            const std::vector<Platform::CMessageArg>& inserts)
{
    if (const char* text = F_findMessageText(texts, id))
        return Platform::F_formatMessage(text, inserts);
    return F_formatUndefinedMessage(id);
}

} // namespace Application
