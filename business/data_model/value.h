/*
 * Holds one value together with a code for its type. Each setter stores into the member of its own
 * type and makes that type current; a reader asks F_getType first and then calls the matching
 * getter. The members are separate and not a union, so nothing is converted between types.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Business_DataIO
{

// A typed value of the export templates and the generic-text definitions: a type code and one member
// per type. Copies carry every member.
class CValue
{
  public:
    // The codes are written out, so adding a type does not shift the existing ones.
    enum E_type : int32_t
    {
        E_none = 0,
        E_byte = 1,
        E_word = 2,
        E_dword = 3,
        E_uint64 = 4,
        E_char = 5,
        E_short = 6,
        E_int = 7,
        E_date = 8, // signed count of 100-ns ticks from an origin
        E_float = 9,
        E_double = 10,
        E_string = 11,
    };

    CValue() = default;
    // With copying and the destructor declared by hand, no move operations are generated: moving a
    // CValue copies its string.
    CValue(const CValue&) = default;
    CValue& operator=(const CValue&) = default;
    virtual ~CValue() = default;

    E_type F_getType() const { return m_type; }
    // Resets the type only; the getters go on returning what was stored before.
    void P_clear() { m_type = E_none; }

    // The getters do not check the type: after P_setWord(7) on a new value, F_getByte still
    // returns 0.
    uint8_t F_getByte() const { return m_byte; }
    uint16_t F_getWord() const { return m_word; }
    uint32_t F_getDword() const { return m_dword; }
    uint64_t F_getUInt64() const { return m_uint64; }
    int8_t F_getChar() const { return m_char; }
    int16_t F_getShort() const { return m_short; }
    int32_t F_getInt() const { return m_int; }
    int64_t F_getDate() const { return m_date; }
    float F_getFloat() const { return m_float; }
    double F_getDouble() const { return m_double; }
    const std::string& F_getString() const { return m_string; }

    void P_setByte(uint8_t value)
    {
        m_type = E_byte;
        m_byte = value;
    }
    void P_setWord(uint16_t value)
    {
        m_type = E_word;
        m_word = value;
    }
    void P_setDword(uint32_t value)
    {
        m_type = E_dword;
        m_dword = value;
    }
    void P_setUInt64(uint64_t value)
    {
        m_type = E_uint64;
        m_uint64 = value;
    }
    void P_setChar(int8_t value)
    {
        m_type = E_char;
        m_char = value;
    }
    void P_setShort(int16_t value)
    {
        m_type = E_short;
        m_short = value;
    }
    void P_setInt(int32_t value)
    {
        m_type = E_int;
        m_int = value;
    }
    // One second is 10,000,000 ticks, and a negative count lies before the origin.
    void P_setDate(int64_t ticks)
    {
        m_type = E_date;
        m_date = ticks;
    }
    void P_setFloat(float value)
    {
        m_type = E_float;
        m_float = value;
    }
    void P_setDouble(double value)
    {
        m_type = E_double;
        m_double = value;
    }
    void P_setString(const std::string& value)
    {
        m_type = E_string;
        m_string = value;
    }

  private:
    // A new value has no type, although its members already read as zero or empty.
    E_type m_type = E_none;
    uint8_t m_byte = 0;
    uint16_t m_word = 0;
    uint32_t m_dword = 0;
    uint64_t m_uint64 = 0;
    int8_t m_char = 0;
    int16_t m_short = 0;
    int32_t m_int = 0;
    int64_t m_date = 0;
    float m_float = 0.0f;
    double m_double = 0.0;
    std::string m_string;
};

} // namespace Business_DataIO
