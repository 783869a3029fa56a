/*
 * Mirrors blending, depth and culling settings in plain ints and calls GL only when a requested
 * value differs from the remembered one. A setter compares, issues the GL calls, then records the
 * new value. The memory is right only while changes to this state go through the same object;
 * after an outside change, Reset has to run before the next setter.
 */
#include "platform/render/gl/gl_state.h"

namespace engine::gl {

GLenum ToGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the enumerators. The switch has no default case, so a
    // compiler can warn when a new factor lacks one.
    return GL_ONE;
}

void GlState::Reset() {
    // -1 equals no enumerator or bool, which convert to 0 and up, so the next call of each setter
    // reaches GL.
    src_ = dst_ = depthWrite_ = depthTest_ = cull_ = -1;
}

void GlState::SetBlend(BlendFactor src, BlendFactor dst) {
    if (src_ == int(src) && dst_ == int(dst)) return;
    // One/Zero yields source * 1 + destination * 0, the source unchanged, so blending can be
    // switched off.
    const bool off = src == BlendFactor::One && dst == BlendFactor::Zero;
    if (off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha accumulates as coverage so the frame's alpha stays meaningful.
        glBlendFuncSeparate(ToGl(src), ToGl(dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    src_ = int(src);
    dst_ = int(dst);
}

void GlState::SetDepthWrite(bool on) {
    if (depthWrite_ == int(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite_ = int(on);
}

void GlState::SetDepthTest(bool on) {
    if (depthTest_ == int(on)) return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    depthTest_ = int(on);
}

void GlState::SetCull(CullMode cull) {
    if (cull_ == int(cull)) return;
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    cull_ = int(cull);
}

}  // namespace engine::gl
