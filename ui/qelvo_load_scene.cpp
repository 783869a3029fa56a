#include "ui/qelvo_load_scene.h"

#include <fmt/format.h>

#include "core/manager_vars.hpp"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/components/screen_text.h"

void QelvoLoadScene::Start() {
    if (versionText) versionText->text = ManagerVars::GetManagerVars().gameConfig.gameVersion;
    // The first scene shows the version under its splash; the progress only while loading.
    if (!loading_ && sliderText) sliderText->Object().SetActive(false);
}

void QelvoLoadScene::LoadSync(std::string targetScence) {
    if (targetScence.empty()) targetScence = GetWorld().SceneName();
    StopRoutine(routine_);
    currentProgress_ = 0;
    targetProgress_ = 0;
    loading_ = true;
    Show(true);
    routine_ = StartRoutine(Load(std::move(targetScence)));
}

engine::Routine QelvoLoadScene::Load(std::string scene) {
    std::shared_ptr<engine::AsyncLoad> load = GetWorld().LoadSceneAsync(scene);
    load->SetAllowActivation(false);
    // The load starts at the end of this frame.
    co_await engine::NextFrame();
    while (!load->IsDone()) {
        const float progress = load->Progress();
        if (progress < 0.9f) {
            targetProgress_ = static_cast<int>(progress * 100.0f);
            if (currentProgress_ < targetProgress_) {
                co_await Bar();
            } else {
                co_await engine::NextFrame();
            }
            continue;
        }
        targetProgress_ = 100;
        co_await Bar();
        load->SetAllowActivation(true);
        // It becomes the active scene at the end of this frame.
        while (!load->IsDone()) co_await engine::NextFrame();
    }
    // A scene that cannot load (already logged with its file) leaves the old one running.
    if (!load->Error().empty())
        engine::Log::Warn("loading screen: {} stays", GetWorld().SceneName());
    loading_ = false;
    Show(false);
}

engine::Routine QelvoLoadScene::Bar() {
    // One step per frame: the routines' pass, not the end of the frame, so that a bar started
    // from that pass cannot step twice in its first frame.
    while (currentProgress_ < targetProgress_) {
        ++currentProgress_;
        if (sliderText) sliderText->text = fmt::format("{}%", currentProgress_);
        co_await engine::NextFrame();
    }
}

void QelvoLoadScene::Show(bool shown) {
    if (sliderText) {
        if (!shown) sliderText->text.clear();
        sliderText->Object().SetActive(shown);
    }
    if (versionText) versionText->Object().SetActive(shown);
}

void QelvoLoadScene::Describe(engine::TypeBuilder<QelvoLoadScene>& t) {
    t.Name("QelvoLoadScene");
    t.Child("sliderText", &QelvoLoadScene::sliderText, "SliderText")
        .Optional()
        .Child("versionText", &QelvoLoadScene::versionText, "VersionText")
        .Optional();
    t.Method("LoadSync", &QelvoLoadScene::LoadSync);
}
