/*
 * Builds the tree of settings the decoder reads, each value registered under its XML name with a
 * default written as text. Constructing the file object constructs the general section, which
 * constructs the sections below it, so every fixed section stands with its defaults before
 * anything is loaded. The members are references to what P_addItem returns, and the text is
 * converted only when a value is read, as F_getLimit does. The names are the keys of the settings
 * file: after a rename here, an existing entry goes unread and the default applies.
 */
#include "decoder/pelkor_decode_config_file.h"

#include "foundation/text_conversion.h"

namespace Application_PelkorDecode_Configuration
{

CPelkorDecodeCnfFileSorting::CPelkorDecodeCnfFileSorting(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "fileSorting"),
      m_beginScanSize(P_addItem<CXmlConfigReadOnlyValue>(*this, "beginScanSize", "4096")),
      m_endScanSize(P_addItem<CXmlConfigReadOnlyValue>(*this, "endScanSize", "4096")),
      m_forwardLookFrameCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "forwardLookFrameCount", "200")),
      m_maxImuClockError(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxImuClockError", "5"))
{
}

CPelkorDecodeCnfUsbl::CPelkorDecodeCnfUsbl(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "usbl"),
      m_maxNavFilterSize(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxNavFilterSize", "20")),
      m_maxDetFilterSize(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxDetFilterSize", "16")),
      m_maxBPosFilterSize(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxBPosFilterSize", "16")),
      m_confStyleSheet(P_addItem<CXmlConfigReadOnlyValue>(*this, "confStyleSheet", "conf-usbl.html.xsl"))
{
}

CPelkorDecodeCnfImuFrequencyDetection::CPelkorDecodeCnfImuFrequencyDetection(CXmlConfigFile& file,
                                                                             CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "imuFrequencyDetection"),
      m_maxMissingCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxMissingCount", "10")),
      m_minImuFrameCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "minImuFrameCount", "200"))
{
}

// Name and element come from the caller, unlike in the sections with a fixed name, because this is
// an entry of a collection: several may share one name, each with its own XML element.
CPelkorDecodeCnfEquipmentOverload::CPelkorDecodeCnfEquipmentOverload(CXmlConfigFile& file,
                                                                     CXmlConfigItem* parent,
                                                                     const std::string& name,
                                                                     Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element),
      m_equipmentType(P_addItem<CXmlConfigReadOnlyValue>(*this, "equipmentType", "")),
      m_value(P_addItem<CXmlConfigReadOnlyValue>(*this, "value", ""))
{
}

CPelkorDecodeCnfMissingImuFrame::CPelkorDecodeCnfMissingImuFrame(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "missingImuFrame"),
      m_default(P_addItem<CXmlConfigReadOnlyValue>(*this, "default", "10")),
      m_equipmentOverloads(P_addItem<Application::CXmlConfigCollection<CPelkorDecodeCnfEquipmentOverload>>(
          file, this, "equipmentOverload"))
{
}

// With the default 10 and the overloads (type 3, value 25) and (type 3, value 40), type 3 gives 25
// and type 4 gives 10. The texts are parsed again on each call, so no converted copy has to be
// kept in step with the file.
std::int32_t CPelkorDecodeCnfMissingImuFrame::F_getLimit(std::int32_t equipmentType) const
{
    for (const auto& overload : m_equipmentOverloads.F_getItems())
    {
        // An entry without both numbers (their defaults are empty) applies to nothing.
        std::int32_t type = 0;
        std::int32_t value = 0;
        // The type is compared last, once both conversions have succeeded. An entry of the right
        // type whose value is not a number does not end the search: a later entry of that type, or
        // else the default, still decides.
        if (Tools::F_textToInt(overload->m_equipmentType.F_getText(), type) &&
            Tools::F_textToInt(overload->m_value.F_getText(), value) && type == equipmentType)
            return value;
    }
    return m_default.F_getUnsignedShort();
}

CPelkorDecodeCnfIns::CPelkorDecodeCnfIns(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "ins"),
      m_depthMeanDrift(P_addItem<CXmlConfigReadOnlyValue>(*this, "depthMeanDrift", "20")),
      m_maxSearchCount(P_addItem<CXmlConfigReadOnlyValue>(*this, "maxSearchCount", "100000")),
      m_insClockCycle(P_addItem<CXmlConfigReadOnlyValue>(*this, "insClockCycle", "86400")),
      m_keyNeededThreshold(P_addItem<CXmlConfigReadOnlyValue>(*this, "keyNeededThreshold", "24000")),
      m_cipherKey(P_addItem<CXmlConfigReadOnlyValue>(*this, "cipherKey", "")),
      m_confStyleSheet(P_addItem<CXmlConfigReadOnlyValue>(*this, "confStyleSheet", "conf-ins.html.xsl")),
      m_imuFrequencyDetection(P_addItem<CPelkorDecodeCnfImuFrequencyDetection>(file, this)),
      m_missingImuFrame(P_addItem<CPelkorDecodeCnfMissingImuFrame>(file, this))
{
}

CPelkorDecodeCnfHaldor::CPelkorDecodeCnfHaldor(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "haldor"),
      m_confStyleSheet(P_addItem<CXmlConfigReadOnlyValue>(*this, "confStyleSheet", "conf-haldor.html.xsl"))
{
}

// The null parent puts this section at the top. The children receive this pointer while the
// section is still being built, so their constructors may rely on its finished CXmlConfigSection
// base but not on its members.
CPelkorDecodeCnfGeneral::CPelkorDecodeCnfGeneral(CXmlConfigFile& file)
    : CXmlConfigSection(file, nullptr, "general"),
      m_fileSorting(P_addItem<CPelkorDecodeCnfFileSorting>(file, this)),
      m_usbl(P_addItem<CPelkorDecodeCnfUsbl>(file, this)), m_ins(P_addItem<CPelkorDecodeCnfIns>(file, this)),
      m_haldor(P_addItem<CPelkorDecodeCnfHaldor>(file, this))
{
}

CPelkorDecodeConfigFile::CPelkorDecodeConfigFile() : m_general(P_addSection<CPelkorDecodeCnfGeneral>(*this))
{
}

} // namespace Application_PelkorDecode_Configuration
