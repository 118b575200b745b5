#include "ui/framework/bindings/PictureTargetBindings.h"

#include "bundles/UITextureLoader.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/FileRequest.h"
#include "kits/binding/BindingTrace.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Picture.h"
#include "ui/framework/widgets/GlintAtlasHelper.h"

using Vessa::Loader::UITextureLoader;

namespace Corvane::Bindwell::Binding::Vessa::Target {

namespace {

std::string FileNameOf(const Value& value)
{
    return value.GetKind() == Value::Kind::Text ? value.ToString() : "";
}

}

BnxUITextureMainTextureTargetBinding::BnxUITextureMainTextureTargetBinding(const Handle<Ui::Picture>& picture)
    : TargetBinding(picture)
{
    if (!picture)
        BindingTrace::Write(TraceLevel::Error, "Error - UITexture is null in BnxUITextureMainTextureTargetBinding");
}

void BnxUITextureMainTextureTargetBinding::SetValue(const Value& value)
{
    if (!HasTarget())
        return;
    const std::string fileName = FileNameOf(value);
    if (!_loader && !fileName.empty()) {
        const auto picture = Target<Ui::Picture>();
        _loader = UITextureLoader::Get(picture->GetObject());
        _loader->TextureLoaded = [picture](const Handle<Texture2D>& texture) {
            if (texture)
                texture->WrapMode = TextureWrapMode::Clamp;
            if (picture)
                picture->SetMainTexture(texture);
        };
    }
    if (_loader && _loader->FileName() != fileName)
        _loader->SetFileName(fileName);
}

void BnxUITextureMainTextureTargetBinding::Dispose()
{
    Destroy(std::exchange(_loader, nullptr));
}

BnxUIAtlasChangeContentTargetBinding::BnxUIAtlasChangeContentTargetBinding(const Handle<Ui::Atlas>& atlas,
                                                                           Content content)
    : TargetBinding(atlas), _content(content)
{
    if (!atlas)
        BindingTrace::Write(TraceLevel::Error, "Error - UIAtlas is null in BnxUIAtlasChangeContentTargetBinding");
}

void BnxUIAtlasChangeContentTargetBinding::SetValue(const Value& value)
{
    const std::string fileName = FileNameOf(value);
    const auto atlas = Target<Ui::Atlas>();
    if (!atlas || fileName.empty())
        return;

    if (_content == Content::MainTexture) {
        _loader = UITextureLoader::Get(atlas->GetObject());
        _loader->TextureListLoaded = std::bind_front(&GlintAtlasHelper::LoadAtlasTextures, atlas);
        _loader->SetFileName(fileName);
        return;
    }
    ::Vessa::IO::FileRequest request;
    request.Load(fileName);
    if (request.Loaded) {
        GlintAtlasHelper::LoadSpriteData(atlas, std::string(request.Data.begin(), request.Data.end()));
        atlas->MarkChanged();
    }
}

void BnxUIAtlasChangeContentTargetBinding::Dispose()
{
    Destroy(std::exchange(_loader, nullptr));
}

}
