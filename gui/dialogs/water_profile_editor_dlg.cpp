/*
 * Builds a dialog that edits a water profile definition as rows of a grid, next to a text preview
 * whose skipped lines carry a marker. P_open creates the grid, the rows and the preview, so it has
 * to run before the button handlers, validation or preview use them. A definition goes from file
 * to rows through P_fillFromDefinition and back through F_writeDefinition, which reads the rows
 * afresh. Edits arrive through the grid's change handler, which validates again and sets
 * m_modified; m_filling silences it while code fills the rows. New, Open and closing first pass
 * F_mayDiscard, which relies on m_modified.
 */
#include "gui/dialogs/water_profile_editor_dlg.h"
#include "platform/file_stream.h"

#include "business/data_model/adaptor_library.h"
#include "business/sensors/wpd_definition.h"
#include "foundation/text_conversion.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/scintilla_ctrl.h"
#include "storage_xml/files/water_profile_definition_file.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace Application_Base_Import
{
namespace
{
using Business_DataIO::CWpdDefinition;
using Business_Project::CAdaptorLibrary;

constexpr const char* c_title = "Water profile definition editor";
constexpr const char* c_invalidDocument =
    "This document is not valid. Please correct entries displayed in red.";
constexpr const char* c_filter = "Water Profile Definition files (*.wpd);;Xml files (*.xml);;All files (*)";
// The marker number is also a bit position in the mask that F_markedLines tests.
constexpr int c_skippedMarker = 1;

// P_open reads this table and m_columns with the same index, and that index is also cast to
// CWpdDefinition::E_quantity. A new quantity therefore needs its place in the table, the array and
// the enumeration alike.
struct S_quantity
{
    // UTF-8 text. The temperature title is split into two literals because a hex escape takes in
    // the hex digits that follow it, and the C would be read as part of \xB0.
    const char* title;
    int adaptor; // -1: no unit
    bool mandatory;
};
// In the order of the definition's quantities.
constexpr S_quantity c_quantities[] = {
    {"Conductivity (mS/cm)", CAdaptorLibrary::E_conductivity, true},
    {"Temperature (\xC2\xB0"
     "C)",
     CAdaptorLibrary::E_temperature, true},
    {"Pressure (Pa)", CAdaptorLibrary::E_pressure, true},
    {"Salinity (PSU PSS-78)", -1, true},
    {"Density (kg/m3)", CAdaptorLibrary::E_density, false},
    {"Speed of sound (m/s)", CAdaptorLibrary::E_linearSpeed, false},
};
// The position is the choice number of the separator combo. The first entry is the two characters
// backslash and t, not a tab character; that is the form shown in the value row and handed to the
// definition.
constexpr const char* c_separatorValues[] = {"\\t", " ", ",", ":", ";", "|"};

// Goes down the whole subtree, since an invalid row may sit at a lower level. An item that is no
// CHGItem is left as it is, but its children are still visited.
void P_clearColors(QTreeWidgetItem* item)
{
    if (auto* row = dynamic_cast<CHGItem*>(item))
        row->P_setTextColor(-1);
    for (int i = 0; i < item->childCount(); ++i)
        P_clearColors(item->child(i));
}

// The ancestors are coloured too, so that the error shows even when the branch holding the row is
// collapsed.
void P_markInvalid(CHGItem* item)
{
    for (CHGItem* row = item; row != nullptr; row = row->F_getParentItem())
        row->P_setTextColor(c_invalidRowColor);
}
} // namespace

// The text must match exactly: "," gives 2, while "||", an empty text or a real tab character
// gives 6.
int CWaterProfileDefinitionEditorDlg::F_separatorChoice(const std::string& separator)
{
    for (int i = 0; i < 6; ++i)
        if (separator == c_separatorValues[i])
            return i;
    return 6;
}

// The inverse of F_separatorChoice: 4 gives ";", and 6 or -1 gives null, which F_onGridChanged
// takes as "leave the value row alone".
const char* CWaterProfileDefinitionEditorDlg::F_separatorValue(int choice)
{
    return choice >= 0 && choice < 6 ? c_separatorValues[choice] : nullptr;
}

CWaterProfileDefinitionEditorDlg::CWaterProfileDefinitionEditorDlg(
    Application_Base_Configuration::CBaseConfigFile& settings, QWidget* parent,
    const CAdaptorLibrary* library)
    : QDialog(parent), m_settings(settings), m_library(library)
{
    // The dialog holds the default library itself instead of using a local one, because P_open
    // later takes the adaptors of the column rows from it.
    if (m_library == nullptr)
    {
        m_ownLibrary = std::make_unique<CAdaptorLibrary>();
        m_library = m_ownLibrary.get();
    }
    setWindowTitle("Water profile definition Editor");
    setSizeGripEnabled(true);
    setMinimumSize(390, 292);
}

CWaterProfileDefinitionEditorDlg::~CWaterProfileDefinitionEditorDlg()
{
    // Stored on destruction, so the size is kept whichever way the dialog was closed, and P_open
    // starts from it. m_settings is a reference: the settings object must outlive the dialog.
    m_settings.waterProfileEditorDialog->width->F_setInt(width());
    m_settings.waterProfileEditorDialog->height->F_setInt(height());
}

void CWaterProfileDefinitionEditorDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    P_layoutBody();
}

