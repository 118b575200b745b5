#include "engine/render/gl/Gl.h"

#include "engine/render/gl/GlName.h"
#include "runtime/Numbers.h"

#include <GLES2/gl2ext.h>
#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fmt/format.h>
#include <malloc.h>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

struct Context {
    SDL_GLContext Handle = nullptr;
    SDL_Window* Window = nullptr;
    bool IsOffscreen = false;
    bool IsOpen = false;
    bool IsClosed = false;
    bool WindowHasDepth = false;

    Shader::State State;
    bool Mirrored = false;
    bool AlphaToCoverage = false;
    bool Multisampled = false;
    std::optional<Rect> Scissor;
    unsigned Program = 0;
    unsigned VertexArray = 0;
    DrawStats Counts;
};

constinit Context context;

std::runtime_error Failure()
{
    return std::runtime_error(std::string("OpenGL ES 3 is not available: ") + SDL_GetError());
}

[[noreturn]] void Fail()
{
    throw Failure();
}

void RefuseReopening()
{
    if (context.IsOpen || context.IsClosed)
        throw std::logic_error("The graphics context can be opened only once");
}

void SetEnabled(GLenum capability, bool enabled)
{
    enabled ? glEnable(capability) : glDisable(capability);
}

GLenum BlendFactor(int code)
{
    constexpr GLenum factors[] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_ONE_MINUS_SRC_ALPHA};
    return code >= 0 && code < std::ssize(factors) ? factors[code] : GL_ONE;
}

void ApplyState(const Shader::State& state)
{
    SetEnabled(GL_BLEND, state.SourceBlend != 1 || state.DestinationBlend != 0);
    // Alpha adds up as coverage does, so a capture over a clear background can be laid over something else.
    glBlendFuncSeparate(BlendFactor(state.SourceBlend), BlendFactor(state.DestinationBlend), GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    SetEnabled(GL_DEPTH_TEST, state.DepthTest);
    glDepthMask(state.DepthWrite);
    SetEnabled(GL_CULL_FACE, !state.TwoSided);
    context.State = state;
}

/// Whether the buffer of the window that the context draws into has depths of its own.
bool ReadWindowDepth()
{
    // A context that moves may be drawing into a picture of its own.
    GLint drawn = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asked of an attachment that is none, any other property is an error.
    GLint depthType = GL_NONE;
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawn));
    return depthBits > 0;
}

void CreateContext(SDL_Window* window)
{
    RefuseReopening();
    context.Handle = SDL_GL_CreateContext(window);
    if (!context.Handle)
        Fail();
    context.Window = window;
    context.IsOpen = true;
    // The driver may be gone by the time that statics let go of their objects.
    std::atexit([] { context.IsOpen = false; });
    context.WindowHasDepth = ReadWindowDepth();

    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    glVertexAttrib3f(Gl::Normal, 0, 1, 0);
    glVertexAttrib4f(Gl::Tint, 1, 1, 1, 1);
    ApplyState({});
}

