/*
 * Registers a panel with the UIManager under its scene kind and panel kind, then turns each
 * BtnCtrl entry into a working button with label, image, action, press animation and sound.
 * InitPanelType runs both steps in that order, and PlainPanel extends it to show itself
 * afterwards. GetPanel finds other panels through the same UIManager, using this panel's own scene
 * kind. Press animations are chains of tweens started by the click listener added here.
 */
#include "ui/base_panel.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/button_sound.h"
#include "ui/ui_manager.h"

using engine::SceneObject;
using engine::Tween;

void BasePanel::PanelInfo::Describe(engine::TypeBuilder<PanelInfo>& t) {
    t.Name("BasePanel.PanelInfo")
        .Field("name", &PanelInfo::name)
        .Field("scenceType", &PanelInfo::scenceType)
        .Field("panelType", &PanelInfo::panelType);
}

void BasePanel::BtnCtrl::Describe(engine::TypeBuilder<BtnCtrl>& t) {
    t.Name("BasePanel.BtnCtrl")
        .Field("button", &BtnCtrl::button)
        .Field("buttonName", &BtnCtrl::buttonName)
        .Field("sprite", &BtnCtrl::sprite)
        .Field("isUseSpriteScale", &BtnCtrl::isUseSpriteScale)
        .Field("tweenEffect", &BtnCtrl::tweenEffect)
        .Field("ignoreBtnAudio", &BtnCtrl::ignoreBtnAudio)
        .Field("action", &BtnCtrl::action);
}

void BasePanel::InitPanelType() {
    UIManager::Instance()->AddPanel(panelInfo.scenceType, panelInfo.panelType, &Object());
    InitBtnInfo();
}

void BasePanel::InitBtnInfo() {
    for (size_t i = 0; i < btnCtrls.size(); ++i) {
        BtnCtrl& ctrl = btnCtrls[i];
        engine::ui::Button* button = ctrl.button.Get();
        // An entry without a button is reported and skipped but stays in the list, so the
        // positions of later entries do not shift.
        if (!button) {
            GetWorld().ReportContent(fmt::format("{}: BasePanel btnCtrls {} has no button",
                                                 engine::ObjectPath(Object()), i),
                                     true);
            continue;
        }
        SceneObject& widget = button->Object();
        if (!ctrl.buttonName.empty()) {
            if (SceneObject* label = widget.FindChild("Text")) {
                if (auto* text = label->GetComponent<engine::ui::Text>())
                    text->SetText(ctrl.buttonName);
            }
        }
        if (!ctrl.sprite.Empty()) {
            auto* image = widget.GetComponent<engine::ui::Image>();
            auto sprite = ctrl.sprite.Get();
            // A sprite that does not resolve is reported and leaves the image as it was; a widget
            // without an Image is passed over silently.
            if (!sprite) {
                GetWorld().ReportContent(
                    fmt::format("{}: BasePanel btnCtrls {} sprite \"{}\" does not resolve",
                                engine::ObjectPath(Object()), i, ctrl.sprite.Name()),
                    true);
            } else if (image) {
                image->SetSprite(sprite);
                if (ctrl.isUseSpriteScale) image->SetNativeSize();
            }
        }
        // Assigned before the AddListener calls below, because the assignment replaces the whole
        // event and would drop an animation or sound added earlier.
        button->onClick = ctrl.action;
        button->onClick.RemoveAllListeners();
        button->onClick.CheckCalls(*this, fmt::format("btnCtrls {} action", i));
        if (ctrl.tweenEffect != TweenEffectTypeButton::NONE) {
            const auto effect = ctrl.tweenEffect;
            // The listener outlives this loop, so it keeps a handle and asks for the widget again
            // at each click.
            engine::Handle<SceneObject> target(&widget);
            button->onClick.AddListener([target, effect] {
                if (SceneObject* w = target.Get()) ButtonDownAnimate(*w, effect);
            });
        }
        if (!ctrl.ignoreBtnAudio) button->onClick.AddListener([] { PlayButtonClickSound(); });
    }
}