void CWaterProfileDefinitionEditorDlg::P_layoutBody()
{
    // Resize events can come before P_open has built the widgets. m_body needs no test of its own,
    // because P_open creates it before m_grid.
    if (m_grid == nullptr || m_previewControl == nullptr || layout() == nullptr)
        return;
    const QMargins margins = layout()->contentsMargins();
    // The spacing can be negative when the style gives no fixed value; it then counts as 0.
    const int spacing = std::max(m_body->spacing(), 0);
    const int gridWidth = F_gridWidth();
    const int previewWidth = width() - margins.left() - margins.right() - gridWidth - spacing;
    // With margins of 9 and a spacing of 6, a dialog 390 wide and a grid of 260 leave 390 - 18 -
    // 260 - 6 = 106, so the preview shows. Margins of 12 and a spacing of 8 leave 98, which hides
    // it.
    const bool shown = previewWidth >= c_minPreviewWidth;
    m_previewControl->setVisible(shown);
    if (shown)
        m_grid->setFixedWidth(gridWidth);
    else
    {
        // An earlier pass may have pinned both limits with setFixedWidth. Both are released here,
        // or the grid would stay narrow beside an empty area.
        m_grid->setMinimumWidth(0);
        m_grid->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_body->setStretchFactor(m_grid, shown ? 0 : 1);
}

std::pair<int, int> CWaterProfileDefinitionEditorDlg::F_contentWidths() const
{
    // The widest name at its depth (titles are bold) and the widest value (a unit's name and symbol).
    const QFontMetrics metrics(m_grid->font());
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int names = 0;
    int values = 0;
    // The iterator also visits rows inside collapsed branches, so expanding one does not call for
    // a wider grid.
    for (QTreeWidgetItemIterator it(m_grid); *it != nullptr; ++it)
    {
        int depth = 1;
        for (const QTreeWidgetItem* parent = (*it)->parent(); parent != nullptr; parent = parent->parent())
            ++depth;
        // Each level, the top one included, costs one indentation: a name 100 pixels wide at depth
        // 2 with an indentation of 20 needs 2 * 20 + 100 + 12 = 152.
        names = std::max(names,
                         depth * m_grid->indentation() + boldMetrics.horizontalAdvance((*it)->text(0)) + 12);
        values = std::max(values, metrics.horizontalAdvance((*it)->text(1)) + 16);
    }
    return {names, values};
}

int CWaterProfileDefinitionEditorDlg::F_gridWidth() const
{
    if (m_grid == nullptr)
        return 0;
    const auto [names, values] = F_contentWidths();
    const int content = names + values + m_grid->verticalScrollBar()->sizeHint().width() + 4;
    // std::clamp needs its lower bound not to exceed the upper one, hence the inner max: a dialog
    // 400 wide has three fifths of 240, which is raised to 260. At a width of 1000 the grid may
    // take 260 to 600.
    return std::clamp(content, 260, std::max(260, width() * 3 / 5));
}

// The definition and preview paths must be set beforehand, because they are read here. The rows
// are built first, then filled from the definition, and the preview is loaded last.
void CWaterProfileDefinitionEditorDlg::P_open()
{
    resize(m_settings.waterProfileEditorDialog->width->F_getInt(),
           m_settings.waterProfileEditorDialog->height->F_getInt());
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, void (CWaterProfileDefinitionEditorDlg::*)()> actions[] = {
        {"Create a new water profile definition", &CWaterProfileDefinitionEditorDlg::P_onNew},
        {"Open an existing water profile definition", &CWaterProfileDefinitionEditorDlg::P_onOpen},
        {"Save the current water profile definition", &CWaterProfileDefinitionEditorDlg::P_onSave},
        {"Save the current water profile definition into a new file",
         &CWaterProfileDefinitionEditorDlg::P_onSaveAs},
        {"Preview the content of a text file", &CWaterProfileDefinitionEditorDlg::P_onPreview}};
    // Runs in step with actions: entry i is the text of the button that calls actions[i]. Adding a
    // button means changing both arrays and the loop count.
    const char* names[] = {"New", "Open", "Save", "Save as", "Preview"};
    for (std::size_t i = 0; i < 5; ++i)
    {
        auto* button = new QToolButton(this);
        button->setText(names[i]);
        button->setToolTip(actions[i].first);
        connect(button, &QToolButton::clicked, this, actions[i].second);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_body = new QHBoxLayout;
    m_grid = new CHierarchicalGridControl(this);
    m_grid->P_setFirstColumnWidth(130);
    m_grid->m_changeHandler = &CWaterProfileDefinitionEditorDlg::P_onGridChanged;
    m_grid->m_changeContext = this;
    m_previewControl = new Tools_Controls_Scintilla::CScintillaCtrl(this);
    m_previewControl->setReadOnly(true);
    m_previewControl->setTabWidth(4);
    m_previewControl->setMarginLineNumbers(0, true);
    m_previewControl->setMarginWidth(0, 40);
    // Margin 0 holds the line numbers and margin 1 the marker of the skipped lines.
    m_previewControl->setMarginType(1, QsciScintilla::SymbolMargin);
    m_previewControl->markerDefine(QsciScintilla::Minus, c_skippedMarker);
    m_previewControl->setMarkerForegroundColor(QColor(200, 0, 0), c_skippedMarker);
    m_previewControl->setMarkerBackgroundColor(QColor(200, 0, 0), c_skippedMarker);
    m_body->addWidget(m_grid, 0);
    m_body->addWidget(m_previewControl, 1);
    layout->addLayout(m_body, 1);
    // The grid is still empty here, so it gets its lower limit; the layout is repeated below once
    // the rows have texts to measure.
    P_layoutBody();

    // A change reported while the rows are being built must not reach F_onGridChanged's
    // validation, which would call entries of m_columns that are still null, nor set m_modified.
    m_filling = true;
    m_linesToSkip = new CHGItmEdit("Lines to skip", "");
    m_grid->F_insertItem(m_linesToSkip);
    Tools_Controls_HierarchicalGrid::CHGStringList* list = m_grid->F_getStringList("recordSeparator");
    if (list == nullptr)
    {
        list = m_grid->F_addStringList("recordSeparator");
        // Same order as c_separatorValues, with "User defined" added as index 6. That number is
        // tested directly in the methods below, so an entry inserted before it would shift its
        // meaning.
        list->F_getStrings() = {"Tab", "Space", "Comma", "Colon", "Semi-colon", "Pipe", "User defined"};
    }
    m_separator = new CHGItmCombo("Column separator", "");
    m_separator->m_list = list;
    m_grid->F_insertItem(m_separator);
    m_separatorValue = new CHGItmEdit("Value", "\\t");
    m_separator->F_insertChild(m_separatorValue);
    m_separator->P_setCurSel(0);
    // A preset separator shows its text here but does not let it be edited; only choice 6 unlocks
    // the row.
    m_separatorValue->m_readOnly = true;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        const S_quantity& quantity = c_quantities[i];
        // A quantity without a unit, such as salinity with -1, gets a null adaptor, and the
        // library is not asked.
        const auto* adaptor = quantity.adaptor >= 0 ? m_library->F_getAdaptor(quantity.adaptor) : nullptr;
        m_columns[i] = new CImportItmColumnDefinition(*m_grid, adaptor, quantity.mandatory, quantity.title);
        m_grid->F_insertItem(m_columns[i]);
    }
    m_grid->expandAll();
    m_filling = false;
    // The names' column takes the widest name; the grid, beside the preview, the values too.
    m_grid->P_setFirstColumnWidth(F_contentWidths().first);
    P_layoutBody();

    // When the file cannot be loaded the dialog starts with blank rows and forgets the path, so a
    // later Save asks for a name instead of writing over that file.
    if (!m_definitionPath.empty())
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
        const std::unique_ptr<CWpdDefinition> definition =
            Storage_Xml::F_loadWaterProfileDefinition(m_definitionPath, exception);
        if (definition != nullptr)
        {
            P_fillFromDefinition(*definition);
            P_updateTitle();
        }
        else
            m_definitionPath.clear();
    }
    // Colours the rows before the first edit, whether or not a definition was loaded.
    F_validate();
    if (!m_previewPath.empty())
        P_preview(m_previewPath);
}

