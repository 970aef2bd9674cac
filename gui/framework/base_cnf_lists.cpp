/*
 * Keeps the configuration's lists: hidden messages with their stored answers, recent spatial
 * references, and labelled definition files. The constructors bind each entry's fields, and the
 * free functions search and change the collections by linear scan, the first match winning.
 * Spatial references travel as plain SSpatialReferenceLine copies, read out for the dialog and
 * written back when one is confirmed. Definition paths are made absolute and canonical before they
 * are compared or stored.
 */
#include "gui/framework/base_cnf_lists.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Application_Base_Configuration
{
// List entries take their name and XML element from the caller, unlike the single sections, which
// fix their own name. The empty default label makes F_getDefinitionLabel fall back to a numbered
// one.
CBaseCnfGenericTextDefinition::CBaseCnfGenericTextDefinition(CXmlConfigFile& file, CXmlConfigItem* parent,
                                                             const std::string& name,
                                                             Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), label(&P_addItem<CXmlConfigValue>(*this, "label", "")),
      path(&P_addItem<CXmlConfigValue>(*this, "path", ""))
{
}

CBaseCnfWaterProfileDefinition::CBaseCnfWaterProfileDefinition(CXmlConfigFile& file, CXmlConfigItem* parent,
                                                               const std::string& name,
                                                               Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), label(&P_addItem<CXmlConfigValue>(*this, "label", "")),
      path(&P_addItem<CXmlConfigValue>(*this, "path", ""))
{
}

CBaseCnfMessage::CBaseCnfMessage(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                                 Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), text(&P_addItem<CXmlConfigValue>(*this, "text", "")),
      result(&P_addItem<CXmlConfigValue>(*this, "result", ""))
{
}

CBaseCnfHiddenMessages::CBaseCnfHiddenMessages(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "hiddenMessages"),
      message(&P_addItem<Application::CXmlConfigCollection<CBaseCnfMessage>>(file, this, "message"))
{
}

// Inside this constructor, name in an argument means the parameter, which hides the member of the
// same name; the initialiser name(...) sets the member.
CBaseCnfRecent::CBaseCnfRecent(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                               Platform::CXmlElement element)
    : CXmlConfigSection(file, parent, name, element), name(&P_addItem<CXmlConfigValue>(*this, "name", "")),
      syntax(&P_addItem<CXmlConfigValueSyntax>(*this)),
      definition(&P_addItem<CXmlConfigValue>(*this, "definition", ""))
{
}

CBaseCnfSpatialReferenceDialog::CBaseCnfSpatialReferenceDialog(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "spatialReferenceDialog"),
      width(&P_addItem<CXmlConfigValue>(*this, "width", "547")),
      height(&P_addItem<CXmlConfigValue>(*this, "height", "403")),
      recent(&P_addItem<Application::CXmlConfigCollection<CBaseCnfRecent>>(file, this, "recent"))
{
}

bool F_findHiddenMessage(const CBaseCnfHiddenMessages& messages, const std::string& text, int32_t& result)
{
    for (const auto& entry : messages.message->F_getItems())
    {
        if (entry->text->F_getText() == text)
        {
            // Written on a match alone; when the function answers false, the caller's result keeps
            // its earlier value.
            result = entry->result->F_getInt();
            return true;
        }
    }
    return false;
}

void P_hideMessage(CBaseCnfHiddenMessages& messages, const std::string& text, int32_t result)
{
    for (const auto& entry : messages.message->F_getItems())
    {
        // Updating the existing entry keeps one entry per text, however often the same message is
        // hidden.
        if (entry->text->F_getText() == text)
        {
            entry->result->F_setInt(result);
            return;
        }
    }
    // When no entry can be added the answer is not recorded, and the caller is not told.
    if (CBaseCnfMessage* entry = messages.message->F_addItem())
    {
        entry->text->F_setText(text);
        entry->result->F_setInt(result);
    }
}

void P_restoreHiddenMessages(CBaseCnfHiddenMessages& messages)
{
    // The condition does the work: it removes the first entry again and again until P_removeItem
    // answers false.
    while (messages.message->P_removeItem(0))
    {
    }
}

std::vector<SSpatialReferenceLine> F_getRecentSpatialReferences(const CBaseCnfSpatialReferenceDialog& dialog)
{
    std::vector<SSpatialReferenceLine> lines;
    for (const auto& entry : dialog.recent->F_getItems())
        lines.push_back(
            {entry->name->F_getText(), entry->syntax->F_getValue(), entry->definition->F_getText()});
    return lines;
}

namespace
{
void P_storeReference(CBaseCnfRecent& entry, const SSpatialReferenceLine& line)
{
    entry.name->F_setText(line.name);
    // The setting holds the syntax as a keyword, while the line carries its number;
    // F_getRecentSpatialReferences converts back with F_getValue.
    entry.syntax->F_setText(entry.syntax->F_getKeyword(line.syntax));
    entry.definition->F_setText(line.definition);
}

bool F_isSameReference(const SSpatialReferenceLine& left, const SSpatialReferenceLine& right)
{
    // The name is left out on purpose of the match, unlike in operator==: the same definition
    // under another name counts as the same reference.
    return left.syntax == right.syntax && left.definition == right.definition;
}
} // namespace

// Overwrites the entries in place instead of moving them. With stored and dialog lines A, B, C,
// choosing B gives B, A, C; choosing a new D adds a slot and gives D, A, B, C. dialogLines holds
// copies, so overwriting an entry cannot disturb a line still to be stored.
void P_rememberSpatialReference(CBaseCnfSpatialReferenceDialog& dialog,
                                const std::vector<SSpatialReferenceLine>& dialogLines,
                                const SSpatialReferenceLine& chosen)
{
    auto& recent = *dialog.recent;
    bool listed = false;
    for (const SSpatialReferenceLine& line : dialogLines)
        listed = listed || F_isSameReference(line, chosen);
    if (!listed)
        recent.F_addItem();
    // Slot 0 must exist before it is written. The second F_addItem runs just when the list is
    // still empty, for instance when the chosen line came from the dialog but nothing was stored.
    if (recent.F_getCount() == 0 && recent.F_addItem() == nullptr)
        return;
    P_storeReference(recent.F_getItem(0), chosen);
    std::size_t index = 1;
    for (const SSpatialReferenceLine& line : dialogLines)
    {
        if (index >= recent.F_getCount() || index >= c_recentSpatialReferenceCount)
            break;
        if (F_isSameReference(line, chosen))
            continue;
        P_storeReference(recent.F_getItem(index), line);
        ++index;
    }
    while (recent.F_getCount() > c_recentSpatialReferenceCount)
        recent.P_removeItem(recent.F_getCount() - 1);
}

std::string F_getDefinitionLabel(const std::string& label, std::size_t index, bool waterProfile)
{
    if (!label.empty())
        return label;
    // Room enough: the longer prefix has 26 characters, a 64-bit index at most 20 digits, plus the
    // final null makes 47.
    char text[64];
    std::snprintf(text, sizeof(text), waterProfile ? "Water profile definition #%zu" : "Definition #%zu",
                  index);
    return text;
}

std::string F_getDefinitionPath(const std::string& path, const std::string& programFolder)
{
    const std::filesystem::path file(path);
    if (file.is_absolute())
        return file.string();
    return (std::filesystem::path(programFolder) / file).string();
}

namespace
{
// Canonical where the folders exist, lexically normal beyond; file names keep their case.
std::string F_canonical(const std::string& path)
{
    std::error_code code;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, code);
    // Reached when the file system reports an error. This form works on the text alone, so
    // "/opt/gui/../data/p.xml" becomes "/opt/data/p.xml" and symbolic links stay unresolved.
    if (code)
        return std::filesystem::path(path).lexically_normal().string();
    return canonical.string();
}
} // namespace

