#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// One insert of a message text: a text or an integer.
class CMessageArg
{
  public:
    CMessageArg(const std::string& text) : m_isText(true), m_text(text) {}
    CMessageArg(const char* text) : m_isText(true), m_text(text ? text : "") {}
    CMessageArg(int value) : m_isText(false), m_signed(true), m_int(value) {}
    CMessageArg(long value) : m_isText(false), m_signed(true), m_int(value) {}
    CMessageArg(long long value) : m_isText(false), m_signed(true), m_int(value) {}
    CMessageArg(unsigned value) : m_isText(false), m_signed(false), m_int(static_cast<long long>(value)) {}
    CMessageArg(unsigned long value) : m_isText(false), m_signed(false), m_int(static_cast<long long>(value))
    {
    }
    CMessageArg(unsigned long long value)
        : m_isText(false), m_signed(false), m_int(static_cast<long long>(value))
    {
    }

    bool F_isText() const { return m_isText; }
    bool F_isSigned() const { return m_signed; }
    const std::string& F_text() const { return m_text; }
    long long F_int() const { return m_int; }

  private:
    bool m_isText;
    bool m_signed = true;
    std::string m_text;
    long long m_int = 0;
};

// Fills the inserts of a catalogue text: "%1" .. "%99", optionally with a printf conversion between
// exclamation marks ("%1!d!", "%2!u!", "%3!I64u!", "%1!s!"); "%%" gives "%", "%n" a line break.
// An insert whose argument is missing is left as written.
std::string F_formatMessage(const std::string& pattern, const std::vector<CMessageArg>& args);

} // namespace Platform