void CWaterProfileDefinitionEditorDlg::P_fillFromDefinition(const CWpdDefinition& definition)
{
    m_filling = true;
    m_linesToSkip->P_setValueText(std::to_string(definition.F_getLinesToSkip()));
    const int choice = F_separatorChoice(definition.F_getColumnSeparator());
    m_separator->P_setCurSel(choice);
    // Written after the choice, from the definition itself, so a custom text survives: a stored
    // "#" gives choice 6, shows "#" and leaves the row editable, while "," gives choice 2 and a
    // read-only row.
    m_separatorValue->P_setValueText(definition.F_getColumnSeparator());
    m_separatorValue->m_readOnly = choice != 6;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        const auto& column = definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(i));
        m_columns[i]->P_setColumn(column.m_index);
        m_columns[i]->P_setConversion(column.m_multiplier, column.m_divisor, column.m_offset);
    }
    m_filling = false;
    // The change handler was silenced while the rows were filled, so the markers have to follow
    // the new count from here.
    P_markSkippedLines();
}

// The grid holds a plain function pointer and a context pointer; this static method turns the
// context, set to the dialog in P_open, back into an object.
void CWaterProfileDefinitionEditorDlg::P_onGridChanged(void* context, CHGItem* item)
{
    static_cast<CWaterProfileDefinitionEditorDlg*>(context)->F_onGridChanged(item);
}