std::string Text(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

/// What a GLX context's renderer tells of itself; nothing under EGL, where there is no current GLX context.
std::optional<unsigned> QueryGlxRenderer(int attribute)
{
    using GetContext = void* (*)();
    using Query = int (*)(int, unsigned*);
    const auto current = reinterpret_cast<GetContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned value = 0;
    if (!current || !query || !current() || !query(attribute, &value))
        return std::nullopt;
    return value;
}

/// Megabytes of graphics memory, by the first that answers: the renderer query of Mesa's GLX, the vendors' memory
/// extensions, and, for a software driver, the machine's memory, which is what such a driver reports as its own.
int ReadMemoryMegabytes(const GraphicsInfo& info)
{
    constexpr int GlxRendererVideoMemory = 0x8187;
    constexpr GLenum TotalAvailableMemoryNvx = 0x9048;
    constexpr GLenum TextureFreeMemoryAti = 0x87FC;
    if (const auto memory = QueryGlxRenderer(GlxRendererVideoMemory); memory && *memory > 0)
        return static_cast<int>(*memory);
    GLint values[4] = {};
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info"))
        glGetIntegerv(TotalAvailableMemoryNvx, values);
    else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo"))
        glGetIntegerv(TextureFreeMemoryAti, values);
    if (values[0] > 0)
        return values[0] / 1024;
    if (info.IsSoftware)
        return static_cast<int>(sysconf(_SC_PHYS_PAGES) / (1024 * 1024 / sysconf(_SC_PAGESIZE)));
    return 0;
}

GraphicsInfo ReadInfo()
{
    Gl::Require();
    GraphicsInfo info{Text(GL_RENDERER), Text(GL_VENDOR), Text(GL_VERSION)};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.MaxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &info.MaxSamples);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &info.MaxDrawBuffers);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    info.ApiLevel = major * 10 + minor;
    info.IsSoftware = info.Name.starts_with("llvmpipe") || info.Name.starts_with("softpipe");
    info.HasSparseTextures = SDL_GL_ExtensionSupported("GL_EXT_sparse_texture");
    info.MemoryMegabytes = ReadMemoryMegabytes(info);
    constexpr int GlxRendererVendorId = 0x8183;
    constexpr int GlxRendererDeviceId = 0x8184;
    info.VendorId = static_cast<int>(QueryGlxRenderer(GlxRendererVendorId).value_or(0));
    info.DeviceId = static_cast<int>(QueryGlxRenderer(GlxRendererDeviceId).value_or(0));
    return info;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QOXA_LEAK_CHECKED 1
#endif
#endif

/// The leak checker looks at the heap after SDL has unloaded the driver, and then reports what the driver keeps for
/// the life of the process from a module it can no longer name. Kept loaded, that memory is still reachable. The race
/// checker, whose suppressions name the driver, ends the run with an error when the driver is unloaded.
void KeepDriverLoaded()
{
#ifdef QOXA_LEAK_CHECKED
    static const bool kept = [] {
        void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        char folder[PATH_MAX] = {};
        if (egl && dlinfo(egl, RTLD_DI_ORIGIN, folder) == 0)
            dlopen((std::string(folder) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)kept;
#endif
}

/// The threads on which the software driver draws pixels, beside the one that hands it the frame.
constexpr int SoftwareDrawingThreads = 3;

/// The software driver draws on a thread for each core it may use, and wakes every one of them for each piece of a
/// frame: with the boutique's dozens of passes a frame, more threads than three spend more time being handed work and
/// waiting for it than drawing, and on a machine whose cores are busy they take them from everything else. Three
/// draw the boutique at the screen's rate while it is dragged; a machine of one core draws on the one that asks. It
/// reads its setting as it starts, and one that its user gave stands.
void LimitSoftwareDrawingThreads()
{
    if (std::getenv("LP_NUM_THREADS"))
        return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    setenv("LP_NUM_THREADS", std::to_string(std::clamp(usable - 1, 0, SoftwareDrawingThreads)).c_str(), 0);
}

/// Each frame the software driver takes megabytes from the heap for its work and frees them at the frame's end; the C
/// library would then give the top of the heap back to the system, and the next frame pay again for every page it
/// touches there. Kept up to a bound, those pages serve frame after frame. Blocks of 32 MiB and more still come from
/// the system and go back to it.
void KeepFreedMemoryForFrames()
{
#ifdef __GLIBC__
    constexpr int OwnPagesBelow = 32 << 20;
    constexpr int KeptAtTheTop = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, OwnPagesBelow);
    mallopt(M_TRIM_THRESHOLD, KeptAtTheTop);
#endif
}

}

