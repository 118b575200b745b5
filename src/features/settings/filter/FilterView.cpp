/*
 * Draws the filter panel: the groups in one list, the options of the open group in another. The
 * cells bind to their rows and send taps back through the rows' commands, so no view changes the
 * filter record itself. One option cell serves all kinds, showing a caption, colour, picture or
 * text field as the row's type and values ask. When the view model flips SubElementChanged, the
 * panel resets its scroll position, fades the new options in and shows or hides the note about an
 * empty list.
 */
#include "engine/scene/SceneObject.h"
#include "features/settings/filter/FilterViewModel.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class FilterElementView : public BaseCollectionViewCell<FilterElementViewModel> {
public:
    Handle<Ui::Label> LabelFilterDetail;
    Handle<Ui::Sprite> FilteredDot;
    Handle<Ui::Button> Button;

private:
    void Bind(BindingSet<FilterElementViewModel>& set) override
    {
        set.Text(LabelFilterDetail, &FilterElementViewModel::FilterDetail);
        set.Active(FilteredDot, &FilterElementViewModel::FilterEnabled);
        set.Click(Button, &FilterElementViewModel::SelectFilterTypeCommand);
        // ItemSelected marks the open group on the button, apart from the dot, which tells that
        // the group narrows the list; a group can have either, both or neither.
        set.Call(
            this, [this](bool isOpen) { Button->GetComponent<Ui::Widget>()->SetOn(isOpen); },
            &FilterElementViewModel::ItemSelected);
    }
};

class FilterSubElementView : public BaseCollectionViewCell<FilterSubElementViewModel> {
    static constexpr int BrandPictureHeight = 52;

public:
    Handle<Ui::Label> LabelName;
    Handle<Ui::Sprite> ColorSprite, MutliColorSprite;
    Handle<Ui::Picture> Picture;
    Handle<Ui::Button> Button;
    Handle<Ui::InputField> Input;

private:
    using Row = FilterSubElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        const auto isSearch = [](const Row& row) { return row.Type == FilterSubListType::Search; };
        // Left empty rather than hidden, the caption keeps the tick at the row's end.
        set.Text(LabelName, [](const Row& row) { return row.ShowName ? row.FilterName : std::string(); });
        set.Active(LabelName, [=](const Row& row) { return !isSearch(row); });
        set.Active(Input, isSearch);
        set.Active(ColorSprite, &Row::IsColor);
        set.Tint(ColorSprite, &Row::SpriteColor);
        set.Active(MutliColorSprite, &Row::IsMutliColor);
        set.Active(Picture, [](const Row& row) { return !row.PicturePath.empty(); });
        set.Picture(Picture, &Row::PicturePath);
        // A feature's icon and a category's picture (a furniture type's too) are white shapes, which take the colour
        // of the text, as they do in the lists' strips; a brand's picture keeps its own colours.
        set.Tint(Picture, [](const Row& row) {
            const bool isShape = row.Type == FilterSubListType::Feature || row.Type == FilterSubListType::Category;
            return isShape ? Ui::Theme::ColorOf("mute") : Color(1, 1, 1, 1);
        });
        set.Call(
            this, [this](bool isTicked) { Button->GetComponent<Ui::Widget>()->SetOn(isTicked); }, &Row::FilterEnabled);

        // A brand's picture, its name written out, stands at the row's height and keeps its proportions.
        if (ViewModel()->Type == FilterSubListType::Brand) {
            // A box of 156 by 52, three times as wide as high; Contain fits the picture inside it
            // without stretching.
            Picture->SetDimensions(BrandPictureHeight * 3, BrandPictureHeight);
            Picture->SetFit(Ui::PictureFit::Contain);
        }
        // Set once here, not bound: FilterDetail is a plain string and gives no notice of a
        // change. For a running search it is the text searched for.
        Input->SetText(ViewModel()->FilterDetail);
        Input->SelectAllOnFocus = true;
        Input->Submitted.Add(this, &FilterSubElementView::Search);
        Button->Clicked.Add(this, &FilterSubElementView::OnTapped);
    }

    void OnTapped()
    {
        // A tap toggles an ordinary option, and stops a search that is running. On an idle search
        // it only moves the focus in or out of the field, as there is no text to search for until
        // Return.
        if (ViewModel()->Type != FilterSubListType::Search || ViewModel()->FilterEnabled)
            ViewModel()->SelectTaskCommand.Execute();
        else
            Input->SetFocused(!Input->IsFocused());
    }

    /// The search runs on Return, with the text as typed but in lower case; an empty text asks nothing.
    void Search()
    {
        // Lower case is applied before the row keeps the text, so "Red Dress" is stored, and shown
        // later, as "red dress".
        if (const std::string text = Input->Text(); !text.empty())
            ViewModel()->SelectTaskCommand.Execute(Strings::ToLower(text));
    }
};

class FilterView : public BaseCollectionViewController<FilterViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> CloseButton, Outside, ResetFilterButton;
    Handle<ViewKit::UICollectionView> SubElementCollectionView;
    Handle<Ui::ScrollView> SubElementScrollView;
    Handle<Ui::Label> NoOptionsLabel;

private:
    void Bind(BindingSet<FilterViewModel>& set) override
    {
        set.Click(CloseButton, &FilterViewModel::CloseCommand);
        set.Click(Outside, &FilterViewModel::CloseCommand);
        set.Click(ResetFilterButton, &FilterViewModel::ResetCommand);
        set.Active(ResetFilterButton, &FilterViewModel::ResetFilterButtonEnabled);
        set.Items(CollectionView, &FilterViewModel::Collection);
        set.Items(SubElementCollectionView, &FilterViewModel::SubElementCollection);
        set.Watch(this, &FilterView::FadeInOptions, &FilterViewModel::SubElementChanged);
        // The flag's value means nothing, so the lambda ignores it and looks at the collection,
        // which the view model refills before it flips the flag.
        set.Call(
            this, [this](bool) { NoOptionsLabel->GetObject()->SetActive(ViewModel()->SubElementCollection.IsEmpty()); },
            &FilterViewModel::SubElementChanged);
    }

    void FadeInOptions()
    {
        const auto panel = SubElementScrollView->GetPanel();
        SubElementScrollView->ResetPosition();
        // A group opened during the last fade would otherwise leave two tweens driving the same
        // alpha. The old one ends first, then the alpha drops to 0 and the new fade starts after a
        // delay of 0.1.
        Tweens::Kill(panel);
        panel->SetAlpha(0);
        Tweens::Fade(panel, 1, 1).SetDelay(0.1f);
    }
};

DESCRIBE(FilterElementView)
{
    Base<BaseCollectionViewCell<FilterElementViewModel>>();
    FIELDS(LabelFilterDetail, FilteredDot, Button);
}

DESCRIBE(FilterSubElementView)
{
    Base<BaseCollectionViewCell<FilterSubElementViewModel>>();
    FIELDS(LabelName, ColorSprite, MutliColorSprite, Picture, Button, Input);
}

DESCRIBE(FilterView)
{
    Base<BaseCollectionViewController<FilterViewModel>>();
    // The mark ties this class to its view path; the two must change together.
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/FilterView"));
    FIELDS(CloseButton, Outside, ResetFilterButton, SubElementCollectionView, SubElementScrollView, NoOptionsLabel);
}