void CWaterProfileDefinitionEditorDlg::F_onGridChanged(CHGItem* item)
{
    if (m_filling)
        return;
    if (item == m_separator)
    {
        const int choice = m_separator->F_getCurSel();
        // "User defined" gives null here, so the previous separator stays in the row as a text to
        // start from.
        if (const char* value = F_separatorValue(choice))
            m_separatorValue->P_setValueText(value);
        m_separatorValue->m_readOnly = choice != 6;
    }
    else if (item == m_linesToSkip)
        P_markSkippedLines();
    // The grid tells the owner only: the column item of a changed unit row is told from here.
    for (CHGItem* row = item; row != nullptr; row = row->F_getParentItem())
        if (auto* column = dynamic_cast<CImportItmColumnDefinition*>(row))
            column->P_notifyChildChanged(item);
    F_validate();
    // Set even when the edit is invalid or puts an old value back; nothing is compared with the
    // saved definition.
    m_modified = true;
}

// Removes the colours of the previous pass, then runs all the checks without stopping at the first
// failure, so that all faulty rows turn red together. It does not touch m_modified.
bool CWaterProfileDefinitionEditorDlg::F_validate()
{
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i)
        P_clearColors(m_grid->topLevelItem(i));
    bool valid = true;
    uint32_t lines = 0;
    if (!Tools::F_textToUInt(m_linesToSkip->F_getValueText(), lines))
    {
        P_markInvalid(m_linesToSkip);
        valid = false;
    }
    // The presets bring their own text, so only a user-defined separator is tested for being
    // empty.
    if (m_separator->F_getCurSel() == 6 && m_separatorValue->F_getValueText().empty())
    {
        P_markInvalid(m_separatorValue);
        valid = false;
    }
    // The call stands left of && on purpose: the other way round, one failure would skip the
    // remaining columns and leave them uncoloured.
    for (CImportItmColumnDefinition* column : m_columns)
        valid = column->F_validate() && valid;
    m_grid->viewport()->update();
    return valid;
}

void CWaterProfileDefinitionEditorDlg::P_markSkippedLines()
{
    // Old markers go first, so a count that cannot be read leaves no line marked.
    m_previewControl->markerDeleteAll(c_skippedMarker);
    int32_t count = 0;
    if (!Tools::F_textToInt(m_linesToSkip->F_getValueText(), count))
        return;
    for (int line = 0; line < count && line < m_previewControl->lines(); ++line)
        m_previewControl->markerAdd(line, c_skippedMarker);
}

