/*
 * Loads the XML description of the data model once, shares it between callers, and uses it to name
 * layers and build their children. F_acquire and P_release manage the shared copy under one mutex.
 * Naming looks up a "layer" element by channel name and packet id, while filling looks up a
 * "packetDefinition" by packet id and version. From there F_buildChildren walks the elements
 * recursively, adding groups, measures and enumerations to the container it is given. A build
 * failure travels up to F_describeLayer's caller, which has to discard what was already built.
 */
#include "business/data_model/data_model_description.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "foundation/text_conversion.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_packet_def.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace Business_DataModel
{

namespace
{

// The mutex guards the other three members. A failed load is recorded as attempted with a null
// description, so it is not repeated until P_release. The path outlives a release; empty means the
// default location.
struct _S_sharedDescription
{
    std::mutex mutex;
    std::shared_ptr<const CDataModelDescription> description;
    bool attempted = false;
    std::string path;
};

// A local static is constructed on first use, and the language makes that construction
// thread-safe, so the mutex exists before anyone locks it.
_S_sharedDescription& F_shared()
{
    static _S_sharedDescription shared;
    return shared;
}

// Beside the program, else in the install tree's data folder of the GUI.
std::string F_defaultFilePath()
{
    // The overloads taking an error code report failure without throwing. If the program's own
    // path cannot be read, the bare file name is returned, relative to the working directory.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "dataModel.xml";
    const std::filesystem::path beside = program.parent_path() / "dataModel.xml";
    // For a program /opt/x/bin/app this gives /opt/x/share/cormalins/dataModel.xml; the ".." is
    // resolved on the text alone, without following links.
    const std::filesystem::path installed =
        (program.parent_path() / "../share/cormalins/dataModel.xml").lexically_normal();
    // The installed file is chosen only if it exists and none lies beside the program. When
    // neither exists the path beside the program is returned, so the result may name a missing
    // file.
    return !std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)
               ? installed.string()
               : beside.string();
}

// An attribute compared as a number, as the file's numeric attributes are meant.
bool F_attributeEquals(const Platform::CXmlElement& element, const char* name, double wanted)
{
    std::string text;
    double value = 0.0;
    // Exact comparison is sound here: the wanted ids and versions are integers of at most 32 bits,
    // which a double holds without rounding.
    return element.F_getAttribute(name, text) && Tools::F_textToDouble(text, value) && value == wanted;
}

// "yes", "true", "on", "1" and "no", "false", "off", "0" in any case; any other text is missing.
bool F_readFlag(const Platform::CXmlElement& element, const char* name, bool& value)
{
    std::string text;
    if (!element.F_getAttribute(name, text))
        return false;
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // The output is written only for a recognised word, so callers set their default beforehand.
    if (text == "yes" || text == "true" || text == "on" || text == "1")
        value = true;
    else if (text == "no" || text == "false" || text == "off" || text == "0")
        value = false;
    else
        return false;
    return true;
}

bool F_readUShort(const Platform::CXmlElement& element, const char* name, uint16_t& value)
{
    std::string text;
    return element.F_getAttribute(name, text) && Tools::F_textToUShort(text, value, 10);
}

// The text of the "description" child; the display label when there is none.
std::string F_readDescription(const Platform::CXmlElement& element, const std::string& displayLabel)
{
    const Platform::CXmlElement description = element.F_getFirstChild("description");
    return description ? description.F_getText() : displayLabel;
}

// "name", "displayLabel" and a "visible" that reads true.
bool F_readVisibleHead(const Platform::CXmlElement& element, std::string& name, std::string& displayLabel)
{
    bool visible = false;
    return element.F_getAttribute("name", name) && F_readFlag(element, "visible", visible) && visible &&
           element.F_getAttribute("displayLabel", displayLabel);
}

// Declared early because F_buildGroup and F_buildChildren call each other.
bool F_buildChildren(const Platform::CXmlElement& parent, CDataChildren& container, CDataLayer& layer,
                     const Storage_Qdf::CQdfPacketDef& packetDef);

// The group is added before its contents, since the children are built straight into its own list.
bool F_buildGroup(const Platform::CXmlElement& element, CDataChildren& container, CDataLayer& layer,
                  const Storage_Qdf::CQdfPacketDef& packetDef)
{
    std::string name;
    std::string displayLabel;
    if (!F_readVisibleHead(element, name, displayLabel))
        return false;
    CDataGroup* group = container.F_addGroup(name, F_readDescription(element, displayLabel));
    group->P_setDisplayLabel(displayLabel);
    if (F_buildChildren(element, group->F_getChildList(), layer, packetDef))
        return true;
    // The group is taken out again along with the children built before the failure, so its
    // container holds no half-built group.
    container.F_removeChild(group);
    return false;
}

bool F_buildField(const Platform::CXmlElement& element, CDataChildren& container, CDataLayer& layer,
                  const Storage_Qdf::CQdfPacketDef& packetDef)
{
    std::string name;
    std::string displayLabel;
    uint16_t index = 0;
    // The element's name is also the packet field's name, so a field the packet does not have
    // makes the build fail.
    if (!F_readVisibleHead(element, name, displayLabel) || !packetDef.F_getFieldIndex(name, index))
        return false;
    const Storage_Qdf::CQdfFieldDef* field = packetDef.F_getFieldDef(index);
    if (field == nullptr)
        return false;
    CDataMeasureDef* measure = container.F_addMeasure(
        name, index, name, F_readDescription(element, displayLabel), field->F_getNature());
    measure->P_setDisplayLabel(displayLabel);
    bool grouping = false;
    // This flag is optional: if missing or unreadable, the measure is simply not a grouping one.
    // The measure is listed on the layer itself, so its depth among the groups does not matter.
    if (F_readFlag(element, "grouping", grouping) && grouping)
        layer.P_addGroupingMeasure(measure);
    return true;
}

bool F_buildLiterals(const Platform::CXmlElement& element, CDataEnumDef& enumeration)
{
    for (const Platform::CXmlElement& child : element.F_getChildren())
    {
        const std::string kind = child.F_getName();
        // Other elements, such as the enumeration's own "description", are passed over and do not
        // count as errors.
        if (kind != "literal" && kind != "otherwise")
            continue;
        std::string name;
        std::string displayLabel;
        if (!child.F_getAttribute("name", name) || !child.F_getAttribute("displayLabel", displayLabel))
            return false;
        CDataEnumDefLiteral* literal = enumeration.F_addLiteral(name, F_readDescription(child, displayLabel));
        literal->P_setDisplayLabel(displayLabel);
        // The fallback literal stands for no particular number, so any "value" children it has are
        // ignored.
        if (kind == "otherwise")
        {
            enumeration.P_setOtherwise(literal);
            continue;
        }
        // Several values may lead to one literal: "value" children 3 and 4 are both added for it.
        // One unreadable or refused value fails the whole enumeration.
        for (const Platform::CXmlElement& valueElement : child.F_getChildren("value"))
        {
            uint32_t value = 0;
            if (!Tools::F_textToUInt(valueElement.F_getText(), value, 10) ||
                !enumeration.F_addValue(value, literal))
                return false;
        }
    }
    return true;
}

bool F_buildEnum(const Platform::CXmlElement& element, CDataChildren& container,
                 const Storage_Qdf::CQdfPacketDef& packetDef)
{
    std::string name;
    std::string displayLabel;
    std::string fieldName;
    uint16_t size = 0;
    uint16_t startBit = 0;
    uint16_t index = 0;
    // Unlike a measure, an enumeration names its packet field separately, so its own name can
    // differ and several can show different bits of one field.
    if (!F_readVisibleHead(element, name, displayLabel) || !element.F_getAttribute("field", fieldName) ||
        !F_readUShort(element, "size", size) || !F_readUShort(element, "startBit", startBit) ||
        !packetDef.F_getFieldIndex(fieldName, index))
        return false;
    CDataEnumDef* enumeration =
        container.F_addEnum(fieldName, index, name, F_readDescription(element, displayLabel), size, startBit);
    enumeration->P_setDisplayLabel(displayLabel);
    if (F_buildLiterals(element, *enumeration))
        return true;
    container.F_removeChild(enumeration);
    return false;
}

// Builds the visible "group", "field" and "enum" children of the element in order; invisible and
// other elements are skipped. False at the first one that cannot be built.
bool F_buildChildren(const Platform::CXmlElement& parent, CDataChildren& container, CDataLayer& layer,
                     const Storage_Qdf::CQdfPacketDef& packetDef)
{
    for (const Platform::CXmlElement& child : parent.F_getChildren())
    {
        const std::string kind = child.F_getName();
        if (kind != "group" && kind != "field" && kind != "enum")
            continue;
        bool visible = false;
        // A missing or unreadable flag counts as invisible and skips the element. A builder is
        // therefore reached only by visible elements, and its head check can then fail only for a
        // missing name or label.
        if (!F_readFlag(child, "visible", visible) || !visible)
            continue;
        bool built = false;
        if (kind == "group")
            built = F_buildGroup(child, container, layer, packetDef);
        else if (kind == "field")
            built = F_buildField(child, container, layer, packetDef);
        else
            built = F_buildEnum(child, container, packetDef);
        // Siblings built earlier stay in the container; F_buildGroup removes its group, and at the
        // top level the layer's children are cleared by CDataModel::F_fillLayer.
        if (!built)
            return false;
    }
    return true;
}

} // namespace

