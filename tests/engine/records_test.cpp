// Plain records through reflection: nested records, enums by name or value, arrays, asset
// references, errors with paths, and writing back.
#include "platform/engine/builtin_components.h"
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

// The values skip 2, so a JSON integer can lie between two members and still name none of them.
// The error case with skillType 2 depends on that gap.
enum class SkillType { 能量弹 = 0, 超级强化 = 1, 黑洞 = 3 };
// These strings are what JSON holds: reading takes the name or the number, writing gives the name.
// The refusal message lists them in this order, so a new member changes the text that the error
// test expects.
void DescribeEnum(engine::EnumBuilder<SkillType>& e) {
    e.Name("ManagerVars.SkillType")
        .Value("能量弹", SkillType::能量弹)
        .Value("超级强化", SkillType::超级强化)
        .Value("黑洞", SkillType::黑洞);
}

struct Texture;  // a later service's type: references keep the name meanwhile

struct SkillInfo {
    SkillType skillType = SkillType::能量弹;
    // True by default, so that a key missing from the JSON can be told apart from a field that was
    // merely zeroed.
    bool isLock = true;
    int lv = 0;
    static void Describe(engine::TypeBuilder<SkillInfo>& t) {
        t.Name("ManagerVars.SkillInfo")
            .Field("skillType", &SkillInfo::skillType)
            .Field("isLock", &SkillInfo::isLock)
            .Field("lv", &SkillInfo::lv);
    }
};

struct PlayerConfig {
    int coin = 0;
    // Keeps the asset's name even while nothing can load it, and tests true only once a loader for
    // Texture delivers.
    engine::AssetRef<Texture> nowUseMarital;
    std::vector<SkillInfo> skillBase;
    std::vector<int> playerExpLvUp;
    static void Describe(engine::TypeBuilder<PlayerConfig>& t) {
        t.Name("ManagerVars.PlayerConfig")
            .Field("coin", &PlayerConfig::coin)
            .Field("nowUseMarital", &PlayerConfig::nowUseMarital)
            .Field("skillBase", &PlayerConfig::skillBase)
            .Field("playerExpLvUp", &PlayerConfig::playerExpLvUp);
    }
};

// Has one field for each kind of value the reader handles: vector, colour, string, nested record,
// fixed array and template reference. It gives no name of its own, unlike the two records above.
struct Vars {
    glm::vec2 defcultSceneSize{1280, 720};
    engine::Color tint;
    std::string gameVersion;
    PlayerConfig playerConfig;
    // A fixed array takes exactly its own length, so two numbers are refused, while a std::vector
    // field takes the length found in the JSON.
    std::array<float, 3> weights{};
    engine::TemplateRef money;
    static void Describe(engine::TypeBuilder<Vars>& t) {
        // The test for unresolved assets expects the reference inside playerConfig before money,
        // which is the order of the fields here.
        t.Field("defcultSceneSize", &Vars::defcultSceneSize)
            .Field("tint", &Vars::tint)
            .Field("gameVersion", &Vars::gameVersion)
            .Field("playerConfig", &Vars::playerConfig)
            .Field("weights", &Vars::weights)
            .Field("money", &Vars::money);
    }
};

// A base whose fields a subclass shares.
struct BaseRecord {
    int hp = 1;
    // A template over the subclass, so that the base adds its fields straight to the subclass's
    // builder. The pointer to BaseRecord::hp works there because a pointer to a base member
    // converts to one of the derived class.
    template <class D>
    static void Describe(engine::TypeBuilder<D>& t) {
        t.Field("hp", &BaseRecord::hp);
    }
};
struct DerivedRecord : BaseRecord {
    float speed = 0;
    static void Describe(engine::TypeBuilder<DerivedRecord>& t) {
        // Base brings in hp, then speed is added to the same builder, so both keys sit side by
        // side in one JSON object.
        t.Base<BaseRecord>().Field("speed", &DerivedRecord::speed);
    }
};

class RecordsTest : public EngineTest {};

