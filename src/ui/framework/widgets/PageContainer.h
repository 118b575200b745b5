#pragma once

#include "engine/scene/Component.h"

#include <any>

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
        const auto items = std::make_shared<const std::vector<T>>(std::move(list));
        _count = static_cast<int>(items->size());
        _list = items;
        _showRange = [items, onPageChanged = std::move(onPageChanged)](int first, int end) {
            onPageChanged({items->begin() + first, items->begin() + end});
        };
        ShowPage(std::max(std::min(toPage, MaxPage() - 1), 0));
    }

    /// The items of one page of the list given to `Init`, of the same class; none for a page beyond them.
    template <class T> std::vector<T> GetPageList(int page) const
    {
        const auto& items = *std::any_cast<const std::shared_ptr<const std::vector<T>>&>(_list);
        const auto [first, end] = PageRange(page);
        return {items.begin() + first, items.begin() + end};
    }

    /// The number of pages; 0 for an empty list. Also kept in `Max`.
    int MaxPage() { return Max = (_count + ElementPerPage - 1) / ElementPerPage; }
    void UpdateUI();

protected:
    void OnFirstFrame() override;

private:
    void Turn(int pages);
    void ShowPage(int page);
    std::pair<int, int> PageRange(int page) const;

    int _count = 0;
    std::any _list;
    std::function<void(int first, int end)> _showRange;
};