// The lock is held during the load, so a second caller waits for the result and does not read the
// file again. Null is returned when the load failed, now or earlier.
std::shared_ptr<const CDataModelDescription> CDataModelDescription::F_acquire()
{
    _S_sharedDescription& shared = F_shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.attempted)
        return shared.description;
    shared.attempted = true;
    std::shared_ptr<CDataModelDescription> description(new CDataModelDescription());
    std::string error;
    const std::string path = shared.path.empty() ? F_defaultFilePath() : shared.path;
    if (description->m_document.F_loadFile(path, error))
        shared.description = std::move(description);
    return shared.description;
}

// Clears only the shared reference; callers that still hold the description keep it. The next
// F_acquire loads afresh from the configured path.
void CDataModelDescription::P_release()
{
    _S_sharedDescription& shared = F_shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.description.reset();
    shared.attempted = false;
}

// Has no effect on a description already loaded or attempted: call P_release for the new path to
// be used. An empty path restores the default.
void CDataModelDescription::P_setFilePath(const std::string& path)
{
    _S_sharedDescription& shared = F_shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.path = path;
}

// Gives the path the next load would use, which differs from the loaded file's if the path was set
// since.
std::string CDataModelDescription::F_getFilePath()
{
    _S_sharedDescription& shared = F_shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.path.empty() ? F_defaultFilePath() : shared.path;
}

