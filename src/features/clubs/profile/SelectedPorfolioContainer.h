#pragma once

#include "data/Rows.h"
#include "engine/scene/Component.h"
#include "runtime/Bytes.h"

#include <functional>

class Texture2D;

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
class Widget;
}

/// The large view of one portfolio entry, from which its picture can be saved to the gallery. The profile panel has
/// one for landscape pictures and one for portrait ones.
class SelectedPorfolioContainer : public Component {
public:
    Handle<SceneObject> Container;
    Handle<SceneObject> LoadingIcon;
    Handle<Ui::Button> CloseBtn, DownloadBtn;
    Handle<Ui::Label> TitleLabel, RankLabel, ScoreLabel;
    Handle<Ui::Sprite> ImageContestType;
    Handle<Ui::Picture> Texture;

    /// Runs once the picture is in the gallery, never when the download or the save failed.
    std::function<void(const Handle<SelectedPorfolioContainer>&)> OnDownloadClicked;
    std::function<void(const Handle<SelectedPorfolioContainer>&)> OnCloseClicked;
    std::string TexturePath;

    void Init(const std::string& title, const std::string& rank, const std::string& score,
              const std::string& texturePath, const Ptr<DB::Contest>& contest);
    void Close();
    void SaveToGallery(Bytes bytes);
    void Destroy();

    /// The sprite that stands for a contest's kind; empty for another kind.
    static std::string ContestTypeSprite(const DB::Contest& contest);

protected:
    void OnCreate() override;

private:
    void CloseStep();
    void Download();
    void ShowPicture(const Handle<::Texture2D>& texture);

    /// The frame shows the entry's own picture, which can be saved, not the one that says it cannot be had.
    bool _hasPicture = false;
};
