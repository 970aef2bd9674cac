/*
 * Checks the measuring and the character codes behind bitmap text, none of which needs an OpenGL
 * window. The fixture gives each test an application and a 16-pixel font. The tests then call the
 * static glyph reader and the static UTF-8 converter directly, and finally build a formater on a
 * default-constructed context, where zeros are expected in place of metrics.
 */
#include "gui/framework/graphics3d.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
using Tools_Graphics3D::CG3DRenderingContext;
using Tools_Graphics3D::CG3DTextFormaterBitmap;
using Tools_Graphics3D::SG3DGlyphMetrics;

class TextFormaterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so both are members declared before it
        // and outlive it.
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        m_font = QFont(QStringLiteral("DejaVu Sans"));
        m_font.setPixelSize(16);
    }
    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
    QFont m_font;
};

TEST_F(TextFormaterTest, GlyphsAreMeasuredByTheirInkAndDrawnAsTheirBitmaps)
{
    QImage bitmap;
    const SG3DGlyphMetrics w = CG3DTextFormaterBitmap::F_readGlyph(m_font, 'W', &bitmap);
    EXPECT_GT(w.blackBoxX, 0);
    EXPECT_GT(w.originY, 0);
    EXPECT_EQ(bitmap.width(), static_cast<int>(w.blackBoxX));
    EXPECT_EQ(bitmap.height(), static_cast<int>(w.blackBoxY));
    // A W leaves gaps inside its box, so a wholly filled bitmap must fail just as an empty one
    // does.
    int inked = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            inked += bitmap.constScanLine(y)[x] != 0 ? 1 : 0;
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, bitmap.width() * bitmap.height());

    // The narrow "i" moves on much further than it inks; a space inks nothing and still moves on.
    const SG3DGlyphMetrics i = CG3DTextFormaterBitmap::F_readGlyph(m_font, 'i');
    EXPECT_LT(i.blackBoxX, i.cellIncX);
    // The bitmap still holds the W here, so a null image afterwards proves that the call replaced
    // it.
    const SG3DGlyphMetrics space = CG3DTextFormaterBitmap::F_readGlyph(m_font, ' ', &bitmap);
    EXPECT_EQ(space.blackBoxX, 0);
    EXPECT_GT(space.cellIncX, 0);
    EXPECT_TRUE(bitmap.isNull());
    // A descender reaches below the baseline.
    const SG3DGlyphMetrics p = CG3DTextFormaterBitmap::F_readGlyph(m_font, 'p');
    EXPECT_LT(p.originY - p.blackBoxY, 0);
}

TEST_F(TextFormaterTest, UTF8TextsBecomeOneCodePerCharacter)
{
    // Some literals are split because a hex escape would swallow a following hex digit, such as
    // the 5 after \xAC.
    const struct
    {
        std::string text;
        std::string codes;
    } cases[] = {
        {"", ""},
        {"N 45", "N 45"},
        {"45\xC2\xB0", "45\xB0"}, // a degree sign, two bytes in UTF-8
        {"\xC3\xBF", "\xFF"},     // the last code
        {"\xE2\x82\xAC"
         "5",
         "?5"}, // beyond the 256 codes
        {"a\xFF"
         "b",
         "a?b"}, // not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(CG3DTextFormaterBitmap::F_toCodes(c.text), c.codes) << c.text;
}

TEST_F(TextFormaterTest, WithoutOpenGLTheFormaterHasNoListsAndMeasuresNothing)
{
    CG3DRenderingContext context;
    CG3DTextFormaterBitmap formater(context, m_font);
    EXPECT_EQ(formater.F_getListBase(), 0u);
    EXPECT_EQ(formater.F_getGlyphMetrics('W').blackBoxX, 0);
    // Starting from -1 shows that the zeros below were really written.
    float width = -1;
    float height = -1;
    formater.P_measureText("Wide", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    formater.P_drawText(context, "Wide");
}
} // namespace