std::vector<int> CWaterProfileDefinitionEditorDlg::F_markedLines() const
{
    std::vector<int> lines;
    // markersAtLine returns one bit per marker number. Marker 1 is the bit of value 2, so masks 2
    // and 6 count as skipped and mask 4 does not.
    for (int line = 0; line < m_previewControl->lines(); ++line)
        if (m_previewControl->markersAtLine(line) & (1U << c_skippedMarker))
            lines.push_back(line);
    return lines;
}

void CWaterProfileDefinitionEditorDlg::P_preview(const std::string& path)
{
    std::string file = path;
    // Takes off one pair of enclosing quotes. The length test keeps a lone quote character from
    // counting as both the opening and the closing one.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
        file = file.substr(1, file.size() - 2);
    // A read-only control refuses changes made by code too, so the lock is lifted for the time of
    // the load. The old text goes before the file is opened: if opening fails, the preview stays
    // empty.
    m_previewControl->setReadOnly(false);
    m_previewControl->P_clearText();
    Platform::CInputFileStream input(file, std::ios::binary);
    if (!input)
        P_warn(QString::fromStdString("The file " + file + " cannot be opened."));
    else
    {
        char block[4096];
        // The last, short block makes read fail although it delivered bytes, which is why gcount
        // is tested as well. A file of 5000 bytes comes as 4096 and then 904, and the next read
        // yields 0 and ends the loop.
        while (input.read(block, sizeof block) || input.gcount() > 0)
            m_previewControl->P_appendText(std::string(block, static_cast<std::size_t>(input.gcount())));
    }
    m_previewControl->setReadOnly(true);
    // The new text needs its markers set again.
    P_markSkippedLines();
}

// Collects all the rows into a fresh definition and saves only when each of them could be read, so
// an unreadable row returns false before the file is touched.
bool CWaterProfileDefinitionEditorDlg::F_writeDefinition()
{
    CWpdDefinition definition;
    uint32_t lines = 0;
    if (!Tools::F_textToUInt(m_linesToSkip->F_getValueText(), lines) || lines > INT32_MAX)
        return false;
    definition.P_setLinesToSkip(static_cast<int32_t>(lines));
    // Read from the value row for presets too, since that row follows the combo.
    definition.P_setColumnSeparator(m_separatorValue->F_getValueText());
    for (std::size_t i = 0; i < m_columns.size(); ++i)
    {
        auto& column = definition.F_getColumn(static_cast<CWpdDefinition::E_quantity>(i));
        int index = -1;
        if (!m_columns[i]->F_getColumn(index) ||
            !m_columns[i]->F_getConversion(column.m_multiplier, column.m_divisor, column.m_offset))
            return false;
        column.m_index = index;
    }
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    if (!Storage_Xml::F_saveWaterProfileDefinition(definition, m_definitionPath, exception))
    {
        P_warn(QString::fromStdString(exception != nullptr && !exception->F_getMessage().empty()
                                          ? "Failed to save the document: " + exception->F_getMessage()
                                          : std::string("Failed to save the document: unknown error")));
        return false;
    }
    // Cleared only after a successful save, so after a failed one New, Open and closing still ask
    // about the edits.
    m_modified = false;
    return true;
}

bool CWaterProfileDefinitionEditorDlg::F_saveAs()
{
    const std::string chosen = F_chooseFile(true, m_definitionPath, true);
    if (chosen.empty())
        return false;
    const std::string previous = m_definitionPath;
    // F_writeDefinition writes to m_definitionPath, so the chosen name is put there first and
    // taken back when the write fails. The dialog then still belongs to its earlier file.
    m_definitionPath = chosen;
    const bool written = F_writeDefinition();
    if (!written)
        m_definitionPath = previous;
    P_updateTitle();
    return written;
}

// The result tells F_mayDiscard whether the edits are really on disk: invalid rows, a cancelled
// file choice and a failed write all give false.
bool CWaterProfileDefinitionEditorDlg::F_save()
{
    if (!F_validate())
    {
        P_warn(c_invalidDocument);
        return false;
    }
    if (m_definitionPath.empty())
        return F_saveAs();
    const bool written = F_writeDefinition();
    P_updateTitle();
    return written;
}