Platform::CXmlElement CDataModelDescription::F_findLayerElement(const std::string& channelName,
                                                                uint16_t packetId) const
{
    const Platform::CXmlElement root = m_document.F_getRoot();
    // An empty element means "not found" and tests as false in the callers.
    if (!root || root.F_getName() != "dataModel")
        return {};
    for (const Platform::CXmlElement& layer : root.F_getChildren("layer"))
    {
        std::string name;
        if (layer.F_getAttribute("name", name) && name == channelName &&
            F_attributeEquals(layer, "packetId", packetId))
            return layer;
    }
    return {};
}

Platform::CXmlElement CDataModelDescription::F_findPacketDefinition(uint16_t packetId,
                                                                    uint32_t packetVersion) const
{
    const Platform::CXmlElement root = m_document.F_getRoot();
    if (!root || root.F_getName() != "dataModel")
        return {};
    for (const Platform::CXmlElement& definition : root.F_getChildren("packetDefinition"))
    {
        // Versions must match exactly: a definition for version 2 is not used for a packet of
        // version 3, which then gets plain measures.
        if (F_attributeEquals(definition, "packetId", packetId) &&
            F_attributeEquals(definition, "version", packetVersion))
            return definition;
    }
    return {};
}

// True means an entry was found, not that anything changed. A part the entry leaves out keeps the
// value taken from the channel.
bool CDataModelDescription::F_nameLayer(CDataLayer& layer) const
{
    const Platform::CXmlElement element = F_findLayerElement(layer.F_getName(), layer.F_getPacketId());
    if (!element)
        return false;
    std::string displayName;
    if (element.F_getAttribute("displayName", displayName))
        layer.P_setDisplayName(displayName);
    if (const Platform::CXmlElement description = element.F_getFirstChild("description"))
        layer.P_setDescription(description.F_getText());
    return true;
}

bool CDataModelDescription::F_describeLayer(CDataLayer& layer,
                                            const Storage_Qdf::CQdfPacketDef& packetDef) const
{
    const Platform::CXmlElement definition =
        F_findPacketDefinition(layer.F_getPacketId(), layer.F_getPacketVersion());
    if (!definition)
        return false;
    // A definition without visible children succeeds and leaves the layer empty. On false,
    // children may remain in the layer, so the caller must clear it before filling it another way.
    return F_buildChildren(definition, layer.F_getChildList(), layer, packetDef);
}

} // namespace Business_DataModel