void Graphics::PrepareWindow()
{
    KeepDriverLoaded();
    LimitSoftwareDrawingThreads();
    // On X11 the window's context comes through GLX, which hands a software driver's finished frame to the X server
    // in shared memory; through EGL that driver sends the whole picture down the socket each frame, a few ms of the
    // main thread's time. Where GLX cannot make an OpenGL ES 3.0 context, SDL falls back to EGL by itself; the
    // headless driver always uses EGL.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    // With depths of its own, the window can take a frame drawn straight into it (see Surface::AllowWindow).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

namespace {

/// Makes the open context draw into another window, keeping every object made in it; the hidden window that it left,
/// if it was offscreen, closes.
void MoveContext(SDL_Window* window, bool offscreen)
{
    if (SDL_GL_MakeCurrent(window, context.Handle) != 0) {
        // A hidden window made for the move is of no use to anyone else.
        const std::runtime_error failure = Failure();
        if (offscreen)
            SDL_DestroyWindow(window);
        throw failure;
    }
    if (context.IsOffscreen)
        SDL_DestroyWindow(context.Window);
    context.Window = window;
    context.IsOffscreen = offscreen;
    context.WindowHasDepth = ReadWindowDepth();
}

/// A hidden window to draw offscreen in, into which nothing is drawn.
SDL_Window* CreateHiddenWindow()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            Fail();
    }
    // It takes the window's settings all the same: a context that moves into a window later, or out of one, draws
    // only where those match, and a picture 16 pixels on a side costs nothing for its depths.
    Graphics::PrepareWindow();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        Fail();
    return window;
}

void OpenOffscreenUnlessOpen()
{
    if (context.IsOpen)
        return;
    // Before the window, which a refusal would leave behind.
    RefuseReopening();
    SDL_Window* window = CreateHiddenWindow();
    try {
        CreateContext(window);
    } catch (...) {
        SDL_DestroyWindow(window);
        throw;
    }
    context.IsOffscreen = true;
}

}

void Graphics::Open(SDL_Window* window)
{
    if (context.IsOpen && context.IsOffscreen)
        MoveContext(window, false);
    else
        CreateContext(window);
    SDL_GL_SetSwapInterval(1);
    if (Info().IsSoftware)
        KeepFreedMemoryForFrames();
}

void Graphics::OpenOffscreen()
{
    if (context.IsOpen && !context.IsOffscreen)
        MoveContext(CreateHiddenWindow(), true);
    else
        OpenOffscreenUnlessOpen();
}

void Graphics::Close()
{
    if (!context.IsOpen)
        return;
    SDL_GL_DeleteContext(context.Handle);
    if (context.IsOffscreen)
        SDL_DestroyWindow(context.Window);
    context = {.IsClosed = true};
}

const GraphicsInfo& Graphics::Info()
{
    static const GraphicsInfo info = ReadInfo();
    return info;
}

void Gl::Require()
{
    OpenOffscreenUnlessOpen();
}

SDL_Window* Gl::Window()
{
    return context.IsOffscreen ? nullptr : context.Window;
}

bool Gl::WindowHasDepth()
{
    return Window() && context.WindowHasDepth;
}

