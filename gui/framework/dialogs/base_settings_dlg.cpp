/*
 * Shows the user preferences as a tree of rows, lets the user edit them, checks them and writes
 * them back. DoModal first has OnInitDialog build the S_row tree, create a grid item for each row
 * and size the window, then runs the dialog. An edit in the grid goes through P_onItemChanged into
 * the row, so checking and applying read the rows and not the grid. OnOK runs F_validate, then
 * F_apply, which writes the preferences and the adaptor library together; until then an edit
 * changes neither. Rows are found by their caption path, so the captions work as keys and must
 * agree between building, checking and applying.
 */
#include "gui/framework/dialogs/base_settings_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/dialogs/message_box_dialog.h"
#include "gui/framework/dialogs/message_box_title.h"
#include "gui/framework/grid/hierarchical_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace Application_Base_Settings
{

namespace
{
// Indexed by the selected entry of the absolute "Notation" row, so the order must follow the
// options listed in F_buildGrid: entry 3, "Unix", is stored as "unixTime". F_apply clamps the
// index to 0..6 to fit these seven words.
const char* const c_absoluteKeywords[] = {"dayMonthYear", "monthDayYear", "yearMonthDay", "unixTime",
                                          "PD6Rdi",       "daySeconds",   "weekSeconds"};

// The strict conversions: the whole text is the number.
bool F_textToInt(const std::string& text, std::int32_t& value)
{
    // from_chars skips no blanks and takes no plus sign, so " 7" and "+7" fail. "7 days" stops
    // after the 7, short of end, and fails too, although value is then already 7: callers must
    // look at the result before using value. A number too large for 32 bits is reported in ec.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool F_textToDouble(const std::string& text, double& value)
{
    // from_chars ignores the locale: "1.5" is read whatever the decimal separator setting, while
    // "1,5" stops at the comma and is refused. It also reads "inf" and "nan" as numbers, which is
    // why the result must be finite as well.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

std::string F_intText(std::int32_t value)
{
    return std::to_string(value);
}

std::string F_realText(double value)
{
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // One decimal is kept: 1.26 becomes "1.3".
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

// An address the version check can read: an "http://" or "https://" address with a host, a
// "file://" address or an absolute path; or nothing, which leaves the check without a service.
bool F_isVersionAddress(const std::string& text)
{
    if (text.empty())
        return true;
    // The bytes are taken as unsigned: with a signed char, the bytes of a non-ASCII UTF-8 letter
    // would be negative and count as control characters below 0x20.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return false;
    // Absolute paths are accepted before the URL parsing, since they have no scheme and would fail
    // the tests below.
    if (text.front() == '/')
        return true;
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return !url.host().isEmpty();
    return scheme == QStringLiteral("file") && !url.toLocalFile().isEmpty();
}

std::string F_unitText(const Business_UserInterface_Text::CPhysicalValueAdaptor::_S_unit& unit)
{
    return unit.m_label + " (" + unit.m_symbol + ")";
}

// The symbol of the index-th unit of the adaptor (symbol order), or empty.
std::string F_unitSymbol(const Business_UserInterface_Text::CPhysicalValueAdaptor& adaptor, int index)
{
    // Turns the selected position of the "Unit" row back into a symbol. It counts through
    // F_getUnits in the same order in which F_buildGrid listed the options, so the position holds
    // as long as the set of units does not change in between. A position of -1 (nothing selected)
    // or past the last unit gives an empty symbol.
    if (index < 0)
        return {};
    auto unit = adaptor.F_getUnits().begin();
    for (int i = 0; i < index && unit != adaptor.F_getUnits().end(); ++i)
        ++unit;
    return unit == adaptor.F_getUnits().end() ? std::string() : unit->first;
}

} // namespace

CBaseSettingsDlg::CBaseSettingsDlg(S_preferences& preferences, Business_Project::CAdaptorLibrary& library,
                                   Application_Base::IHiddenMessageList& hidden, QWidget* parent)
    : QDialog(parent), m_preferences(preferences), m_library(library), m_hidden(hidden)
{
    setWindowTitle("Settings");
    resize(440, 350);
    auto* layout = new QVBoxLayout(this);
    m_grid = new Tools_Controls_HierarchicalGrid::CHierarchicalGridControl(this);
    m_grid->P_setFirstColumnWidth(260);
    // The handler is a static function that finds its row through the item's user data, so it
    // leaves the context pointer unused.
    m_grid->m_changeHandler = &CBaseSettingsDlg::P_onItemChanged;
    m_grid->m_changeContext = this;
    m_grid->setStyleSheet(
        "QTreeWidget { background: rgb(245, 250, 255); color: rgb(0, 0, 120); "
        "selection-background-color: rgb(210, 229, 250); selection-color: rgb(0, 0, 120); }");
    layout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    auto* restore = new QPushButton("Restore messages", this);
    row->addWidget(restore);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    row->addWidget(buttons);
    // The button row must stay the second item of the layout: P_fitToContents takes its height
    // from itemAt(1).
    layout->addLayout(row);
    connect(restore, &QPushButton::clicked, this, [this] { P_onRestoreMessages(); });
    // OK goes to OnOK and not straight to accept, so that a refused value keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CBaseSettingsDlg::~CBaseSettingsDlg() = default;

QTreeWidget* CBaseSettingsDlg::F_getGrid() const
{
    return m_grid;
}

void CBaseSettingsDlg::P_onItemChanged(void*, Tools_Controls_HierarchicalGrid::CHGItem* item)
{
    using namespace Tools_Controls_HierarchicalGrid;
    // P_show stores the row's address in the item's user data. An item without one yields a null
    // pointer and is left alone.
    S_row* row = item != nullptr ? static_cast<S_row*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (row == nullptr)
        return;
    // The casts rely on P_show having created the item class that belongs to the row's kind; a new
    // kind needs a case in both places. The value is taken as it stands, even when it is wrong,
    // because checking waits until OK.
    switch (row->kind)
    {
    case S_row::choice:
        row->index = static_cast<CHGItmCombo*>(item)->F_getCurSel();
        break;
    case S_row::edit:
        row->text = static_cast<CHGItmEdit*>(item)->F_getValueText();
        break;
    case S_row::colour:
        row->rgb = static_cast<CHGItmColor*>(item)->F_getColor();
        break;
    case S_row::section:
        break;
    }
}

CBaseSettingsDlg::S_row& CBaseSettingsDlg::P_addSection(const std::string& caption, S_row* parent)
{
    // Every kind of row starts here as a section, and the other P_add methods then change its
    // kind. The level owns the row through a unique_ptr, so a growing vector moves pointers and
    // not rows. That keeps the returned reference, the children's parent pointers and the
    // addresses stored in the grid items valid.
    auto row = std::make_unique<S_row>();
    row->caption = caption;
    row->parent = parent;
    S_row& added = *row;
    (parent ? parent->children : m_top).push_back(std::move(row));
    return added;
}

void CBaseSettingsDlg::P_placeAfter(S_row& row, const std::string& sibling)
{
    std::vector<std::unique_ptr<S_row>>& level = row.parent != nullptr ? row.parent->children : m_top;
    const auto own =
        std::find_if(level.begin(), level.end(), [&row](const auto& kept) { return kept.get() == &row; });
    if (own == level.end())
        return;
    // The row is taken out of its slot before the erase, which would otherwise destroy it. The
    // sibling is looked up after the erase, because erasing invalidates iterators. With A, B, C,
    // placing C after "A" leaves A, B, then inserts behind A: A, C, B. An empty or unknown caption
    // puts the row first. References to the row and its path stay the same; the grid shows the new
    // order only if the move comes before P_showRows.
    std::unique_ptr<S_row> moved = std::move(*own);
    level.erase(own);
    auto after = sibling.empty()
                     ? level.end()
                     : std::find_if(level.begin(), level.end(),
                                    [&sibling](const auto& kept) { return kept->caption == sibling; });
    level.insert(after == level.end() ? level.begin() : after + 1, std::move(moved));
}

CBaseSettingsDlg::S_row& CBaseSettingsDlg::P_addChoice(S_row& parent, const std::string& caption,
                                                       std::vector<std::string> options, int index)
{
    S_row& row = P_addSection(caption, &parent);
    row.kind = S_row::choice;
    row.options = std::move(options);
    row.index = index;
    return row;
}

CBaseSettingsDlg::S_row& CBaseSettingsDlg::P_addEdit(S_row& parent, const std::string& caption,
                                                     std::string text)
{
    S_row& row = P_addSection(caption, &parent);
    row.kind = S_row::edit;
    row.text = std::move(text);
    return row;
}

CBaseSettingsDlg::S_row& CBaseSettingsDlg::P_addColour(S_row& parent, const std::string& caption,
                                                       std::uint32_t argb)
{
    S_row& row = P_addSection(caption, &parent);
    row.kind = S_row::colour;
    // The alpha byte is dropped for the grid, so 0xFFC0C0C0 is kept as 0xC0C0C0. F_apply puts an
    // alpha of 0xFF back.
    row.rgb = argb & 0xFFFFFF;
    return row;
}

void CBaseSettingsDlg::F_buildGrid()
{
    const std::vector<std::string> yesNo = {"No", "Yes"};
    // Kept apart because F_apply overwrites the preference before it decides whether a restart is
    // needed.
    m_expertModeAtBuild = m_preferences.expertMode;

    // The captions from here on are repeated as paths in F_validate and F_apply, so renaming or
    // moving a row means changing the paths there too. The position of an option matters as well:
    // F_apply reads "Yes" and "Expert" as index 1.
    S_row& general = P_addSection("General");
    P_addChoice(general, "Running mode", {"Standard", "Expert"}, m_preferences.expertMode ? 1 : 0);
    S_row& specific = P_addSection("Specific project", &general);
    P_addChoice(specific, "OOS (Out Of Straightness)", yesNo, m_preferences.outOfStraightness ? 1 : 0);
    S_row& versions = P_addSection("New version checking", &general);
    P_addChoice(versions, "Check", yesNo, m_preferences.newVersionCheck ? 1 : 0);
    P_addEdit(versions, "Frequency (days)", F_intText(m_preferences.newVersionFrequency));
    P_addEdit(versions, "Address", m_preferences.newVersionAddress);

    S_row& timeView = P_addSection("Time view");
    P_addChoice(timeView, "Automatic refresh", yesNo, m_preferences.autoRefresh ? 1 : 0);
    S_row& chronogram = P_addSection("Chronogram", &timeView);
    P_addColour(chronogram, "Color", m_preferences.chronogramColor);
    P_addEdit(chronogram, "Width", F_realText(m_preferences.chronogramWidth));
    P_addColour(chronogram, "Undefined data color", m_preferences.chronogramUndefinedDataColor);

    S_row& planView = P_addSection("Plan view");
    P_addColour(planView, "Background color", m_preferences.planBackgroundColor);
    P_addColour(planView, "Time cursor color", m_preferences.planTimeCursorColor);

    // The rows under "Value display" start from the current state of the adaptor library, not from
    // the matching fields of the preferences. F_apply writes both, which brings them into line.
    const Business_Project::CProcessingTimeAdaptor& time = m_library.F_getProcessingTimeAdaptor();
    S_row& display = P_addSection("Value display");
    P_addEdit(display, "Decimal separator", m_library.F_getDecimalSeparator());
    P_addChoice(display, "Processing time", {"Elapsed time", "Absolute time"},
                time.F_getMode() == Business_Project::E_utc ? 1 : 0);
    S_row& absolute = P_addSection("Absolute time", &display);
    P_addChoice(absolute, "Notation",
                {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "Unix", "PD6 Rdi", "Day seconds", "Week seconds"},
                time.F_getDateAdaptor().F_getMode());
    P_addEdit(absolute, "Precision", F_intText(time.F_getDateAdaptor().F_getDecimals()));
    S_row& elapsed = P_addSection("Elapsed time", &display);
    P_addChoice(elapsed, "Notation", {"ddd hh:mm:ss.sss", "elapsed"}, time.F_getSpanAdaptor().F_getMode());
    std::vector<std::string> units;
    int current = -1;
    if (const auto* unitAdaptor = m_library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_duration))
        for (const auto& [symbol, unit] : unitAdaptor->F_getUnits())
        {
            // The position is noted before the entry is added, so size() is the index that entry
            // will get: with one unit already listed, a match gives 1. Without a duration adaptor
            // or a matching symbol it stays -1, and F_validate then refuses the "Unit" row.
            if (symbol == unitAdaptor->F_getCurrentUnit().m_symbol)
                current = static_cast<int>(units.size());
            units.push_back(F_unitText(unit));
        }
    P_addChoice(elapsed, "Unit", units, current);
    P_addEdit(elapsed, "Precision", F_intText(time.F_getSpanAdaptor().F_getDecimals()));
    // The latitude adaptor stands for the pair here; F_apply gives the same notation, sign and
    // precision to latitude and longitude.
    const auto& latitude = m_library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor();
    S_row& geographic = P_addSection("Geographic position", &display);
    P_addChoice(geographic, "Notation",
                {"Decimal degrees", "Degrees, minutes", "Degrees, minutes, seconds", "NMEA"},
                latitude.F_getNotation());
    P_addChoice(geographic, "Quadrant", {"Signed (+/-)", "Geographic (N/S, E/W)"},
                latitude.F_isSigned() ? 0 : 1);
    P_addEdit(geographic, "Precision", F_intText(latitude.F_getDecimals()));
}

void CBaseSettingsDlg::P_showRows()
{
    m_grid->P_deleteAllItems();
    for (const auto& row : m_top)
        P_show(*row, nullptr);
    // Opening and closing is a second pass because Qt ignores setExpanded on an item that is not
    // yet in a tree.
    for (QTreeWidgetItemIterator it(m_grid); *it != nullptr; ++it)
    {
        const auto* row = static_cast<const S_row*>((*it)->data(0, Qt::UserRole).value<void*>());
        (*it)->setExpanded(row == nullptr || !row->collapsed);
    }
}

void CBaseSettingsDlg::P_show(S_row& row, Tools_Controls_HierarchicalGrid::CHGItem* parentItem)
{
    using namespace Tools_Controls_HierarchicalGrid;
    CHGItem* item = nullptr;
    switch (row.kind)
    {
    case S_row::choice:
    {
        auto* combo = new CHGItmCombo(row.caption, std::string());
        // Each choice row has its own list, named after the row.
        const std::string name = std::to_string(reinterpret_cast<std::uintptr_t>(&row));
        combo->m_list = m_grid->F_addStringList(name);
        if (combo->m_list == nullptr)
            combo->m_list = m_grid->F_getStringList(name);
        // The list is filled before the selection is set, since the index refers to its entries.
        combo->m_list->F_getStrings() = row.options;
        combo->P_setCurSel(row.index);
        item = combo;
        break;
    }
    case S_row::edit:
        item = new CHGItmEdit(row.caption, row.text);
        break;
    case S_row::colour:
        item = new CHGItmColor(row.caption, row.rgb);
        break;
    case S_row::section:
        item = new CHGItmSection(row.caption);
        break;
    }
    // Row and item now point to each other. The row uses the item to colour and select it; the
    // item leads P_onItemChanged and P_showRows back to the row. Deleting the grid's items without
    // showing the rows again would leave these pointers dangling.
    row.item = item;
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&row)));
    if (parentItem != nullptr)
        parentItem->F_insertChild(item);
    else
        m_grid->F_insertItem(item);
    for (const auto& child : row.children)
        P_show(*child, item);
}

CBaseSettingsDlg::S_row* CBaseSettingsDlg::F_findRow(const std::string& path) const
{
    // Goes down one level per caption: "Time view/Chronogram/Width" is looked up in m_top, then
    // among the children of "Time view", then among those of "Chronogram". Captions must match
    // exactly and must not contain "/" themselves. Of two siblings with the same caption the first
    // is found; an unknown caption or an empty path gives null.
    std::istringstream parts(path);
    std::string caption;
    const std::vector<std::unique_ptr<S_row>>* level = &m_top;
    S_row* found = nullptr;
    while (std::getline(parts, caption, '/'))
    {
        const auto match = std::find_if(level->begin(), level->end(),
                                        [&caption](const auto& row) { return row->caption == caption; });
        if (match == level->end())
            return nullptr;
        found = match->get();
        level = &found->children;
    }
    return found;
}

void CBaseSettingsDlg::P_markRejected(S_row& row, std::string reason)
{
    row.reason = std::move(reason);
    // The walk up to the top marks the enclosing sections too, so the colour leads to the value
    // even when its section is closed. The reason stays with the value's own row. A row not yet
    // shown has no item and just gets its flag.
    for (S_row* marked = &row; marked; marked = marked->parent)
    {
        marked->rejected = true;
        if (marked->item)
            marked->item->setForeground(0, QColor(120, 0, 0));
    }
}

namespace
{
// The refused rows that are values (their sections are marked too), in the grid's order.
void P_collectRejected(const std::vector<std::unique_ptr<CBaseSettingsDlg::S_row>>& rows,
                       std::vector<const CBaseSettingsDlg::S_row*>& rejected)
{
    // A row comes before its children, and siblings keep their order, so the first entry collected
    // is the topmost refused value. P_showFirstRejected relies on this.
    for (const auto& row : rows)
    {
        if (row->rejected && row->kind != CBaseSettingsDlg::S_row::section)
            rejected.push_back(row.get());
        P_collectRejected(row->children, rejected);
    }
}
} // namespace

std::string CBaseSettingsDlg::F_refusalText() const
{
    std::vector<const S_row*> rejected;
    P_collectRejected(m_top, rejected);
    std::string text = "Some parameter values are not correct";
    // Reached when a derived F_validate returns false without marking a row: the general sentence
    // then stands alone.
    if (rejected.empty())
        return text;
    text += ":\n";
    for (const S_row* row : rejected)
    {
        // The path is built from the value upwards, giving a line such as "Time view / Chronogram
        // / Width: the value must be a number greater than 0."
        std::string path = row->caption;
        for (const S_row* section = row->parent; section != nullptr; section = section->parent)
            path = section->caption + " / " + path;
        text += "\n" + path + (row->reason.empty() ? std::string() : ": " + row->reason) + ".";
    }
    return text;
}

void CBaseSettingsDlg::P_showFirstRejected()
{
    std::vector<const S_row*> rejected;
    P_collectRejected(m_top, rejected);
    if (rejected.empty() || rejected.front()->item == nullptr)
        return;
    QTreeWidgetItem* item = rejected.front()->item;
    for (QTreeWidgetItem* section = item->parent(); section != nullptr; section = section->parent())
        section->setExpanded(true);
    m_grid->setCurrentItem(item);
    m_grid->scrollToItem(item);
}

bool CBaseSettingsDlg::F_validate()
{
    // The marks of the previous attempt are cleared first, or a corrected value would stay
    // coloured and be listed again. The lambda calls itself, which is why it is held in a
    // std::function. The colour restored is the text colour of the grid's style sheet.
    std::function<void(S_row&)> clear = [&clear](S_row& row)
    {
        row.rejected = false;
        row.reason.clear();
        if (row.item)
            row.item->setForeground(0, QColor(0, 0, 120));
        for (const auto& child : row.children)
            clear(*child);
    };
    for (const auto& row : m_top)
        clear(*row);

    // The checks go on after a refusal, so that one message can list every wrong value. A row that
    // is not found is skipped here, whereas F_apply needs it to exist.
    bool valid = true;
    auto positiveWhole = [&](const std::string& path)
    {
        S_row* row = F_findRow(path);
        std::int32_t value = 0;
        if (row && (!F_textToInt(row->text, value) || value <= 0))
        {
            P_markRejected(*row, "the value must be a whole number greater than 0");
            valid = false;
        }
    };
    positiveWhole("General/New version checking/Frequency (days)");
    if (S_row* address = F_findRow("General/New version checking/Address");
        address != nullptr && !F_isVersionAddress(address->text))
    {
        P_markRejected(*address, "the value must be an http, https or file address, or an absolute path");
        valid = false;
    }
    if (S_row* width = F_findRow("Time view/Chronogram/Width"))
    {
        double value = 0;
        if (!F_textToDouble(width->text, value) || value <= 0)
        {
            P_markRejected(*width, "the value must be a number greater than 0");
            valid = false;
        }
    }
    // The length is counted in bytes of the std::string. F_apply tests the same length before it
    // passes the separator on.
    if (S_row* separator = F_findRow("Value display/Decimal separator");
        separator && separator->text.size() != 1)
    {
        P_markRejected(*separator, "the value must be one character");
        valid = false;
    }
    positiveWhole("Value display/Absolute time/Precision");
    positiveWhole("Value display/Elapsed time/Precision");
    positiveWhole("Value display/Geographic position/Precision");
    if (S_row* unit = F_findRow("Value display/Elapsed time/Unit"); unit && unit->index < 0)
    {
        P_markRejected(*unit, "a unit must be chosen");
        valid = false;
    }
    m_grid->viewport()->update();
    return valid;
}

bool CBaseSettingsDlg::F_apply()
{
    // These helpers use the found row without testing for null, so each path below must exist in
    // the grid. The typed numbers are parsed again, and one that fails its test leaves the old
    // setting in place.
    auto index = [this](const std::string& path) { return F_findRow(path)->index; };
    auto text = [this](const std::string& path) { return F_findRow(path)->text; };
    auto whole = [&text](const std::string& path, std::int32_t& value)
    { return F_textToInt(text(path), value); };

    m_preferences.expertMode = index("General/Running mode") == 1;
    // Compared with the mode at the time the rows were built: opened in Standard and closed in
    // Expert gives true. This is the function's result; the other settings do not affect it.
    const bool restart = m_preferences.expertMode != m_expertModeAtBuild;
    m_preferences.outOfStraightness = index("General/Specific project/OOS (Out Of Straightness)") == 1;
    m_preferences.newVersionCheck = index("General/New version checking/Check") == 1;
    std::int32_t frequency = 0;
    if (whole("General/New version checking/Frequency (days)", frequency) && frequency > 0)
        m_preferences.newVersionFrequency = frequency;
    if (const std::string address = text("General/New version checking/Address"); F_isVersionAddress(address))
        m_preferences.newVersionAddress = address;

    m_preferences.autoRefresh = index("Time view/Automatic refresh") == 1;
    // The grid holds no alpha, so the colours are stored as opaque: 0x0000FF becomes 0xFF0000FF.
    m_preferences.chronogramColor = 0xFF000000u | F_findRow("Time view/Chronogram/Color")->rgb;
    double width = 0;
    if (F_textToDouble(text("Time view/Chronogram/Width"), width) && width > 0)
        m_preferences.chronogramWidth = width;
    m_preferences.chronogramUndefinedDataColor =
        0xFF000000u | F_findRow("Time view/Chronogram/Undefined data color")->rgb;
    m_preferences.planBackgroundColor = 0xFF000000u | F_findRow("Plan view/Background color")->rgb;
    m_preferences.planTimeCursorColor = 0xFF000000u | F_findRow("Plan view/Time cursor color")->rgb;

    const std::string separator = text("Value display/Decimal separator");
    if (separator.size() == 1)
    {
        m_library.P_setDecimalSeparator(separator);
        m_preferences.decimalSeparator = separator;
    }
    Business_Project::CProcessingTimeAdaptor& time = m_library.F_getProcessingTimeAdaptor();
    const int mode = index("Value display/Processing time");
    time.P_setMode(mode == 1 ? Business_Project::E_utc : Business_Project::E_elapsedTime);
    m_preferences.processingTimeMode = mode == 1 ? "absolute" : "elapsedTime";

    // The clamp protects the array access below: an index of -1 becomes 0, "dayMonthYear".
    const int absoluteNotation = std::clamp(index("Value display/Absolute time/Notation"), 0, 6);
    time.F_getDateAdaptor().P_setMode(absoluteNotation);
    m_preferences.absoluteNotation = c_absoluteKeywords[absoluteNotation];
    std::int32_t precision = 0;
    if (whole("Value display/Absolute time/Precision", precision) && precision >= 0)
    {
        // The dates carry at most 7 decimals; the setting keeps what was typed.
        time.F_getDateAdaptor().P_setDecimals(std::min(precision, 7));
        m_preferences.absolutePrecision = precision;
    }

    const int elapsedNotation = index("Value display/Elapsed time/Notation");
    time.F_getSpanAdaptor().P_setMode(elapsedNotation);
    m_preferences.elapsedNotation = elapsedNotation == 1 ? "elapsedTime" : "dayHourMinuteSecond";
    auto* unitAdaptor = m_library.F_getAdaptor(Business_Project::CAdaptorLibrary::E_duration);
    if (whole("Value display/Elapsed time/Precision", precision) && precision >= 0)
    {
        // The limit of 7 concerns the time span alone. With 9 typed, the span adaptor gets 7,
        // while the duration unit's adaptor and the preference get 9.
        time.F_getSpanAdaptor().P_setDecimals(std::min(precision, 7));
        if (unitAdaptor)
            unitAdaptor->P_setDecimals(precision);
        m_preferences.elapsedPrecision = precision;
    }
    if (unitAdaptor)
    {
        const std::string symbol = F_unitSymbol(*unitAdaptor, index("Value display/Elapsed time/Unit"));
        // The preference follows only when the adaptor accepts the symbol; otherwise the earlier
        // unit stays stored.
        if (unitAdaptor->F_selectUnit(symbol))
            m_preferences.elapsedActive = symbol;
    }

    auto& position = m_library.F_getGeographicPositionAdaptor();
    const int notation = index("Value display/Geographic position/Notation");
    const bool isSigned = index("Value display/Geographic position/Quadrant") == 0;
    for (auto* part : {&position.F_getLatitudeAdaptor(), &position.F_getLongitudeAdaptor()})
    {
        part->P_setNotation(notation);
        part->P_setSigned(isSigned);
    }
    // Same order as the options of the geographic "Notation" row: index 1, "Degrees, minutes", is
    // stored as "degreesMinutes".
    const char* const notations[] = {"degrees", "degreesMinutes", "degreesMinutesSeconds", "nmea"};
    m_preferences.geographicNotation = notations[std::clamp(notation, 0, 3)];
    m_preferences.useMathematicalSign = isSigned;
    if (whole("Value display/Geographic position/Precision", precision) && precision >= 0)
    {
        position.F_getLatitudeAdaptor().P_setDecimals(precision);
        position.F_getLongitudeAdaptor().P_setDecimals(precision);
        m_preferences.geographicPrecision = precision;
    }
    return restart;
}

void CBaseSettingsDlg::OnInitDialog()
{
    if (m_built)
        return;
    // The building is done here and not in the constructor, where a virtual call would not reach a
    // derived F_buildGrid. The flag keeps a second DoModal from adding the rows twice; the dialog
    // then shows them as they were last left.
    m_built = true;
    F_buildGrid();
    P_showRows();
    P_fitToContents();
}

void CBaseSettingsDlg::P_fitToContents()
{
    // Every name and value whole and every row shown, as far as the screen leaves room (the
    // placement of dialogs then keeps the window on the screen).
    QFont bold = m_grid->font();
    // Names are measured in bold, so that those drawn bold also fit.
    bold.setBold(true);
    const QFontMetrics names(bold);
    const QFontMetrics values(m_grid->font());
    int nameWidth = 0;
    int valueWidth = 0;
    int rowsHeight = 0;
    for (QTreeWidgetItemIterator it(m_grid); *it != nullptr; ++it)
    {
        // The depth gives the indentation: a top row counts one step, a row two levels below it
        // three. One closed ancestor at whatever level is enough to hide a row.
        int depth = 0;
        bool shown = true;
        for (const QTreeWidgetItem* parent = (*it)->parent(); parent != nullptr; parent = parent->parent())
        {
            ++depth;
            shown = shown && parent->isExpanded();
        }
        // The rows of a closed section take no room until it is opened.
        if (!shown)
            continue;
        nameWidth = std::max(nameWidth,
                             (depth + 1) * m_grid->indentation() + names.horizontalAdvance((*it)->text(0)));
        valueWidth = std::max(valueWidth, values.horizontalAdvance((*it)->text(1)));
        // Each row as tall as the grid draws it (a font's height with a margin made the dialog a
        // third taller than its rows).
        rowsHeight += std::max(m_grid->sizeHintForIndex(m_grid->indexFromItem(*it, 0)).height(),
                               m_grid->sizeHintForIndex(m_grid->indexFromItem(*it, 1)).height());
    }
    // The column can grow but not shrink: a name width of 200 asks for 216, and the 260 set in the
    // constructor stays.
    const int firstColumn = std::max(m_grid->columnWidth(0), nameWidth + 16);
    m_grid->P_setFirstColumnWidth(firstColumn);
    const QMargins margins = layout()->contentsMargins();
    const int scrollBar = m_grid->verticalScrollBar()->sizeHint().width();
    const int width = margins.left() + margins.right() + 2 * m_grid->frameWidth() + firstColumn + valueWidth +
                      40 + scrollBar;
    const int height = margins.top() + margins.bottom() + layout()->spacing() + 2 * m_grid->frameWidth() +
                       rowsHeight + layout()->itemAt(1)->sizeHint().height();
    // The parent's screen is preferred, as the dialog itself may not have been placed yet. The
    // multiplication comes before the division, so 1920 x 1080 gives 1728 x 972. The limit is
    // applied last and wins over the minimum of 440 x 350 on a small screen.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size() * 9 / 10 : QSize(1200, 700);
    resize(QSize(std::max(width, 440), std::max(height, 350)).boundedTo(room));
}

int CBaseSettingsDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CBaseSettingsDlg::P_message(const std::string& text) const
{
    if (m_messageSink)
        m_messageSink(text);
    else
        QMessageBox::warning(const_cast<CBaseSettingsDlg*>(this),
                             QString::fromLatin1(Application_Base::c_messageBoxTitle),
                             QString::fromStdString(text));
}

void CBaseSettingsDlg::OnOK()
{
    if (!F_validate())
    {
        // The refused row is opened and selected before the message, which blocks until it is
        // closed, so the user sees the row behind it. Returning here leaves the dialog open and
        // nothing written.
        P_showFirstRejected();
        P_message(F_refusalText());
        return;
    }
    // The settings are already written when the notice appears; it asks for no decision, and the
    // dialog is accepted afterwards in either case.
    if (F_apply())
    {
        // A notice the user may hide for good.
        const std::string restart = "You must restart the application before the changes will take effect";
        if (m_messageSink)
            m_messageSink(restart);
        else
            Application_Base::CMessageBoxDialog(
                this, restart,
                Application_Base::CMessageBoxDialog::MB_ICONINFORMATION |
                    Application_Base::CMessageBoxDialog::MB_DONT_DISPLAY_AGAIN,
                &m_hidden)
                .DoModal();
    }
    accept();
}

void CBaseSettingsDlg::P_onRestoreMessages()
{
    const std::string question = "The messages of type 'don't display this message again' will be restored.";
    const bool confirmed =
        m_asker ? m_asker(question)
                : QMessageBox::question(this, QString::fromLatin1(Application_Base::c_messageBoxTitle),
                                        QString::fromStdString(question),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (!confirmed)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Ends only because each removal lowers the count. The list is emptied at once, so cancelling
    // the dialog later does not bring the hidden messages back into it.
    while (m_hidden.F_getCount() > 0)
        m_hidden.P_removeFirst();
    QApplication::restoreOverrideCursor();
}

} // namespace Application_Base_Settings
