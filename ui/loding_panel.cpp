#include "ui/loding_panel.h"

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "ui/qelvo_load_scene.h"

void LodingPanel::Start() {
    Invoke("LodingGame", enterTime);
}

void LodingPanel::LodingGame() {
    // Content grows scene by scene; until the next one is there the splash is the game.
    if (!engine::AssetExists("scenes/" + nextScene + ".json")) {
        engine::Log::Info("splash: scene {} is not part of the game yet; the splash stays",
                          nextScene);
        return;
    }
    QelvoLoadScene::Instance()->LoadSync(nextScene);
}

void LodingPanel::Describe(engine::TypeBuilder<LodingPanel>& t) {
    t.Name("LodingPanel");
    t.Field("enterTime", &LodingPanel::enterTime)
        .Range(0, 600)
        .Field("nextScene", &LodingPanel::nextScene)
        .NonEmpty();
    t.Method("LodingGame", &LodingPanel::LodingGame);
}
