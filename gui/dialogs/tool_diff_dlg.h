#pragma once

#include "gui/dialogs/export_dlg.h"
#include "gui/dialogs/tool_dlg.h"

class QCheckBox;
class QComboBox;

namespace Application_Base_Tool
{
using Application_Base_Export::S_exportDataFile;

// A tool that compares a channel of one data file (left) with a channel of another or the same one
// (right) into a target file: the sides offered from the data files, restored from the settings and
// checked before a run, beside the target and the time jointure.
class CToolTwoSidesDlg : public CToolDlg
{
    Q_OBJECT

  public:
    QLineEdit* F_targetItem() const { return m_targetItem; }
    QComboBox* F_joinItem() const { return m_joinItem; }
    Tools_Controls_HierarchicalGrid::CHGFieldControl* F_fileItem(bool left) const
    {
        return m_sides[left ? 0 : 1].fileItem;
    }
    QComboBox* F_channelItem(bool left) const { return m_sides[left ? 0 : 1].channelItem; }

  protected:
    struct S_side
    {
        std::optional<std::size_t> file;
        std::string channel;
        // The position fields of the trajectory separation: the one chosen ("" for automatic) and
        // those offered after "Automatic".
        std::string field;
        std::vector<std::string> fields;
        Tools_Controls_HierarchicalGrid::CHGFieldControl* fileItem = nullptr;
        QComboBox* channelItem = nullptr;
        QComboBox* fieldItem = nullptr;
    };

    // A side is kept only when its file is one of the data files.
    CToolTwoSidesDlg(std::vector<S_exportDataFile> dataFiles, const char* title,
                     std::optional<std::size_t> leftFile, std::string leftChannel,
                     std::optional<std::size_t> rightFile, std::string rightChannel, QWidget* parent);

    std::vector<std::string> F_outputFiles() override { return {m_targetPath}; }

    // The saved side, when its file is still offered and still has that channel.
    void P_restore(S_side& side, const Application_Base_Configuration::CXmlConfigValue& fileName,
                   const Application_Base_Configuration::CXmlConfigValue& channelName);
    void P_fillChannels(S_side& side, const std::string& select);
    // The target and join rows of the general group.
    void P_addTargetAndJoin(QFormLayout* general);
    // The group of a side ("Left" or "Right") with its file and channel rows; choosing another file
    // calls P_onFileChosen.
    QFormLayout* F_addSideGroup(S_side& side, const char* title);
    // The new file's channels, its first one chosen.
    virtual void P_onFileChosen(S_side& side);
    virtual bool F_validateSide(S_side& side);
    // Checks the target (trimmed), then both sides, and that the target is no source and may be
    // overwritten; keeps the target and the jointure on success. False after a refusal.
    bool F_validateTargetAndSides();
    void P_appendJoin(std::vector<std::string>& arguments) const;
    void P_appendFilesAndTarget(std::vector<std::string>& arguments) const;

    std::vector<S_exportDataFile> m_dataFiles;
    S_side m_sides[2];
    std::string m_targetPath;
    int m_join = 0;
    QLineEdit* m_targetItem = nullptr;
    QComboBox* m_joinItem = nullptr;
};

// Runs the QDF difference tool Twinmark on a channel of one data file (left) against a channel of
// another or the same one (right).
class CToolDiffDlg : public CToolTwoSidesDlg
{
    Q_OBJECT

  public:
    // The left side is the given data file (an index into the files, or none) and channel.
    CToolDiffDlg(std::vector<S_exportDataFile> dataFiles, std::optional<std::size_t> leftFile,
                 std::string leftChannel, QWidget* parent = nullptr);

    QCheckBox* F_projectPosItem() const { return m_projectPosItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;

  private:
    bool m_projectPositions = true;
    QCheckBox* m_projectPosItem = nullptr;
};

// Runs the trajectory-separation tool Twintrack on two navigation channels; the result file is handed
// to the owner (the project) with the dialog's label at the end of a run that made it.
class CToolNavDiffDlg : public CToolTwoSidesDlg
{
    Q_OBJECT

  public:
    // Either side may be none (no file index, or an empty channel).
    CToolNavDiffDlg(std::vector<S_exportDataFile> dataFiles, std::optional<std::size_t> leftFile,
                    std::string leftChannel, std::optional<std::size_t> rightFile, std::string rightChannel,
                    QWidget* parent = nullptr);

    void P_setTargetPath(const std::string& path) { m_targetPath = path; }
    // Called with the target and the label after a successful run that left the target in place.
    void P_setOnResult(std::function<void(const std::string& path, const std::string& label)> onResult)
    {
        m_onResult = std::move(onResult);
    }

    QLineEdit* F_labelItem() const { return m_labelItem; }
    QComboBox* F_fieldItem(bool left) const { return m_sides[left ? 0 : 1].fieldItem; }

  protected:
    std::optional<std::vector<std::string>> F_getArguments() override;
    void P_initialize() override;
    void P_fillProperties() override;
    bool F_validate() override;
    void P_onRunEnd(const S_childEnd& end) override;
    void P_onFileChosen(S_side& side) override;
    bool F_validateSide(S_side& side) override;

  private:
    void P_fillFields(S_side& side);
    double F_timeOffset(const S_side& side) const;

    std::string m_label;
    std::function<void(const std::string&, const std::string&)> m_onResult;
    QLineEdit* m_labelItem = nullptr;
};

} // namespace Application_Base_Tool
