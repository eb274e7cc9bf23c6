/*
 * Plays sounds through the sound manager and reads from the audio device what was started and what
 * still sounds. The first fixture supplies three clips of known length, so the tests can step to
 * just before or after an end. Effects spread over a growing list of sources, while music has a
 * single one. The last test searches the program's own C++ sources for the ids given to Play and
 * plays each with the shipped data, so an id without a clip fails. It needs the source and install
 * directories when it runs.
 */
#include "CoreTestUtil.h"

#include <fstream>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundButton.h"
#include "game/core/SoundManager.h"

using namespace game;
using engine::AudioClip;
using engine::AudioDevice;
using engine::Preferences;

namespace {

class Sound : public core_test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // CountStarted adds up past events, so those of earlier tests have to go.
        AudioDevice::ClearEvents();
        sm = SoundManager::Instance();
        // Replaces the manager's whole list, so only these three ids are known. The numbers given
        // to the clips are lengths in seconds, on which the waits in the tests rest.
        sm->soundInfos = {
            {"Button", SoundType::SoundEffect, AudioClip::Add("Button", 0.5f)},
            {"BGM_3", SoundType::SoundMusic, AudioClip::Add("BGM_3", 90.0f)},
            {"WarBGM1", SoundType::SoundMusic, AudioClip::Add("WarBGM1", 60.0f)},
        };
    }
    SoundManager* sm = nullptr;
};

}  // namespace

TEST_F(Sound, OverlappingEffectsGrowTheSourcesAndALaterOneReusesTheFirstIdle) {
    // No time passes between the calls, so no source is idle and each call needs a new one.
    for (int i = 0; i < 3; ++i) sm->Play("Button");
    EXPECT_EQ(sm->effectAudios.size(), 3u);
    EXPECT_EQ(AudioDevice::CountSounding("Button"), 3);
    // Longer than the 0.5 s clip, so all three sources are idle again.
    Run(1.0);
    sm->Play("Button");
    ASSERT_EQ(sm->effectAudios.size(), 3u);
    ASSERT_TRUE(sm->effectAudios[0] && sm->effectAudios[1]);
    EXPECT_TRUE(sm->effectAudios[0]->isPlaying());
    // Only the first source sounds, so the search for an idle one begins at the front of the list.
    EXPECT_FALSE(sm->effectAudios[1]->isPlaying());
}

TEST_F(Sound, MusicPlayedWhileOffWaitsForTheSwitch) {
    sm->SetIsMusicOn(false);
    // The music is remembered though it stays silent, since the switch below starts it without
    // another Play.
    sm->Play("BGM_3");
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    sm->SetIsMusicOn(true);
    EXPECT_TRUE(AudioDevice::IsSounding("BGM_3"));
    EXPECT_TRUE(sm->musicAudio->loop);
}

TEST_F(Sound, TheSameMusicIsNotRestarted) {
    sm->Play("BGM_3");
    Run(2.0);
    sm->Play("BGM_3");
    // Two calls but one start: the second finds the same music loaded and lets it go on.
    EXPECT_EQ(AudioDevice::CountStarted("BGM_3"), 1);
    // Music has one source, so another piece takes the place of the one that sounds.
    sm->Play("WarBGM1");
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    EXPECT_TRUE(AudioDevice::IsSounding("WarBGM1"));
}

