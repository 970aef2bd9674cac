/*
 * Reads a user-defined export template from an XML file into a CUdtUserDefinedTemplate and writes
 * one back. Loading goes from the title block through the declarations (parameters, data sources,
 * spatial references) to the first record. The record's filters, transformations and fields refer
 * by id or "$name" to what was stored before them, so that order matters. The readers fill one
 * template object that is handed over only when the whole chain succeeds; a refusal travels upward
 * as false, with or without a message. Saving builds the document in memory in the same layout,
 * and its helpers throw CDomException, which F_saveExportTemplate turns into a message and false.
 */
#include "storage_xml/files/export_template_file.h"

#include "business/project/code_keywords.h"
#include "business/templates/udt_field_constant.h"
#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/files/export_template_formatters.h"

namespace Storage_Xml
{
namespace
{

using namespace Business_DataIO;
using Business::_S_codeKeyword;
using Platform::CXmlElement;
using TException = std::unique_ptr<CStorageXmlException>;

constexpr const char* c_rootName = "exportTemplate";
constexpr const char* c_defaultExtension = ".txt";

// The reader casts the number to CUdtVariable::E_type and the writer looks the type up in the same
// table, so the numbers must stay equal to the enumerators. For example type="short" is read as
// the enumerator of value 4 and written back as "short".
constexpr _S_codeKeyword c_typeKeywords[] = {
    {0, "byte", nullptr},  {1, "word", nullptr}, {2, "dword", nullptr}, {3, "char", nullptr},
    {4, "short", nullptr}, {5, "int", nullptr},  {6, "float", nullptr}, {7, "double", nullptr}};
// The same rule ties these numbers to CUdtSpatialReference::E_syntax: "wkt" must stay the
// enumerator of value 1. Changing a word here changes both what is written and what can be read
// from existing files.
constexpr _S_codeKeyword c_syntaxKeywords[] = {
    {0, "epsg", nullptr}, {1, "wkt", nullptr}, {2, "proj4", nullptr}, {3, "esri", nullptr}};

// The text of the first child of that name; false when there is none.
bool F_getChildText(const CXmlElement& parent, const char* name, std::string& text)
{
    // Without the child the text is left untouched, so a caller can put a default in it before the
    // call.
    const CXmlElement child = parent.F_getFirstChild(name);
    return child && F_getNodeText(child, text);
}

// "id.field" split at the first "."; false without an id before it. The field may be empty.
bool F_splitSource(const std::string& source, std::string& id, std::string& field)
{
    // The field keeps later dots: "a.b.c" gives the id "a" and the field "b.c". "a." succeeds with
    // an empty field, which callers must refuse themselves, and ".b" fails because the dot is at
    // position 0.
    const std::size_t dot = source.find('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    id = source.substr(0, dot);
    field = source.substr(dot + 1);
    return true;
}

// "$name" with at least one character of name.
bool F_variableReference(const std::string& text, std::string& name)
{
    // A lone "$" is refused here, while "$x" gives "x". Whether the name is valid or defined is
    // left to the caller.
    if (text.size() < 2 || text[0] != '$')
        return false;
    name = text.substr(1);
    return true;
}

// Title, author, version and description must be present; the extension, header and footer may be
// missing. The setters run after the required texts have been read, so a refusal leaves the
// template unchanged.
bool F_readTitleBlock(const CXmlElement& root, CUdtUserDefinedTemplate& result)
{
    std::string title;
    std::string author;
    std::string version;
    std::string description;
    if (!F_getChildText(root, "title", title) || !F_getChildText(root, "author", author) ||
        !F_getChildText(root, "version", version) || !F_getChildText(root, "description", description))
        return false;
    // The default survives when the element is missing. An extension given without its dot gets
    // one, so "csv" becomes ".csv" while ".csv" stays as it is.
    std::string extension = c_defaultExtension;
    if (F_getChildText(root, "recommendedExtension", extension) && (extension.empty() || extension[0] != '.'))
        extension = "." + extension;
    std::string header;
    std::string footer;
    // The results are ignored on purpose of the format: a missing header or footer simply leaves
    // its string empty.
    F_getChildText(root, "header", header);
    F_getChildText(root, "footer", footer);
    result.P_setTitle(title);
    result.P_setAuthor(author);
    result.P_setVersion(version);
    result.P_setDescription(description);
    result.P_setRecommendedExtension(extension);
    // The file holds the header and footer with escape sequences and the template holds the plain
    // text; P_setEscapedChildText does the reverse when saving.
    result.P_setHeader(F_unescapeText(header));
    result.P_setFooter(F_unescapeText(footer));
    return true;
}

// Stores what the record will refer to, so it must run before F_readRecord, whose readers look up
// parameters and data sources in this template. Every entry must read and be accepted by the
// template; a refusal by either gives false without a message.
bool F_readDeclarations(const CXmlElement& root, CUdtUserDefinedTemplate& result)
{
    for (const CXmlElement& param : root.F_getChildren("param"))
    {
        std::string name;
        int32_t type = 0;
        std::string description;
        if (!F_getAttribute(param, "name", name) ||
            !F_getEnumAttribute(param, "type", type, c_typeKeywords, false) ||
            !F_getChildText(param, "description", description) ||
            !result.F_addParameter(name, static_cast<CUdtVariable::E_type>(type), description))
            return false;
    }
    for (const CXmlElement& source : root.F_getChildren("dataSource"))
    {
        std::string id;
        std::string label;
        if (!F_getAttribute(source, "id", id) || !F_getAttribute(source, "defaultLabel", label) ||
            !result.F_addDataSource(id, label))
            return false;
    }
    for (const CXmlElement& reference : root.F_getChildren("spatialReference"))
    {
        // The definition is the text of the element itself, not of a child, unlike the description
        // of a parameter.
        std::string name;
        int32_t syntax = 0;
        std::string definition;
        if (!F_getAttribute(reference, "name", name) ||
            !F_getEnumAttribute(reference, "syntax", syntax, c_syntaxKeywords, false) ||
            !F_getNodeText(reference, definition) ||
            !result.F_addSpatialReference(name, static_cast<CUdtSpatialReference::E_syntax>(syntax),
                                          definition))
            return false;
    }
    return true;
}

// Ties one field of a declared data source to a declared parameter. With source="a.b" and
// value="$p" the filter is added for the source "a", the field "b" and the parameter "p". The form
// of both attributes is checked before either name is looked up, so a malformed text is reported
// as a bad value and not as an undefined name.
bool F_readFilter(const CXmlElement& element, const CUdtUserDefinedTemplate& owner, CUdtRecord& record,
                  TException& exception)
{
    std::string source;
    std::string value;
    if (!F_getAttribute(element, "source", source) || !F_getAttribute(element, "value", value))
        return false;
    std::string parameter;
    if (!F_variableReference(value, parameter))
    {
        exception = F_createBadAttributeValueException(element, &value, "value");
        return false;
    }
    std::string id;
    std::string field;
    if (!F_splitSource(source, id, field))
    {
        exception = F_createBadAttributeValueException(element, &source, "source");
        return false;
    }
    // A source such as "a." passes the split, so the empty field has to be caught separately.
    if (field.empty())
        return false;
    // The name is looked up among the template's parameters, not among the variables of the
    // record, so the target of a coordinate transformation cannot serve as a filter value.
    if (!owner.F_findParameter(parameter))
    {
        exception = F_createParameterNotDefinedException(parameter);
        return false;
    }
    if (!owner.F_findDataSource(id))
    {
        exception = F_createDataSourceNotDefinedException(id);
        return false;
    }
    return record.F_addFilter(id, field, parameter) != nullptr;
}

// Checks the whole element before anything is added to the record: first the form of the targets,
// then the sources, then that the data source is declared and the target names are free. The
// arrays hold X, Y and Z at 0, 1 and 2.
bool F_readTransformation(const CXmlElement& element, const CUdtUserDefinedTemplate& owner,
                          CUdtRecord& record, TException& exception)
{
    std::string sourceSrs;
    std::string targetSrs;
    std::string source[3];
    std::string target[3];
    if (!F_getAttribute(element, "sourceSRS", sourceSrs) ||
        !F_getAttribute(element, "targetSRS", targetSrs) || !F_getAttribute(element, "sourceX", source[0]) ||
        !F_getAttribute(element, "sourceY", source[1]) || !F_getAttribute(element, "targetX", target[0]) ||
        !F_getAttribute(element, "targetY", target[1]))
        return false;
    // The third dimension needs both of its attributes; one alone is ignored.
    const bool threeD = F_hasAttribute(element, "sourceZ") && F_hasAttribute(element, "targetZ");
    if (threeD &&
        (!F_getAttribute(element, "sourceZ", source[2]) || !F_getAttribute(element, "targetZ", target[2])))
        return false;
    // The loops below stop at this count, so in two dimensions index 2 of each array is never
    // checked and stays an empty string.
    const int count = threeD ? 3 : 2;
    static const char* const c_targetNames[] = {"targetX", "targetY", "targetZ"};
    static const char* const c_sourceNames[] = {"sourceX", "sourceY", "sourceZ"};

    std::string variable[3];
    // The loop goes on after a bad target, so with several bad ones the exception left at the end
    // names the last of them.
    bool targetsRead = true;
    for (int n = 0; n < count; ++n)
    {
        // A name the record cannot take would make the transformation lose that output in silence.
        if (!F_variableReference(target[n], variable[n]) ||
            !CUdtUserDefinedTemplate::F_isValidName(variable[n]))
        {
            exception = F_createBadAttributeValueException(element, &target[n], c_targetNames[n]);
            targetsRead = false;
        }
    }
    if (!targetsRead)
        return false;

    std::string id[3];
    std::string field[3];
    for (int n = 0; n < count; ++n)
    {
        // The coordinates must come from one data source, because the transformation takes a
        // single id. With sourceX="a.x" and sourceY="b.y", the ids differ at n = 1 and sourceY is
        // reported. This loop stops at the first bad source.
        if (!F_splitSource(source[n], id[n], field[n]) || field[n].empty() || (n > 0 && id[n] != id[0]))
        {
            exception = F_createBadAttributeValueException(element, &source[n], c_sourceNames[n]);
            return false;
        }
    }
    if (!owner.F_findDataSource(id[0]))
    {
        exception = F_createDataSourceNotDefinedException(id[0]);
        return false;
    }
    // Two outputs of one transformation may not share a name, and the later one is reported. The
    // third name is compared only in three dimensions, since otherwise it was never read.
    if (variable[0] == variable[1])
    {
        exception = F_createVariableAlreadyDefinedException(variable[1]);
        return false;
    }
    if (threeD && (variable[2] == variable[0] || variable[2] == variable[1]))
    {
        exception = F_createVariableAlreadyDefinedException(variable[2]);
        return false;
    }
    // The names must also be new to the record. Checking all of them before the add below keeps a
    // clash on a later name from leaving a partly added transformation.
    for (int n = 0; n < count; ++n)
    {
        if (record.F_findVariable(variable[n]))
        {
            exception = F_createVariableAlreadyDefinedException(variable[n]);
            return false;
        }
    }
    // In two dimensions the third source field and third variable are passed as empty strings. A
    // null result is a refusal, passed on without a message.
    return record.F_addCoordinateTransformation(sourceSrs, targetSrs, id[0], field[0], field[1], field[2],
                                                variable[0], variable[1], variable[2]) != nullptr;
}

// A field is one of three kinds: without a "source" attribute it is constant text, with "$name" it
// prints a variable, and with "id.field" it prints a value of a data source. Variables must
// already be in the record, which is why F_readRecord reads the transformations first.
bool F_readField(const CXmlElement& element, const CUdtUserDefinedTemplate& owner, CUdtRecord& record,
                 TException& exception)
{
    if (!F_hasAttribute(element, "source"))
    {
        std::string text;
        // The text is taken as it stands, without unescaping, and P_writeRecord writes it the same
        // way; both sides must change together. A formatter is not looked for on a constant field.
        F_getNodeText(element, text);
        record.F_addConstantField(text);
        return true;
    }
    std::string source;
    F_getAttribute(element, "source", source);
    // Points to the field that the record has just added, so the formatter can be attached below.
    // The record keeps the field; nothing is to be deleted here.
    CUdtField* field = nullptr;
    std::string name;
    // One rule for every variable reference: "$" and at least one character.
    if (F_variableReference(source, name))
    {
        if (!record.F_findVariable(name))
        {
            exception = F_createVariableNotDefinedException(name);
            return false;
        }
        field = record.F_addVariableField(name);
    }
    else
    {
        std::string id;
        std::string fieldName;
        if (!F_splitSource(source, id, fieldName) || fieldName.empty())
            return false;
        if (!owner.F_findDataSource(id))
        {
            exception = F_createDataSourceNotDefinedException(id);
            return false;
        }
        field = record.F_addDataSourceField(id, fieldName);
    }
    if (!field)
        return false;
    // The formatter is optional, but one that is present must load. The element name is spelled
    // "formater" here and in P_writeRecord, and the two must stay the same for saved templates to
    // be read.
    if (const CXmlElement formatter = element.F_getFirstChild("formater"))
    {
        std::unique_ptr<Business::CBusinessObject> adaptor =
            F_loadExportTemplateFormatter(formatter, exception);
        if (!adaptor)
            return false;
        // Ownership of the formatter passes to the field.
        field->P_setFormatter(std::move(adaptor));
    }
    return true;
}

// Adds the record to the template first and then fills it in place, so a failure part way leaves
// an incomplete record there. The caller must then discard the template, as F_loadExportTemplate
// does.
bool F_readRecord(const CXmlElement& element, CUdtUserDefinedTemplate& owner, TException& exception)
{
    std::string primary;
    std::string fieldSeparator;
    std::string recordSeparator;
    if (!F_getAttribute(element, "primaryDataSource", primary) ||
        !F_getAttribute(element, "fieldSeparator", fieldSeparator) ||
        !F_getAttribute(element, "recordSeparator", recordSeparator))
        return false;
    // A missing attribute means no checksum, whereas one that is present but does not read as a
    // boolean refuses the record.
    bool checksum = false;
    if (F_hasAttribute(element, "nmeaChecksum") && !F_getBoolAttribute(element, "nmeaChecksum", checksum))
        return false;
    CUdtRecord* record =
        owner.F_addRecord(primary, F_unescapeText(fieldSeparator), F_unescapeText(recordSeparator), checksum);
    if (!record)
        return false;
    // The children are taken kind by kind, whatever their order in the file. Transformations must
    // come before fields, since a field such as "$x" is refused unless the record already has the
    // variable "x". Fields keep their order among themselves.
    for (const CXmlElement& filter : element.F_getChildren("filter"))
        if (!F_readFilter(filter, owner, *record, exception))
            return false;
    for (const CXmlElement& transformation : element.F_getChildren("coordinateTransformation"))
        if (!F_readTransformation(transformation, owner, *record, exception))
            return false;
    for (const CXmlElement& field : element.F_getChildren("field"))
        if (!F_readField(field, owner, *record, exception))
            return false;
    return true;
}

// "$name" of a variable.
std::string F_variableText(const CUdtVariable& variable)
{
    return "$" + variable.F_getName();
}

std::string F_sourceText(const CUdtDataSource& source, const std::string& field)
{
    // The reverse of F_splitSource, which cuts at the first dot, so the id must not contain one:
    // the id "a.b" with the field "c" would be written "a.b.c" and read back as "a" and "b.c".
    return source.F_getId() + "." + field;
}

// Throws when the text has no escaped form, which makes F_saveExportTemplate give up before it
// writes the file. The name serves both as the attribute and in the message.
void P_setEscapedAttribute(const CXmlElement& element, const char* name, const std::string& text)
{
    std::string escaped;
    if (!F_escapeText(text, escaped))
        throw CDomException(CDomException::s_invalidArgument,
                            std::string("the text of '") + name +
                                "' cannot be written with escape sequences");
    F_setAttribute(element, name, escaped);
}

// The counterpart of P_setEscapedAttribute for text held in a new child element, with the same
// exception on failure.
void P_setEscapedChildText(const CXmlElement& parent, const char* name, const std::string& text)
{
    std::string escaped;
    if (!F_escapeText(text, escaped))
        throw CDomException(CDomException::s_invalidArgument,
                            std::string("the text of '") + name +
                                "' cannot be written with escape sequences");
    F_setNodeText(F_appendChildElement(parent, name), escaped);
}

// Writes one record in the form F_readRecord expects: references go out as ids and "$name",
// separators in escaped form. It must run inside the try block of F_saveExportTemplate, because
// its failures are thrown.
void P_writeRecord(const CXmlElement& root, const CUdtRecord& record)
{
    const CXmlElement element = F_appendChildElement(root, "record");
    F_setAttribute(element, "primaryDataSource", record.F_getPrimaryDataSource().F_getId());
    P_setEscapedAttribute(element, "fieldSeparator", record.F_getFieldSeparator());
    P_setEscapedAttribute(element, "recordSeparator", record.F_getRecordSeparator());
    F_setBoolAttribute(element, "nmeaChecksum", record.F_hasNmeaChecksum());
    for (const auto& filter : record.F_getFilters())
    {
        const CXmlElement child = F_appendChildElement(element, "filter");
        F_setAttribute(child, "source", F_sourceText(filter->F_getDataSource(), filter->F_getFieldName()));
        F_setAttribute(child, "value", F_variableText(filter->F_getParameter()));
    }
    for (const auto& transformation : record.F_getCoordinateTransformations())
    {
        const CXmlElement child = F_appendChildElement(element, "coordinateTransformation");
        const CUdtDataSource& source = transformation->F_getDataSource();
        F_setAttribute(child, "sourceSRS", transformation->F_getSourceReference().F_getName());
        F_setAttribute(child, "targetSRS", transformation->F_getTargetReference().F_getName());
        F_setAttribute(child, "sourceX", F_sourceText(source, transformation->F_getSourceX()));
        F_setAttribute(child, "sourceY", F_sourceText(source, transformation->F_getSourceY()));
        F_setAttribute(child, "targetX", F_variableText(transformation->F_getTargetX()));
        F_setAttribute(child, "targetY", F_variableText(transformation->F_getTargetY()));
        // The third dimension is written as a pair or not at all, matching the reader, which takes
        // it only when both attributes are there. The target is a pointer that is null without a
        // third output, so it has to be tested before it is dereferenced.
        if (transformation->F_getTargetZ() && !transformation->F_getSourceZ().empty())
        {
            F_setAttribute(child, "sourceZ", F_sourceText(source, transformation->F_getSourceZ()));
            F_setAttribute(child, "targetZ", F_variableText(*transformation->F_getTargetZ()));
        }
    }
    for (const auto& field : record.F_getFields())
    {
        const CXmlElement child = F_appendChildElement(element, "field");
        // The kind of the field is found by its class. A constant gets no "source" attribute,
        // which is how F_readField recognises it, and the loop moves on because no formatter is
        // read for constants.
        if (const auto* constant = dynamic_cast<const CUdtFieldConstant*>(field.get()))
        {
            F_setNodeText(child, constant->F_getConstantText());
            continue;
        }
        if (const auto* source = dynamic_cast<const CUdtFieldDataSource*>(field.get()))
            F_setAttribute(child, "source",
                           F_sourceText(source->F_getDataSource(), source->F_getFieldName()));
        else if (const auto* variable = dynamic_cast<const CUdtFieldVariable*>(field.get()))
            F_setAttribute(child, "source", F_variableText(variable->F_getVariable()));
        // Fields without a formatter get no child element. A formatter that cannot be stored stops
        // the whole save, so its settings are not dropped unnoticed.
        if (const Business::CBusinessObject* formatter = field->F_getFormatter())
            if (!F_saveExportTemplateFormatter(F_appendChildElement(child, "formater"), *formatter))
                throw CDomException(CDomException::s_failure,
                                    "a field's formatter is of no kind an export template holds");
    }
}

} // namespace

// Returns the finished template, or null. The exception is cleared first, so after a null it holds
// a message only if this call gave one; a wrong root name, a missing title or a missing record
// gives null alone, and callers must test the result and not the exception.
std::unique_ptr<CUdtUserDefinedTemplate> F_loadExportTemplate(const std::string& path, TException& exception)
{
    exception.reset();
    // When the failure is wrapped below, the new exception is built from the old one's message
    // before the assignment destroys the old one.
    std::unique_ptr<Platform::CXmlDocument> document = F_loadXmlDocument(path, exception);
    if (!document)
    {
        // The template reader gives its own load failures the storage's code.
        if (exception)
            exception = std::make_unique<CStorageXmlException>(exception->F_getMessage());
        return nullptr;
    }
    const CXmlElement root = document->F_getRoot();
    if (!root || root.F_getName() != c_rootName)
        return nullptr;
    // The template is held here until everything has read, so each early return destroys the
    // partly filled object.
    auto result = std::make_unique<CUdtUserDefinedTemplate>();
    if (!F_readTitleBlock(root, *result) || !F_readDeclarations(root, *result))
        return nullptr;
    // One record is read, the first; later "record" elements are not looked at. The saving side
    // likewise writes just the first record.
    const CXmlElement record = root.F_getFirstChild("record");
    if (!record || !F_readRecord(record, *result, exception))
        return nullptr;
    return result;
}

// Returns true once the file is written. Otherwise it returns false with a message: for a template
// without records, for a failure thrown while the document is built, or for a failed write.
bool F_saveExportTemplate(const CUdtUserDefinedTemplate& exportTemplate, const std::string& path,
                          TException& exception)
{
    exception.reset();
    // Checked before anything is built, because the first record is taken with front() below,
    // which is undefined on an empty container.
    if (exportTemplate.F_getRecords().empty())
    {
        exception = F_createElementMissingException("record");
        return false;
    }
    // The helpers below report failure by throwing CDomException. Catching it here keeps the
    // contract of a false result with a message; exceptions of other types pass through to the
    // caller.
    try
    {
        Platform::CXmlDocument document;
        if (!document.F_createNew(c_rootName))
            throw CDomException(CDomException::s_failure, "the document cannot be created");
        const CXmlElement root = document.F_getRoot();
        F_setNodeText(F_appendChildElement(root, "title"), exportTemplate.F_getTitle());
        F_setNodeText(F_appendChildElement(root, "author"), exportTemplate.F_getAuthor());
        F_setNodeText(F_appendChildElement(root, "version"), exportTemplate.F_getVersion());
        F_setNodeText(F_appendChildElement(root, "description"), exportTemplate.F_getDescription());
        F_setNodeText(F_appendChildElement(root, "recommendedExtension"),
                      exportTemplate.F_getRecommendedExtension());
        // Header and footer go through the escaping helper because F_readTitleBlock unescapes
        // them. The texts above are written and read as they stand.
        P_setEscapedChildText(root, "header", exportTemplate.F_getHeader());
        P_setEscapedChildText(root, "footer", exportTemplate.F_getFooter());
        for (const auto& parameter : exportTemplate.F_getParameters())
        {
            const CXmlElement element = F_appendChildElement(root, "param");
            F_setAttribute(element, "name", parameter->F_getName());
            F_setEnumAttribute(element, "type", parameter->F_getType(), c_typeKeywords);
            F_setNodeText(F_appendChildElement(element, "description"), parameter->F_getDescription());
        }
        for (const auto& source : exportTemplate.F_getDataSources())
        {
            const CXmlElement element = F_appendChildElement(root, "dataSource");
            F_setAttribute(element, "id", source->F_getId());
            F_setAttribute(element, "defaultLabel", source->F_getDefaultLabel());
        }
        // The container is keyed by name, so the "name" attribute comes from the key, while syntax
        // and definition come from the reference.
        for (const auto& [name, reference] : exportTemplate.F_getSpatialReferences())
        {
            const CXmlElement element = F_appendChildElement(root, "spatialReference");
            F_setAttribute(element, "name", name);
            F_setEnumAttribute(element, "syntax", reference->F_getSyntax(), c_syntaxKeywords);
            F_setNodeText(element, reference->F_getDefinition());
        }
        P_writeRecord(root, *exportTemplate.F_getRecords().front());
        // The path is first used here, after the document is complete, so a failure while building
        // it leaves a file already at that path untouched.
        std::string error;
        if (!F_saveIndented(document, path, &error))
        {
            exception = std::make_unique<CStorageXmlException>(error);
            return false;
        }
        return true;
    }
    catch (const CDomException& error)
    {
        exception = std::make_unique<CStorageXmlException>(error);
        return false;
    }
}

} // namespace Storage_Xml
