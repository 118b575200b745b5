#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Button;
class Label;
}

/// Splits a list into pages, and drives a previous button, a next button and a label.
class PageContainer : public Component {
public:
    int ElementPerPage = 6;
    /// Counted from 0.
    int CurrentPage = 0;
    /// The number of pages as last worked out.
    int Max = 0;
    /// With the page, counted from 1, and the number of pages.
    std::string Format = "{0}/{1}";
    Handle<Ui::Label> Details;
    Handle<Ui::Button> PreviousBtn;
    Handle<Ui::Button> NextBtn;

    /// Calls back with the items of each page shown, the first inside this call. A page beyond the last is the last.
    template <class T>
    void Init(std::vector<T> list, std::type_identity_t<std::function<void(std::vector<T>)>> onPageChanged, int toPage)
    {
        _count = static_cast<int>(list.size());
        _showRange = [list = std::move(list), onPageChanged = std::move(onPageChanged)](int first, int end) {
            onPageChanged({list.begin() + first, list.begin() + end});
        };
        ShowPage(std::max(std::min(toPage, MaxPage() - 1), 0));
    }

    /// The number of pages; 0 for an empty list. Also kept in `Max`.
    int MaxPage() { return Max = (_count + ElementPerPage - 1) / ElementPerPage; }
    void UpdateUI();

protected:
    void OnFirstFrame() override;

private:
    void Turn(int pages);
    void ShowPage(int page);

    int _count = 0;
    std::function<void(int first, int end)> _showRange;
};
