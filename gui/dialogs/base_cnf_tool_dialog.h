#pragma once

#include "gui/dialogs/base_cnf_export_dialog.h"

namespace Application_Base_Configuration
{

// One side of a comparison: its data file and channel.
class CBaseCnfDiffSide : public CXmlConfigSection
{
  public:
    CBaseCnfDiffSide(CXmlConfigFile& file, CXmlConfigItem* parent, const char* element);
    CXmlConfigValue* fileName;
    CXmlConfigValue* channel;
};

// The difference tool's subsection "diff".
class CBaseCnfDiff : public CXmlConfigSection
{
  public:
    CBaseCnfDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* targetFileName;
    // "any", "left", "right" or "both", without regard to case.
    CXmlConfigValue* join;
    CXmlConfigValue* projectPos;
    CBaseCnfDiffSide* leftDiff;
    CBaseCnfDiffSide* rightDiff;
};

// One side of a trajectory separation: its data file, channel and the latitude field of its triple.
class CBaseCnfNavDiffSide : public CBaseCnfDiffSide
{
  public:
    CBaseCnfNavDiffSide(CXmlConfigFile& file, CXmlConfigItem* parent, const char* element);
    CXmlConfigValue* field;
};

// The trajectory-separation tool's subsection "navDiff".
class CBaseCnfNavDiff : public CXmlConfigSection
{
  public:
    CBaseCnfNavDiff(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* join;
    CBaseCnfNavDiffSide* leftNavDiff;
    CBaseCnfNavDiffSide* rightNavDiff;
};

// The join keyword's index (0 any, 1 left, 2 right, 3 both); another word reads as the default's.
int F_readJoin(const CXmlConfigValue& value);
const char* F_joinKeyword(int join);

// The tool dialogs' element "toolDialog"; the tools' own subsections are added by their dialogs.
class CBaseCnfToolDialog : public CXmlConfigSection
{
  public:
    CBaseCnfToolDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* closeAtEnd;
    CXmlConfigValue* from;
    CXmlConfigValue* to;
    CBaseCnfNavDiff* navDiff;
    CBaseCnfDiff* diff;
};

} // namespace Application_Base_Configuration