unsigned Gl::CompressedFormat(TextureFormat format)
{
    const auto withExtension = [](const char* extension, unsigned name) {
        Require();
        return SDL_GL_ExtensionSupported(extension) ? name : 0;
    };
    switch (format) {
    case TextureFormat::ETC_RGB4:
    case TextureFormat::ETC2_RGB: return GL_COMPRESSED_RGB8_ETC2;
    case TextureFormat::ETC2_RGBA1: return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
    case TextureFormat::ETC2_RGBA8: return GL_COMPRESSED_RGBA8_ETC2_EAC;
    case TextureFormat::DXT1: return withExtension("GL_EXT_texture_compression_s3tc", GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    case TextureFormat::DXT5: return withExtension("GL_EXT_texture_compression_s3tc", GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    default: return 0;
    }
}

unsigned Gl::CreateName(GlKind kind)
{
    Require();
    GLuint name = 0;
    switch (kind) {
    case GlKind::Texture: glGenTextures(1, &name); break;
    case GlKind::Buffer: glGenBuffers(1, &name); break;
    case GlKind::VertexArray: glGenVertexArrays(1, &name); break;
    case GlKind::Framebuffer: glGenFramebuffers(1, &name); break;
    case GlKind::Renderbuffer: glGenRenderbuffers(1, &name); break;
    }
    return name;
}

void Gl::DeleteName(GlKind kind, unsigned name)
{
    if (!context.IsOpen)
        return;
    switch (kind) {
    case GlKind::Texture: glDeleteTextures(1, &name); break;
    case GlKind::Buffer: glDeleteBuffers(1, &name); break;
    case GlKind::VertexArray:
        BindVertexArray(0);
        glDeleteVertexArrays(1, &name);
        break;
    case GlKind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    }
}

void Gl::SetState(const Shader::State& state)
{
    if (state != context.State)
        ApplyState(state);
}

void Gl::SetMirrored(bool mirrored)
{
    if (std::exchange(context.Mirrored, mirrored) != mirrored)
        glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void Gl::SetAlphaToCoverage(bool enabled)
{
    if (std::exchange(context.AlphaToCoverage, enabled) != enabled)
        SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, enabled);
}

const Shader::State& Gl::CurrentState()
{
    return context.State;
}

bool Gl::IsMirrored()
{
    return context.Mirrored;
}

bool Gl::HasAlphaToCoverage()
{
    return context.AlphaToCoverage;
}

bool Gl::IsScissored()
{
    return context.Scissor.has_value();
}

unsigned Gl::CurrentProgram()
{
    return context.Program;
}

bool& Gl::IsMultisampled()
{
    return context.Multisampled;
}

void Gl::SetScissor(const std::optional<Rect>& pixels)
{
    if (pixels == context.Scissor)
        return;
    context.Scissor = pixels;
    SetEnabled(GL_SCISSOR_TEST, pixels.has_value());
    if (pixels) {
        const int x = RoundAway(pixels->X);
        const int y = RoundAway(pixels->Y);
        glScissor(x, y, RoundAway(pixels->XMax()) - x, RoundAway(pixels->YMax()) - y);
    }
}

void Gl::UseProgram(unsigned program)
{
    if (std::exchange(context.Program, program) != program)
        glUseProgram(program);
}

void Gl::BindVertexArray(unsigned array)
{
    if (std::exchange(context.VertexArray, array) != array)
        glBindVertexArray(array);
}

void Gl::SetViewport(Rect pixels)
{
    glViewport(RoundAway(pixels.X), RoundAway(pixels.Y), RoundAway(pixels.Width), RoundAway(pixels.Height));
}

void Gl::Clear(std::optional<Color> color, bool depth)
{
    if (color)
        glClearColor(color->R, color->G, color->B, color->A);
    SetState({});
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

unsigned Gl::LinkProgram(std::string_view what, const std::string& prelude, const char* vertex, const char* fragment)
{
    Require();
    const GLuint program = glCreateProgram();
    char message[2048] = "";
    for (const auto& [stage, source] :
         {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}}) {
        const char* parts[] = {"#version 300 es\n", prelude.c_str(), source};
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, std::size(parts), parts, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled)
            glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    if (!*message)
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
    glDeleteProgram(program);
    throw std::runtime_error(fmt::format("{} does not link: {}", what, message));
}

void Gl::ClearTexture(unsigned texture, Color color)
{
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    GlFramebuffer frame;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.Get());
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // A texture is first made while a draw binds it, after that draw's blending and depth are set: they stay.
    const Shader::State state = context.State;
    const std::optional<Rect> scissor = context.Scissor;
    SetScissor({});
    Clear(color, false);
    SetScissor(scissor);
    SetState(state);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
}

DrawStats& Gl::Counts()
{
    return context.Counts;
}