TEST_F(Sound, TheCallbackRunsAfterTheClipOnlyWhenSomethingPlayed) {
    int calls = 0;
    sm->Play("Button", false, [&] { ++calls; });
    sm->Stop("Button");  // stopping does not cancel it
    // 0.4 s is before the end of the 0.5 s clip, and the 0.2 s below pass it.
    Run(0.4);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    // First of three calls that start nothing: an unknown id, an effect while effects are off, and
    // music that is already loaded. None of their callbacks may run, so the count stays at 1.
    sm->Play("Nope", false, [&] { ++calls; });
    sm->SetIsEffectOn(false);
    sm->Play("Button", false, [&] { ++calls; });
    sm->Play("BGM_3");
    sm->Play("BGM_3", false, [&] { ++calls; });  // already loaded
    Run(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sound, VolumeAndStopOfAnEffectWithoutASource) {
    // The last argument sets the volume for this sound alone, until SetVolume overrides it.
    sm->Play("Button", false, nullptr, 0.3f);
    auto* button = sm->GetAudioSource("Button");
    ASSERT_TRUE(button && sm->musicAudio);
    EXPECT_FLOAT_EQ(button->volume(), 0.3f);
    // Reaches the music source and the effect sources already made, so the button's 0.3 is
    // replaced.
    sm->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sm->musicAudio->volume(), 0.8f);
    EXPECT_FLOAT_EQ(button->volume(), 0.8f);
    // This id is in the list but was never played here, so no source is found for it. That is
    // logged and otherwise ignored.
    sm->Stop("BGM_3");
    EXPECT_TRUE(engine::Log::Contains("未找到 BGM_3"));
}

TEST_F(Sound, SettingsAreStoredOnFocusLossAndReadAtCreation) {
    // All three settings get values other than the defaults passed to the reads below, so a
    // setting that was not stored would show.
    sm->SetVolume(0.5f);
    sm->SetIsMusicOn(false);
    sm->SetIsEffectOn(false);
    engine::World::Get().SetFocus(false);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1), 0.5f);
    EXPECT_EQ(Preferences::GetInt("isMusicOn", 1), 0);
    EXPECT_EQ(Preferences::GetInt("isEffectOn", 1), 0);
    // The old manager has to be gone before Instance makes a new one, which then reads the stored
    // settings.
    engine::Object::Destroy(sm->gameObject());
    Frames(1);
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
}

TEST_F(Sound, ASoundButtonPlaysItsSoundOnClick) {
    auto* go = engine::GameObject::Create("Btn");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<SoundButton>();
    // No frame passes before the click, so the component must be listening from the moment it is
    // added. No sound is chosen for it, which makes "Button" its default.
    button->onClick().Invoke();
    EXPECT_EQ(AudioDevice::CountStarted("Button"), 1);
}

