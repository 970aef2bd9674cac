#pragma once

#include <cstdint>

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
} // namespace Tools_Graphics3D
