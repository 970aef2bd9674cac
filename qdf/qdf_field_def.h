#pragma once

#include "qdf/qdf_records.h"

#include <cstdint>
#include <string>

namespace Storage_Qdf
{

// One field of a packet definition, kept as its 100-byte record lies on disk: name (30
// characters), type code, element count (-1 for a field of variable length), description with unit
// (64 characters) and nature code. Owned by its CQdfPacketDef.
//
// Type codes: 0 "byte" (u8), 1 "word" (u16), 2 "dword" (u32), 3 "char" (8-bit character; a count
// above 1 is a fixed-width text), 4 "short" (s16), 5 "int" (s32), 6 "float", 7 "double",
// 8 "date" (64-bit count of 100 ns ticks since 1601-01-01 UTC). A code above 8 has element size 0.
class CQdfFieldDef
{
  public:
    enum E_type : std::uint8_t
    {
        typeByte = 0,
        typeWord = 1,
        typeDword = 2,
        typeChar = 3,
        typeShort = 4,
        typeInt = 5,
        typeFloat = 6,
        typeDouble = 7,
        typeDate = 8,
    };

    // The largest nature code that has a name (see F_getNatureName).
    static constexpr std::uint8_t kLastNamedNature = 39;

    // Texts are cut to their field widths (30 and 64 characters).
    CQdfFieldDef(const std::string& name, const std::string& description, std::int32_t count,
                 std::uint8_t type, std::uint8_t nature);
    explicit CQdfFieldDef(const _S_qdfFieldDefRecord& record);
    virtual ~CQdfFieldDef() = default;

    std::string F_getName() const;
    // The description with its unit (for example "Latitude, decimal degree").
    std::string F_getUnit() const;
    std::uint8_t F_getType() const { return m_record.type; }
    std::int32_t F_getCount() const { return m_record.count; }
    std::uint8_t F_getNature() const { return m_record.nature; }
    bool F_isVariableLength() const { return m_record.count == -1; }
    const _S_qdfFieldDefRecord& F_getRecord() const { return m_record; }

    // Element count x element size; 0 for a field of variable length or of size 0 (count 0, or a
    // type code above 8).
    std::uint64_t F_getByteSize() const;

    // Byte size of one element of a type code (0 above 8).
    static std::uint32_t F_getElementSize(std::uint8_t type);
    // "byte", "word", ... "date" for codes 0 to 8, else the code in decimal.
    static std::string F_getTypeName(std::uint8_t type);
    // The name of a nature code ("unknown", "latitude", ... "string" for 0 to 39), else the code in
    // decimal.
    static std::string F_getNatureName(std::uint8_t nature);
    // The code of an exact (case-sensitive) nature name; any other text is read as a decimal
    // integer (blanks and tabs around it and a sign allowed). False when it is neither, or when the
    // number does not fit a nature code (0..255).
    static bool F_getNatureFromName(const std::string& text, std::uint8_t& nature);

  private:
    _S_qdfFieldDefRecord m_record;
};

} // namespace Storage_Qdf