int F_findWaterProfileDefinition(const CBaseCnfWaterProfileDefinitions& definitions, const std::string& path,
                                 const std::string& programFolder)
{
    // Both sides pass through the same two steps, so with the folder "/opt/gui" an entry "p.xml"
    // matches the path "/opt/gui/./p.xml".
    const std::string wanted = F_canonical(F_getDefinitionPath(path, programFolder));
    for (std::size_t index = 0; index < definitions.F_getCount(); ++index)
    {
        const std::string entry = definitions.F_getItem(index).path->F_getString();
        if (F_canonical(F_getDefinitionPath(entry, programFolder)) == wanted)
            return static_cast<int>(index);
    }
    return -1;
}

int F_addWaterProfileDefinition(CBaseCnfWaterProfileDefinitions& definitions, const std::string& label,
                                const std::string& path, const std::string& programFolder)
{
    const std::string file = F_canonical(F_getDefinitionPath(path, programFolder));
    for (std::size_t index = 0; index < definitions.F_getCount(); ++index)
    {
        // The label decides, not the file: an existing label gets its path replaced, while one
        // file may stand under two labels.
        if (definitions.F_getItem(index).label->F_getText() == label)
        {
            definitions.F_getItem(index).path->F_setString(file);
            return static_cast<int>(index);
        }
    }
    CBaseCnfWaterProfileDefinition* entry = definitions.F_addItem();
    if (entry == nullptr)
        return -1;
    entry->label->F_setText(label);
    entry->path->F_setString(file);
    // Relies on F_addItem placing the new entry last.
    return static_cast<int>(definitions.F_getCount() - 1);
}
} // namespace Application_Base_Configuration
