#pragma once

#include <utility>

enum class GlKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };

namespace Gl {
unsigned CreateName(GlKind kind);
/// Does nothing once the context has closed, which took all its objects with it.
void DeleteName(GlKind kind, unsigned name);
}

/// Owns one object of the graphics driver, which is made on first use.
template <GlKind Kind> class GlName {
public:
    GlName() = default;
    GlName(GlName&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlName& operator=(GlName&& other) noexcept
    {
        std::swap(_name, other._name);
        return *this;
    }
    ~GlName()
    {
        if (_name)
            Gl::DeleteName(Kind, _name);
    }

    unsigned Get() { return _name ? _name : _name = Gl::CreateName(Kind); }
    bool Exists() const { return _name != 0; }

private:
    unsigned _name = 0;
};

using GlTexture = GlName<GlKind::Texture>;
using GlBuffer = GlName<GlKind::Buffer>;
using GlVertexArray = GlName<GlKind::VertexArray>;
using GlFramebuffer = GlName<GlKind::Framebuffer>;
using GlRenderbuffer = GlName<GlKind::Renderbuffer>;
