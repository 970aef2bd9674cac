#pragma once

#include <QColor>
#include <QFont>
#include <array>
#include <cstdint>
#include <string>

class QImage;
class QOpenGLFunctions_1_1;

namespace Tools_Graphics3D
{
// What every draw operation receives: the legacy OpenGL functions of the current context (none
// when the context offers no compatibility profile) and the drawing surface's size.
class CG3DRenderingContext
{
  public:
    QOpenGLFunctions_1_1* m_gl = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// A drawable object of the plan view.
class CG3DObject
{
  public:
    virtual ~CG3DObject() = default;
    virtual void P_draw(CG3DRenderingContext& context);
};

// A graphic that records its drawing once into a display list and replays it; its first draw
// records and shows at once. Changing the drawing means a new object.
class CG3DCompiledGraphic : public CG3DObject
{
  public:
    ~CG3DCompiledGraphic() override;
    void P_draw(CG3DRenderingContext& context) override { P_drawList(context); }
    virtual void P_drawList(CG3DRenderingContext& context);
    virtual bool F_isPicked() const { return false; }
    virtual void P_compile(CG3DRenderingContext& /*context*/) {}
    uint32_t F_getList() const { return m_list; }

  private:
    uint32_t m_list = 0;
    // The functions the list was made with, to delete it (the context must still be current).
    QOpenGLFunctions_1_1* m_gl = nullptr;
};

// A compiled graphic that draws through its owner's callback.
class CG3DCompiledGraphicDelegate : public CG3DCompiledGraphic
{
  public:
    using TCallback = void (*)(CG3DRenderingContext& context, CG3DCompiledGraphicDelegate& graphic,
                               void* data);
    void P_compile(CG3DRenderingContext& context) override;
    TCallback m_callback = nullptr;
    void* m_data = nullptr;
};

// Draws and measures texts in the current OpenGL context.
class CG3DTextFormater
{
  public:
    virtual ~CG3DTextFormater() = default;
    // Draws at the current raster position.
    virtual void P_drawText(CG3DRenderingContext& context, const std::string& text) = 0;
    virtual void P_measureText(const std::string& text, float& width, float& height) const = 0;
};

// The measures of one glyph, in pixels: its inked box, the box's top-left corner from the glyph's
// origin on the baseline (y upwards) and the move of the raster position after the glyph.
struct SG3DGlyphMetrics
{
    float blackBoxX = 0;
    float blackBoxY = 0;
    float originX = 0;
    float originY = 0;
    float cellIncX = 0;
    float cellIncY = 0;
};

// Texts drawn from the bitmaps of a font's glyphs, one display list per character code 0 to 254
// (the list of 255 stays empty). Texts are UTF-8; a character beyond the 256 codes, or a byte that
// does not decode, is drawn and measured as "?".
class CG3DTextFormaterBitmap : public CG3DTextFormater
{
  public:
    // Makes the lists in the context's OpenGL context, which must be current. Without legacy
    // functions, or when the lists cannot be made, the formatter has no lists: it draws nothing
    // and measures every text as 0 by 0.
    CG3DTextFormaterBitmap(CG3DRenderingContext& context, const QFont& font);
    ~CG3DTextFormaterBitmap() override;
    CG3DTextFormaterBitmap(const CG3DTextFormaterBitmap&) = delete;
    CG3DTextFormaterBitmap& operator=(const CG3DTextFormaterBitmap&) = delete;

    void P_drawText(CG3DRenderingContext& context, const std::string& text) override;
    // Width: the sum of the characters' inked widths; height: from the highest inked top to the
    // lowest inked bottom among them.
    void P_measureText(const std::string& text, float& width, float& height) const override;

    uint32_t F_getListBase() const { return m_listBase; }
    const SG3DGlyphMetrics& F_getGlyphMetrics(unsigned char code) const { return m_metrics[code]; }
    const QFont& F_getFont() const { return m_font; }

    // The measures of the glyph of a character code (Latin-1) in the font, and, when asked, its
    // bitmap: one byte per pixel, 0 or 255 where inked, rows from the top.
    static SG3DGlyphMetrics F_readGlyph(const QFont& font, unsigned char code, QImage* bitmap = nullptr);
    // The character codes drawn for a UTF-8 text, one per character.
    static std::string F_toCodes(const std::string& text);

  private:
    uint32_t m_listBase = 0;
    std::array<SG3DGlyphMetrics, 256> m_metrics{};
    QFont m_font;
    // The functions the lists were made with, to delete them (the context must still be current).
    QOpenGLFunctions_1_1* m_gl = nullptr;
};

// The OpenGL colour: the colour's red, green and blue, opaque or with the alpha (0 to 1); the
// colour's own alpha is not used.
void P_setGlColor(CG3DRenderingContext& context, const QColor& colour);
void P_setGlColorAlpha(CG3DRenderingContext& context, const QColor& colour, float alpha);
} // namespace Tools_Graphics3D
