/*
 * Shows each shipped dialog in turn on one UI root and fails if the log gains a warning or worse
 * while it is on screen. Set-up loads tables and shipped data, starts the resource loading,
 * installs a host that answers each call with null and places the top bar. Check then shows a
 * dialog, waits for it, scans the new log lines and hides it. All dialogs run in a single test, so
 * whatever one leaves behind is there for the next.
 */
#include "HudFixture.h"

#include "engine/host/HostBridge.h"

#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/EconomyDlgs.h"
#include "game/economy/ResOrderLayer.h"
#include "game/economy/SpecialOrderLayer.h"
#include "game/exhibition/ExhibitionDescDig.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/exhibition/ShopErOrderLayer.h"
#include "game/exhibition/ShopErTalkLayer.h"
#include "game/exploration/LevelDetail.h"
#include "game/exploration/BuyPropDlg.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelPause.h"
#include "game/exploration/EncounterDlg.h"
#include "game/exploration/QuestionDlg.h"
#include "game/operations/OperationsDlgs.h"
#include "game/operations/SignDlg.h"
#include "game/tasks/TaskDlgs.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/CommonRewardDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/SetDlg.h"

using namespace game;
using ui_test::HudFixture;
namespace fs = std::filesystem;

namespace {

class ShippedDialogsTest : public HudFixture {
protected:
    UIManager* ui = nullptr;
    // Takes any static call and answers with a null value, so a dialog that reports to the host
    // finds one, and nothing leaves the test.
    struct QuietHost : engine::IHost {
        engine::Json CallStatic(const std::string&, const std::string&, const std::vector<engine::Json>&) override {
            return nullptr;
        }
    };
    std::shared_ptr<QuietHost> host = std::make_shared<QuietHost>();

    // The host is registered globally, so it is removed before the base tears down and cannot
    // carry over into another test.
    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        HudFixture::TearDown();
    }

    // Data and host have to be in place before the first dialog is shown, because dialogs read the
    // tables and may report while opening.
    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        ShippedData();
        StartRes();
        // Some dialogs send a game report when shown: a host that takes them.
        engine::HostBridge::SetHost(host);
        ui = UiRoot();
        // The top bar lives in the first scene, not in a template.
        PlaceDlg<ResTopLayer>(ui, LayerEnum::TipLayer, "ResTopLayer");
        Frame();
    }

    // The name serves failure messages only; the type selects the dialog. A dialog that does not
    // appear ends this call, but the remaining checks still run.
    template <class T>
    void Check(const char* name) {
        // Marks the end of the log, so complaints from set-up or from earlier dialogs are not
        // blamed on this one.
        const size_t before = engine::Log::Lines().size();
        ui->ShowLayer<T>();
        ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<T>(); })) << name;
        // A few more frames catch complaints from the first updates, not just from loading.
        Frames(5);
        const auto& lines = engine::Log::Lines();
        for (size_t i = before; i < lines.size(); ++i)
            EXPECT_LT(lines[i].level, engine::LogLevel::Warn) << name << ": " << lines[i].text;
        // Hiding comes after the scan, so its log lines are not judged. The 1.1 s let closing
        // animations finish, such as the half second in which the main screen slides out, before
        // the next dialog opens.
        ui->HideLayer<T>();
        Run(1.1);
    }
};

}  // namespace

// Every shipped dialog template loads with its widgets where the code looks for them.
TEST_F(ShippedDialogsTest, EveryTemplateLoadsWithoutAComplaint) {
    // The list is kept by hand: a new dialog is covered only once it has a line here.
    Check<MainLayer>("MainLayer");
    Check<NoticeDlg>("NoticeDlg");
    Check<SetDlg>("SetDlg");
    Check<WaitDlg>("WaitDlg");
    Check<LoadDlg>("LoadDlg");
    Check<LittleTipDlg>("LittleTipDlg");
    Check<CommonRewardDlg>("CommonRewardDlg");
    Check<MaskLayer>("MaskLayer");
    Check<AchievementDlg>("AchievementDlg");
    Check<NightDlg>("NightDlg");
    Check<SevenSignDlg>("SevenSignDlg");
    Check<ShopDlg>("ShopDlg");
    Check<GiftDlg>("GiftDlg");
    Check<YappDlg>("YappDlg");
    // Not the same type as BuyPropDlg further down; the two differ by one letter and each has its
    // own check.
    Check<BuyPropDig>("BuyPropDig");
    Check<LimitTimeDig>("LimitTimeDig");
    Check<FreeDiamondDlg>("FreeDiamondDlg");
    Check<SignDlg>("SignDlg");
    Check<VideoAddGoodsLayer>("VideoAddGoodsLayer");
    Check<AddGoodsLayer>("AddGoodsLayer");
    Check<DayTaskDlg>("DayTaskDlg");
    Check<MainTaskLayer>("MainTaskLayer");
    Check<MaterialConverterDlg>("MaterialConverterDlg");
    Check<ConversionDeviceDig>("ConversionDeviceDig");
    Check<ExhibitionOffLineDig>("ExhibitionOffLineDig");
    Check<ExhibitionDlg>("ExhibitionDlg");
    Check<ExhibitionDescDig>("ExhibitionDescDig");
    Check<ShopErOrderLayer>("ShopErOrderLayer");
    Check<ShopErTalkLayer>("ShopErTalkLayer");
    Check<WarehouseDig>("WarehouseDig");
    Check<MakeLayer>("MakeLayer");
    Check<MakeBarLayer>("MakeBarLayer");
    Check<GetPaperLayer>("GetPaperLayer");
    Check<PaperDetailsDig>("PaperDetailsDig");
    Check<GoodsDetailsDig>("GoodsDetailsDig");
    Check<RecoveryDig>("RecoveryDig");
    Check<OfflineOrderLayer>("OfflineOrderLayer");
    Check<OfflineDlg>("OfflineDlg");
    Check<SpecialOrderLayer>("SpecialOrderLayer");
    Check<ResOrderLayer>("ResOrderLayer");
    // No level is started in this test before the level screens open, so they are checked in that
    // bare state.
    Check<LevelMap>("LevelMap");
    Check<LevelDetail>("LevelDetail");
    Check<LevelResult>("LevelResult");
    Check<LevelTopLayer>("LevelTopLayer");
    Check<LevelPause>("LevelPause");
    Check<EncounterDlg>("EncounterDlg");
    Check<QuestionDlg>("QuestionDlg");
    Check<BuyPropDlg>("BuyPropDlg");
    Check<LevelWarLayer>("LevelWarLayer");
    Check<ArchitectureBuildLayer>("ArchitectureBuildLayer");
}
