#include "app/game.h"

#include "app/frame_driver.h"
#include "app/input_script.h"
#include "app/register_game.h"
#include "app/trace_writer.h"
#include "core/manager_vars.hpp"
#include "core/run_config.hpp"
#include "core/trace_fields.h"
#include "platform/ads/ads.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_settings.h"
#include "platform/debugview/debug_view.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/render/render_log.h"
#include "platform/settings/settings.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

bool SetUpFolders(const AppOptions& options) {
    if (!options.assets.empty()) engine::SetAssetRoot(options.assets);
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options.dataDir);
    if (!engine::SetDataDir(dataDir)) {
        engine::Log::Error("cannot use the data folder {}", dataDir.string());
        return false;
    }
    // The previous run's log is kept for one more run.
    std::error_code ec;
    std::filesystem::rename(engine::DataDir() / "log.txt", engine::DataDir() / "log.old.txt", ec);
    engine::Log::OpenFile(engine::DataDir() / "log.txt");
    engine::Prefs::Reopen();
    return true;
}

// Bad content met by the first scene's creation hooks or its first frame (where shaders first
// build) stops the start-up as a bad scene does: it is reported above, and the magenta
// stand-ins are meant for what goes wrong later, not for a broken start.
bool StartUpFailed(const engine::World& world, int renderErrorsBefore, const std::string& scene) {
    const size_t errors =
        world.ContentErrorCount() +
        size_t(std::max(0, engine::RenderContentErrorCount() - renderErrorsBefore));
    if (errors == 0) return false;
    engine::Log::Error("scene {} cannot start: {} content error{} (listed above)", scene, errors,
                       errors == 1 ? "" : "s");
    return true;
}

// The script and trace a run asks for; false (reason logged) when either cannot be set up.
struct RunRecording {
    std::optional<ScriptPlayer> script;
    TraceFields traceFields;
    std::unique_ptr<TraceWriter> trace;

    bool Open(const AppOptions& options) {
        std::string error;
        if (!options.script.empty()) {
            std::optional<std::vector<ScriptEvent>> events = LoadInputScript(options.script, error);
            if (!events) {
                engine::Log::Error("{}", error);
                return false;
            }
            script.emplace(std::move(*events));
        }
        if (!options.trace.empty()) {
            RegisterTraceFields(traceFields);
            trace = TraceWriter::Open(options.trace, traceFields, error);
            if (!trace) {
                engine::Log::Error("{}", error);
                return false;
            }
        }
        return true;
    }
};

}  // namespace

int RunGame(const AppOptions& options) {
    if (!SetUpFolders(options)) return 1;
    engine::Random::Seed(options.seed ? *options.seed : static_cast<uint64_t>(std::time(nullptr)));
    // Nobody can press the house ad's close button in a headless run.
    engine::SetAdViewer(
        options.ads.value_or(options.headless ? engine::AdViewer::Watch : engine::AdViewer::House));

    RunRecording recording;
    if (!recording.Open(options)) return 1;

    engine::World world;
    RegisterGameComponents(world.GetRegistry());
    AddInputService(world);  // before the first scene wakes, so its objects can read input
    // A window run sounds from its first scene on; a headless one only counts what plays.
    engine::AudioService& audio = engine::AudioService::Of(world);
    const auto audioSettings = engine::ReadSettings<engine::AudioSettings>("audio");
    audio.SetMasterVolume(audioSettings.volume);
    audio.SetMuted(audioSettings.muted);
    if (!options.headless) audio.OpenDevice();
    const int contentErrors = engine::RenderContentErrorCount();
    try {
        // Every scene shares the configuration asset: a broken one stops the game before any
        // scene reads it or stores a save built from it.
        ManagerVars& vars = ManagerVars::GetManagerVars();
        if (options.mode) vars.gameType = *options.mode;
        RunConfig::Get().hero = options.hero;
        RunConfig::Get().crimeLevel = options.crimeLevel;
        RunConfig::Get().unlockSkills = options.unlockSkills;
        world.LoadSceneNow(options.scene);
    } catch (const engine::LoadError& e) {
        engine::Log::Error("{}", e.what());
        return 1;
    }
    if (StartUpFailed(world, contentErrors, options.scene)) return 1;
    std::unique_ptr<FrameDriver> driver = MakeFrameDriver(options, world);
    if (!driver) return 1;
    // F3 works in a window; the flag works anywhere.
    if (!options.headless) engine::DebugView::Of(world);
    if (auto mode = engine::ParseDebugDrawMode(options.debugDraw))
        engine::DebugView::Of(world).SetMode(*mode);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    long frames = 0;
    double elapsed = 0;  // game time since the start, in seconds
    bool startFailed = false;
    bool scriptFailed = false;
    if (recording.script) {
        driver->SetInputFeed([&](engine::Input& input) {
            std::string error;
            if (scriptFailed || recording.script->Play(world, input, elapsed, error)) return;
            engine::Log::Error("{}", error);
            scriptFailed = true;
        });
    }
    while (!world.QuitRequested()) {
        if (options.frames >= 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && elapsed + 1e-9 >= options.seconds) break;
        float dt = 0;
        if (!driver->BeginFrame(world, dt) || scriptFailed) break;
        world.Step(dt);
        driver->EndFrame(world);
        ++frames;
        elapsed += dt;
        if (recording.trace) recording.trace->AfterFrame(world, elapsed);
        if (g_stopRequested) world.Quit();
        // Shaders build when first drawn, so the first frame belongs to the start-up.
        if (frames == 1) {
            startFailed = StartUpFailed(world, contentErrors, options.scene);
            if (startFailed) break;
        }
    }

    if (startFailed) return 1;  // no quit hooks and no screenshot for a start that never was
    const bool finished = driver->Finish(world);
    const std::string scene = world.SceneName();
    const size_t live = world.LiveObjectCount();
    size_t atGoal = 0;
    size_t agentCount = 0;
    engine::NavMesh::ForEachType(world, [&](const engine::NavMesh& nav) {
        atGoal += nav.AgentsAtGoal();
        agentCount += nav.AgentCount();
    });
    std::string agents;
    if (agentCount > 0) agents = fmt::format(", {}/{} agents at their goals", atGoal, agentCount);
    world.Shutdown();  // application-quit hooks, then every object goes
    audio.CloseDevice();
    // The ad network's worker ends and the analytics file closes here, not among the statics.
    engine::SetAdsService(nullptr);
    engine::SetAnalyticsService(nullptr);
    if (const engine::PrefsStore& prefs = engine::Prefs::Store(); prefs.FailedSaves() > 0) {
        engine::Log::Error(
            "{} save{} of this run failed (last: {}); progress since the last good save is not "
            "kept",
            prefs.FailedSaves(), prefs.FailedSaves() == 1 ? "" : "s", prefs.LastSaveError());
    }
    if (scriptFailed) return 1;
    if (options.headless) {
        std::printf("herocity: scene %s, %ld frames, %zu live objects%s\n", scene.c_str(), frames,
                    live, agents.c_str());
    }
    return finished ? 0 : 1;
}

}  // namespace app
