/*
 * Checks the action that adds one curve to a curve group for one value of the grouping field, and
 * above all how the curve's label is built. The first test writes a small QDF file and adds it to
 * a project, whose data model then supplies the display label of the field. The second runs with
 * neither project nor file and gets the bare field name instead. In both, the document runs the
 * action and logs what it tells the views and the user.
 */
#include "gui/framework/curve_grouped_action.h"

#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/cormal_ins_project.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_curve_group.h"
#include "gui/framework/base_document.h"
#include "platform/tests/support/temporary_folder.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"
#include "qdf/qdf_fixed_size_packet.h"

#include <gtest/gtest.h>

using Application_Base_UserActions::CAdd1DCurveGrouped;
using Business_Graphics::C1DCurveGroup;

namespace
{
// Without a project, F_getProject returns null, which is the case the second test needs.
class CTestDocument : public Application_Base::CBaseDocument
{
  public:
    explicit CTestDocument(bool withProject)
    {
        if (withProject)
            m_project = std::make_unique<Business_Project::CCormalInsProject>();
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object)
                {
                    // Both lists grow together, so the object at an index belongs to the hint at
                    // the same index.
                    hints.push_back(hint);
                    objects.push_back(object);
                });
    }
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    void P_showMessage(const std::string& text) override { messages.push_back(text); }

    std::unique_ptr<Business_Project::CCormalInsProject> m_project;
    std::vector<std::string> messages;
    std::vector<int> hints;
    std::vector<const void*> objects;
};

// A QDF file whose channel "USBL" has a range and a one-byte beacon field.
void P_writeUsbl(const std::string& path)
{
    Storage_Qdf::CQdfFile file;
    // A fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on.
    ASSERT_TRUE(file.F_open(path, 1));
    // The 7 is given again to F_addChannel below, so the two must change together.
    Storage_Qdf::CQdfPacketDef* def = file.F_addPacketDef(7, 1);
    def->F_addField("date", "Date", 1, Storage_Qdf::CQdfFieldDef::typeDate, 0);
    def->F_addField("range", "Range", 1, Storage_Qdf::CQdfFieldDef::typeDouble, 0);
    def->F_addField("beacon", "Beacon", 1, Storage_Qdf::CQdfFieldDef::typeByte, 0);
    Storage_Qdf::CQdfChannel* channel = file.F_addChannel(1, "USBL", "usbl", 7);
    Storage_Qdf::_S_qdfHeader header;
    header.P_setCreator("curve test", "1", "usbl.qdf");
    // The fields and the channel are declared before the header is written, and the packet follows
    // it.
    ASSERT_TRUE(file.F_writeHeader(header));
    Storage_Qdf::CQdfFixedSizePacket packet(*def);
    ASSERT_TRUE(channel->F_writePacket(packet));
    // The file is closed before the project opens it by its path.
    ASSERT_TRUE(file.F_close());
}
} // namespace

TEST(CurveGroupedAction, TheNewCurveIsLabelledByTheGroupingFieldAndValue)
{
    // Declared first and so destroyed last, after the document that refers to the file in it.
    Test_Support::CTemporaryFolder folder("gui_framework_curve_grouped");
    const std::string path = folder.F_path("usbl.qdf");
    P_writeUsbl(path);
    CTestDocument document(true);
    Business_Processing::CQdfDataFile* file = document.m_project->F_addDataFile(path);
    ASSERT_NE(file, nullptr);
    Business_DataModel::CDataMeasureDef* beacon =
        document.m_project->F_getDataModel().F_findMeasure(file, "USBL", "beacon");
    ASSERT_NE(beacon, nullptr);
    // The label differs from the field name "beacon" in its capital, which shows which of the two
    // the curve uses.
    beacon->P_setDisplayLabel("Beacon");

    C1DCurveGroup group(file, "USBL", "range", "beacon", "USBL - Range", nullptr);
    ASSERT_TRUE(document.F_doUserAction(new CAdd1DCurveGrouped(&document, &group, 3)));
    ASSERT_EQ(group.F_getCurves().size(), 1u);
    const Business_Graphics::C1DCurve* curve = group.F_getCurves().front().get();
    // Display label, " = ", value, a space and the group's title: "Beacon" with 3 and "USBL -
    // Range".
    EXPECT_EQ(curve->F_getLabel(), "Beacon = 3 USBL - Range");
    EXPECT_EQ(document.hints, std::vector<int>{Application_Base::E_hintCurveAdded});
    // The hint carries the new curve itself, not its group.
    EXPECT_EQ(document.objects, std::vector<const void*>{curve});
    EXPECT_TRUE(document.F_isModified());

    // The same value again, or a hidden one, is refused and changes nothing.
    document.P_setModified(false);
    // Hiding a value the group has no curve for yet still blocks its creation, so 5 fails for
    // another reason than the duplicate 3.
    group.P_hideGroupingValue(5);
    for (const int32_t value : {3, 5})
        EXPECT_FALSE(document.F_doUserAction(new CAdd1DCurveGrouped(&document, &group, value))) << value;
    EXPECT_EQ(document.messages,
              (std::vector<std::string>{"Curve creation failed", "Curve creation failed"}));
    EXPECT_EQ(group.F_getCurves().size(), 1u);
    EXPECT_EQ(document.hints.size(), 1u);
    EXPECT_FALSE(document.F_isModified());

    // A grouping field the data model does not know gives an empty label.
    C1DCurveGroup unknown(file, "USBL", "range", "channelId", "USBL - Range", nullptr);
    // The action succeeds and the curve is created; the label is empty as a whole, without even
    // the value or the group's title.
    ASSERT_TRUE(document.F_doUserAction(new CAdd1DCurveGrouped(&document, &unknown, 1)));
    EXPECT_EQ(unknown.F_getCurves().front()->F_getLabel(), "");
}

TEST(CurveGroupedAction, WithoutAProjectTheFieldNameLabelsTheCurve)
{
    CTestDocument document(false);
    C1DCurveGroup group(nullptr, "USBL", "range", "beacon", "USBL - Range", nullptr);
    ASSERT_TRUE(document.F_doUserAction(new CAdd1DCurveGrouped(&document, &group, -2)));
    // Having no project falls back to the field name, unlike an unknown field in a project. The
    // value is signed.
    EXPECT_EQ(group.F_getCurves().front()->F_getLabel(), "beacon = -2 USBL - Range");
}
