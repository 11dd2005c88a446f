#pragma once
// One row of the more-games list: background, icon, name, the "new" badge and the
// download button. The row's own Image is its background; the controls are its
// children "icon", "name", "new" and "btnDownload" (label "btnDownload/text").
//
//   | row                 | background            | download button             |
//   |---------------------|-----------------------|-----------------------------|
//   | even (0, 2, ...)    | as designed (white)   | as designed (green)         |
//   | odd (1, 3, ...)     | tinted (5, 200, 48)   | "MenuScreen/btnbg2" (cream) |
//
//   | game                   | icon                          | name                       |
//   |------------------------|-------------------------------|----------------------------|
//   | catalogue (Id < 20000) | the bundle's Icon picture     | the catalogue's name text  |
//   | built-in (Id >= 20000) | "Moregame" sprite named Icon  | the built-in table's Name  |
//
// The badge shows exactly when the game is hot. A tap on the row or its button opens
// the game's store page (utm "_MoreGameItem").
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "promo/MoreGameItem.h"

namespace engine {
class Image;
class Text;
}

class MoreGameElement : public engine::Component {
public:
    static constexpr engine::Color OddRowColor{5 / 255.0f, 200 / 255.0f, 48 / 255.0f, 1};
    static constexpr const char* OddButtonFolder = "MenuScreen";
    static constexpr const char* OddButtonSprite = "btnbg2";
    // The download label on the cream button: the row's dark green, white would not read.
    static constexpr engine::Color OddLabelColor{0.08f, 0.42f, 0.2f, 1};
    static constexpr const char* Utm = "_MoreGameItem";

    engine::Image* BgImage = nullptr;
    engine::Image* IconImage = nullptr;
    engine::Image* BtnDownLoad = nullptr;
    engine::Image* NewImage = nullptr;
    engine::Text* NameText = nullptr;
    engine::Text* DownLoadText = nullptr;
    std::optional<MoreGameItem> _moreGameItem;
    int index = -1;

    void Init(const MoreGameItem& item, int rowIndex);
    // Click sound, then the store page of the row's game.
    void OnClick();

    // The list fades rows out as they slide under its edges: every Image and Text of
    // the row at alpha x its own. Hidden at 0.
    void SetFade(float alpha);
    float Fade() const { return fade_; }

    void Awake() override;

private:
    void CaptureLook();
    struct Look {
        engine::Component* part;
        bool isText;
        float alpha;
    };
    std::vector<Look> looks_;
    float fade_ = 1;
};
