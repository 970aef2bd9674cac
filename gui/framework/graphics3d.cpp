#include "gui/framework/graphics3d.h"

#include <QOpenGLFunctions_1_1>

namespace Tools_Graphics3D
{
void CG3DObject::P_draw(CG3DRenderingContext&) {}

CG3DCompiledGraphic::~CG3DCompiledGraphic()
{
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
    if (m_list == 0)
        return;
    m_gl = context.m_gl;
    m_gl->glNewList(m_list, GL_COMPILE_AND_EXECUTE);
    P_compile(context);
    m_gl->glEndList();
}

void CG3DCompiledGraphicDelegate::P_compile(CG3DRenderingContext& context)
{
    if (m_callback != nullptr)
        m_callback(context, *this, m_data);
}
} // namespace Tools_Graphics3D
