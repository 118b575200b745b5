#pragma once

#include "kits/binding/TargetBinding.h"

namespace Ui {
class Atlas;
class Picture;
}

namespace Vessa::Loader {
class UITextureLoader;
}

namespace Corvane::Bindwell::Binding::Vessa::Target {

/// Shows the picture of a file name, which arrives later. Anything but a text clears it.
class BnxUITextureMainTextureTargetBinding final : public TargetBinding {
public:
    explicit BnxUITextureMainTextureTargetBinding(const Handle<Ui::Picture>& picture);

    void SetValue(const Value& value) override;
    void Dispose() override;

private:
    Handle<::Vessa::Loader::UITextureLoader> _loader;
};

/// Replaces an atlas's textures or its sprite data with those of a file.
class BnxUIAtlasChangeContentTargetBinding final : public TargetBinding {
public:
    enum class Content { MainTexture, Data };

    BnxUIAtlasChangeContentTargetBinding(const Handle<Ui::Atlas>& atlas, Content content);

    void SetValue(const Value& value) override;
    void Dispose() override;

private:
    Content _content;
    Handle<::Vessa::Loader::UITextureLoader> _loader;
};

}
