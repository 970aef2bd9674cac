/*
 * Draws through legacy OpenGL display lists: graphics that record themselves on their first draw,
 * and texts made of one bitmap list per character code. For text, a glyph is measured and painted
 * with Qt, packed into OpenGL's bitmap layout and compiled into a list; drawing then turns the
 * text into codes and calls their lists in a row. Without legacy functions in the context, the
 * draw calls do nothing. Lists are deleted through the functions that made them, so their context
 * must be current at destruction.
 */
#include "gui/framework/graphics3d.h"

#include <QFontMetrics>
#include <QImage>
#include <QOpenGLFunctions_1_1>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <limits>
#include <vector>

namespace Tools_Graphics3D
{
void CG3DObject::P_draw(CG3DRenderingContext&) {}

CG3DCompiledGraphic::~CG3DCompiledGraphic()
{
    // m_gl is set only after a list was made, so a graphic that was never drawn makes no OpenGL
    // call here.
    if (m_list != 0 && m_gl != nullptr)
        m_gl->glDeleteLists(m_list, 1);
}

void CG3DCompiledGraphic::P_drawList(CG3DRenderingContext& context)
{
    if (context.m_gl == nullptr)
        return;
    if (m_list != 0)
    {
        context.m_gl->glCallList(m_list);
        return;
    }
    m_list = context.m_gl->glGenLists(1);
    // m_list stays 0 when no list could be had, so nothing is shown this time and the next draw
    // tries again.
    if (m_list == 0)
        return;
    m_gl = context.m_gl;
    m_gl->glNewList(m_list, GL_COMPILE_AND_EXECUTE);
    P_compile(context);
    m_gl->glEndList();
}

void CG3DCompiledGraphicDelegate::P_compile(CG3DRenderingContext& context)
{
    // Without a callback an empty list is recorded and then replayed, so a callback set after the
    // first draw is never called.
    if (m_callback != nullptr)
        m_callback(context, *this, m_data);
}

namespace
{
constexpr int c_listCount = 256;
// The last code with a glyph list; the list of 255 is left empty.
constexpr int c_lastDrawnCode = 254;

// Errors left over from earlier drawing, so that only the lists' own are seen.
void P_clearGlErrors(QOpenGLFunctions_1_1& gl)
{
    // Bounded, so that a context that keeps reporting errors cannot hang the loop.
    for (int tries = 0; tries < 32 && gl.glGetError() != GL_NO_ERROR; ++tries)
    {
    }
}

// The glyph as an OpenGL bitmap: rows from the bottom, leftmost pixel in the high bit, rows whole bytes.
std::vector<GLubyte> F_packBitmap(const QImage& bitmap)
{
    // Rounded up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2. A null image gives 0 and so
    // an empty vector.
    const int rowBytes = (bitmap.width() + 7) / 8;
    std::vector<GLubyte> packed(
        static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(bitmap.height()), 0);
    for (int y = 0; y < bitmap.height(); ++y)
    {
        // Qt stores rows from the top and OpenGL wants them from the bottom: with 5 rows, y = 0
        // reads row 4.
        const uchar* row = bitmap.constScanLine(bitmap.height() - 1 - y);
        GLubyte* out = packed.data() + static_cast<std::ptrdiff_t>(y) * rowBytes;
        for (int x = 0; x < bitmap.width(); ++x)
        {
            // Pixel 10 goes to byte 1 as 0x80 >> 2 = 0x20.
            if (row[x] != 0)
                out[x / 8] = static_cast<GLubyte>(out[x / 8] | (0x80u >> (x % 8)));
        }
    }
    return packed;
}
} // namespace

SG3DGlyphMetrics CG3DTextFormaterBitmap::F_readGlyph(const QFont& font, unsigned char code, QImage* bitmap)
{
    const QFontMetrics metrics(font);
    const QChar character(static_cast<char16_t>(code));
    const QRect ink = metrics.boundingRect(character);
    SG3DGlyphMetrics glyph;
    // Set even for a glyph without ink, so that a space still moves the raster position.
    glyph.cellIncX = static_cast<float>(metrics.horizontalAdvance(character));
    if (!ink.isEmpty())
    {
        glyph.blackBoxX = static_cast<float>(ink.width());
        glyph.blackBoxY = static_cast<float>(ink.height());
        glyph.originX = static_cast<float>(ink.left());
        // Qt counts y downwards from the baseline, so the sign is turned: a top of -9 becomes an
        // originY of 9.
        glyph.originY = static_cast<float>(-ink.top());
    }
    if (bitmap == nullptr)
        return glyph;
    if (ink.isEmpty())
    {
        *bitmap = QImage();
        return glyph;
    }
    QImage drawn(ink.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // One bit a pixel in the lists: no grey edges.
        QFont sharp(font);
        sharp.setStyleStrategy(QFont::NoAntialias);
        // The painter is destroyed at the end of this block, so painting has ended before the
        // pixels are read below.
        QPainter painter(&drawn);
        painter.setFont(sharp);
        painter.setPen(Qt::black);
        // Shifts the ink box to the image's corner: with left 1 and top -9 the origin is drawn at
        // (-1, 9).
        painter.drawText(QPoint(-ink.left(), -ink.top()), QString(character));
    }
    *bitmap = QImage(ink.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawn.height(); ++y)
    {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* out = bitmap->scanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            out[x] = qGray(in[x]) < 128 ? 255 : 0;
    }
    return glyph;
}

std::string CG3DTextFormaterBitmap::F_toCodes(const std::string& text)
{
    std::string codes;
    // Decoding comes first, so a character of two UTF-8 bytes, such as C3 A9, becomes the single
    // code E9. A bad byte decodes to U+FFFD, which is above 255 and gives the question mark.
    for (const char32_t point : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4())
        codes.push_back(point < 256 ? static_cast<char>(static_cast<unsigned char>(point)) : '?');
    return codes;
}

// The list base, metrics and functions are stored only at the very end, so each early return
// leaves m_listBase at 0, which the other methods take as having no lists.
CG3DTextFormaterBitmap::CG3DTextFormaterBitmap(CG3DRenderingContext& context, const QFont& font)
    : m_font(font)
{
    QOpenGLFunctions_1_1* gl = context.m_gl;
    if (gl == nullptr)
        return;
    P_clearGlErrors(*gl);
    const GLuint base = gl->glGenLists(c_listCount);
    if (base == 0)
        return;
    std::array<SG3DGlyphMetrics, 256> metrics{};
    // The unpack settings are shared context state; they are saved here and put back by the pop
    // after the loop.
    gl->glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The packed rows follow each other without padding. With an alignment of 4, a row of one byte
    // would be taken as four and the glyph would be garbled.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    gl->glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gl->glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    for (int code = 0; code < c_listCount; ++code)
    {
        if (code > c_lastDrawnCode)
        {
            // Code 255 is measured but gets no drawing; its list stays as glGenLists made it,
            // empty.
            metrics[static_cast<std::size_t>(code)] = F_readGlyph(font, static_cast<unsigned char>(code));
            continue;
        }
        QImage bitmap;
        const SG3DGlyphMetrics glyph = F_readGlyph(font, static_cast<unsigned char>(code), &bitmap);
        metrics[static_cast<std::size_t>(code)] = glyph;
        std::vector<GLubyte> packed = F_packBitmap(bitmap);
        // An empty glyph (a space) only moves the raster position; Mesa takes a null bitmap as a
        // failed allocation, so it gets a byte it never reads.
        if (packed.empty())
            packed.push_back(0);
        // A glyph 9 pixels high with an originY of 7 reaches 9 - 7 = 2 below the baseline. The
        // pixels are copied into the list as it is compiled, so packed may go away after each
        // round.
        gl->glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
        // The bitmap's lower-left corner lies left of the origin by -originX and below the baseline
        // by height - originY.
        gl->glBitmap(bitmap.width(), bitmap.height(), -glyph.originX, glyph.blackBoxY - glyph.originY,
                     glyph.cellIncX, glyph.cellIncY, packed.data());
        gl->glEndList();
    }
    gl->glPopClientAttrib();
    // One error spoils the whole set: all the lists are deleted and the formatter stays without
    // any.
    if (gl->glGetError() != GL_NO_ERROR)
    {
        gl->glDeleteLists(base, c_listCount);
        return;
    }
    m_listBase = base;
    m_metrics = metrics;
    m_gl = gl;
}

CG3DTextFormaterBitmap::~CG3DTextFormaterBitmap()
{
    if (m_listBase != 0 && m_gl != nullptr)
        m_gl->glDeleteLists(m_listBase, c_listCount);
}

void CG3DTextFormaterBitmap::P_drawText(CG3DRenderingContext& context, const std::string& text)
{
    if (m_listBase == 0 || context.m_gl == nullptr)
        return;
    const std::string codes = F_toCodes(text);
    if (codes.empty())
        return;
    QOpenGLFunctions_1_1& gl = *context.m_gl;
    GLint previous = 0;
    // The list base is context state that other drawing may rely on, so it is restored after the
    // call.
    gl.glGetIntegerv(GL_LIST_BASE, &previous);
    gl.glListBase(m_listBase);
    // Each code is added to the list base, so the letter A calls list m_listBase + 65. Reading the
    // codes as unsigned bytes keeps those above 127 from turning negative. Each list moves the
    // raster position on for the next glyph.
    gl.glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    gl.glListBase(static_cast<GLuint>(previous));
}

void CG3DTextFormaterBitmap::P_measureText(const std::string& text, float& width, float& height) const
{
    width = 0;
    height = 0;
    if (m_listBase == 0)
        return;
    const std::string codes = F_toCodes(text);
    if (codes.empty())
        return;
    // Both start at the opposite extreme, so the first glyph sets them. A glyph without ink counts
    // as a point on the baseline: a mark with originY 9 and height 3 measures 3 alone, but 9 next
    // to a space.
    float top = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    for (const char code : codes)
    {
        // char may be signed, and without the cast a code above 127 would index before the array.
        const SG3DGlyphMetrics& glyph = m_metrics[static_cast<unsigned char>(code)];
        // Sums the inked widths and not the advances, so a space adds nothing and the drawn text
        // can run wider than this.
        width += glyph.blackBoxX;
        top = std::max(top, glyph.originY);
        bottom = std::min(bottom, glyph.originY - glyph.blackBoxY);
    }
    height = top - bottom;
}

void P_setGlColor(CG3DRenderingContext& context, const QColor& colour)
{
    // Maps 0 to 255 onto OpenGL's 0 to 1: a red of 51 becomes 0.2.
    if (context.m_gl != nullptr)
        context.m_gl->glColor3f(static_cast<float>(colour.red()) / 255.0f,
                                static_cast<float>(colour.green()) / 255.0f,
                                static_cast<float>(colour.blue()) / 255.0f);
}

void P_setGlColorAlpha(CG3DRenderingContext& context, const QColor& colour, float alpha)
{
    // alpha is passed on as given, with no scaling or clamping here, unlike the three colour
    // parts, which are divided by 255.
    if (context.m_gl != nullptr)
        context.m_gl->glColor4f(static_cast<float>(colour.red()) / 255.0f,
                                static_cast<float>(colour.green()) / 255.0f,
                                static_cast<float>(colour.blue()) / 255.0f, alpha);
}
} // namespace Tools_Graphics3D
