#pragma once

#include "foundation/xml_config_collection.h"
#include "gui/framework/base_cnf_general.h"
#include "gui/framework/config_value_keywords.h"
#include "platform/xml_element.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Application_Base_Configuration
{
// One known generic-text definition (an entry of the file's list).
class CBaseCnfGenericTextDefinition : public CXmlConfigSection
{
  public:
    CBaseCnfGenericTextDefinition(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                  Platform::CXmlElement element);
    CXmlConfigValue* label;
    CXmlConfigValue* path;
};

// One known water-profile definition.
class CBaseCnfWaterProfileDefinition : public CXmlConfigSection
{
  public:
    CBaseCnfWaterProfileDefinition(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                   Platform::CXmlElement element);
    CXmlConfigValue* label;
    CXmlConfigValue* path;
};

// A message the user asked never to see again, with the button to answer in its place.
class CBaseCnfMessage : public CXmlConfigSection
{
  public:
    CBaseCnfMessage(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                    Platform::CXmlElement element);
    CXmlConfigValue* text;
    CXmlConfigValue* result;
};

class CBaseCnfHiddenMessages : public CXmlConfigSection
{
  public:
    explicit CBaseCnfHiddenMessages(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    Application::CXmlConfigCollection<CBaseCnfMessage>* message;
};

// A spatial reference chosen lately.
class CBaseCnfRecent : public CXmlConfigSection
{
  public:
    CBaseCnfRecent(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                   Platform::CXmlElement element);
    CXmlConfigValue* name;
    CXmlConfigValueSyntax* syntax;
    CXmlConfigValue* definition;
};

// The spatial-reference dialog: its size and the references chosen lately, the latest first.
class CBaseCnfSpatialReferenceDialog : public CXmlConfigSection
{
  public:
    explicit CBaseCnfSpatialReferenceDialog(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* width;
    CXmlConfigValue* height;
    Application::CXmlConfigCollection<CBaseCnfRecent>* recent;
};

using CBaseCnfGenericTextDefinitions = Application::CXmlConfigCollection<CBaseCnfGenericTextDefinition>;
using CBaseCnfWaterProfileDefinitions = Application::CXmlConfigCollection<CBaseCnfWaterProfileDefinition>;

// Hidden messages are matched by their exact text (case counts).
bool F_findHiddenMessage(const CBaseCnfHiddenMessages& messages, const std::string& text, int32_t& result);
// Records the answer to give in place of the message, adding an entry for a new text.
void P_hideMessage(CBaseCnfHiddenMessages& messages, const std::string& text, int32_t result);
// Shows every message again.
void P_restoreHiddenMessages(CBaseCnfHiddenMessages& messages);

// One line of the spatial-reference dialog's list; syntax is the number of CXmlConfigValueSyntax.
struct SSpatialReferenceLine
{
    std::string name;
    int syntax = 1;
    std::string definition;
    bool operator==(const SSpatialReferenceLine&) const = default;
};
constexpr std::size_t c_recentSpatialReferenceCount = 15;
std::vector<SSpatialReferenceLine> F_getRecentSpatialReferences(const CBaseCnfSpatialReferenceDialog& dialog);
// Rewrites the list after the user confirmed a reference: the chosen one first, then the dialog's
// other lines in their order (a line with the chosen syntax and definition only once), at most 15.
void P_rememberSpatialReference(CBaseCnfSpatialReferenceDialog& dialog,
                                const std::vector<SSpatialReferenceLine>& dialogLines,
                                const SSpatialReferenceLine& chosen);

// The label a definition is offered under; an entry without one gets its zero-based index.
std::string F_getDefinitionLabel(const std::string& label, std::size_t index, bool waterProfile);
// The definition file of an entry: a relative path lies in the GUI's folder.
std::string F_getDefinitionPath(const std::string& path, const std::string& programFolder);
// The entry whose file is this one (both made absolute and canonical), or -1.
int F_findWaterProfileDefinition(const CBaseCnfWaterProfileDefinitions& definitions, const std::string& path,
                                 const std::string& programFolder);
// Records a definition file under a label: an entry with exactly that label takes the path,
// otherwise a new entry is added. Answers the entry's index, -1 when none could be added.
int F_addWaterProfileDefinition(CBaseCnfWaterProfileDefinitions& definitions, const std::string& label,
                                const std::string& path, const std::string& programFolder);
} // namespace Application_Base_Configuration