SceneObject* BasePanel::GetPanel(PanelType kind, bool gameFalse) {
    // This panel's own visibility is set before the lookup, so it changes even when no panel of
    // that kind is found. If the lookup returns this very panel, the later SetActive(true) wins
    // over gameFalse.
    Object().SetActive(gameFalse);
    SceneObject* panel = UIManager::Instance()->GetPanel(panelInfo.scenceType, kind);
    if (panel) panel->SetActive(true);
    return panel;
}

SceneObject* BasePanel::GetPanel(PanelType kind) {
    return UIManager::Instance()->GetPanel(panelInfo.scenceType, kind);
}

void BasePanel::ButtonDownAnimate(SceneObject& w, TweenEffectTypeButton effect) {
    using E = TweenEffectTypeButton;
    const glm::vec3 p = w.Transform().LocalPosition();
    // Later steps run after this function has returned, when the widget may be gone; the handle
    // lets them skip their work then.
    engine::Handle<SceneObject> h(&w);
    // Each "then" starts from the previous step's completion.
    auto then = [h](auto step) {
        return [h, step] {
            if (SceneObject* o = h.Get()) step(*o);
        };
    };
    switch (effect) {
        case E::NONE:
        case E::CENTERMOVE:
        case E::RIGHTMOVE:
            break;
        case E::BIG:
        case E::SMALL: {
            // Both effects return to scale 1, so a press takes 0.1 + 0.15 = 0.25 seconds.
            const float to = effect == E::BIG ? 1.1f : 0.8f;
            Tween::Scale(w, glm::vec3(to), 0.1f).OnComplete(then([](SceneObject& o) {
                Tween::Scale(o, glm::vec3(1.0f), 0.15f);
            }));
            break;
        }
        case E::SHAKE:
            // The three relative moves add up to nothing, -10 + 20 - 10 = 0, so the widget ends
            // where it began after 0.4 seconds.
            Tween::LocalMoveBy(w, {-10, 0, 0}, 0.1f).OnComplete(then([then](SceneObject& o) {
                Tween::LocalMoveBy(o, {20, 0, 0}, 0.2f).OnComplete(then([](SceneObject& o2) {
                    Tween::LocalMoveBy(o2, {-10, 0, 0}, 0.1f);
                }));
            }));
            break;
        case E::LEFTMOVE:
            Tween::LocalMoveBy(w, {-10, 0, 0}, 0.2f).OnComplete(then([p](SceneObject& o) {
                Tween::LocalMove(o, p, 0.1f);
            }));
            break;
        case E::ROTATEBIG:
            Tween::LocalRotate(w, glm::vec3(0, 0, 60), 0.3f).OnComplete(then([](SceneObject& o) {
                Tween::LocalRotate(o, glm::vec3(0, 0, 0), 0.15f);
            }));
            break;
        case E::ROTATESMALL:
            // The middle swing covers 15 degrees in 0.2 seconds, the same speed as the 7.5 degrees
            // in 0.1 seconds on either side.
            Tween::LocalRotate(w, glm::vec3(0, 0, 7.5f), 0.1f)
                .OnComplete(then([then](SceneObject& o) {
                    Tween::LocalRotate(o, glm::vec3(0, 0, -7.5f), 0.2f)
                        .OnComplete(then([](SceneObject& o2) {
                            Tween::LocalRotate(o2, glm::vec3(0, 0, 0), 0.1f);
                        }));
                }));
            break;
        case E::ROTATEAROUNDONCE:
            // The turn and the scale run side by side as separate chains, and both last 0.4
            // seconds: 0.2 + 0.2 and 0.3 + 0.1.
            Tween::LocalRotate(w, glm::vec3(0, 0, 180), 0.2f).OnComplete(then([](SceneObject& o) {
                Tween::LocalRotate(o, glm::vec3(0, 0, 360), 0.2f);
            }));
            Tween::Scale(w, glm::vec3(1.1f), 0.3f).OnComplete(then([](SceneObject& o) {
                Tween::Scale(o, glm::vec3(1.0f), 0.1f);
            }));
            break;
    }
}

void PlainPanel::InitPanelType() {
    BasePanel::InitPanelType();
    if (showOnStart) Object().SetActive(true);
}
