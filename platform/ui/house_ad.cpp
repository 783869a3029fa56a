/*
 * Builds the house ad as a canvas of widgets in the current world and runs its countdown. Install
 * registers Present as the presenter; Present creates the objects and moves the show into the
 * panel, Update counts down and reveals the close button, and Close or OnDestroy ends the show.
 * Both endings go through Finish, which reports the result once, so the callback in the show gets
 * its answer however the panel goes away.
 */
#include "platform/ui/house_ad.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine::ui {
namespace {

constexpr int kOnTop = 30000;  // above every game canvas

SceneObject* AddWidget(World& world, SceneObject& parent, const char* name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 size, glm::vec2 at) {
    SceneObject* o = world.CreateObject(name);
    o->Transform().SetParent(&parent.Transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    o->Transform().SetLocalPosition({at, 0.0f});
    return o;
}

Text* AddText(SceneObject& o, const std::string& s, float size, Color c) {
    auto* t = o.AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels do not take pointer hits, so a press on the button's text reaches the button and not
    // the label.
    t->raycastTarget = false;
    return t;
}

}  // namespace

void HouseAdPanel::Install() {
    SetHouseAdPresenter([](HouseAdShow show) { Present(std::move(show)); });
}

HouseAdPanel* HouseAdPanel::Present(HouseAdShow show) {
    World* world = World::Current();
    // The finish callback must run here too, or whoever asked for the show would wait for a result
    // that no panel will send.
    if (!world) {
        if (show.finish) show.finish(false);  // nowhere to draw: the show ends at once
        return nullptr;
    }
    SceneObject* root = world->CreateObject("HouseAd");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    // The event system tests canvases with a higher order first, so the panel gets touches before
    // the game's widgets.
    canvas->sortingOrder = kOnTop;
    canvas->scaleMode = CanvasScale::ScaleWithScreenSize;
    canvas->matchWidthOrHeight = 0.5f;
    const glm::vec2 c(0.5f);
    SceneObject* dim = AddWidget(*world, *root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim->AddComponent<Image>()->color = {0.02f, 0.03f, 0.06f, 0.85f};  // takes every touch
    SceneObject* card = AddWidget(*world, *dim, "Card", c, c, {760, 460}, {0, 0});
    auto* frame = card->AddComponent<Image>();
    frame->sprite.SetName("UI/Frame");
    frame->type = ImageType::Sliced;
    AddText(*AddWidget(*world, *card, "Title", c, c, {700, 70}, {0, 160}), "英雄之城 Hero City", 44,
            {1.0f, 0.85f, 0.3f, 1.0f})
        ->effect = TextEffect::Outline;
    AddText(*AddWidget(*world, *card, "Body", c, c, {660, 150}, {0, 40}),
            "\uf0e7 守护城市，击退入侵者！\nSave the city from the invaders!", 28, Color::White());
    // Has to be read before `show` is moved into the panel below.
    if (show.rewarded) {
        AddText(*AddWidget(*world, *card, "Reward", c, c, {660, 40}, {0, -70}),
                "\uf005 看完即得奖励 · Watch to the end for your reward", 22,
                {0.6f, 1.0f, 0.6f, 1.0f});
    }
    auto* panel = root->AddComponent<HouseAdPanel>();
    panel->show_ = std::move(show);
    // A negative countdown counts as zero, which makes the ad closable at once.
    panel->left_ = std::max(0.0, panel->show_.countdownSeconds);
    panel->countdown_ = AddText(*AddWidget(*world, *card, "Countdown", c, c, {300, 60}, {0, -150}),
                                "", 34, Color::White());
    SceneObject* close = AddWidget(*world, *card, "Close", {1, 1}, {1, 1}, {72, 72}, {-44, -44});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->sprite.SetName("UI/Button");
    closeImage->type = ImageType::Sliced;
    AddText(*AddWidget(*world, *close, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "\uf00d", 34,
            Color::White());
    panel->close_ = close->AddComponent<Button>();
    // The listener holds a handle instead of the bare pointer and checks it on each click, in case
    // the panel has gone.
    Handle<HouseAdPanel> self(panel);
    panel->close_->onClick.AddListener([self] {
        if (HouseAdPanel* p = self.Get()) p->Close();
    });
    // Hidden while time remains; Update activates it when the countdown ends.
    close->SetActive(panel->left_ <= 0.0);
    // Fills the countdown label now, so it is not empty until the next update.
    panel->Update();
    return panel;
}

void HouseAdPanel::Update() {
    // Real time: an ad shown over a paused game still counts down.
    if (left_ > 0.0) left_ = std::max(0.0, left_ - double(Time::UnscaledDeltaTime()));
    if (countdown_) {
        // Rounds up, so 2.3 seconds left reads 3 and the label does not show 0 while time remains.
        countdown_->SetText(left_ > 0.0 ? std::to_string(int(std::ceil(left_)))
                                        : std::string("\uf00c"));
    }
    // The ActiveSelf test makes this a single switch-on, not one in every update after the end.
    if (close_ && left_ <= 0.0 && !close_->Object().ActiveSelf()) close_->Object().SetActive(true);
}

void HouseAdPanel::Close() {
    // Reports before the object is destroyed, while the panel's state is still intact. The Finish
    // in OnDestroy then does nothing.
    Finish();
    GetWorld().Destroy(&Object());
}

void HouseAdPanel::Finish() {
    if (finished_) return;
    // Set before the callback runs, so a callback that closes the panel again does not get a
    // second result.
    finished_ = true;
    // True only when the countdown has run out: with 0.4 seconds left the show ends as not
    // completed.
    if (show_.finish) show_.finish(left_ <= 0.0);
}

void HouseAdPanel::OnDestroy() {
    // Covers a panel removed without Close, such as with its scene.
    Finish();
}

}  // namespace engine::ui
