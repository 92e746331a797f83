// The soundscape in the whole game: each world's mix, the glide at half a unit a second, the custom
// switch and its stored levels, and what a world selection changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Views.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "sound/AmbientSoundController.h"
#include "sound/SettingsController.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;
using Mix = EnvironmentAmbientSoundSettings;

// Runs a whole game and reaches its controllers through the scene, so the pointers are good only
// while this object lives. The base class has built the game before the body runs, and changes
// counts the broadcasts made after the subscription.
struct SoundGame : ScriptedGame {
    SoundGame() : ScriptedGame("sound") {
        ambient = game.scene->FindController<AmbientSoundController>("Audio");
        settings = game.scene->FindController<SettingsController>("State");
        progress = game.scene->FindController<ProgressController>("State");
        bus = game.scene->FindController<MediationController>("State");
        // The listener keeps this pointer, so a copied or moved SoundGame would not get its own
        // count.
        bus->Subscribe(MediationController::TOPIC_AMBIENT_SOUND_CHANGED, NoDataListener([this] { ++changes; }));
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 2.1 s gives 126 frames even if the
    // float product falls just short.
    void seconds(float s) { runner.RunFrames(int(s * 60.0f + 0.5f)); }
    Mix volumes() const {
        // The values are matched by position, so their order must follow the fields of the
        // settings struct.
        return {ambient->Birds->volume, ambient->Water->volume, ambient->Crickets->volume,
                ambient->Owl->volume,   ambient->Rain->volume,  ambient->Wind->volume};
    }
    void selectWorld(const std::string& world) {
        // The world is stored before the broadcast, so listeners that read it then find the new
        // one.
        progress->SetSelectedWorld(world);
        bus->Broadcast(MediationController::TOPIC_WORLD_SELECTED);
    }
    AmbientSoundController* ambient;
    SettingsController* settings;
    ProgressController* progress;
    MediationController* bus;
    int changes = 0;
};

TEST(AmbientSoundTest, EachWorldPlaysItsPresetAfterTheGlide) {
    struct Case {
        const char* world;
        Mix mix;
    };
    for (const Case& c : std::vector<Case>{{"The Meadow", {1, 0, 0.2f, 0, 0, 0.1f}},
                                           {"The Moorland", {0.5f, 0, 0.3f, 0, 0, 1}},
                                           {"The Bayou", {0.5f, 0.8f, 0.2f, 0, 0, 0.2f}},
                                           {"Blackwater River", {0.2f, 1, 0.2f, 0.3f, 0, 0.5f}},
                                           {"Flooded Forest", {0.8f, 0.5f, 0.2f, 0.3f, 0.5f, 0.2f}},
                                           {"The Swamp", {0, 0.8f, 0.4f, 0, 0.5f, 0.2f}},
                                           {"Dark Forest", {0, 0, 0, 1, 1, 0.6f}}}) {
        SCOPED_TRACE(c.world);
        SoundGame g;
        g.selectWorld(c.world);
        // The target mix switches at once, while the volumes need time to reach it.
        EXPECT_EQ(g.ambient->EnvironmentAmbientSoundSettings(), c.mix);
        // The longest glide, between 0 and 1, takes 2 s at half a unit a second, so 2.1 s leaves a
        // small margin.
        g.seconds(2.1f);
        EXPECT_EQ(g.volumes(), c.mix) << "every level reached and held exactly";
    }
}

TEST(AmbientSoundTest, TheGlideMovesHalfAUnitASecond) {
    SoundGame g;
    g.seconds(2.1f);  // the meadow: birds at 1
    g.selectWorld("Flooded Forest");
    g.seconds(0.2f);
    // 1 -> 0.8 takes 0.4 s: after 0.2 s it is half way.
    EXPECT_NEAR(g.ambient->Birds->volume, 0.9f, 0.01f);
    g.selectWorld("The Moorland");
    g.seconds(0.5f);
    // Wind rises through both stretches: from the meadow's 0.1 to the forest's 0.2 in 0.2 s, then
    // by 0.25 in 0.5 s, which makes 0.45. The added 0.01 is about one frame's step, and the
    // tolerance covers the rest.
    EXPECT_NEAR(g.ambient->Wind->volume, 0.1f + 0.5f * 0.7f + 0.01f, 0.03f);
    g.seconds(2.0f);
    EXPECT_FLOAT_EQ(g.ambient->Wind->volume, 1.0f);
}

TEST(AmbientSoundTest, TheCustomSwitchKeepsTheMixInEffectAndOnlyItsChangesAreHeard) {
    SoundGame g;
    g.seconds(0.1f);
    // A level changed with the switch off is stored and changes nothing.
    g.settings->SetAmbientSoundLevel("Rain", 0.7f);
    EXPECT_EQ(g.changes, 0);
    EXPECT_EQ(g.ambient->EnvironmentAmbientSoundSettings().Rain, 0.0f);

    // On: the meadow's preset becomes the player's mix, stored for all six.
    g.settings->SetCustomAmbientSound(true);
    // The whole mix is stored, yet listeners hear of a single change.
    EXPECT_EQ(g.changes, 1);
    EXPECT_EQ(g.ambient->EnvironmentAmbientSoundSettings(), (Mix{1, 0, 0.2f, 0, 0, 0.1f}));
    EXPECT_FLOAT_EQ(g.settings->GetAmbientSoundLevel("Rain"), 0.0f) << "the earlier level was overwritten";
    EXPECT_EQ(g.game.services.preferences.GetInt("CustomAmbientSound"), 1);
    g.settings->SetAmbientSoundLevel("Owl", 0.6f);
    EXPECT_EQ(g.changes, 2);
    EXPECT_FLOAT_EQ(g.ambient->EnvironmentAmbientSoundSettings().Owl, 0.6f);

    // Another world keeps the player's mix.
    g.selectWorld("Dark Forest");
    // Dark Forest's own preset has birds at 0, so a 1 here can only come from the player's mix.
    EXPECT_FLOAT_EQ(g.ambient->EnvironmentAmbientSoundSettings().Birds, 1.0f);

    // Off: back to the world's preset.
    g.settings->SetCustomAmbientSound(false);
    // The preset is that of the world chosen while the switch was on, not the meadow's, where the
    // mix began.
    EXPECT_EQ(g.ambient->EnvironmentAmbientSoundSettings(), (Mix{0, 0, 0, 1, 1, 0.6f}));
}

TEST(AmbientSoundTest, StoredSettingsAreReadSafely) {
    struct Case {
        int custom;
        float level;
        bool on;
        float read;
    };
    // A stored switch counts as on when it is above 0, so 5 is on and -2 is off. Levels are held
    // to the range 0 to 1: 7 reads as 1 and -3 as 0.
    for (const Case& c : std::vector<Case>{{5, 0.4f, true, 0.4f},
                                           {0, 0.4f, false, 0.4f},
                                           {-2, 0.4f, false, 0.4f},
                                           {1, 7.0f, true, 1.0f},
                                           {1, -3.0f, true, 0.0f}}) {
        // Declared first, the directory is destroyed last, after the game and the preferences that
        // use it.
        TempDir data("sound-prefs");
        Preferences prefs;
        prefs.Load(data.path() / "preferences.json");
        prefs.SetInt("CustomAmbientSound", c.custom);
        prefs.SetFloat("AmbientSoundOwlLevel", c.level);
        // The values must be on disk before the game starts, because it reads them from the same
        // directory through its own preferences.
        ASSERT_TRUE(prefs.Flush());
        GameOptions options = ContentGameOptions(data.path());
        Game game(options);
        game.Start();
        auto* settings = game.scene->FindController<SettingsController>("State");
        EXPECT_EQ(settings->CustomAmbientSound(), c.on) << c.custom;
        EXPECT_FLOAT_EQ(settings->GetAmbientSoundLevel("Owl"), c.read) << c.level;
    }
}

}  // namespace
}  // namespace lumkin
