/*
 * Starts each test from the same small economy, with known goods, fixed quality rolls, set
 * resources and a record of the events raised. Setup first builds the UI and lets one frame
 * register the dialogs, then swaps in the goods table and quality rows, then sets the player's
 * stock, and subscribes to events last, so that the setup itself leaves no trace in the record.
 * Tests act through the managers and read results back from the warehouse data, the notice text or
 * the event record. The managers are singletons, so what a helper changes is what the game code
 * sees.
 */
#pragma once
// A new game under a UI root with a notice dialog, a goods table of our own
// and quality rows that decide the roll.

#include <memory>
#include <string>
#include <vector>

#include "tests/game/ui/HudFixture.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/guide/GuideManager.h"
#include "game/ui/NoticeDlg.h"

namespace economy_test {

// 1100: size 3, 90 s, coin 100, steel 4 and spar 0, bonuses [time -0.25,
//       time -0.25, coin +0.5], recycled for spar 2 and coin 10, stars at 10, 20, 40.
// 1101: size 1, 600 s, coin 50, steel 3, bonuses [quality row 1, quality
//       row 2, steel -5], always doubles, stars at 1 and 1.
// 1102: size 2, 4000 s, coin 10, steel 1, a bonus naming quality row 9.
inline const char* kGoodsTable =
    "编号/id|*|名称/name|*|图标/icon|*|模型/prefabsName|*|占用格数/size|*|制造时间/time|*|收益上限/maxIncome|*|"
    "展出收益/income|*|大类/type|*|小类/smallType|*|价格/price|*|消耗/cost|*|描述/desc|*|研究台等级/lv|*|"
    "星级加成/incomeInfos|*|回收/recovery|*|双倍制造率/doubleMakeRate|*|图纸价格/paperChipArr\r\n"
    "1100|*|甲|*|UIImg/Goods/jingshen1|*||*|3|*|90|*|120|*|0.2|*|1|*|101|*|100|*|"
    "[{\"type\":2,\"id\":0,\"count\":4},{\"type\":3,\"id\":0,\"count\":0}]|*|d|*|0|*|"
    "[{\"type\":1,\"id\":0,\"count\":0.25},{\"type\":1,\"id\":0,\"count\":0.25},{\"type\":0,\"id\":0,\"count\":0.5}]|*|"
    "[{\"type\":3,\"id\":0,\"count\":2},{\"type\":0,\"id\":0,\"count\":10}]|*|0|*|[5,10,20,40]\r\n"
    "1101|*|乙|*|UIImg/Goods/jingshen2|*||*|1|*|600|*|120|*|0.2|*|1|*|101|*|50|*|"
    "[{\"type\":2,\"id\":0,\"count\":3}]|*|d|*|1|*|"
    "[{\"type\":4,\"id\":0,\"count\":1},{\"type\":4,\"id\":0,\"count\":2},{\"type\":2,\"id\":2,\"count\":5}]|*|"
    "[]|*|1|*|[0,1,1]\r\n"
    "1102|*|丙|*|UIImg/Goods/jingshen3|*||*|2|*|4000|*|120|*|0.2|*|2|*|201|*|10|*|"
    "[{\"type\":2,\"id\":0,\"count\":1}]|*|d|*|2|*|[{\"type\":4,\"id\":0,\"count\":9}]|*|[]|*|0|*|[1,1]";

class EconomyFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;
    // Events in the order they were raised. A test that cares about one step clears this just
    // before it.
    std::vector<std::string> raised;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        LightTemplate();
        const auto seat = std::filesystem::path("Resources/Prefabs/UI/MainLayer/MakeBtItem.prefab.json");
        // copy_file does not create missing folders, so the target's parents have to exist first.
        std::filesystem::create_directories((install / seat).parent_path());
        std::filesystem::copy_file(std::filesystem::path(STATION_INSTALL_DIR) / seat, install / seat);
        ui = UiRoot();
        auto* notice = PlaceDlg<game::NoticeDlg>(ui, game::LayerEnum::TipLayer, "NoticeDlg");
        Add<engine::Text>(notice->transform(), "NoticeText");
        PlaceDlg<game::AddGoodsLayer>(ui, game::LayerEnum::TipLayer, "AddGoodsLayer");
        PlaceDialogs();
        Frame();
        auto goods = game::ConfigManager::Instance().GetDatabase<game::GoodsConfigDatabase>();
        goods->LoadPlainText(kGoodsTable);
        // The warehouse manager keeps its own handle to the table. Pointing it at the same
        // database makes lookups by id find the test rows.
        game::WarehouseMgr::Instance()->goodsConfigDatabase = goods;
        // Row 0 always rolls quality 1; rows 1 and 2 always roll quality 5 and 4.
        Quality({{1, 1, 1, 1, 1}, {-1, -1, -1, -1, 2}, {-1, -1, -1, 2, 2}});
        game::UserData* user = game::UserData::Instance();
        // One seat and 100 steel. Good 1100 costs 4 steel, enough for 25 makings, so seats run out
        // long before steel does.
        user->propAccommodate = 100;
        user->productionLocation = 1;
        user->steel = 100;
        user->spar = 0;
        user->coin = 0;
        // The key is captured as a pointer to a string literal, which lives as long as the
        // program, so the callback may outlast this loop.
        for (const char* key : {"UpdateRes", "RecoverGoods", "MakeGoods", "PaperStarUp", "EventMainOtherTaskCount"})
            game::EventManager::Instance()->AddEvent(std::string(key), this, [this, key] { raised.push_back(key); });
        // This event carries arguments, so it is recorded with them: two of good 1100 become
        // "stored 1100x2".
        game::EventManager::Instance()->AddEvent(
            "EventMainUpdateResTaskCount", this,
            [this](game::ResEnum res, int32_t n) { raised.push_back("stored " + std::to_string(static_cast<int32_t>(res)) + "x" + std::to_string(n)); });
    }
    void TearDown() override {
        // The flag is static and a test may turn it off. Putting it back here keeps that choice
        // from reaching the next test.
        game::GuideManager::answerAsDone = true;
        HudFixture::TearDown();
    }

    // Dialogs a test shows, placed before the layer manager's first frame registers them.
    virtual void PlaceDialogs() {}

    // Replaces the whole list. A row's id is its index, which is the number that a quality bonus
    // in the goods table names. In the rows given by SetUp, the first entry that is not -1 stands
    // at the position of the quality rolled: fifth for row 1, fourth for row 2.
    static void Quality(const std::vector<std::vector<float>>& rows) {
        auto& arr = game::MakeManager::Instance()->qualityRateConfigDataArr;
        arr.clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            auto row = std::make_shared<game::GoodsQualityRateConfigData>();
            row->id = static_cast<int32_t>(i);
            row->qualityRateArr = rows[i];
            arr.push_back(row);
        }
    }
    static game::WarehouseMgr* Mgr() { return game::WarehouseMgr::Instance(); }
    static game::WarehouseData* Data() { return game::WarehouseData::Instance(); }
    static game::MakeManager* Make() { return game::MakeManager::Instance(); }
    // Puts the paper straight on the unlocked list, with no chips spent and no event raised from
    // here. It does not look for an existing record, so a second call with the same id adds a
    // second one.
    static void Paper(int32_t id, int32_t star) {
        auto paper = std::make_shared<game::PaperInfo>();
        paper->resEnum = id;
        paper->star = star;
        Data()->unlockPaperList.push_back(paper);
    }
    // The stacks as "id:quality:num", in list order.
    static std::vector<std::string> Stacks() {
        std::vector<std::string> out;
        // One of 1100 at quality 5 reads "1100:5:1". Keeping list order lets a test check how
        // stacks are sorted as well as what they hold.
        for (const auto& s : Data()->goodsinfo)
            out.push_back(std::to_string(s->resEnum) + ":" + std::to_string(s->quality) + ":" + std::to_string(s->num));
        return out;
    }
    // Goes through the warehouse manager, so it relies on the table handle set in SetUp.
    static std::shared_ptr<game::GoodsConfigData> Row(int32_t id) { return Mgr()->GetGoodsConfigById(id); }
    std::string Notice() {
        game::NoticeDlg* notice = ui->GetLayer<game::NoticeDlg>();
        // A dialog that is hidden gives an empty string even if its text node still holds an old
        // message.
        return notice && ui->IsShowLayer(notice) ? TextAt(notice->transform(), "NoticeText") : "";
    }
    bool HasLog(const std::string& part) {
        // Searches the lines logged so far for a part of the text, so a hit does not tell which
        // step wrote it.
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace economy_test