bool CWaterProfileDefinitionEditorDlg::F_mayDiscard()
{
    if (!m_modified)
        return true;
    switch (F_askSave())
    {
    case 0:
        // After Yes, the edits may go only if the save succeeded; otherwise the calling action is
        // dropped and the user stays with the rows.
        return F_save();
    case 1:
        return true;
    default:
        return false;
    }
}

// Blanks the rows without waking the change handler. Validation, markers, path and m_modified are
// left to the caller.
void CWaterProfileDefinitionEditorDlg::P_reset()
{
    m_filling = true;
    m_linesToSkip->P_setValueText("");
    m_separator->P_setCurSel(0);
    m_separatorValue->P_setValueText("\\t");
    m_separatorValue->m_readOnly = true;
    for (CImportItmColumnDefinition* column : m_columns)
        column->P_reset();
    m_filling = false;
}

void CWaterProfileDefinitionEditorDlg::P_onNew()
{
    // Unsaved edits are asked about as Open and Close ask.
    if (!F_mayDiscard())
        return;
    P_reset();
    F_validate();
    P_markSkippedLines();
    // Without a path, the next Save asks for a file name instead of writing over the previous
    // definition.
    m_definitionPath.clear();
    m_modified = false;
    P_updateTitle();
}

void CWaterProfileDefinitionEditorDlg::P_onOpen()
{
    if (!F_mayDiscard())
        return;
    const std::string chosen = F_chooseFile(false, m_definitionPath, true);
    if (chosen.empty())
        return;
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    const std::unique_ptr<CWpdDefinition> definition =
        Storage_Xml::F_loadWaterProfileDefinition(chosen, exception);
    // The file is read into an object of its own before any row changes, so a failed load leaves
    // the rows, the path and m_modified as they were.
    if (definition == nullptr)
    {
        P_warn(QString::fromStdString(exception != nullptr && !exception->F_getMessage().empty()
                                          ? "Failed to load the document: " + exception->F_getMessage()
                                          : std::string("Failed to load the document: unknown error")));
        return;
    }
    P_fillFromDefinition(*definition);
    F_validate();
    m_definitionPath = chosen;
    m_modified = false;
    P_updateTitle();
}

void CWaterProfileDefinitionEditorDlg::P_onSave()
{
    if (!F_validate())
    {
        P_warn(c_invalidDocument);
        return;
    }
    if (m_definitionPath.empty())
        F_saveAs();
    else
        F_writeDefinition();
}

void CWaterProfileDefinitionEditorDlg::P_onSaveAs()
{
    // Checked before the file dialog opens, so the user is not asked for a name that cannot be
    // used yet.
    if (!F_validate())
    {
        P_warn(c_invalidDocument);
        return;
    }
    F_saveAs();
}

void CWaterProfileDefinitionEditorDlg::P_onPreview()
{
    // Only the preview changes; the definition, its path and m_modified stay as they are.
    const std::string chosen = F_chooseFile(false, std::string(), false);
    if (!chosen.empty())
        P_preview(chosen);
}

void CWaterProfileDefinitionEditorDlg::P_updateTitle()
{
    std::string title = c_title;
    // Only the file name is shown, not its folder: "data/sea.wpd" gives "Water profile definition
    // editor - sea.wpd".
    if (!m_definitionPath.empty())
        title += " - " + std::filesystem::path(m_definitionPath).filename().string();
    setWindowTitle(QString::fromStdString(title));
}

void CWaterProfileDefinitionEditorDlg::reject()
{
    // The close box and Escape both come here.
    if (F_mayDiscard())
        QDialog::reject();
}

void CWaterProfileDefinitionEditorDlg::P_warn(const QString& text)
{
    QMessageBox::warning(this, QString::fromLatin1(Application_Base::c_messageBoxTitle), text);
}

int CWaterProfileDefinitionEditorDlg::F_askSave()
{
    const auto answer = QMessageBox::question(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                                              "Do you want to save changes to the current document?",
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Closing the box without an answer counts as Cancel, so it gives 2 and F_mayDiscard keeps the
    // edits.
    return answer == QMessageBox::Yes ? 0 : answer == QMessageBox::No ? 1 : 2;
}

std::string CWaterProfileDefinitionEditorDlg::F_chooseFile(bool save, const std::string& initial,
                                                           bool definition)
{
    const QString filter = c_filter;
    const QString chosen =
        save ? QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(initial), filter)
             : QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(initial), filter);
    (void)definition;
    return chosen.toStdString();
}

} // namespace Application_Base_Import
