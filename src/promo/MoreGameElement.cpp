/*
 * Fills one row of the list from a game record and sends its taps to the store page. Awake finds
 * the controls and hooks up the buttons, so it has to run before Init, which writes the record
 * into those controls and then takes a snapshot of their alphas. SetFade scales from that
 * snapshot, not from the current colours. Controls that were not found stay null and are passed
 * over.
 */
#include "promo/MoreGameElement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/MoreGameManager.h"
#include "resources/ResourceDataBase.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"

namespace {

// Null covers both a missing child and a child without the component, so callers test one pointer.
template <class T>
T* Part(engine::Node* root, const char* path) {
    engine::Node* n = root->Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

} // namespace

void MoreGameElement::Awake() {
    engine::Node* n = node();
    BgImage = n->GetComponent<engine::Image>();
    IconImage = Part<engine::Image>(n, "icon");
    NameText = Part<engine::Text>(n, "name");
    NewImage = Part<engine::Image>(n, "new");
    BtnDownLoad = Part<engine::Image>(n, "btnDownload");
    DownLoadText = Part<engine::Text>(n, "btnDownload/text");
    if (!BgImage || !IconImage || !NameText || !NewImage || !BtnDownLoad)
        engine::Log::Warning("more-games row " + n->name + ": a control is missing");
    if (auto* b = n->GetComponent<engine::Button>()) Extension::AddListener(b, [this] { OnClick(); });
    if (BtnDownLoad)
        if (auto* b = BtnDownLoad->node()->GetComponent<engine::Button>()) Extension::AddListener(b, [this] { OnClick(); });
}

void MoreGameElement::Init(const MoreGameItem& item, int rowIndex) {
    _moreGameItem = item;
    index = rowIndex;
    if (rowIndex % 2 == 1) {
        if (BgImage) BgImage->color = OddRowColor;
        if (BtnDownLoad) BtnDownLoad->SetSprite(ResourceDataBase::SpriteGet(OddButtonFolder, OddButtonSprite));
        if (DownLoadText) DownLoadText->color = OddLabelColor;
    }

    std::shared_ptr<const engine::Sprite> icon;
    std::string name;
    // A built-in entry (Id 20001, say) needs neither bundle nor manager; a catalogue entry without
    // a manager gets no icon and its plain Name.
    if (item.IsBuiltIn()) {
        icon = ResourceDataBase::SpriteGet("Moregame", item.Icon);
        name = MoreGameLocalAdsList::LocalText(item.Name);
        engine::Log::Info(item.Name);
    } else {
        const MoreGameManager* manager = MoreGameManager::Instance;
        icon = manager ? manager->GetMoreGameItemIconSprite(item) : nullptr;
        name = manager ? manager->GetMoreGameItemNameText(item) : item.Name;
    }
    if (IconImage) {
        // A bundle without the picture: no icon rather than a blank square.
        IconImage->node()->SetActive(icon != nullptr);
        if (icon) IconImage->SetSprite(icon);
    }
    if (NameText) NameText->text = name;
    if (NewImage) NewImage->node()->SetActive(item.IsHot);
    // Last, so that the snapshot holds the colours set above; it also puts the fade back to 1.
    CaptureLook();
}

void MoreGameElement::OnClick() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
    const MoreGameItem* item = _moreGameItem ? &*_moreGameItem : nullptr;
    if (MoreGameManager::Instance) {
        MoreGameManager::Instance->OnClick(item, Utm);
    } else {
        // No catalogue object in this scene: the same link, built without it.
        engine::Application::OpenURL(MoreGameManager::StoreLink(item ? *item : MoreGameLocalAdsList::MoreGameAds[0], Utm));
    }
}

// Takes the present alphas as full opacity, so it must not run on a row that SetFade has dimmed:
// the dimmed values would become the new full ones.
void MoreGameElement::CaptureLook() {
    looks_.clear();
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> texts;
    node()->GetComponentsInChildren(images, true);
    node()->GetComponentsInChildren(texts, true);
    for (auto* i : images) looks_.push_back({i, false, i->color.a});
    for (auto* t : texts) looks_.push_back({t, true, t->color.a});
    fade_ = 1;
}

// A part whose own alpha is 0.8 gets 0.4 at fade 0.5 and 0.8 again at 1, since the factor is
// applied to the stored alpha.
void MoreGameElement::SetFade(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == fade_) return;
    if (looks_.empty()) CaptureLook();
    // Assigned after CaptureLook, which sets fade_ to 1.
    fade_ = alpha;
    for (const Look& l : looks_) {
        if (l.isText) static_cast<engine::Text*>(l.part)->color.a = l.alpha * alpha;
        else static_cast<engine::Image*>(l.part)->color.a = l.alpha * alpha;
    }
    node()->SetActive(alpha > 0);
}