TEST_F(RecordsTest, ReadsNestedRecordsEnumsArraysAndAssetNames) {
    const auto json = nlohmann::json::parse(R"({
        "defcultSceneSize": {"x": 1920, "y": 1080},
        "tint": "#FF800080",
        "gameVersion": "1.0",
        "playerConfig": {
            "coin": 500,
            "nowUseMarital": "Skins/Red",
            "skillBase": [ {"skillType": "黑洞", "lv": 2}, {"skillType": 1, "isLock": false} ],
            "playerExpLvUp": [100, 200.0, 400]
        },
        "weights": [0.5, 1, 2],
        "money": "PreFabs/Coin"
    })");
    Vars vars;
    engine::ReadRecord(json, vars, "assets/Manager.json");
    EXPECT_EQ(vars.defcultSceneSize, glm::vec2(1920, 1080));
    // The digits run red, green, blue, alpha: FF 80 00 80 gives green 128 and alpha 128. With
    // alpha read first, alpha would be 255 and the check below would fail.
    EXPECT_NEAR(vars.tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(vars.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(vars.playerConfig.coin, 500);
    ASSERT_EQ(vars.playerConfig.skillBase.size(), 2u);
    EXPECT_EQ(vars.playerConfig.skillBase[0].skillType, SkillType::黑洞);
    EXPECT_EQ(vars.playerConfig.skillBase[0].lv, 2);
    EXPECT_TRUE(vars.playerConfig.skillBase[0].isLock);  // missing keys keep their defaults
    // The second element gives the number 1 where the first gives a name; both forms lead to a
    // member.
    EXPECT_EQ(vars.playerConfig.skillBase[1].skillType, SkillType::超级强化);
    // 200.0 is accepted as an int because it has no fraction; the error test shows 1.5 being
    // refused.
    EXPECT_EQ(vars.playerConfig.playerExpLvUp, (std::vector<int>{100, 200, 400}));
    EXPECT_EQ(vars.weights[2], 2.0f);
    EXPECT_EQ(vars.playerConfig.nowUseMarital.Name(), "Skins/Red");
    EXPECT_FALSE(vars.playerConfig.nowUseMarital);  // no texture service yet

    // Neither name can be loaded yet, so both references are reported, each with its JSON path,
    // its name and its asset kind.
    const std::vector<engine::UnresolvedAsset> unresolved = engine::FindUnresolvedAssets(vars);
    ASSERT_EQ(unresolved.size(), 2u);
    EXPECT_EQ(unresolved[0].path, "/playerConfig/nowUseMarital");
    EXPECT_EQ(unresolved[0].name, "Skins/Red");
    EXPECT_EQ(unresolved[1].kind, "template");
    // Texture is only declared, so no real one can be made. The address of a heap int stands in as
    // a non-null pointer, and the custom deleter casts it back so that delete sees the type that
    // was allocated. Returning nullptr means the name has no asset.
    engine::Assets::SetLoader<Texture>("texture", [](const std::string& name) {
        return name == "Skins/Red"
                   ? std::shared_ptr<Texture>(reinterpret_cast<Texture*>(new int(1)),
                                              [](Texture* t) { delete reinterpret_cast<int*>(t); })
                   : nullptr;
    });
    // The same record now resolves without being read again, because the reference looks its name
    // up through the loader. Only the template is left, so the count falls from 2 to 1.
    EXPECT_TRUE(vars.playerConfig.nowUseMarital);
    EXPECT_EQ(engine::FindUnresolvedAssets(vars).size(), 1u);
    // The loader was set through a static call and not on the fixture, so it is taken out here to
    // keep it from reaching later tests.
    engine::Assets::RemoveLoader(engine::AssetKindOf<Texture>());
}

TEST_F(RecordsTest, WritesBackWhatItReads) {
    Vars vars;
    vars.playerConfig.coin = 7;
    vars.playerConfig.skillBase.push_back({SkillType::黑洞, false, 3});
    vars.gameVersion = "v";
    vars.money.SetName("PreFabs/Coin");
    const nlohmann::json written = engine::WriteRecord(vars);
    // Written as the name, although the JSON may also hold the value 3.
    EXPECT_EQ(written["playerConfig"]["skillBase"][0]["skillType"], "黑洞");
    // A reference that was never given a name is written as null, which the reader takes back as
    // empty.
    EXPECT_TRUE(written["playerConfig"]["nowUseMarital"].is_null());
    Vars back;
    engine::ReadRecord(written, back, "written");
    // Compares the JSON of both records, since Vars has no equality operator. A field lost in
    // reading shows up only if it was set to something other than its default, hence the values
    // filled in above.
    EXPECT_EQ(engine::WriteRecord(back), written);
}

TEST_F(RecordsTest, BaseClassFieldsCarryOver) {
    DerivedRecord r;
    engine::ReadRecord(nlohmann::json::parse(R"({"hp": 5, "speed": 2.5})"), r, "derived");
    EXPECT_EQ(r.hp, 5);
    EXPECT_EQ(r.speed, 2.5f);
}

TEST_F(RecordsTest, ErrorsNameTheFileThePathAndTheExpectation) {
    // Each message is looked for as a part of the whole error text, so a case may leave out the
    // file name or the end of the sentence. The first case puts an empty record before the bad one
    // to show that the path counts elements from 0.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"playerConfig": {"skillBase": [{}, {"skillType": "火球"}]}})",
         "assets/Manager.json: at /playerConfig/skillBase/1/skillType: expected member of "
         "ManagerVars.SkillType (能量弹, 超级强化, 黑洞) or its value, got string \"火球\""},
        {R"({"playerConfig": {"skillBase": [{"skillType": 2}]}})",
         "at /playerConfig/skillBase/0/skillType: expected member of ManagerVars.SkillType"},
        {R"({"playerConfig": {"coin": 1.5}})",
         "at /playerConfig/coin: expected int, got number 1.5"},
        {R"({"playerConfig": {"skillBase": {}}})",
         "at /playerConfig/skillBase: expected array of record ManagerVars.SkillInfo (object), got "
         "object"},
        {R"({"playerConfig": {"skillBase": [{"level": 1}]}})",
         "at /playerConfig/skillBase/0: unknown field \"level\" of ManagerVars.SkillInfo"},
        {R"({"weights": [1, 2]})", "at /weights: expected array of 3 float, got array of 2"},
        {R"({"money": 5})", "at /money: expected asset name (string) or null, got number 5"},
        {R"({"tint": [1, "x", 0]})", "at /tint/1: expected number, got string \"x\""},
        {R"([1])", "at /: expected record"},
    };
    for (const auto& c : cases) {
        Vars vars;
        try {
            engine::ReadRecord(nlohmann::json::parse(c.json), vars, "assets/Manager.json");
            // Reached only when nothing was thrown. EXPECT_THROW would check the type of the error
            // but not its text.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST_F(RecordsTest, RulesClampNestedNumbersAndRefuseEmptyValues) {
    struct Volume {
        float level = 0.5f;
        static void Describe(engine::TypeBuilder<Volume>& t) {
            // Range corrects a number and logs a warning, while NonEmpty below refuses the value
            // with an error.
            t.Field("level", &Volume::level).Range(0, 1);
        }
    };
    struct Audio {
        std::string device = "default";
        std::vector<Volume> channels;
        static void Describe(engine::TypeBuilder<Audio>& t) {
            t.Field("device", &Audio::device).NonEmpty().Field("channels", &Audio::channels);
        }
    };
    engine::LogCapture log;
    Audio audio;
    // The JSON has no device key, so its default stays and NonEmpty has nothing to refuse.
    engine::ReadRecord(nlohmann::json::parse(R"({"channels": [{"level": 0.25}, {"level": 3}]})"),
                       audio, "settings.json");
    EXPECT_EQ(audio.channels[0].level, 0.25f);
    EXPECT_EQ(audio.channels[1].level, 1.0f);
    EXPECT_TRUE(log.Contains(
        "settings.json: at /channels/1/level: level is 3, outside 0..1; clamped to 1.0"))
        << log.Lines().front();
    // One warning for two channels: 0.25 lies inside the range and passes silently, 3 becomes 1.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1);
    try {
        engine::ReadRecord(nlohmann::json::parse(R"({"device": ""})"), audio, "settings.json");
        ADD_FAILURE() << "an empty device was taken";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("settings.json: at /device: device must not be empty"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(RecordsTest, ObjectReferencesNeedAScene) {
    struct WithRef {
        engine::Handle<engine::SceneObject> target;
        static void Describe(engine::TypeBuilder<WithRef>& t) {
            t.Field("target", &WithRef::target);
        }
    };
    WithRef r;
    // An object id means something only among the objects of a scene or template. A plain record
    // has none to look 3 up in, so the read fails, while null needs no lookup and leaves the
    // handle empty.
    EXPECT_THROW(engine::ReadRecord(nlohmann::json::parse(R"({"target": 3})"), r, "x"),
                 engine::LoadError);
    engine::ReadRecord(nlohmann::json::parse(R"({"target": null})"), r, "x");
    EXPECT_FALSE(r.target);
}

TEST_F(RecordsTest, FullTypeNamesKeepTheirNamespace) {
    EXPECT_EQ(engine::TypeOf<SkillInfo>().Name(), "ManagerVars.SkillInfo");
    EXPECT_EQ(engine::TypeOf<engine::Rotator>().Name(), "Engine.Rotator");  // registered name
    // Here the result follows the C++ namespace, with a small "engine" and a dot for the double
    // colon, unlike the registered "Engine" above.
    EXPECT_EQ(engine::ReadableTypeName(typeid(engine::World)), "engine.World");
}

}  // namespace
}  // namespace enginetest
