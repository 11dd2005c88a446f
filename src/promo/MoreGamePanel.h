#pragma once
// The more-games list: every promoted game of the catalogue (the built-in entries when
// there is none) as a row, in a list dragged up and down inside the panel. Opened from
// the home page by template name; it shows itself at its start step.
//
//   | step          | what happens                                                   |
//   |---------------|----------------------------------------------------------------|
//   | Start (Show)  | back key "MoreGamePanel" (time scale 1); one row per game,     |
//   |               | cloned from the template row: scale 1, anchored (0, y0 - 120i) |
//   |               | with y0 the template row's y; template hidden; content height |
//   |               | 120 x rows                                                     |
//   | close, back   | click, then Hide: the panel is destroyed                       |
//   | OnDestroy     | the back-key entry goes                                        |
//
// Layout (paths below the panel's node, template settings of the same names):
//   "viewport"  the visible window of the list; a drag that starts inside it scrolls
//   "content"   the rows' parent, anchored to the viewport's top; y 0 shows the first row
//   "item"      the template row (a MoreGameElement made from "itemTemplate")
//   "coverTop", "coverBottom"  opaque strips of the panel's paper just above and below
//               the viewport, drawn over the rows. The engine does not clip, so a row
//               is drawn whole: it fades out as it slides under a strip and is gone
//               before it could stick out beyond it. A drag ends on a whole row.
//   "thumb"     optional scroll bar thumb, shown while the list is longer than its window
//   "btnClose"  the close button
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/PointerEvents.h"
#include "promo/MoreGameItem.h"
#include "screens/BasePopupPanel.h"

namespace engine { class Node; }
class MoreGameElement;

class MoreGamePanel : public BasePopupPanel,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IScrollHandler {
public:
    static inline MoreGamePanel* Instance = nullptr;
    static constexpr const char* BackKeyName = "MoreGamePanel";
    static constexpr float RowSpacing = 120;

    // The scroll content area and the template row placed in it.
    engine::Node* content = nullptr;
    engine::Node* item = nullptr;

    void Show() override;
    // Destroys the panel.
    void Hide() override;
    bool OnBackKeyPressed(const std::string& key) override;
    void OnBtnCloseClick();

    // The rows made by Show, in list order.
    const std::vector<MoreGameElement*>& Rows() const { return rows_; }
    // The games the list shows: the catalogue when it holds any, else the built-in entries.
    static std::vector<MoreGameItem> Games();

    // Scrolling: content y from 0 (first row at the top) to MaxScroll().
    float Scroll() const;
    void SetScroll(float y);
    float MaxScroll() const;
    // Where the list comes to rest from y: the nearest whole-row position, or the end.
    float RestingScroll(float y) const;
    // Glides to y (real time), as after a drag.
    void SettleAt(float y);
    bool Settling() const { return settling_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // The mouse wheel: a row a line, settling on a row as a throw does.
    void OnScroll(engine::PointerEventData& e) override;
    void Configure(const nlohmann::json& settings) override;

private:
    void FadeRows();
    void PlaceThumb();

    struct Paths {
        std::string viewport = "panel/viewport";
        std::string content = "panel/viewport/content";
        std::string item = "panel/viewport/content/item";
        std::string coverTop = "panel/coverTop";
        std::string coverBottom = "panel/coverBottom";
        std::string thumb = "panel/scrollbar/thumb";
        std::string close = "panel/btnClose";
        std::string itemTemplate = "MoreGameElement";
    } paths_;
    engine::Node* viewport_ = nullptr;
    engine::Node* coverTop_ = nullptr;
    engine::Node* coverBottom_ = nullptr;
    engine::Node* thumb_ = nullptr;
    std::vector<MoreGameElement*> rows_;
    bool shown_ = false;
    bool registered_ = false;
    bool dragging_ = false;
    bool settling_ = false;
    float settleTarget_ = 0;
    float velocity_ = 0;  // design units per real second, while dragging
    double lastDragTime_ = 0;
};
