/*
 * Ties a chronogram to one enumerated field by data file, channel and field name, all set at
 * construction and without setters. The period and the time offset are worked out from the data
 * file at each call, so nothing is cached here.
 */
#pragma once

#include "business/views/1d_graphic.h"

#include <string>

namespace Business_Graphics
{

// A chronogram of an enumerated field of a channel of a data file.
class C1DGraphicEnum : public C1DGraphic
{
  public:
    // Height 0: as high as the chronogram needs.
    C1DGraphicEnum(C1DGraphicSheet* owner, const std::string& title,
                   const Business_Processing::CQdfDataFile* dataFile, const std::string& channel,
                   const std::string& field, const std::string& enumeration)
        : C1DGraphic(owner, title, 0), m_dataFile(dataFile), m_channel(channel), m_field(field),
          m_enumeration(enumeration)
    {
    }

    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getField() const { return m_field; }
    const std::string& F_getEnumeration() const { return m_enumeration; }

    // The data file's processing period.
    Business_Processing::CProcessingPeriod F_getPeriod() const override;
    // Files are compared by address and channel names exactly, case included.
    bool F_usesChannel(const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel) const override
    {
        return dataFile == m_dataFile && channel == m_channel;
    }
    Tools_DateTime::CDateTimeSpan F_getTimeOffset(const Business_DataModel::CDataFieldDef* field) const
    {
        // The qualified name is needed: inside the class this member hides the free function of
        // the same name.
        return Business_Graphics::F_getTimeOffset(m_dataFile, field);
    }

  private:
    // Not owned. It may be null: the period is then not valid and the time offset is invalid.
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_field;
    std::string m_enumeration;
};

} // namespace Business_Graphics
