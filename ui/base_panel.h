#pragma once

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "ui/panel_types.h"

/// The base of every panel: registers itself with the scene's UIManager when first updated
/// and wires its buttons from their authored descriptions.
class BasePanel : public engine::Component {
  public:
    /// Which panel this is.
    struct PanelInfo {
        std::string name;                                  ///< A label.
        ScenceType scenceType = ScenceType::MANUE_Scence;  ///< The scene kind it registers in.
        PanelType panelType = PanelType::MAIN_PANEL;       ///< The panel kind.
        static void Describe(engine::TypeBuilder<PanelInfo>& t);
    };
    /// One button's wiring.
    struct BtnCtrl {
        engine::Handle<engine::ui::Button> button;  ///< The button widget.
        std::string buttonName;                     ///< Label text ("" keeps the authored one).
        engine::AssetRef<engine::Sprite> sprite;    ///< Its image (none keeps it).
        bool isUseSpriteScale = false;              ///< Size the image to the sprite.
        TweenEffectTypeButton tweenEffect = TweenEffectTypeButton::NONE;  ///< Press animation.
        bool ignoreBtnAudio = false;                                      ///< No click sound.
        engine::ui::UiEvent action;                                       ///< The click handlers.
        static void Describe(engine::TypeBuilder<BtnCtrl>& t);
    };

    PanelInfo panelInfo;            ///< Kinds it registers under.
    std::vector<BtnCtrl> btnCtrls;  ///< Its buttons, in the order derived panels index.

    /// Registers this panel, then wires its buttons.
    virtual void InitPanelType();
    /// Sets this panel's visibility to `gameFalse`, then shows and returns the panel of `kind`
    /// in this panel's scene kind (or null).
    engine::SceneObject* GetPanel(PanelType kind, bool gameFalse);
    /// The panel of `kind` in this panel's scene kind, or null.
    engine::SceneObject* GetPanel(PanelType kind);
    /// Plays a press animation on a widget.
    static void ButtonDownAnimate(engine::SceneObject& widget, TweenEffectTypeButton effect);

    void Start() override { InitPanelType(); }

    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("panelInfo", &BasePanel::panelInfo).Field("btnCtrls", &BasePanel::btnCtrls);
    }

  private:
    void InitBtnInfo();
};

/// A panel with no behaviour of its own; it may show itself again after registering, as the
/// HUDs do.
class PlainPanel : public BasePanel {
  public:
    bool showOnStart = false;  ///< Visible again right after registering.
    void InitPanelType() override;
    static void Describe(engine::TypeBuilder<PlainPanel>& t) {
        t.Name("BasePanel").Base<BasePanel>();
        t.Field("showOnStart", &PlainPanel::showOnStart);
    }
};
