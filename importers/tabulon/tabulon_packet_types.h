#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Storage_Qdf
{
class CQdfFile;
class CQdfPacketDef;
struct _S_qdfFieldLayout;
} // namespace Storage_Qdf

namespace Application_Tabulon
{

// One packet type that a channel of a generic-text definition may name, with its version, and the
// builder that adds its definition (packet id, version, fields) to a QDF file being created; the
// builder answers none when the file refuses it (a definition of that id exists already).
struct _S_tabulonPacketType
{
    const char* m_name;
    std::uint32_t m_version;
    Storage_Qdf::CQdfPacketDef* (*m_builder)(Storage_Qdf::CQdfFile& file);
};

// The table: the long names first, then the short names that give the same definitions.
std::span<const _S_tabulonPacketType> F_getTabulonPacketTypes();

// The index in the table of the first entry of that name (case-sensitive) and version; false when
// there is none.
bool F_findTabulonPacketType(const std::string& name, std::uint32_t version, std::size_t& index);

} // namespace Application_Tabulon
