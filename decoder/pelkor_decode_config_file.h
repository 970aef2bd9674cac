#pragma once

// The decoder's settings file: the program path with ".conf.xml" added. The decoder only reads it;
// whatever the file lacks keeps its default.

#include "foundation/xml_config_collection.h"
#include "foundation/xml_config_file.h"
#include "foundation/xml_config_read_only_value.h"
#include "foundation/xml_config_section.h"

#include <cstdint>
#include <string>

namespace Application_PelkorDecode_Configuration
{

using Application::CXmlConfigFile;
using Application::CXmlConfigItem;
using Application::CXmlConfigReadOnlyValue;
using Application::CXmlConfigSection;

// general/fileSorting: the smart sort of the input files.
class CPelkorDecodeCnfFileSorting : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfFileSorting(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_beginScanSize;         // bytes scanned at the start of each file
    CXmlConfigReadOnlyValue& m_endScanSize;           // bytes scanned at the end of each file
    CXmlConfigReadOnlyValue& m_forwardLookFrameCount; // frames read ahead to find the INS generation
    CXmlConfigReadOnlyValue& m_maxImuClockError;      // percent, IMU clock chaining
};

// general/usbl
class CPelkorDecodeCnfUsbl : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfUsbl(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_maxNavFilterSize;
    CXmlConfigReadOnlyValue& m_maxDetFilterSize;
    CXmlConfigReadOnlyValue& m_maxBPosFilterSize;
    CXmlConfigReadOnlyValue& m_confStyleSheet;
};

// general/ins/imuFrequencyDetection
class CPelkorDecodeCnfImuFrequencyDetection : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfImuFrequencyDetection(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_maxMissingCount;
    CXmlConfigReadOnlyValue& m_minImuFrameCount;
};

// general/ins/missingImuFrame/equipmentOverload: a missing-frame limit for one equipment type.
class CPelkorDecodeCnfEquipmentOverload : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfEquipmentOverload(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                      Platform::CXmlElement element);
    CXmlConfigReadOnlyValue& m_equipmentType;
    CXmlConfigReadOnlyValue& m_value;
};

// general/ins/missingImuFrame
class CPelkorDecodeCnfMissingImuFrame : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfMissingImuFrame(CXmlConfigFile& file, CXmlConfigItem* parent);

    // The most consecutive missing IMU frames for an equipment type: the value of the first overload
    // of that type in document order (entries lacking either number are passed over), else the
    // default.
    std::int32_t F_getLimit(std::int32_t equipmentType) const;

    CXmlConfigReadOnlyValue& m_default;
    Application::CXmlConfigCollection<CPelkorDecodeCnfEquipmentOverload>& m_equipmentOverloads;
};

// general/ins
class CPelkorDecodeCnfIns : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfIns(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_depthMeanDrift;
    CXmlConfigReadOnlyValue& m_maxSearchCount;
    CXmlConfigReadOnlyValue& m_insClockCycle;
    CXmlConfigReadOnlyValue& m_keyNeededThreshold;
    // The key of the decoder's cipher of protected IMU telegrams (CPelkorCipher): 32 hexadecimal
    // digits. No key is built in: empty, protected telegrams cannot be deciphered. A secret: never
    // shown nor written anywhere by the decoder.
    CXmlConfigReadOnlyValue& m_cipherKey;
    CXmlConfigReadOnlyValue& m_confStyleSheet;
    CPelkorDecodeCnfImuFrequencyDetection& m_imuFrequencyDetection;
    CPelkorDecodeCnfMissingImuFrame& m_missingImuFrame;
};

// general/haldor
class CPelkorDecodeCnfHaldor : public CXmlConfigSection
{
  public:
    CPelkorDecodeCnfHaldor(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigReadOnlyValue& m_confStyleSheet;
};

// general
class CPelkorDecodeCnfGeneral : public CXmlConfigSection
{
  public:
    explicit CPelkorDecodeCnfGeneral(CXmlConfigFile& file);
    CPelkorDecodeCnfFileSorting& m_fileSorting;
    CPelkorDecodeCnfUsbl& m_usbl;
    CPelkorDecodeCnfIns& m_ins;
    CPelkorDecodeCnfHaldor& m_haldor;
};

class CPelkorDecodeConfigFile : public CXmlConfigFile
{
  public:
    // Every value holds its default until F_load reads a file.
    CPelkorDecodeConfigFile();
    CPelkorDecodeCnfGeneral& m_general;
};

} // namespace Application_PelkorDecode_Configuration