namespace {
// Supplies no clips of its own, since the test below loads the shipped ones.
class ShippedSounds : public core_test::CoreFixture {};

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode leaves the bytes as they are on every platform. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first argument of the call whose "(" is at `open`, as written.
std::string FirstArgument(const std::string& text, size_t open) {
    // Counts the parentheses opened inside the argument. For "f(a(b, c), d)" the comma within
    // a(...) is met at depth 1 and passed over, and the next one, at depth 0, ends the argument:
    // "a(b, c)".
    int depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Steps over the escaped character, so that an escaped quote does not end the literal.
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            // Commas and parentheses inside a literal are part of the text and must not end the
            // argument.
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(') ++depth;
        else if (c == ')' && depth-- == 0) return text.substr(open + 1, i - open - 1);
        else if (c == ',' && depth == 0) return text.substr(open + 1, i - open - 1);
    }
    // The text ended before the call did. The caller passes over an empty argument.
    return {};
}

std::vector<std::string> Literals(const std::string& text) {
    static const std::regex literal(R"re("([^"\\]*)")re");
    std::vector<std::string> out;
    // Collects every literal, so a choice such as won ? "Win" : "Lose" gives both. The group
    // leaves out the quotes.
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

// Every sound id the game's code plays, read from its sources: the literals
// handed to the sound manager's Play (both sides of a choice), a named
// constant or member default in the file or its header, and the literals
// handed to a helper that only forwards its argument to Play. What cannot be
// read this way is listed in `unread`.
std::set<std::string> SoundIdsInTheCode(std::vector<std::string>& unread) {
    const std::filesystem::path root = STATION_SOURCE_DIR;
    // All files are read before any is searched, because a helper or constant may stand in another
    // file than the call.
    std::map<std::filesystem::path, std::string> files;
    for (const char* dir : {"game", "app"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files[e.path()] = ReadAll(e.path());
    // Matches a function with one string parameter whose whole body hands that parameter to Play;
    // \2 demands the same name in both places. For example, "void Snd(const char* id) {
    // SoundManager::Instance()->Play(id); }" gives "Snd".
    static const std::regex forwarder(
        R"re((\w+)\s*\(\s*(?:const\s+char\s*\*|const\s+std::string\s*&|std::string)\s*(\w+)\s*\)\s*\{\s*SoundManager::Instance\(\)->Play\(\s*\2\s*\)\s*;\s*\})re");
    // Finds variables that hold the manager: after "SoundManager* sm =", calls of sm->Play are
    // searched for in that file too.
    static const std::regex holder(R"re(SoundManager\s*\*\s*(\w+)\s*=)re");
    std::set<std::string> forwarders;
    for (const auto& [path, text] : files)
        for (std::sregex_iterator it(text.begin(), text.end(), forwarder), end; it != end; ++it)
            forwarders.insert((*it)[1]);

    std::set<std::string> ids;
    for (const auto& [path, text] : files) {
        // The manager's own files are left out, since there Play is the function itself and not a
        // use of an id.
        if (path.filename() == "SoundManager.cpp" || path.filename() == "SoundManager.h") continue;
        // Each pattern in this list must end with the opening parenthesis, because the position of
        // the argument is worked out from the end of the match.
        std::vector<std::string> callers = {R"(SoundManager::Instance\(\)->Play\()"};
        for (std::sregex_iterator it(text.begin(), text.end(), holder), end; it != end; ++it)
            callers.push_back(std::string(R"(\b)") + (*it)[1].str() + R"(->Play\()");
        // The group in front accepts a plain or qualified name, such as Snd( or Fx::Snd(, and
        // refuses one after "." or "->", which belongs to some other object.
        for (const auto& f : forwarders) callers.push_back(std::string(R"((?:^|[^\w>.])(?:\w+::)*)") + f + R"(\()");
        std::string header;
        // A member default may stand in the header of the same name beside the source file.
        if (path.extension() == ".cpp") {
            auto h = path;
            h.replace_extension(".h");
            if (auto found = files.find(h); found != files.end()) header = found->second;
        }
        for (const auto& c : callers) {
            const std::regex call(c);
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                // The last character of the match is the opening parenthesis, from which
                // FirstArgument reads on.
                const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
                const std::string arg = FirstArgument(text, open);
                // A forwarder's own declaration, or a call of another function of the name.
                if (std::regex_match(arg, std::regex(R"(\s*)")) ||
                    std::regex_match(arg, std::regex(R"(\s*(?:const\s+char\s*\*|const\s+std::string\s*&|std::string)\s*\w+\s*)")))
                    continue;
                std::vector<std::string> found = Literals(arg);
                const std::smatch& m = *it;
                const std::string name = std::regex_replace(arg, std::regex(R"(^\s+|\s+$)"), "");
                // Only an argument that is a single name, with no literal in it, is looked up
                // further. Any other expression ends up in `unread`.
                if (found.empty() && std::regex_match(name, std::regex(R"(\w+)"))) {
                    // The forwarder's own body, or a constant of the file or its header.
                    if (std::regex_search(text.substr(0, static_cast<size_t>(m.position())),
                                          std::regex(R"(\(\s*(?:const\s+char\s*\*|const\s+std::string\s*&|std::string)\s*)" +
                                                     name + R"(\s*\)\s*\{\s*$)")))
                        continue;
                    // For an argument kHit this finds the text in kHit = "Knock". The word
                    // boundary keeps a longer name that ends in kHit from matching.
                    const std::regex constant(R"(\b)" + name + R"re(\s*=\s*"([^"]*)")re");
                    std::smatch value;
                    // The file itself is searched before its header, and the first assignment
                    // found is the one used.
                    if (std::regex_search(text, value, constant) || std::regex_search(header, value, constant))
                        found.push_back(value[1]);
                }
                // The file name and the argument as written let the failure message show which
                // call to look at.
                if (found.empty()) unread.push_back(path.filename().string() + ": " + arg);
                ids.insert(found.begin(), found.end());
            }
        }
    }
    return ids;
}
}  // namespace

TEST_F(ShippedSounds, EverySoundTheCodePlaysIsInTheShippedCatalogueWithAClip) {
    const std::filesystem::path install = STATION_INSTALL_DIR;
    // Removes the clips that other tests added, so that only shipped ones can be found.
    AudioClip::ClearCatalogue();
    AudioDevice::ClearEvents();
    // The loader returns a list of problems, and an empty one means that the catalogue was read
    // without any.
    EXPECT_EQ(AudioClip::LoadCatalogueFile(install / "Resources/Audio/clips.json"), std::vector<std::string>{});
    // The sound manager as the first scene places it.
    std::ifstream in(install / "Scenes/Start.json");
    engine::Json scene = engine::Json::parse(in);
    engine::Json manager;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "SoundManager") manager = o;
    ASSERT_FALSE(manager.is_null());
    // The scene object is wrapped as the root of a prefab of its own, so the manager is built from
    // its shipped settings without loading the rest of the scene.
    auto prefab = engine::Prefab::Parse(engine::Json{{"root", manager}}.dump(), "Start.json");
    ASSERT_TRUE(prefab);
    auto* sm = engine::Instantiate(*prefab)->GetComponent<SoundManager>();
    ASSERT_TRUE(sm);

    std::vector<std::string> unread;
    // The fixed list below guards the scan itself: if a pattern stopped matching, few or no ids
    // would be found and the loops after it would pass with nothing to check.
    const std::set<std::string> found = SoundIdsInTheCode(unread);
    // A call written in a form the scan cannot follow fails here, so its id cannot go unchecked.
    EXPECT_EQ(unread, std::vector<std::string>{}) << "sound ids the scan cannot read";
    // The scan finds at least the ids known to be written in the code.
    for (const char* id :
         {"BGM_3", "BatAttack", "BatDeath", "BatHit", "Battle_2", "BeamOff", "BeamOn", "Blood_Warning", "Button",
          "CUTSCENES_BGM2", "CloseButton", "Close_Door", "Cutscenes_SetOut", "Cutscenes_Through2",
          "Cutscenes_Through_Over", "Electricity", "Explosive_attack", "Finish_Fireworks", "Firebrain_attack",
          "Flame_ejector", "Game_failure", "Game_victory", "GetCoins", "Knock", "Level_Up1", "Lose", "Open_Door",
          "PickCoins", "PropSelection", "ReactPortal", "Right", "ScanComplete", "ScanProgress", "ShipAppears",
          "ShipAttack", "ShipBlast", "ShipInjured", "ShipJoin", "ShipLeave", "ShipLeft", "ShipWall", "ShowWindow",
          "SpikeAttack", "SpikeDeath", "SpikeHit", "StoneBroke", "StoneHit", "Talk", "TargetCompletion",
          "TortoiseAttack", "TortoiseDeath", "TortoiseHit", "Transfer_Complete", "Unlock", "WarBGM1", "Wave_son",
          "Win", "Wrong", "dagger_attack"})
        EXPECT_TRUE(found.count(id)) << id;
    const std::vector<std::string> ids(found.begin(), found.end());
    std::map<std::string, int> ended;
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        // The id is captured by value because the callback runs long after this turn of the loop.
        // The map is captured by reference and lives until the test ends.
        sm->Play(id, false, [&ended, id] { ++ended[id]; });
        // An id missing from the manager's list or without a clip starts nothing and gives 0.
        EXPECT_EQ(AudioDevice::CountStarted(id), 1);
    }
    // Each callback comes after its clip's known length.
    Run(120.0);
    // A callback that never ran reads as 0 and one that ran twice as 2, so both fail. Music
    // replaced by a later piece still has to report its end.
    for (const auto& id : ids) EXPECT_EQ(ended[id], 1) << id;
}
