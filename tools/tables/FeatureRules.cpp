// Rules of the goods, order, exploration, district, exhibition and hangar tables.

#include <map>
#include <regex>

#include "tools/tables/TableRules.h"

namespace tools {

using namespace game;
using namespace rules;

namespace {

// Checks the goods rows first and the quality rows after them. The two belong together because an
// UpQualityRate bonus in a goods row names a quality row by its position.
void Goods(TableValidator& v) {
    using T = GoodsConfigDatabase;
    // The pointer is tested again before use in the bonus loop: without a quality table the row
    // count is unknown, so the reference check is skipped instead of failing for each bonus.
    const auto* quality = v.Table<GoodsQualityRateConfigDatabase>();
    for (auto [row, line] : v.Rows<T>()) {
        // Both tests are needed: the id has to lie in the goods range and also be a value of the
        // resource enum.
        if (!IsGoodsId(row->id) || !IsResEnumValue(row->id))
            v.Add<T>(line, "goods-id", "id " + Str(row->id) + " is no goods id of the resource list");
        CheckRange<T>(v, line, "type", row->type, 1, 4);
        // An empty cost leaves this false, and so does a cost whose entries have count 0. One
        // entry above 0 is enough to set it.
        bool paid = false;
        for (const auto& c : row->cost) paid = paid || c.count > 0;
        if (!paid) v.Add<T>(line, "goods-cost", "cost needs an entry with a count above 0, or the goods can never be made");
        CheckWallet<T>(v, line, row->cost, "cost");
        CheckCost<T>(v, line, row->cost, "cost");
        CheckWallet<T>(v, line, row->recovery, "recovery");
        // The sizes are compared as a pair: four bonuses need five prices, and a row without
        // bonuses still needs one price.
        if (row->paperChipArr.size() != row->incomeInfos.size() + 1)
            v.Add<T>(line, "blueprint", "paperChipArr needs one price more than incomeInfos has bonuses");
        if (row->doubleMakeRate < 0 || row->doubleMakeRate > 1)
            v.Add<T>(line, "value-range", "doubleMakeRate is a chance from 0 to 1");
        // The bonus count serves as a row position here. With 5 quality rows, 4 is the highest
        // accepted value. The sign is tested before the cast because the cast drops any fraction
        // and would turn a small negative number into row 0.
        for (const auto& bonus : row->incomeInfos) {
            CheckRange<T>(v, line, "incomeInfos type", bonus.type, 0, 4);
            if (bonus.type == static_cast<int32_t>(PaperPropertyEnum::UpQualityRate) && quality &&
                (bonus.count < 0 || static_cast<int32_t>(bonus.count) >= quality->GetCount()))
                v.Add<T>(line, "reference", "an UpQualityRate bonus selects quality row " + Str(static_cast<int32_t>(bonus.count)) + ", which does not exist");
        }
    }
    // The opposite direction of the id check in the row loop: that one asks whether a row's id is
    // in the resource list, this one whether an id of the list has its row. Without the table the
    // loop would report the whole list, hence the guard.
    if (const T* goods = v.Table<T>()) {
        // Stops at 4999. Ids in the range that the resource enum doesn't hold are passed over, so
        // gaps in the numbering cause no finding.
        for (int32_t id = kFirstGoodsId; id < 5000; ++id)
            if (IsResEnumValue(id) && !goods->GetDataByKey(Str(id)))
                v.Add<T>(0, "required-row", "goods " + Str(id) + " of the resource list has no row");
    }
    auto rates = v.Rows<GoodsQualityRateConfigDatabase>();
    // An empty list alone doesn't tell an empty table from an absent one, so the table pointer is
    // asked first and only a table that is there can lack its default row.
    if (v.Table<GoodsQualityRateConfigDatabase>() && rates.empty())
        v.Add<GoodsQualityRateConfigDatabase>(0, "required-row", "the quality roll needs the default row at position 0");
    for (auto [row, line] : rates) {
        if (row->qualityRateArr.size() > 5) v.Add<GoodsQualityRateConfigDatabase>(line, "quality-rate", "at most five thresholds (qualities 1 to 5)");
        // Starting at 0 lets one comparison also catch a negative first threshold. Equal
        // neighbours pass: 0.2, 0.5, 0.5, 1 has no finding. As last moves on even after a finding,
        // 0.6, 0.3, 0.4 is reported once, for the 0.3.
        float last = 0;
        for (float r : row->qualityRateArr) {
            if (r < last || r > 1) v.Add<GoodsQualityRateConfigDatabase>(line, "quality-rate", "thresholds rise from 0 to at most 1");
            last = r;
        }
    }
}

// Covers the normal, resource and special orders, the customers' bubble texts and the wallet
// entries of the material and warehouse tables. Whether an ordered item can be had at its
// technology level is left to OrderGoods in the progress rules.
void Orders(TableValidator& v) {
    // Turns the table pointer into a flag. Without a goods table the row lookup below would blame
    // each order for the absent table.
    bool haveGoods = v.Table<GoodsConfigDatabase>();
    for (auto [row, line] : v.Rows<OrderConfigDatabase>()) {
        using T = OrderConfigDatabase;
        CheckRange<T>(v, line, "orderMode", row->orderMode, 0, 1);
        CheckRange<T>(v, line, "orderObject", row->orderObject, 0, 1);
        // Normal orders accept -1 as well as the customers 0 to 17; special orders below start at
        // 0.
        CheckRange<T>(v, line, "customer", row->customer, -1, 17);
        if (row->orderRes.empty()) v.Add<T>(line, "order-goods", "orderRes needs an entry");
        CheckWallet<T>(v, line, row->orderRes, "orderRes");
        if (row->orderMode == 1 && row->scienceLevel.empty())
            v.Add<T>(line, "order-range", "a random order needs its technology range in scienceLevel");
        // The first entry is the low end and the last the high end, so {5, 3} is reported and {3,
        // 3} passes. A single entry has no second end to compare, and the size test also keeps
        // front and back off an empty list.
        if (row->scienceLevel.size() >= 2 && row->scienceLevel.front() > row->scienceLevel.back())
            v.Add<T>(line, "order-range", "scienceLevel runs backwards");
        // The weight is only looked at in mode 1; a row of mode 0 may leave it at 0.
        if (row->orderMode == 1 && row->weight <= 0) v.Add<T>(line, "order-range", "a random order needs a weight above 0");
        if (haveGoods && !HasGoodsRow(v, row->resEnum))
            v.Add<T>(line, "reference", "resEnum " + Str(row->resEnum) + " has no GoodsConfig row");
    }
    if (v.Table<ResOrderConfigDatabase>()) {
        std::set<int32_t> offered;
        for (auto [row, line] : v.Rows<ResOrderConfigDatabase>()) offered.insert(row->resEnum);
        for (ResEnum r : {ResEnum::Steel, ResEnum::Spar, ResEnum::Titanium})
            if (!offered.count(static_cast<int32_t>(r)))
                v.Add<ResOrderConfigDatabase>(0, "required-row", "no row for resource " + Str(static_cast<int32_t>(r)));
    }
    for (auto [row, line] : v.Rows<SpecialOrderConfigDatabase>()) {
        using T = SpecialOrderConfigDatabase;
        if (row->cost.empty()) v.Add<T>(line, "order-goods", "cost needs an entry, or the order can never be accepted");
        if (row->option.size() < 2) v.Add<T>(line, "order-options", "option needs the two answer texts");
        CheckRange<T>(v, line, "customer", row->customer, 0, 17);
        CheckWallet<T>(v, line, row->cost, "cost");
        CheckCost<T>(v, line, row->cost, "cost");
        CheckWallet<T>(v, line, row->reward, "reward");
        // An empty reward is accepted as long as isShowReward isn't 1, as the dialog then has no
        // first entry to read.
        if (row->isShowReward == 1 && row->reward.empty()) v.Add<T>(line, "order-goods", "the dialog shows the first reward entry; there is none");
    }
    for (auto [row, line] : v.Rows<CustomerBubbleTextConfigDatabase>()) {
        CheckRange<CustomerBubbleTextConfigDatabase>(v, line, "type", row->type, 0, 3);
        CheckRange<CustomerBubbleTextConfigDatabase>(v, line, "orderType", row->orderType, 0, 3);
    }
    for (auto [row, line] : v.Rows<MaterialConfigDatabase>()) CheckWallet<MaterialConfigDatabase>(v, line, row->conversion, "conversion");
    for (auto [row, line] : v.Rows<WarehouseLvConfigDatabase>()) CheckWallet<WarehouseLvConfigDatabase>(v, line, row->rewardInfos, "rewardInfos");
}

// Checks the level table before the tables that use its keys, then the fight lines, which need the
// enemy ships and the player's ships together.
void Exploration(TableValidator& v) {
    // Plain decimal indices; the branch only when it is not 0 (the guide level is 1_0).
    static const std::regex levelKey("(0|[1-9][0-9]*)_(0|[1-9][0-9]*)(_[1-9][0-9]*)?");
    for (auto [row, line] : v.Rows<LevelConfigDatabase>()) {
        // regex_match has to consume the whole key. 1_1, 1_0 and 2_3_1 pass; 01_1 fails for its
        // leading zero, 1_2_0 for its zero branch and 1_1x for the trailing letter. One spelling
        // per level matters because keys are looked up as text.
        if (!std::regex_match(row->levelIdx, levelKey))
            v.Add<LevelConfigDatabase>(line, "level-key", "levelIdx \"" + row->levelIdx + "\" is not big_small or big_small_branch in plain decimal");
        if (row->rewardGoods.empty()) v.Add<LevelConfigDatabase>(line, "level-reward", "rewardGoods needs an entry (the level's icon)");
        CheckWallet<LevelConfigDatabase>(v, line, row->rewardGoods, "rewardGoods");
        CheckCost<LevelConfigDatabase>(v, line, row->needStamina, "needStamina");
    }
    RequireKeys<LevelConfigDatabase>(v, {"1_1"}, "the first level of the map");
    // Kept for the prop loop, where a null pointer switches the unlockLevel lookup off.
    const auto* levels = v.Table<LevelConfigDatabase>();
    for (auto [row, line] : v.Rows<PropConfigDatabase>()) {
        CheckRange<PropConfigDatabase>(v, line, "effectEnum", row->effectEnum, 0, 2);
        CheckCost<PropConfigDatabase>(v, line, row->price, "price");
        if (levels && !levels->GetDataByKey(row->unlockLevel))
            v.Add<PropConfigDatabase>(line, "reference", "unlockLevel \"" + row->unlockLevel + "\" is no LevelConfig key");
    }
    RequireKeys<QuestionConfigDatabase>(v, {"1061"}, "the tutorial's teaching question");
    // The length is tested first, so answer[0] is only read from a text of exactly one character.
    // AB, a lower-case a and an empty answer are reported alike.
    for (auto [row, line] : v.Rows<QuestionConfigDatabase>())
        if (row->answer.size() != 1 || row->answer[0] < 'A' || row->answer[0] > 'D')
            v.Add<QuestionConfigDatabase>(line, "question-answer", "answer must be one of A, B, C or D");
    RequireKeys<EnemyConfigDatabase>(v, {"0"}, "the pirate assault reads row 0");

    // Fight lines: each side needs turn, attack and hit lines, and lucky lines when it has luck.
    if (!v.Table<FightDetailsConfigDatabase>()) return;
    // Keyed by side: an enemy ship's id, or -1 for the player's ship. The keys of lucky also serve
    // as the list of valid sides, so it must be filled completely before the fight rows are read.
    std::map<int32_t, std::set<int32_t>> lines;
    std::map<int32_t, bool> lucky;
    for (auto [row, line] : v.Rows<EnemyShipConfigDatabase>()) {
        lucky[row->id] = row->luck > 0;
        if (row->luck < 0 || row->luck > 100) v.Add<EnemyShipConfigDatabase>(line, "value-range", "luck is a percentage");
    }
    // Set before the ship rows are read so that the player's side is a known key even if no row
    // has luck. The loop below then turns it true once a single ship level has luck above 0.
    lucky[-1] = false;
    for (auto [row, line] : v.Rows<ShipConfigDatabase>()) lucky[-1] = lucky[-1] || row->luck > 0;
    for (auto [row, line] : v.Rows<FightDetailsConfigDatabase>()) {
        if (!lucky.count(row->enemyId))
            v.Add<FightDetailsConfigDatabase>(line, "reference", "enemyId " + Str(row->enemyId) + " is neither -1 nor an enemy ship id");
        // A row with an unknown enemyId is stored too, without effect: the final loop walks the
        // keys of lucky only.
        lines[row->enemyId].insert(row->type);
    }
    for (auto [side, hasLuck] : lucky) {
        // The types 0, 3 and 5 are needed by any side, 4 and 6 only by one with luck. An enemy
        // ship with luck 10 and lines of type 0, 3 and 5 gets two findings. A side with no lines
        // at all gets an empty set from lines[side] and one finding per needed type.
        std::vector<int32_t> needed = {0, 3, 5};
        if (hasLuck) needed.insert(needed.end(), {4, 6});
        for (int32_t type : needed)
            if (!lines[side].count(type))
                v.Add<FightDetailsConfigDatabase>(0, "fight-lines", (side == -1 ? std::string("the player's ship") : "enemy ship " + Str(side)) + " has no line of type " + Str(type));
    }
}

// Runs once per district table. The caller passes the same kinds map both times, so a kind and id
// pair used in both tables is found as a duplicate. The places map is local, so the same
// placeholder may be used once in each district.
template <class T>
void DistrictRowsOf(TableValidator& v, int32_t district, const std::set<int32_t>& covers, bool haveCovers,
                    std::map<std::pair<int32_t, int32_t>, std::pair<uint32_t, int32_t>>& kinds) {
    std::map<std::pair<int32_t, int32_t>, int32_t> places;
    for (auto [row, line] : v.Rows<T>()) {
        if (row->districtType != district)
            v.Add<T>(line, "district", "districtType is " + Str(row->districtType) + "; this table's rows hold " + Str(district));
        CheckRange<T>(v, line, "architectureType", row->architectureType, 0, 14);
        // emplace leaves an existing entry alone, so the map keeps the table and line of the first
        // holder. A later row with the same pair is reported and points back to that first one;
        // Districts also reads these places.
        auto [it, fresh] = kinds.emplace(std::make_pair(row->architectureType, row->id), std::make_pair(T::TYPE_ID, line));
        if (!fresh)
            v.Add<T>(line, "architecture-id", "kind " + Str(row->architectureType) + " id " + Str(row->id) + " again (" + v.FileOf(it->second.first) + ":" + Str(it->second.second) + ")");
        // The size comes first so the two indexed reads stay within the list. Only a well-formed
        // position enters places, which keeps a broken row from also being reported as a clash.
        if (row->position.size() < 2 || row->position[0] != 0 || row->position[1] < 0) {
            v.Add<T>(line, "position", "position holds 0 and a placeholder index");
        } else {
            auto [p, freshPlace] = places.emplace(std::make_pair(row->position[0], row->position[1]), line);
            if (!freshPlace) v.Add<T>(line, "position", "the placeholder is taken already (line " + Str(p->second) + ")");
        }
        // empty() guards front(). The order of entries matters here: a coin price in second place
        // doesn't satisfy the rule.
        if (row->expendGoods.empty() || row->expendGoods.front().type != 0)
            v.Add<T>(line, "coin-price", "the first expendGoods entry is the coin price of the first build (type 0)");
        CheckWallet<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
        if (haveCovers && !covers.count(row->unlockDistrict))
            v.Add<T>(line, "reference", "unlockDistrict " + Str(row->unlockDistrict) + " is no district cover id");
    }
}

// The order counts: the covers must be collected before the district rows are checked against
// them, and both district tables must have filled kinds before the list of needed architectures is
// looked up.
void Districts(TableValidator& v) {
    std::set<int32_t> covers;
    auto coverRows = v.Rows<UnlockDistrictConfigDatabase>();
    for (auto [row, line] : coverRows) covers.insert(row->id);
    bool haveCovers = v.Table<UnlockDistrictConfigDatabase>();
    if (haveCovers && (coverRows.empty() || coverRows.front().first->id != 0))
        v.Add<UnlockDistrictConfigDatabase>(coverRows.empty() ? 0 : coverRows.front().second, "required-row", "the first row is the cover 0, open from the start");
    RequireKeys<UnlockDistrictConfigDatabase>(v, {"1", "2", "3", "4", "5", "6", "8"}, "covers with a role in the tutorial and the features");

    std::map<std::pair<int32_t, int32_t>, std::pair<uint32_t, int32_t>> kinds;
    DistrictRowsOf<TechnologyDistrictConfigDatabase>(v, 0, covers, haveCovers, kinds);
    DistrictRowsOf<LiveDistrictConfigDatabase>(v, 1, covers, haveCovers, kinds);
    // With one district table absent, a needed architecture might simply stand in it, so the
    // search below would give false findings.
    if (!v.Table<TechnologyDistrictConfigDatabase>() || !v.Table<LiveDistrictConfigDatabase>()) return;
    using AT = ArchitectureType;
    struct Needed {
        AT kind;
        int32_t id;
        uint32_t table;  // 0: either district
    };
    // Kind and id together identify an architecture, which is why one kind can appear with several
    // ids, such as the exhibition hall counters 22, 23 and 24.
    const Needed needed[] = {
        {AT::Technology, 0, TechnologyDistrictConfigDatabase::TYPE_ID}, {AT::MetalProduct, 3, 0},
        {AT::TitaniumAlloyProduct, 4, 0}, {AT::RolledSteelProduct, 8, 0},
        {AT::Workbench, 12, LiveDistrictConfigDatabase::TYPE_ID}, {AT::ProductionUnits, 17, 0},
        {AT::MaterialConverter, 18, LiveDistrictConfigDatabase::TYPE_ID},
        {AT::Warehouse, 19, LiveDistrictConfigDatabase::TYPE_ID}, {AT::MetalDivertor, 20, 0}, {AT::Counter, 21, 0},
        {AT::ExhibitionHallCounter, 22, 0}, {AT::ExhibitionHallCounter, 23, 0}, {AT::ExhibitionHallCounter, 24, 0},
    };
    for (const auto& n : needed) {
        auto it = kinds.find({static_cast<int32_t>(n.kind), n.id});
        std::string what = "kind " + Str(static_cast<int32_t>(n.kind)) + " id " + Str(n.id);
        if (it == kinds.end()) {
            v.Add<TechnologyDistrictConfigDatabase>(0, "required-row", "no district row holds the architecture " + what);
        } else if (n.table && it->second.first != n.table) {
            // AddFor takes the table as a number because the row's table is only known at run
            // time, from the TYPE_ID stored in kinds; Add needs it as a template argument.
            v.AddFor(it->second.first, it->second.second, "district",
                     "the architecture " + what + " stands in the " + (n.table == LiveDistrictConfigDatabase::TYPE_ID ? "living" : "technology") + " district in a new save");
        }
    }
}

void Exhibition(TableValidator& v) {
    // Conversations: per customer numbered from 0 without gaps; answers lead inside their conversation.
    std::map<int32_t, std::map<int32_t, std::vector<std::pair<const TalkConfigData*, int32_t>>>> talks;
    for (auto [row, line] : v.Rows<TalkConfigDatabase>()) {
        CheckRange<TalkConfigDatabase>(v, line, "customerId", row->customerId, 0, 17);
        // Rows are appended in file order, so a step's index in this vector is the number that
        // nextIdx refers to. Customers and conversation numbers come out ascending because they
        // are map keys, which the gap check relies on.
        talks[row->customerId][row->bigIdx].emplace_back(row, line);
    }
    for (const auto& [customer, conversations] : talks) {
        int32_t expected = 0;
        for (const auto& [number, steps] : conversations) {
            if (number != expected)
                v.Add<TalkConfigDatabase>(steps.front().second, "talk", "customer " + Str(customer) + " has conversation " + Str(number) + " but not " + Str(expected));
            // Counting goes on from the number found, so one gap gives one finding: with
            // conversations 0, 1, 3 and 4, number 3 is reported because 2 is expected, and 4 then
            // fits.
            expected = number + 1;
            // An answer may lead to -1 or to a step of the same conversation. With three steps, 0
            // to 2 are accepted and 3 is reported.
            for (auto [row, line] : steps)
                for (const auto& answer : row->playerAnswerArr)
                    if (answer.nextIdx != -1 && (answer.nextIdx < 0 || answer.nextIdx >= static_cast<int32_t>(steps.size())))
                        v.Add<TalkConfigDatabase>(line, "talk", "nextIdx " + Str(answer.nextIdx) + " is no step of this conversation");
        }
    }
    if (v.Table<TalkConfigDatabase>() && (!talks.count(4) || !talks[4].count(0)))
        v.Add<TalkConfigDatabase>(0, "required-row", "customer 4 needs conversation 0, the fallback of every visitor");

    // Category 2 is needed even if no goods row has it; the other categories come from the goods
    // table's types.
    std::set<int32_t> categories = {2};
    for (auto [row, line] : v.Rows<GoodsConfigDatabase>()) categories.insert(row->type);
    std::set<int32_t> remarks;
    for (auto [row, line] : v.Rows<ShopTalkConfigDatabase>()) remarks.insert(row->type);
    if (v.Table<ShopTalkConfigDatabase>())
        for (int32_t c : categories)
            if (!remarks.count(c)) v.Add<ShopTalkConfigDatabase>(0, "required-row", "no remark of category " + Str(c));

    for (auto [row, line] : v.Rows<StrangerPersonConfigDatabase>()) {
        // The match is exact, including case and the trailing 1.
        static const std::set<std::string> states = {"stand", "stand1", "happy", "happy1"};
        if (!states.count(row->anitype))
            v.Add<StrangerPersonConfigDatabase>(line, "stranger-state", "anitype \"" + row->anitype + "\" is not stand, stand1, happy or happy1");
        if (row->talkArray.empty()) v.Add<StrangerPersonConfigDatabase>(line, "stranger-lines", "talkArray needs a line");
    }
    auto minerals = v.Rows<MineralConfigDatabase>();
    if (v.Table<MineralConfigDatabase>() && minerals.empty()) v.Add<MineralConfigDatabase>(0, "required-row", "the mine points need a mineral");
    for (auto [row, line] : minerals)
        if (row->conversion.count < 1) v.Add<MineralConfigDatabase>(line, "positive", "conversion count must be 1 or more (it divides the stock)");
    if (v.Table<AirshipConfigDatabase>() && v.Rows<AirshipConfigDatabase>().empty())
        v.Add<AirshipConfigDatabase>(0, "required-row", "the collection needs an airship row");
    int32_t position = 1;
    // The smallest value lets the first row pass whatever its level is.
    int32_t lastLevel = INT32_MIN;
    for (auto [row, line] : v.Rows<AlienEneryConfigDatabase>()) {
        using T = AlienEneryConfigDatabase;
        // The expected id follows the row's place and not the previous id, so ids 1, 3, 3 give one
        // finding, for the second row.
        if (row->id != position) v.Add<T>(line, "id-sequence", "ids run 1, 2, 3 ... in file order; expected " + Str(position));
        ++position;
        if (row->level < lastLevel) v.Add<T>(line, "ascending", "levels rise from row to row");
        // Compared with the row directly before, even one that was just reported. Equal levels
        // pass.
        lastLevel = row->level;
        if (row->weight < 0 || row->weight > 100) v.Add<T>(line, "value-range", "weight is a percentage");
        if (row->loss < 0 || row->loss > 100) v.Add<T>(line, "value-range", "loss is a percentage");
        CheckWallet<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
    }
    for (auto [row, line] : v.Rows<MaterialConverterConfigDatabase>()) {
        using T = MaterialConverterConfigDatabase;
        if (row->materialConverterInfo.count < 1) v.Add<T>(line, "positive", "count must be 1 or more (it divides the stock)");
        // The single entry is wrapped in braces to form a list, as CheckWallet works on lists.
        CheckWallet<T>(v, line, {row->materialConverterInfo}, "materialConverterInfo");
    }
}

// Shared by the ship weapon and ship shield tables. It checks the rows one by one while sorting
// them into groups by item type, then checks each of the six groups as a ladder of levels.
template <class T>
void ResearchGroups(TableValidator& v) {
    std::map<int32_t, std::vector<std::pair<const typename T::RowType*, int32_t>>> groups;
    for (auto [row, line] : v.Rows<T>()) {
        CheckRange<T>(v, line, "type", row->type, 0, 5);
        CheckRange<T>(v, line, "level", row->level, 0, 79);
        CheckStore<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
        groups[row->type].emplace_back(row, line);
    }
    if (!v.Table<T>()) return;
    for (int32_t type = 0; type <= 5; ++type) {
        // The index operator creates an empty group for a type without rows, so an absent type
        // ends up as a required-row finding and the loop below does nothing for it.
        const auto& group = groups[type];
        if (group.empty()) v.Add<T>(0, "required-row", "no rows for item type " + Str(type));
        for (size_t i = 0; i < group.size(); ++i) {
            // The level must equal the row's index within its type. The first mismatch ends the
            // group, since the rows after it would mostly be off for the same reason: levels 0, 1,
            // 3, 4 give one finding, at the row with level 3.
            if (group[i].first->level != static_cast<int32_t>(i)) {
                v.Add<T>(group[i].second, "level-ladder", "item type " + Str(type) + ": levels run from 0 in file order, one row each");
                break;
            }
            // The last level of a group may have no cost, because there is no further level to pay
            // for.
            if (i + 1 < group.size() && group[i].first->expendGoods.empty())
                v.Add<T>(group[i].second, "research-cost", "leaving this level pays the first expendGoods entry; there is none");
        }
    }
}

void Hangar(TableValidator& v) {
    row_rules::ShipLevelRows(v);
    RequireKeys<ShipCommonConfigDatabase>(v, {"ship1"}, "the ship level-up announcement's description");
    ResearchGroups<ShipWeaponConfigDatabase>(v);
    ResearchGroups<ShipShieldConfigDatabase>(v);
    // A generic lambda, so one definition reads the level from three different row types.
    auto level = [](const auto& r) { return r.level; };
    CheckLadder<WeaponConfigDatabase>(v, level);
    CheckLadder<ShieldConfigDatabase>(v, level);
    CheckLadder<TurretConfigDatabase>(v, level);
    StoreCosts<WeaponConfigDatabase>(v);
    StoreCosts<ShieldConfigDatabase>(v);
    StoreCosts<TurretConfigDatabase>(v);
}

}  // namespace

// The six groups share nothing but the validator, so their order only decides the order in which
// findings are added.
void CheckFeatureTables(TableValidator& v) {
    Goods(v);
    Orders(v);
    Exploration(v);
    Districts(v);
    Exhibition(v);
    Hangar(v);
}

}  // namespace tools
